// The display hardware: two 640 x 400 graphics pages of colours 0..7, one
// drawn on and one shown, a clipping viewport, and an 80 x 25 text layer shared
// by both pages and drawn over the shown one.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 400;
constexpr int kTextColumns = 80;
constexpr int kTextRows = 25;

// The RGB value of each of the eight colours.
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

// One text cell: a character, or the right half of the wide character in the
// cell to its left.
struct TextCell {
  char32_t code = 0;  // 0: empty
  uint8_t colour = 7;
  bool rightHalf = false;
};

struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> dots;
};

struct Display {
  std::array<std::vector<uint8_t>, 2> pages;
  int drawPage = 0, shownPage = 0;
  Rect viewport{0, 0, kScreenWidth - 1, kScreenHeight - 1};
  std::array<TextCell, kTextColumns * kTextRows> text{};
  int textColour = 7;
  int windowTop = 1, windowBottom = kTextRows;
  int cursorRow = 1, cursorColumn = 1;
  bool cursorShown = false;
  bool functionKeyLine = true;
  uint64_t version = 0;  // grows with every change a host would have to present
  // PaintArea's visited marks, one byte per dot: a dot is visited by the
  // current fill when its mark is fillGeneration (cleared when it wraps).
  std::vector<uint8_t> fillStamp;
  uint8_t fillGeneration = 0;
  std::vector<std::pair<int, int>> fillSeeds;  // PaintArea's work list, kept to spare an allocation per fill
};

enum class ClearMode { All, ViewportAndText, Viewport, Text };

void InitDisplay(Display& d);

void SetDisplayPages(Display& d, int drawPage, int shownPage);
// Sets the clipping viewport; fill >= 0 paints it, border >= 0 draws a box one
// dot outside it.
void SetViewport(Display& d, int x1, int y1, int x2, int y2, int fill = -1, int border = -1);
void PlotDot(Display& d, int x, int y, int colour);
uint8_t DotAt(const Display& d, int page, int x, int y);
// Lines and boxes include their end dots; mask bits are used from bit 15 down,
// one per dot from the first end dot, repeating; a clear bit leaves the dot.
void DrawLine(Display& d, int x1, int y1, int x2, int y2, int colour, uint16_t mask = 0xFFFF);
void DrawBox(Display& d, int x1, int y1, int x2, int y2, int colour, uint16_t mask = 0xFFFF);
void FillBox(Display& d, int x1, int y1, int x2, int y2, int colour);
// Fills the 4-connected area of dots not of the border colour that is
// reachable from (x, y) within the viewport.
void PaintArea(Display& d, int x, int y, int colour, int border);
void DrawCircle(Display& d, int cx, int cy, int radius, int colour);
Image CaptureImage(const Display& d, int x1, int y1, int x2, int y2);
void PutImage(Display& d, int x, int y, const Image& image);
void ClearScreen(Display& d, ClearMode mode);

// Text layer. Text is UTF-8; a character 16 dots wide takes two cells.
void PrintAt(Display& d, int row, int column, std::string_view text, bool lineBreak = false);
void Print(Display& d, std::string_view text, bool lineBreak = false);  // at the text cursor
void SetTextColour(Display& d, int colour);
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
