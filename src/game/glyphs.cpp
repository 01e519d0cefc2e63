/*
 * Turns twelve character pictures into images that are put into the cells of grid 1. The pictures
 * are packed at compile time into one flat list of numbers; CaptureGlyphs walks that list, paints
 * the glyphs one after another in the same corner of the screen and stores each result in
 * GameState::GlyphImages. DrawGlyph only copies a stored image into a cell, so CaptureGlyphs has
 * to run before the first DrawGlyph. Glyph numbers start at 1 and follow the order of the table,
 * while the stored images start at index 0.
 */
#include "game/glyphs.h"

#include <array>
#include <cstdint>

#include "editor/pattern_store.h"

namespace {

// The pictures, the packing loops and the captured box share this side, so another size needs all
// the pictures redrawn to match.
constexpr int kGlyphSide = 15;

// Each glyph as a picture, y = 1 at the top, x = 1 at the left of a row: "#" a
// dot of the glyph's colour, "." the blue background.
struct GlyphPicture {
  Colour colour;
  // A missing row stops the compile, because the pictures are read in constant evaluation. A row
  // one character short still compiles: its terminator is read as background.
  const char* rows[kGlyphSide];
};

// The position in this table is the glyph number that the board code works out: a cell with k
// neighbouring mines takes glyph k + 1, so 3 neighbours give entry 4, the digit 3. Moving an entry
// changes what the board shows.
constexpr GlyphPicture kGlyphPictures[12] = {
    {Colour::White,  // glyph 1: opened, no neighbouring mine
     {"...............",
      "...............",
      ".....#.........",
      "....###........",
      "...##.##.......",
      "..##...###.....",
      ".........###...",
      "...............",
      "...............",
      "...............",
      "..........#....",
      ".........###...",
      ".......###.##..",
      "......##....##.",
      "..............."}},
    {Colour::Yellow,  // glyph 2: digit 1
     {"...............",
      ".......#.......",
      ".......#.......",
      ".....###.......",
      ".......#.......",
      ".......#.......",
      ".......#.......",
      ".......#.......",
      ".......#.......",
      ".......#.......",
      ".......#.......",
      ".......#.......",
      ".......#.......",
      ".....#####.....",
      "..............."}},
    {Colour::Yellow,  // glyph 3: digit 2
     {"...............",
      "......###......",
      "....##...##....",
      "...##.....##...",
      "...#.......#...",
      "...#.......#...",
      "..........##...",
      "........###....",
      ".......##......",
      "......##.......",
      ".....##........",
      "....##.........",
      "...##..........",
      "...#########...",
      "..............."}},
    {Colour::Yellow,  // glyph 4: digit 3
     {"...............",
      "......###......",
      "....##...##....",
      "...##.....##...",
      "...#.......#...",
      "...........#...",
      ".........##....",
      "......#####....",
      "..........##...",
      "...........#...",
      "...#.......#...",
      "...##.....##...",
      "....##...##....",
      "......###......",
      "..............."}},
    {Colour::Yellow,  // glyph 5: digit 4
     {"...............",
      ".........#.....",
      "........##.....",
      ".......###.....",
      ".......#.#.....",
      "......##.#.....",
      ".....##..#.....",
      "....##...#.....",
      "...##....#.....",
      "...##########..",
      ".........#.....",
      ".........#.....",
      ".........#.....",
      ".........#.....",
      "..............."}},
    {Colour::Yellow,  // glyph 6: digit 5
     {"...............",
      "...########....",
      "...#...........",
      "...#...........",
      "...#...........",
      "...#..###......",
      "...#.#...##....",
      "...##.....##...",
      "...........#...",
      "...........#...",
      "...#.......#...",
      "...#......##...",
      "....##...##....",
      "......###......",
      "..............."}},
    {Colour::Yellow,  // glyph 7: digit 6
     {"...............",
      "......###......",
      "....##...##....",
      "....#.....#....",
      "...##..........",
      "...#...........",
      "...#..###......",
      "...###...##....",
      "...##.....#....",
      "...#.......#...",
      "...##......#...",
      "....#.....#....",
      "....##...##....",
      "......###......",
      "..............."}},
    {Colour::Yellow,  // glyph 8: digit 7
     {"...............",
      "...#########...",
      "...........#...",
      "..........##...",
      ".........##....",
      "........##.....",
      "........#......",
      ".......##......",
      ".......#.......",
      ".......#.......",
      ".......#.......",
      ".......#.......",
      ".......#.......",
      ".......#.......",
      "..............."}},
    {Colour::Yellow,  // glyph 9: digit 8
     {"...............",
      "......###......",
      "....##...##....",
      "...##.....##...",
      "...#.......#...",
      "...##.....##...",
      "....###..##....",
      "....#######....",
      "...##.....##...",
      "...#.......#...",
      "...#.......#...",
      "...##.....##...",
      "....##...##....",
      "......###......",
      "..............."}},
    {Colour::Black,  // glyph 10: mine, shown after a lost game
     {"...............",
      ".......#.......",
      "....#.###.#....",
      "..#.#######.#..",
      "...#########...",
      ".####.###.####.",
      "..###########..",
      ".###.##..#.###.",
      "..###########..",
      ".####.###.####.",
      "...#########...",
      "..#.#######.#..",
      "....#.###.#....",
      ".......#.......",
      "..............."}},
    {Colour::Red,  // glyph 11: the mine stepped on
     {"...............",
      ".......#.......",
      "....#.###.#....",
      "..#.#######.#..",
      "...#########...",
      ".####.###.####.",
      "..###########..",
      ".###.##..#.###.",
      "..###########..",
      ".####.###.####.",
      "...#########...",
      "..#.#######.#..",
      "....#.###.#....",
      ".......#.......",
      "..............."}},
    {Colour::Red,  // glyph 12: flag
     {"...............",
      ".......##......",
      ".......###.....",
      ".......#.##....",
      ".......#..##...",
      ".......###.##..",
      ".......#..##...",
      ".......#.##....",
      ".......###.....",
      ".......##......",
      ".......#.......",
      ".......#.......",
      "......###......",
      ".....#####.....",
      "......###......"}},
};

// The size of a std::array must be a constant, so the entries are counted before the list is made.
// Digit 1 has 19 dots and takes 3 + 2 * 19 = 41 entries. The count has to agree with what
// MakeGlyphList writes.
constexpr size_t GlyphListLength() {
  size_t n = 0;
  for (const GlyphPicture& g : kGlyphPictures) {
    n += 3;  // the colour and the closing pair -1, -1
    for (const char* row : g.rows)
      for (int x = 0; x < kGlyphSide; ++x) n += row[x] == '#' ? 2 : 0;
  }
  return n;
}

// GlyphList: per glyph its dot colour, the pairs x, y of its dots, then -1, -1;
// the twelve lists follow one another in glyph order.
constexpr std::array<int16_t, GlyphListLength()> MakeGlyphList() {
  std::array<int16_t, GlyphListLength()> list{};
  size_t i = 0;
  for (const GlyphPicture& g : kGlyphPictures) {
    list[i++] = static_cast<int16_t>(ColourNumber(g.colour));
    // Dots are listed row by row from the top, so digit 1 starts with its colour and then 8, 2, 8,
    // 3, 6, 4.
    for (int y = 1; y <= kGlyphSide; ++y)
      for (int x = 1; x <= kGlyphSide; ++x)
        if (g.rows[y - 1][x - 1] == '#') {
          list[i++] = static_cast<int16_t>(x);
          list[i++] = static_cast<int16_t>(y);
        }
    // Coordinates run from 1 to 15, so a negative x can only be the end mark. It is a full pair
    // because the reader takes two numbers at a time.
    list[i++] = -1;
    list[i++] = -1;
  }
  return list;
}

// Being constexpr, the list is built by the compiler, and a write past its end would be a compile
// error.
constexpr std::array<int16_t, GlyphListLength()> kGlyphList = MakeGlyphList();

}  // namespace

// Uses the top left corner of the screen as its drawing area and leaves the last glyph there. The
// index i runs on through all twelve lists and is not reset between glyphs.
void CaptureGlyphs(Program& p) {
  Display& d = Screen(p);
  size_t i = 0;
  for (int g = 1; g <= 12; ++g) {
    // The fill wipes the previous glyph and gives the new one its background; without it the dots
    // of earlier glyphs would show through.
    FillBox(d, 1, 1, kGlyphSide, kGlyphSide, Colour::Blue);
    const Colour colour = ColourOfNumber(kGlyphList[i++]);
    for (;;) {
      // The two reads happen in this order, x before y. The end pair is read whole before the loop
      // stops, which leaves i on the colour of the next glyph.
      const int x = kGlyphList[i++], y = kGlyphList[i++];
      if (x < 0) break;
      if (x > 0) PlotDot(d, x, y, colour);
    }
    p.game.GlyphImages[static_cast<size_t>(g - 1)] = CaptureImage(d, 1, 1, kGlyphSide, kGlyphSide);
  }
}

// The glyph number is not checked: 0 would wrap round to a huge index.
void DrawGlyph(Program& p, int row, int column, int glyph) {
  // Inside the cell of grid 1, one dot right of and below its grid lines.
  const int x = GridOrigin(1) + GridLine(p.editor, column) + 1;
  const int y = kGridTop + GridLine(p.editor, row) + 1;
  // The pointer is hidden while the cell's dots change and shown again straight after, so the two
  // calls must stay paired around PutImage.
  HidePointer(PointerOf(p));
  PutImage(Screen(p), x, y, p.game.GlyphImages[static_cast<size_t>(glyph - 1)]);
  ShowPointer(PointerOf(p));
}
