// The display hardware: two 640 x 400 graphics pages of colours 0..7, one
// drawn on and one shown, a clipping viewport, and an 80 x 25 text layer shared
// by both pages and drawn over the shown one.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct GlyphTable;

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 400;
constexpr int kTextColumns = 80;
constexpr int kTextRows = 25;

// The eight colours by number. The text layer also takes each reversed
// (number + 8): the cell's background in the colour, the character's dots left
// as they are.
enum class Colour : uint8_t {
  Black = 0,
  Blue = 1,
  Green = 2,
  Cyan = 3,
  Red = 4,
  Magenta = 5,
  Yellow = 6,
  White = 7,
  ReverseBlack = 8,
  ReverseBlue = 9,
  ReverseGreen = 10,
  ReverseCyan = 11,
  ReverseRed = 12,
  ReverseMagenta = 13,
  ReverseYellow = 14,
  ReverseWhite = 15,
};

// The number a page holds for a colour, and the colour of a number (0..15).
constexpr uint8_t ColourNumber(Colour c) { return static_cast<uint8_t>(c); }
constexpr Colour ColourOfNumber(int n) { return static_cast<Colour>(n & 15); }
constexpr bool IsReversed(Colour c) { return ColourNumber(c) >= 8; }
// The colour a dot of graphics takes: a reversed colour draws as its plain one.
constexpr Colour DotColour(Colour c) { return static_cast<Colour>(ColourNumber(c) & 7); }

// The RGB value of each of the eight colours, by number.
extern const uint8_t kPalette[8][3];

// A host's pixel value of each colour number.
using PixelPalette = std::array<uint32_t, 8>;
// The palette through the host's own mapping of an RGB triple to a pixel.
template <class MapRgb>
PixelPalette PalettePixels(MapRgb mapRgb) {
  PixelPalette pixels{};
  for (size_t c = 0; c < pixels.size(); ++c) pixels[c] = mapRgb(kPalette[c][0], kPalette[c][1], kPalette[c][2]);
  return pixels;
}
// An opaque RGBA pixel whose bytes in memory are red, green, blue, alpha
// (a canvas's image data) on a little-endian machine.
constexpr uint32_t RgbaPixel(uint8_t r, uint8_t g, uint8_t b) {
  return 0xFF000000u | (uint32_t(b) << 16) | (uint32_t(g) << 8) | r;
}
// The colour numbers of the dots as the palette's pixels.
void DotsToPixels(const std::vector<uint8_t>& dots, const PixelPalette& palette, std::vector<uint32_t>& pixels);

struct Rect {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
// True when (x, y) lies in the rectangle, its edges included.
constexpr bool Inside(const Rect& r, int x, int y) { return x >= r.x1 && x <= r.x2 && y >= r.y1 && y <= r.y2; }
// The whole screen.
constexpr Rect kScreenArea{0, 0, kScreenWidth - 1, kScreenHeight - 1};

// One text cell: a character, or the right half of the wide character in the
// cell to its left.
struct TextCell {
  char32_t code = 0;  // 0: empty
  Colour colour = Colour::White;
  bool rightHalf = false;
};

struct Image {
  int width = 0, height = 0;
  std::vector<Colour> dots;
};

struct Display {
  std::array<std::vector<uint8_t>, 2> pages;  // colour numbers, row by row
  int drawPage = 0, shownPage = 0;
  Rect viewport = kScreenArea;
  std::array<TextCell, kTextColumns * kTextRows> text{};
  Colour textColour = Colour::White;
  int windowTop = 1, windowBottom = kTextRows;
  int cursorRow = 1, cursorColumn = 1;
  bool cursorShown = false;
  bool functionKeyLine = true;
  uint64_t version = 0;  // grows with every change a host would have to present
  // The font's glyphs kept out of the program, once the host has them (the
  // browser's second file); until then they are drawn as hollow boxes.
  const GlyphTable* laterGlyphs = nullptr;
  // PaintArea's visited marks, one byte per dot: a dot is visited by the
  // current fill when its mark is fillGeneration (cleared when it wraps).
  std::vector<uint8_t> fillStamp;
  uint8_t fillGeneration = 0;
  std::vector<std::pair<int, int>> fillSeeds;  // PaintArea's work list, kept to spare an allocation per fill
};

enum class ClearMode { All, ViewportAndText, Viewport, Text };

void InitDisplay(Display& d);

void SetDisplayPages(Display& d, int drawPage, int shownPage);
// Sets the clipping viewport; a fill paints it, a border draws a box one dot
// outside it.
void SetViewport(Display& d, int x1, int y1, int x2, int y2, std::optional<Colour> fill = std::nullopt,
                 std::optional<Colour> border = std::nullopt);
void SetViewport(Display& d, const Rect& r, std::optional<Colour> fill = std::nullopt,
                 std::optional<Colour> border = std::nullopt);
void PlotDot(Display& d, int x, int y, Colour colour);
Colour DotAt(const Display& d, int page, int x, int y);
// Lines and boxes include their end dots; mask bits are used from bit 15 down,
// one per dot from the first end dot, repeating; a clear bit leaves the dot.
void DrawLine(Display& d, int x1, int y1, int x2, int y2, Colour colour, uint16_t mask = 0xFFFF);
void DrawBox(Display& d, int x1, int y1, int x2, int y2, Colour colour, uint16_t mask = 0xFFFF);
void FillBox(Display& d, int x1, int y1, int x2, int y2, Colour colour);
// Fills the 4-connected area of dots not of the border colour that is
// reachable from (x, y) within the viewport.
void PaintArea(Display& d, int x, int y, Colour colour, Colour border);
void DrawCircle(Display& d, int cx, int cy, int radius, Colour colour);
Image CaptureImage(const Display& d, int x1, int y1, int x2, int y2);
void PutImage(Display& d, int x, int y, const Image& image);
void ClearScreen(Display& d, ClearMode mode);

// Text layer. Text is UTF-8; a character 16 dots wide takes two cells.
void PrintAt(Display& d, int row, int column, std::string_view text, bool lineBreak = false);
void Print(Display& d, std::string_view text, bool lineBreak = false);  // at the text cursor
void SetTextColour(Display& d, Colour colour);
void SetTextWindow(Display& d, int top, int bottom);
void SetFunctionKeyLine(Display& d, bool shown);
void MoveTextCursor(Display& d, int row, int column);
void SetTextCursor(Display& d, bool shown);
struct TextPosition {
  int row = 1, column = 1;
};
TextPosition CursorPosition(const Display& d);
const TextCell& CellOf(const Display& d, int row, int column);

// The shown screen as colour numbers: graphics of the shown page with the text
// layer and text cursor over it (no pointer). out holds 640 x 400 entries.
void ComposeShown(const Display& d, uint8_t* out);
// The text layer as 25 lines of UTF-8, a blank for an empty cell.
std::string TextLayerLines(const Display& d);

// UTF-8 helpers shared by the text layer and the name editor.
char32_t DecodeUtf8(std::string_view s, size_t& i);
std::string EncodeUtf8(char32_t c);
// Number of text cells the UTF-8 text takes (a wide character two).
int TextCells(std::string_view text);
