/*
 * Keeps a screen in memory: two pages of dots, one colour number per byte, and one layer of text
 * cells that lies over whichever page is shown. Drawing goes to the draw page, mostly clipped to
 * the viewport, while ComposeShown merges the shown page, the text and the cursor into one
 * picture, so a page can be prepared out of sight. Changes to dots or cells raise d.version, by
 * which a host can tell that there is something new to present. InitDisplay has to come first,
 * since it sizes the pages and fill stamps that drawing indexes.
 */
#include "platform/display.h"

#include <algorithm>
#include <cstdlib>

#include "platform/font.h"

// Indexed by colour number. Bit 2 switches the first component on, bit 1 the second and bit 0 the
// third: 6 is binary 110 and gives {255, 255, 0}.
const uint8_t kPalette[8][3] = {{0, 0, 0},   {0, 0, 255},   {0, 255, 0},   {0, 255, 255},
                                {255, 0, 0}, {255, 0, 255}, {255, 255, 0}, {255, 255, 255}};

namespace {

bool InViewport(const Display& d, int x, int y) { return Inside(d.viewport, x, y); }

uint8_t* DrawDots(Display& d) { return d.pages[static_cast<size_t>(d.drawPage)].data(); }

// Rows and columns count from 1, so row 2, column 1 is index kTextColumns. Nothing is checked
// here; callers keep both in range.
TextCell& Cell(Display& d, int row, int column) {
  return d.text[static_cast<size_t>((row - 1) * kTextColumns + (column - 1))];
}

bool SameCell(const TextCell& a, const TextCell& b) {
  // The half counts too, because both cells of a wide character hold the same code.
  return a.code == b.code && a.colour == b.colour && a.rightHalf == b.rightHalf;
}

// Stores a cell; the version grows only when the cell changes, so a host
// presents nothing when a readout is rewritten with the same text.
void SetCell(Display& d, int row, int column, const TextCell& value) {
  TextCell& cell = Cell(d, row, column);
  if (SameCell(cell, value)) return;
  cell = value;
  ++d.version;
}

// Cells that are empty already leave the version alone, since SetCell compares first.
void ClearTextRows(Display& d, int top, int bottom) {
  for (int r = top; r <= bottom; ++r)
    for (int c = 1; c <= kTextColumns; ++c) SetCell(d, r, c, TextCell{});
}

// Moves the cursor to the next row, scrolling the text window up one row when
// it is past the window's last row.
void NextRow(Display& d) {
  d.cursorColumn = 1;
  // A cursor placed below the window fails this test too: the window scrolls and the cursor comes
  // back to its last row.
  if (d.cursorRow < d.windowBottom) {
    ++d.cursorRow;
    return;
  }
  // Going downwards, each row is read before it is overwritten by the next one.
  for (int r = d.windowTop; r < d.windowBottom; ++r)
    for (int c = 1; c <= kTextColumns; ++c) SetCell(d, r, c, Cell(d, r + 1, c));
  ClearTextRows(d, d.windowBottom, d.windowBottom);
  d.cursorRow = d.windowBottom;
}

// Writes one character at the cursor. A cell half of a wide character that is
// overwritten leaves its other half empty.
void PutChar(Display& d, char32_t code) {
  int width = CellWidth(code);
  // A wide character does not fit into the last column, so it moves to the next row whole.
  if (width == 2 && d.cursorColumn == kTextColumns) NextRow(d);
  const TextCell left{code, d.textColour, false};
  const TextCell right{code, d.textColour, true};
  for (int k = 0; k < width; ++k) {
    int column = d.cursorColumn + k;
    const TextCell& cell = Cell(d, d.cursorRow, column);
    // The same half is in place already. Emptying its partner here would raise the version
    // although the text stays the same.
    if (SameCell(cell, k == 0 ? left : right)) continue;
    // Orphaned halves are emptied before the new cells are stored. With a wide character, this may
    // clear the cell at the cursor, which is written after the loop.
    if (cell.rightHalf && column > 1) SetCell(d, d.cursorRow, column - 1, TextCell{});
    if (!cell.rightHalf && cell.code && CellWidth(cell.code) == 2 && column < kTextColumns)
      SetCell(d, d.cursorRow, column + 1, TextCell{});
  }
  SetCell(d, d.cursorRow, d.cursorColumn, left);
  if (width == 2) SetCell(d, d.cursorRow, d.cursorColumn + 1, right);
  d.cursorColumn += width;
  // The row changes as soon as the last column is filled, so a character in the corner of the
  // window scrolls it at once.
  if (d.cursorColumn > kTextColumns) NextRow(d);
}

}  // namespace

// Needs i < s.size() and moves i on by at least one byte, so a loop over a text ends even when it
// is malformed. The bytes E3 81 82 give 3, then 0xC1, then 0x3042.
char32_t DecodeUtf8(std::string_view s, size_t& i) {
  unsigned char b = static_cast<unsigned char>(s[i++]);
  if (b < 0x80) return b;
  int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
  // A continuation byte with no lead before it.
  if (extra == 0) return 0xFFFD;
  // Keeps the lead byte's payload: 5 bits with one byte to follow, 4 with two, 3 with three.
  char32_t c = b & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    // The byte that breaks the sequence is not consumed; the next call starts with it.
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
    c = (c << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  }
  return c;
}

// The limits are the 7, 11 and 16 bits that one, two and three bytes can carry. U+3042 becomes E3
// 81 82.
std::string EncodeUtf8(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

// Counts columns, not characters: a wide character adds two, and a malformed sequence counts as
// U+FFFD.
int TextCells(std::string_view text) {
  int cells = 0;
  for (size_t i = 0; i < text.size();) cells += CellWidth(DecodeUtf8(text, i));
  return cells;
}

void InitDisplay(Display& d) {
  for (auto& page : d.pages) page.assign(kScreenWidth * kScreenHeight, 0);
  d.fillStamp.assign(kScreenWidth * kScreenHeight, 0);
  // Stamps and generation both start at 0; PaintArea counts up before it uses the number, so no
  // dot looks visited at the first fill.
  d.fillGeneration = 0;
  d.text.fill(TextCell{});
  ++d.version;
}

void SetDisplayPages(Display& d, int drawPage, int shownPage) {
  // The lowest bit keeps the index on one of the two pages.
  d.drawPage = drawPage & 1;
  d.shownPage = shownPage & 1;
  ++d.version;
}

void SetViewport(Display& d, int x1, int y1, int x2, int y2, std::optional<Colour> fill,
                 std::optional<Colour> border) {
  // The corners may come in either order and are cut to the screen. An area wholly off the screen
  // ends up with its first edge past its last, and drawing then finds no dot inside.
  d.viewport = Rect{std::max(0, std::min(x1, x2)), std::max(0, std::min(y1, y2)),
                    std::min(kScreenWidth - 1, std::max(x1, x2)), std::min(kScreenHeight - 1, std::max(y1, y2))};
  Rect inner = d.viewport;
  if (border) {
    // The border lies outside the viewport, so it is drawn unclipped.
    Rect keep = d.viewport;
    d.viewport = kScreenArea;
    DrawBox(d, inner.x1 - 1, inner.y1 - 1, inner.x2 + 1, inner.y2 + 1, *border);
    d.viewport = keep;
  }
  if (fill) FillBox(d, inner.x1, inner.y1, inner.x2, inner.y2, *fill);
}

void SetViewport(Display& d, const Rect& r, std::optional<Colour> fill, std::optional<Colour> border) {
  SetViewport(d, r.x1, r.y1, r.x2, r.y2, fill, border);
}

void PlotDot(Display& d, int x, int y, Colour colour) {
  if (!InViewport(d, x, y)) return;
  DrawDots(d)[y * kScreenWidth + x] = ColourNumber(DotColour(colour));
  ++d.version;
}

// Bounded by the screen, not by the viewport, so CaptureImage can also read dots that drawing
// could not reach.
Colour DotAt(const Display& d, int page, int x, int y) {
  if (x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight) return Colour::Black;
  return ColourOfNumber(d.pages[static_cast<size_t>(page & 1)][static_cast<size_t>(y * kScreenWidth + x)]);
}

void DrawLine(Display& d, int x1, int y1, int x2, int y2, Colour colour, uint16_t mask) {
  // Solid horizontal and vertical lines (grid lines, frames) are written as
  // clipped runs: the same dots as the walk below, without its per-dot steps.
  if (mask == 0xFFFF && (x1 == x2 || y1 == y2)) {
    FillBox(d, x1, y1, x2, y2, colour);
    return;
  }
  // The walk keeps dy negative and err as the distance from the ideal line. From (0,0) to (4,2),
  // err starts at 2 and the dots are (0,0), (1,1), (2,1), (3,2), (4,2).
  int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
  int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  int err = dx + dy;
  int bit = 15;
  uint8_t* dots = DrawDots(d);
  for (;;) {
    // The mask is read from bit 15 down and starts over after bit 0. It moves on for clipped dots
    // too, so the pattern does not shift with the viewport.
    if ((mask >> bit) & 1) {
      if (InViewport(d, x1, y1)) dots[y1 * kScreenWidth + x1] = ColourNumber(DotColour(colour));
    }
    bit = bit == 0 ? 15 : bit - 1;
    // Tested after plotting, so the end point is drawn and a line of one dot works.
    if (x1 == x2 && y1 == y2) break;
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x1 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y1 += sy;
    }
  }
  ++d.version;
}

// Each side starts the mask anew at its first corner, so with a broken pattern the sides need not
// join up.
void DrawBox(Display& d, int x1, int y1, int x2, int y2, Colour colour, uint16_t mask) {
  DrawLine(d, x1, y1, x2, y1, colour, mask);
  DrawLine(d, x1, y2, x2, y2, colour, mask);
  DrawLine(d, x1, y1, x1, y2, colour, mask);
  DrawLine(d, x2, y1, x2, y2, colour, mask);
}

void FillBox(Display& d, int x1, int y1, int x2, int y2, Colour colour) {
  // Corners may come in either order and are included. When nothing lies in the viewport, the
  // loops do not run, yet the version still grows.
  int left = std::max(std::min(x1, x2), d.viewport.x1), right = std::min(std::max(x1, x2), d.viewport.x2);
  int top = std::max(std::min(y1, y2), d.viewport.y1), bottom = std::min(std::max(y1, y2), d.viewport.y2);
  uint8_t* dots = DrawDots(d);
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) dots[y * kScreenWidth + x] = ColourNumber(DotColour(colour));
  ++d.version;
}

namespace {

// The area of PaintArea when it is a rectangle: the span through (x, y) and
// the rows above and below it, each non-border across the whole span, closed
// off by border dots (or the viewport's edge) on every side. False when the
// area has any other shape.
bool RectangularArea(const Display& d, const uint8_t* dots, int x, int y, uint8_t edge, Rect& area) {
  const Rect v = d.viewport;
  const uint8_t* row = dots + y * kScreenWidth;
  int left = x, right = x;
  while (left > v.x1 && row[left - 1] != edge) --left;
  while (right < v.x2 && row[right + 1] != edge) ++right;
  // A row is inside (all open, closed at both ends), the closing row (all
  // border), or of another shape.
  enum RowKind { kInside, kClosing, kOther };
  // Judges a row against the span found at y. For a span from 10 to 20, a row with border from 10
  // to 15 is kOther, and so is a fully open one whose dot at 9 or 21 is not border, because the
  // area widens there.
  auto kind = [&](int py) {
    const uint8_t* r = dots + py * kScreenWidth;
    int open = 0;
    for (int px = left; px <= right; ++px) open += r[px] != edge;
    if (open == 0) return kClosing;
    if (open != right - left + 1) return kOther;
    if ((left > v.x1 && r[left - 1] != edge) || (right < v.x2 && r[right + 1] != edge)) return kOther;
    return kInside;
  };
  int top = y, bottom = y;
  for (;;) {
    // The viewport's edge closes the area just as a border row does.
    if (top == v.y1) break;
    RowKind k = kind(top - 1);
    if (k == kOther) return false;
    if (k == kClosing) break;
    --top;
  }
  for (;;) {
    if (bottom == v.y2) break;
    RowKind k = kind(bottom + 1);
    if (k == kOther) return false;
    if (k == kClosing) break;
    ++bottom;
  }
  area = Rect{left, top, right, bottom};
  return true;
}

}  // namespace

void PaintArea(Display& d, int x, int y, Colour colour, Colour border) {
  if (!InViewport(d, x, y)) return;
  uint8_t* dots = DrawDots(d);
  const uint8_t edge = ColourNumber(DotColour(border)), fill = ColourNumber(DotColour(colour));
  // A start on the border paints nothing, even if open dots lie next to it.
  if (dots[y * kScreenWidth + x] == edge) return;
  // Most areas painted are rectangles (cells, button insides): painted row by row.
  Rect area;
  if (RectangularArea(d, dots, x, y, edge, area)) {
    for (int py = area.y1; py <= area.y2; ++py)
      std::fill(dots + py * kScreenWidth + area.x1, dots + py * kScreenWidth + area.x2 + 1, fill);
    ++d.version;
    return;
  }
  // A dot is visited when its stamp equals the current generation, so stamps need no clearing
  // between fills. When the number wraps to 0, old stamps could match again; they are wiped and
  // counting restarts at 1.
  if (++d.fillGeneration == 0) {
    std::fill(d.fillStamp.begin(), d.fillStamp.end(), 0);
    d.fillGeneration = 1;
  }
  const uint8_t gen = d.fillGeneration;
  uint8_t* stamp = d.fillStamp.data();
  auto open = [&](int px, int py) {
    int i = py * kScreenWidth + px;
    // The stamp is needed besides the border test: a painted dot is not border unless the two
    // colours agree, so without it the fill would visit the same dots forever.
    return stamp[i] != gen && dots[i] != edge;
  };
  // Scanline fill: each span is painted whole, then the rows above and below
  // are searched for spans not yet visited.
  std::vector<std::pair<int, int>>& stack = d.fillSeeds;
  stack.clear();
  stack.emplace_back(x, y);
  const Rect v = d.viewport;
  while (!stack.empty()) {
    auto [sx, sy] = stack.back();
    stack.pop_back();
    // Another span may have covered this seed since it was pushed.
    if (!open(sx, sy)) continue;
    int left = sx, right = sx;
    while (left > v.x1 && open(left - 1, sy)) --left;
    while (right < v.x2 && open(right + 1, sy)) ++right;
    for (int px = left; px <= right; ++px) {
      stamp[sy * kScreenWidth + px] = gen;
      dots[sy * kScreenWidth + px] = fill;
    }
    // Only the rows directly above and below the span are searched, so the fill does not slip
    // diagonally between border dots.
    for (int ny : {sy - 1, sy + 1}) {
      if (ny < v.y1 || ny > v.y2) continue;
      bool inSpan = false;
      for (int px = left; px <= right; ++px) {
        bool o = open(px, ny);
        // One seed for each run of open dots: open, open, border, open pushes the first and the
        // fourth. The run is widened both ways when its seed is popped.
        if (o && !inSpan) stack.emplace_back(px, ny);
        inSpan = o;
      }
    }
  }
  ++d.version;
}

void DrawCircle(Display& d, int cx, int cy, int radius, Colour colour) {
  // Walks one eighth of the circle, from (radius, 0) until y passes x, and mirrors each point
  // eight ways. With radius 2, err goes from -1 to 2 to 5 and the points are (2,0) and (2,1). A
  // radius of 0 plots one dot.
  int x = radius, y = 0, err = 1 - radius;
  while (x >= y) {
    const int pts[8][2] = {{x, y}, {y, x}, {-y, x}, {-x, y}, {-x, -y}, {-y, -x}, {y, -x}, {x, -y}};
    for (auto& p : pts) PlotDot(d, cx + p[0], cy + p[1], colour);
    ++y;
    // A negative err means the midpoint lies inside the circle, so x stays; otherwise x moves in
    // by one.
    if (err < 0) {
      err += 2 * y + 1;
    } else {
      --x;
      err += 2 * (y - x) + 1;
    }
  }
}

Image CaptureImage(const Display& d, int x1, int y1, int x2, int y2) {
  Image image;
  // Both corners belong to the image, so equal coordinates give a width of 1.
  image.width = std::abs(x2 - x1) + 1;
  image.height = std::abs(y2 - y1) + 1;
  int left = std::min(x1, x2), top = std::min(y1, y2);
  image.dots.resize(static_cast<size_t>(image.width * image.height));
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      image.dots[static_cast<size_t>(y * image.width + x)] = DotAt(d, d.drawPage, left + x, top + y);
  return image;
}

// Copies every dot that falls in the viewport, black ones too; nothing is treated as transparent.
void PutImage(Display& d, int x, int y, const Image& image) {
  uint8_t* dots = DrawDots(d);
  for (int iy = 0; iy < image.height; ++iy)
    for (int ix = 0; ix < image.width; ++ix)
      if (InViewport(d, x + ix, y + iy))
        dots[(y + iy) * kScreenWidth + x + ix] = ColourNumber(image.dots[static_cast<size_t>(iy * image.width + ix)]);
  ++d.version;
}

void ClearScreen(Display& d, ClearMode mode) {
  if (mode == ClearMode::All) {
    // This mode ignores the viewport and the text window: the whole draw page and every text row
    // are emptied. The text is shared, so it also vanishes from over the other page.
    std::fill(d.pages[static_cast<size_t>(d.drawPage)].begin(), d.pages[static_cast<size_t>(d.drawPage)].end(), 0);
    ClearTextRows(d, 1, kTextRows);
    d.cursorRow = d.windowTop;
    d.cursorColumn = 1;
  }
  if (mode == ClearMode::ViewportAndText || mode == ClearMode::Viewport)
    FillBox(d, d.viewport.x1, d.viewport.y1, d.viewport.x2, d.viewport.y2, Colour::Black);
  if (mode == ClearMode::ViewportAndText || mode == ClearMode::Text) {
    ClearTextRows(d, d.windowTop, d.windowBottom);
    d.cursorRow = d.windowTop;
    d.cursorColumn = 1;
  }
  ++d.version;
}

void Print(Display& d, std::string_view text, bool lineBreak) {
  size_t i = 0;
  while (i < text.size()) PutChar(d, DecodeUtf8(text, i));
  if (lineBreak) NextRow(d);
  // The cursor moves even when the cells stay the same, and its mark is part of the composed
  // picture.
  if (d.cursorShown) ++d.version;
}

void PrintAt(Display& d, int row, int column, std::string_view text, bool lineBreak) {
  MoveTextCursor(d, row, column);
  Print(d, text, lineBreak);
}

void SetTextColour(Display& d, Colour colour) { d.textColour = colour; }

void SetTextWindow(Display& d, int top, int bottom) {
  d.windowTop = std::clamp(top, 1, kTextRows);
  // Bounded below by the new top, so the window keeps at least one row: 10 and 5 give 10 to 10.
  // The cursor stays where it is.
  d.windowBottom = std::clamp(bottom, d.windowTop, kTextRows);
}

void SetFunctionKeyLine(Display& d, bool shown) { d.functionKeyLine = shown; }

void MoveTextCursor(Display& d, int row, int column) {
  d.cursorRow = std::clamp(row, 1, kTextRows);
  d.cursorColumn = std::clamp(column, 1, kTextColumns);
  if (d.cursorShown) ++d.version;
}

void SetTextCursor(Display& d, bool shown) {
  if (d.cursorShown == shown) return;
  d.cursorShown = shown;
  ++d.version;
}

TextPosition CursorPosition(const Display& d) { return {d.cursorRow, d.cursorColumn}; }

const TextCell& CellOf(const Display& d, int row, int column) {
  return d.text[static_cast<size_t>((row - 1) * kTextColumns + (column - 1))];
}

// out must hold kScreenWidth * kScreenHeight bytes, one colour number each. The text layer goes
// over the dots, and the cursor over both.
void ComposeShown(const Display& d, uint8_t* out) {
  const auto& page = d.pages[static_cast<size_t>(d.shownPage)];
  std::copy(page.begin(), page.end(), out);
  for (int r = 1; r <= kTextRows; ++r) {
    for (int c = 1; c <= kTextColumns; ++c) {
      const TextCell& cell = CellOf(d, r, c);
      // A wide character is drawn whole from its left cell, so the right one is passed over.
      if (cell.code == 0 || cell.rightHalf) continue;
      FontGlyph glyph = GlyphOf(cell.code, d.laterGlyphs);
      int rowBytes = glyph.width / 8;
      const bool reversed = IsReversed(cell.colour);
      const uint8_t colour = ColourNumber(DotColour(cell.colour));
      for (int gy = 0; gy < 16; ++gy) {
        for (int gx = 0; gx < glyph.width; ++gx) {
          // Cells are 8 by 16 dots: row 2, column 3 starts at (16, 16).
          int x = (c - 1) * 8 + gx, y = (r - 1) * 16 + gy;
          if (x >= kScreenWidth) continue;
          bool on = (glyph.bits[gy * rowBytes + gx / 8] >> (7 - gx % 8)) & 1;
          // Reversed text paints the dots around the character and leaves its strokes open. The
          // dots not painted show the page beneath.
          if (reversed ? !on : on) out[y * kScreenWidth + x] = colour;
        }
      }
    }
  }
  if (d.cursorShown) {
    // The cursor is a bar over the two lowest dot rows of its cell.
    for (int gy = 14; gy <= 15; ++gy)
      for (int gx = 0; gx < 8; ++gx)
        out[((d.cursorRow - 1) * 16 + gy) * kScreenWidth + (d.cursorColumn - 1) * 8 + gx] = ColourNumber(Colour::White);
  }
}

std::string TextLayerLines(const Display& d) {
  std::string out;
  for (int r = 1; r <= kTextRows; ++r) {
    for (int c = 1; c <= kTextColumns; ++c) {
      const TextCell& cell = CellOf(d, r, c);
      // A wide character is written once, so its line has fewer characters than there are columns.
      if (cell.rightHalf) continue;
      out += cell.code ? EncodeUtf8(cell.code) : std::string(" ");
    }
    out += '\n';
  }
  return out;
}

void DotsToPixels(const std::vector<uint8_t>& dots, const PixelPalette& palette, std::vector<uint32_t>& pixels) {
  pixels.resize(dots.size());
  // The mask keeps the index within the eight colour numbers.
  for (size_t i = 0; i < dots.size(); ++i) pixels[i] = palette[dots[i] & 7];
}
