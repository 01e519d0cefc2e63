/*
 * Checks the twelve cell glyphs dot for dot against pictures kept as text, first as the images the
 * program holds after start-up, then as drawn into board cells. ParsePictures turns the text into
 * rows for each test, and PictureDot translates one character into the colour number expected
 * there. The tests compare that number with the ColourNumber of a stored or displayed dot. Glyph
 * numbers and picture coordinates count from 1, so array indexes subtract 1.
 */
#include "game/glyphs.h"
#include "editor/editor_screen.h"
#include "game_test_support.h"

namespace {

// The twelve glyphs as drawn, y = 1 at the top, x = 1 at the left.
const char* const kGlyphPictures = R"(
      glyph 1           glyph 2           glyph 3           glyph 4
y  1  ...............   ...............   ...............   ...............
y  2  ...............   .......#.......   ......###......   ......###......
y  3  .....#.........   .......#.......   ....##...##....   ....##...##....
y  4  ....###........   .....###.......   ...##.....##...   ...##.....##...
y  5  ...##.##.......   .......#.......   ...#.......#...   ...#.......#...
y  6  ..##...###.....   .......#.......   ...#.......#...   ...........#...
y  7  .........###...   .......#.......   ..........##...   .........##....
y  8  ...............   .......#.......   ........###....   ......#####....
y  9  ...............   .......#.......   .......##......   ..........##...
y 10  ...............   .......#.......   ......##.......   ...........#...
y 11  ..........#....   .......#.......   .....##........   ...#.......#...
y 12  .........###...   .......#.......   ....##.........   ...##.....##...
y 13  .......###.##..   .......#.......   ...##..........   ....##...##....
y 14  ......##....##.   .....#####.....   ...#########...   ......###......
y 15  ...............   ...............   ...............   ...............
      glyph 5           glyph 6           glyph 7           glyph 8
y  1  ...............   ...............   ...............   ...............
y  2  .........#.....   ...########....   ......###......   ...#########...
y  3  ........##.....   ...#...........   ....##...##....   ...........#...
y  4  .......###.....   ...#...........   ....#.....#....   ..........##...
y  5  .......#.#.....   ...#...........   ...##..........   .........##....
y  6  ......##.#.....   ...#..###......   ...#...........   ........##.....
y  7  .....##..#.....   ...#.#...##....   ...#..###......   ........#......
y  8  ....##...#.....   ...##.....##...   ...###...##....   .......##......
y  9  ...##....#.....   ...........#...   ...##.....#....   .......#.......
y 10  ...##########..   ...........#...   ...#.......#...   .......#.......
y 11  .........#.....   ...#.......#...   ...##......#...   .......#.......
y 12  .........#.....   ...#......##...   ....#.....#....   .......#.......
y 13  .........#.....   ....##...##....   ....##...##....   .......#.......
y 14  .........#.....   ......###......   ......###......   .......#.......
y 15  ...............   ...............   ...............   ...............
      glyph 9           glyph 10          glyph 11          glyph 12
y  1  ...............   ...............   ...............   ...............
y  2  ......###......   .......#.......   .......#.......   .......##......
y  3  ....##...##....   ....#.###.#....   ....#.###.#....   .......###.....
y  4  ...##.....##...   ..#.#######.#..   ..#.#######.#..   .......#.##....
y  5  ...#.......#...   ...#########...   ...#########...   .......#..##...
y  6  ...##.....##...   .####.###.####.   .####.###.####.   .......###.##..
y  7  ....###..##....   ..###########..   ..###########..   .......#..##...
y  8  ....#######....   .###.##..#.###.   .###.##..#.###.   .......#.##....
y  9  ...##.....##...   ..###########..   ..###########..   .......###.....
y 10  ...#.......#...   .####.###.####.   .####.###.####.   .......##......
y 11  ...#.......#...   ...#########...   ...#########...   .......#.......
y 12  ...##.....##...   ..#.#######.#..   ..#.#######.#..   .......#.......
y 13  ....##...##....   ....#.###.#....   ....#.###.#....   ......###......
y 14  ......###......   .......#.......   .......#.......   .....#####.....
y 15  ...............   ...............   ...............   ......###......
)";
// Colour number of the '#' dots, indexed by glyph - 1: glyph 1 has 7, glyphs 2 to 9 have 6, glyph
// 10 has 0, glyphs 11 and 12 have 4. Glyphs 10 and 11 share one picture, so their entries here are
// all that tells them apart.
const int kGlyphColours[12] = {7, 6, 6, 6, 6, 6, 6, 6, 6, 0, 4, 4};

using Picture = std::array<std::string, 15>;

// Reads the blocks of four pictures side by side under their "glyph N" heads.
std::array<Picture, 12> ParsePictures() {
  std::array<Picture, 12> pictures;
  std::istringstream lines(kGlyphPictures);
  std::string line;
  std::vector<int> heads;
  // The raw string starts with a line break, so the first line is empty; its word stays empty and
  // neither branch takes it.
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string word;
    words >> word;
    if (word == "glyph") {
      heads.clear();
      int g = 0;
      // Reads the head line again from its start as pairs of word and number, giving for example
      // 5, 6, 7, 8; the loop ends when no further pair can be read.
      for (std::istringstream again(line); again >> word >> g;) heads.push_back(g);
    } else if (word == "y") {
      int y = 0;
      words >> y;
      // The pictures stand in the order of the heads, so the nth dot string after the y number
      // belongs to the nth head. Under heads 5 to 8, the third string of line y 4 goes to
      // pictures[6][3].
      for (int g : heads) words >> pictures[static_cast<size_t>(g - 1)][static_cast<size_t>(y - 1)];
    }
  }
  return pictures;
}

// Any character but '#' counts as background, colour number 1. The at() call throws on a row that
// is too short instead of reading past its end.
int PictureDot(const Picture& picture, int glyph, int x, int y) {
  const char c = picture[static_cast<size_t>(y - 1)].at(static_cast<size_t>(x - 1));
  return c == '#' ? kGlyphColours[glyph - 1] : 1;
}

// Members are built in the order declared, so the scratch directory exists before the session
// starts and s is set before p refers into it. Moving them would break start-up or leave p bound
// to nothing.
struct GlyphTest : ::testing::Test {
  ScratchDir dir;  // start-up looks for the score file here
  std::unique_ptr<HeadlessSession> s = StartedSession();
  Program& p = s->program;
  std::array<Picture, 12> pictures = ParsePictures();
};

}  // namespace

TEST_F(GlyphTest, PicturesAreWholeAndKeepTheBlueRim) {
  for (int g = 1; g <= 12; ++g) {
    const Picture& pic = pictures[static_cast<size_t>(g - 1)];
    // A row the parser never filled is an empty string and fails here, before PictureDot could
    // throw on it.
    for (const std::string& row : pic) ASSERT_EQ(row.size(), 15u) << "glyph " << g;
    // One counter walks all four edges: k is y for the left and right columns and x for the top
    // and bottom rows.
    for (int k = 1; k <= 15; ++k) {
      EXPECT_EQ(PictureDot(pic, g, 1, k), 1) << "glyph " << g;
      EXPECT_EQ(PictureDot(pic, g, 15, k), 1) << "glyph " << g;
      EXPECT_EQ(PictureDot(pic, g, k, 1), 1) << "glyph " << g;
      if (g != 12) {
        EXPECT_EQ(PictureDot(pic, g, k, 15), 1) << "glyph " << g;
      }
    }
  }
  EXPECT_NE(pictures[11][14], std::string(15, '.'));  // only the flag reaches the bottom row
}

TEST_F(GlyphTest, CapturedImagesMatchThePicturesDotForDot) {
  for (int g = 1; g <= 12; ++g) {
    const Image& image = p.game.GlyphImages[static_cast<size_t>(g - 1)];
    ASSERT_EQ(image.width, 15);
    ASSERT_EQ(image.height, 15);
    // Dots are stored row by row, 15 to a row: x 8, y 2 is index 1 * 15 + 7 = 22. The size
    // assertions above must hold for this index to be valid.
    for (int y = 1; y <= 15; ++y)
      for (int x = 1; x <= 15; ++x)
        EXPECT_EQ(ColourNumber(image.dots[static_cast<size_t>((y - 1) * 15 + x - 1)]), PictureDot(pictures[static_cast<size_t>(g - 1)], g, x, y))
            << "glyph " << g << " x " << x << " y " << y;
  }
}

TEST_F(GlyphTest, DrawnInsideTheCellBetweenItsGridLines) {
  // The expected corners follow left = 16 * column + 5 and top = 16 * row + 5: row 3, column 9
  // gives 149 and 53. The first two cases are opposite corners of the board.
  struct Case {
    int row, column, left, top;
  } cases[] = {{1, 1, 21, 21}, {16, 16, 261, 261}, {3, 9, 149, 53}};
  for (const Case& c : cases) {
    for (int g = 1; g <= 12; ++g) {
      // The grid goes first, so a glyph dot that strays onto a line replaces its colour 3, which
      // no glyph uses, and is caught.
      DrawGrid(p, 1);
      DrawGlyph(p, c.row, c.column, g);
      // The window is 17 by 17 dots, one wider than the glyph on each side, so it takes in the
      // surrounding grid lines. For cell 1,1 it runs from 20 to 36.
      for (int y = c.top - 1; y <= c.top + 15; ++y)
        for (int x = c.left - 1; x <= c.left + 15; ++x) {
          const bool inside = x >= c.left && x < c.left + 15 && y >= c.top && y < c.top + 15;
          const int expected = inside ? PictureDot(pictures[static_cast<size_t>(g - 1)], g, x - c.left + 1, y - c.top + 1) : 3;
          ASSERT_EQ(ColourNumber(DotAt(p.machine.display, 0, x, y)), expected)
              << "glyph " << g << " in cell " << c.row << "," << c.column << " at " << x << "," << y;
        }
    }
  }
  // The last cell's glyph leaves the grid's right and bottom lines at 276.
  for (int k = 20; k <= 276; ++k) {
    // Cell 16 covers dots 261 to 275, which puts the closing line at 276; the lines start at 20,
    // just before cell 1.
    EXPECT_EQ(DotAt(p.machine.display, 0, 276, k), Colour::Cyan);
    EXPECT_EQ(DotAt(p.machine.display, 0, k, 276), Colour::Cyan);
  }
}
