#include "fonts/font_reader.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>

#include "editor/code_points.h"
#include "fonts/character_record.h"
#include "fonts/code_sets.h"

namespace {

constexpr int kLargestSquare = 64;
// A hex font's glyphs stand on Unifont's baseline, 2 rows above the bottom.
constexpr int kHexDescent = 2;

// One line of the text: its bytes without the line end, its 1-based number
// and where the next line starts.
struct TextLine {
  std::string_view text;
  int number = 0;
  size_t start = 0, next = 0;
};

struct LineReader {
  std::string_view text;
  size_t position = 0;
  int number = 0;
  // The next LF at or after position (npos: none), once looked for: a file
  // of CR line ends is searched for one once, not once a line.
  bool lfFound = false;
  size_t lf = 0;
};

// A line ends in LF, CR LF or CR alone (as old Mac OS files do). The LF is
// looked for first and the CR only within the line, both by memchr: a 64 MB
// font's lines are found at the speed of one scan.
bool NextLine(LineReader& reader, TextLine& line) {
  const std::string_view text = reader.text;
  if (reader.position >= text.size()) return false;
  if (!reader.lfFound || (reader.lf != std::string_view::npos && reader.lf < reader.position)) {
    reader.lf = text.find('\n', reader.position);
    reader.lfFound = true;
  }
  const size_t lf = reader.lf;
  size_t stop = lf == std::string_view::npos ? text.size() : lf;
  size_t next = lf == std::string_view::npos ? text.size() : lf + 1;
  if (const void* cr = std::memchr(text.data() + reader.position, '\r', stop - reader.position)) {
    stop = static_cast<size_t>(static_cast<const char*>(cr) - text.data());
    if (stop + 1 != lf) next = stop + 1;
  }
  line.start = reader.position;
  line.text = text.substr(reader.position, stop - reader.position);
  line.number = ++reader.number;
  line.next = next;
  reader.position = next;
  return true;
}

// A reader of the text from its first line, past a UTF-8 byte order mark
// that some editors put at the start.
LineReader ReaderOf(std::string_view text) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  return {text, text.substr(0, kByteOrderMark.size()) == kByteOrderMark ? kByteOrderMark.size() : 0};
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The line's first word, and in rest what follows it.
std::string_view Keyword(std::string_view line, std::string_view& rest) {
  line = TrimBlanks(line);
  size_t end = 0;
  while (end < line.size() && !IsBlank(line[end])) ++end;
  rest = TrimBlanks(line.substr(end));
  return line.substr(0, end);
}

// Numbers are held within the range of int: any size, offset or code
// beyond it is refused, and a sum or product of two of them stays exact.
// A message names such a number as the file writes it.
constexpr int64_t kLargestNumber = INT32_MAX, kSmallestNumber = INT32_MIN;

// The whole numbers of the text, separated by blanks, each held within
// kSmallestNumber..kLargestNumber; nothing when one is not a number.
// The numbers of a line: as many as it has, the first four of them kept
// (no line reads more), without taking memory of their own.
struct NumberList {
  std::array<int64_t, 4> held{};
  size_t count = 0;
  size_t size() const { return count; }
  bool empty() const { return count == 0; }
  int64_t operator[](size_t k) const { return held[k]; }
  const int64_t* begin() const { return held.data(); }
  const int64_t* end() const { return held.data() + std::min(count, held.size()); }
  void push_back(int64_t value) {
    if (count < held.size()) held[count] = value;
    ++count;
  }
};

std::optional<NumberList> Numbers(std::string_view text) {
  NumberList numbers;
  text = TrimBlanks(text);
  while (!text.empty()) {
    size_t end = 0;
    while (end < text.size() && !IsBlank(text[end])) ++end;
    int64_t value = 0;
    const char* first = text.data();
    if (*first == '+' && end > 1) ++first;
    const auto [ptr, ec] = std::from_chars(first, text.data() + end, value);
    if ((ec != std::errc() && ec != std::errc::result_out_of_range) || ptr != text.data() + end) return std::nullopt;
    // A number too large for int64_t: its sign tells which end it lies past.
    if (ec == std::errc::result_out_of_range) value = *first == '-' ? kSmallestNumber : kLargestNumber;
    numbers.push_back(std::clamp(value, kSmallestNumber, kLargestNumber));
    text = TrimBlanks(text.substr(end));
  }
  return numbers;
}

// The k-th number of the text for a message: as a number, or as written
// when it lies beyond int.
std::string NumberText(std::string_view text, size_t k, int64_t value) {
  if (value > kSmallestNumber && value < kLargestNumber) return std::to_string(value);
  std::string_view rest;
  std::string_view word = Keyword(text, rest);
  for (; k > 0; --k) word = Keyword(rest, rest);
  return std::string(word);
}

// The value of each byte as a hexadecimal digit, -1 for a byte that is none.
constexpr std::array<int8_t, 256> kHexDigits = [] {
  std::array<int8_t, 256> digits{};
  for (int c = 0; c < 256; ++c)
    digits[static_cast<size_t>(c)] = c >= '0' && c <= '9'   ? static_cast<int8_t>(c - '0')
                                     : c >= 'A' && c <= 'F' ? static_cast<int8_t>(c - 'A' + 10)
                                     : c >= 'a' && c <= 'f' ? static_cast<int8_t>(c - 'a' + 10)
                                                            : int8_t{-1};
  return digits;
}();

int HexDigit(char c) { return kHexDigits[static_cast<unsigned char>(c)]; }

std::string AtLine(int number, const std::string& why) { return "line " + std::to_string(number) + ": " + why; }

// A string property's value without its quotes (doubled quotes inside stand
// for one).
std::string Unquoted(std::string_view value) {
  if (value.size() < 2 || value.front() != '"' || value.back() != '"') return std::string(value);
  std::string out;
  value = value.substr(1, value.size() - 2);
  for (size_t k = 0; k < value.size(); ++k) {
    out += value[k];
    if (value[k] == '"' && k + 1 < value.size() && value[k + 1] == '"') ++k;
  }
  return out;
}

// The family field of an XLFD name ("-foundry-family-..."), empty when the
// name is not one.
std::string XlfdFamily(std::string_view name) {
  if (name.empty() || name.front() != '-') return "";
  const size_t first = name.find('-', 1);
  if (first == std::string_view::npos) return "";
  const size_t second = name.find('-', first + 1);
  if (second == std::string_view::npos) return "";
  return std::string(name.substr(first + 1, second - first - 1));
}

// What the header says about the font's size and name; each size with its
// text for a message (for a SIZE line empty when a number of it lies beyond
// int, as its pixel size is not known then).
struct BdfHeader {
  int64_t pixelSize = 0, sizePixels = 0, boxHeight = 0;
  std::string pixelSizeText, sizePixelsText, boxHeightText;
  std::string sizeLine;  // the SIZE line's numbers as written
  std::string family, xlfdFamily;
  // The code set as the properties name it, and as the XLFD name's last two fields do.
  std::string registry, encoding, xlfdRegistry, xlfdEncoding;
  // The rows below the baseline: FONT_DESCENT's, else the FONTBOUNDINGBOX's
  // (its y offset negated); each with its text for a message, the line it is
  // on, and whether it was given.
  bool hasDescent = false, hasBox = false;
  int64_t descent = 0, boxDescent = 0;
  int64_t box[4] = {};  // the FONTBOUNDINGBOX: width, height, x and y offset
  std::string boxText;  // its numbers as written
  std::string descentText, boxDescentText;
  int descentLine = 0, boxLine = 0;
  int64_t charsCount = -1;  // what the CHARS line says, -1 when it is no count
  std::string charsText;
  int charsLine = 0;
};

// The side of the font's square and its text, from the first size the
// header gives.
struct SquareSide {
  int64_t side = 0;
  std::string text;
};
SquareSide SquareSize(const BdfHeader& header) {
  if (header.pixelSize > 0) return {header.pixelSize, header.pixelSizeText};
  if (header.sizePixels > 0) return {header.sizePixels, header.sizePixelsText};
  return {std::max<int64_t>(header.boxHeight, 0), header.boxHeightText};
}

// One glyph as read: its code, where it stands and its dots.
struct BdfGlyph {
  int64_t code = -1;
  int encodingLine = 0;  // 0 until its ENCODING line
  bool unmapped = false;  // its code has no Unicode character in the font's code set
  bool hasBox = false;
  int64_t width = 0, height = 0, xoff = 0, yoff = 0;
  std::string_view boxText;  // the BBX line's numbers as written
  int startLine = 0;
  GlyphSpan span;
  PatternGlyph glyph;
};

// The font's square: size x size dots, the baseline descent rows above its
// bottom, the origin at its left edge; and the font's bounding box, which
// may reach beyond it (24 x 25 in a font of 24 pixels), from the origin:
// left and bottom edges in, right and top ones out.
struct Square {
  int size = 0, descent = 0;
  int64_t boxLeft = 0, boxRight = 0, boxBottom = 0, boxTop = 0;
  std::string boxText;  // "" when the font gives no box
};

// A box the font's own holds: a glyph of it may reach beyond the square
// with blank rows and columns.
bool BoxInsideFontBox(const BdfGlyph& g, const Square& q) {
  return g.xoff >= q.boxLeft && g.xoff + g.width <= q.boxRight && g.yoff >= q.boxBottom &&
         g.yoff + g.height <= q.boxTop;
}

// The square's row of the glyph box's top row (negative above the square).
int64_t BoxTop(const BdfGlyph& g, const Square& q) { return q.size - q.descent - g.yoff - g.height; }

bool BoxInsideSquare(const BdfGlyph& g, const Square& q) {
  const int64_t top = BoxTop(g, q);
  return g.width == 0 || g.height == 0 ||
         (g.xoff >= 0 && g.xoff + g.width <= q.size && top >= 0 && top + g.height <= q.size);
}

// Why a glyph cannot be read: its box leaves the square.
std::string BoxOutsideSquare(const BdfGlyph& g, const Square& q) {
  const std::string size = std::to_string(q.size);
  return "the glyph of " + CodePointName(static_cast<char32_t>(g.code)) + " (BBX " + std::string(g.boxText) +
         ") does not fit the font's square of " + size + " x " + size;
}

// Why a glyph within the font's box cannot be read: a dot of it lies
// outside the square.
std::string DotOutsideSquare(const BdfGlyph& g, const Square& q) {
  const std::string size = std::to_string(q.size);
  return "the glyph of " + CodePointName(static_cast<char32_t>(g.code)) + " (BBX " + std::string(g.boxText) +
         ") has dots outside the font's square of " + size + " x " + size +
         (q.boxText.empty() ? "" : " (its FONTBOUNDINGBOX " + q.boxText + " is larger)");
}

// Places row r of the glyph's box (from its top) in the square's rows dot by
// dot, for a box that reaches beyond the square within the font's box: its
// dots out there must be blank.
std::optional<std::string> PlaceRowByDots(std::string_view row, const BdfGlyph& g, const Square& q, int64_t r,
                                          GlyphDots& dots) {
  const int64_t y = BoxTop(g, q) + r;
  const bool rowInside = y >= 0 && y < q.size;
  for (int64_t k = 0; k * 4 < g.width; ++k) {
    const int nibble = HexDigit(row[static_cast<size_t>(k)]);
    for (int64_t b = 0; b < 4 && k * 4 + b < g.width; ++b) {
      if ((nibble & (8 >> b)) == 0) continue;
      const int64_t x = g.xoff + k * 4 + b;
      if (!rowInside || x < 0 || x >= q.size) return DotOutsideSquare(g, q);
      SetDot(dots, static_cast<int>(y), static_cast<int>(x));
    }
  }
  return std::nullopt;
}

// BITMAP rows with more digits than their glyph's width: how many, the
// first one's line, and whether a set dot stood in the digits left out.
struct LongRows {
  int count = 0, firstLine = 0;
  bool setDots = false;
};

// A row longer than the box's width: the digits beyond it are not read.
void NoteLongRow(std::string_view extra, int line, LongRows& rows) {
  if (rows.count++ == 0) rows.firstLine = line;
  rows.setDots = rows.setDots || extra.find_first_not_of('0') != std::string_view::npos;
}

// Sets the dots of a nibble (its top bit the leftmost dot) in a row's bytes
// from the column on.
void PutNibble(uint8_t* row, int64_t column, unsigned nibble) {
  const unsigned bits = nibble << 12 >> (column % 8);  // the two bytes the nibble may cover, as 16 bits
  uint8_t* at = row + column / 8;
  at[0] = static_cast<uint8_t>(at[0] | bits >> 8);
  if ((bits & 0xFF) != 0) at[1] = static_cast<uint8_t>(at[1] | bits);
}

// Decodes row r of the glyph's BITMAP (from its top) into the square's dots
// at its place; the reason when the row is not hexadecimal of the box's
// width, or sets a dot outside the square.
std::optional<std::string> DecodeBitmapRow(std::string_view row, const BdfGlyph& g, const Square& q, int64_t r,
                                           GlyphDots& dots, const TextLine& l, LongRows& longRows) {
  row = TrimBlanks(row);
  const size_t digits = static_cast<size_t>((g.width + 7) / 8 * 2);
  if (row.size() < digits) return "a BITMAP row of " + std::to_string(g.width) + " dots needs " +
                                  std::to_string(digits) + " hexadecimal digits";
  for (size_t k = 0; k < row.size(); ++k)
    if (HexDigit(row[k]) < 0) return "a BITMAP row holds \"" + std::string(1, row[k]) + "\", not a hexadecimal digit";
  if (row.size() > digits) NoteLongRow(row.substr(digits), l.number, longRows);
  // A box without width has no dots, wherever its rows stand.
  if (g.width == 0) return std::nullopt;
  if (!BoxInsideSquare(g, q)) return PlaceRowByDots(row, g, q, r, dots);
  uint8_t* out = dots.bits.data() + static_cast<size_t>(BoxTop(g, q) + r) * DotRowBytes(dots.side);
  if (g.xoff % 8 == 0) {
    // A box at a whole byte: two digits a byte, the last byte's dots past
    // the box's width left out.
    out += g.xoff / 8;
    for (int64_t k = 0; k * 8 < g.width; ++k) {
      const size_t at = static_cast<size_t>(2 * k);
      unsigned byte = static_cast<unsigned>(HexDigit(row[at]) << 4 | HexDigit(row[at + 1]));
      if (g.width - k * 8 < 8) byte &= 0xFF00u >> (g.width - k * 8);
      out[k] = static_cast<uint8_t>(out[k] | byte);
    }
    return std::nullopt;
  }
  // Whole nibbles first, then the dots of the last one that fall inside the
  // box's width.
  const int64_t whole = g.width / 4;
  for (int64_t k = 0; k < whole; ++k)
    PutNibble(out, g.xoff + 4 * k, static_cast<unsigned>(HexDigit(row[static_cast<size_t>(k)])));
  if (g.width % 4 != 0)
    PutNibble(out, g.xoff + 4 * whole,
              static_cast<unsigned>(HexDigit(row[static_cast<size_t>(whole)])) & (0xF0u >> (g.width % 4)));
  return std::nullopt;
}

// Where a glyph read stands in the text: its first line and its bytes.
struct GlyphPlace {
  int line = 0;
  GlyphSpan span;
};

// Puts the items in the order given in place (item k becomes the one that
// was at order[k]), one cycle of the order after another.
template <typename T>
void Reorder(std::vector<T>& items, std::vector<size_t> order) {
  for (size_t k = 0; k < order.size(); ++k) {
    if (order[k] == k) continue;
    T first = std::move(items[k]);
    size_t at = k;
    while (order[at] != k) {
      const size_t from = order[at];
      items[at] = std::move(items[from]);
      order[at] = at;
      at = from;
    }
    items[at] = std::move(first);
    order[at] = at;
  }
}

// Sorts the glyphs and their places by code point (the glyphs of one code
// in the order they stand); the reason when one code point has two glyphs.
// Glyphs already in order are not moved.
std::optional<std::string> SortByCode(std::vector<PatternGlyph>& glyphs, std::vector<GlyphPlace>& places) {
  const auto before = [](const PatternGlyph& a, const PatternGlyph& b) { return a.code < b.code; };
  if (!std::is_sorted(glyphs.begin(), glyphs.end(), before)) {
    // The glyphs stand in the order of their lines: sorted by code point and
    // then by where they stand, each as its code point above its index.
    std::vector<uint64_t> keys(glyphs.size());
    for (size_t k = 0; k < keys.size(); ++k) keys[k] = static_cast<uint64_t>(glyphs[k].code) << 32 | k;
    std::sort(keys.begin(), keys.end());
    std::vector<size_t> order(keys.size());
    for (size_t k = 0; k < keys.size(); ++k) order[k] = static_cast<size_t>(keys[k] & 0xFFFFFFFFu);
    Reorder(glyphs, order);
    Reorder(places, std::move(order));
  }
  for (size_t k = 1; k < glyphs.size(); ++k)
    if (glyphs[k].code == glyphs[k - 1].code)
      return AtLine(places[k].line, CodePointName(glyphs[k].code) + " has a glyph already (line " +
                                        std::to_string(places[k - 1].line) + ")");
  return std::nullopt;
}

enum class BdfPart { Before, Header, Properties, BetweenGlyphs, Glyph, Bitmap, Ended };

struct BdfParse {
  BdfPart part = BdfPart::Before;
  BdfHeader header;
  Square square;
  BdfGlyph glyph;
  int64_t bitmapRow = 0;
  std::vector<PatternGlyph> glyphs;  // the glyphs with a code point, as read
  std::vector<GlyphPlace> places;    // where each stands
  size_t textBytes = 0;              // the text's length, which bounds how many glyphs it can hold
  bool allCells = true;  // every glyph with a code so far gives its cell as its BBX
  CodeMapping codes;     // the font's code set's converters; no set for a Unicode font
  int64_t unmapped = 0;  // glyphs whose code has no Unicode character
  int blocks = 0;                          // STARTCHAR blocks, read or not
  int uncoded = 0, firstUncodedLine = 0;   // blocks without a code point, kept in the file
  LongRows longRows;
};

// The square's baseline once its size is known: FONT_DESCENT's, else the
// FONTBOUNDINGBOX's, else an eighth of the size; the reason when it does not
// lie within the square.
std::optional<std::string> FixBaseline(BdfParse& s) {
  const BdfHeader& h = s.header;
  const int n = s.square.size;
  if (h.hasBox) {
    s.square.boxLeft = h.box[2];
    s.square.boxRight = h.box[2] + h.box[0];
    s.square.boxBottom = h.box[3];
    s.square.boxTop = h.box[3] + h.box[1];
    s.square.boxText = h.boxText;
  }
  if (!h.hasDescent && !h.hasBox) {
    s.square.descent = FontDescent(n, -1);
    return std::nullopt;
  }
  const int64_t descent = h.hasDescent ? h.descent : h.boxDescent;
  if (descent >= 0 && descent <= n) {
    s.square.descent = static_cast<int>(descent);
    return std::nullopt;
  }
  const std::string given = h.hasDescent ? "FONT_DESCENT " + h.descentText : "the FONTBOUNDINGBOX's y offset " + h.boxDescentText;
  return AtLine(h.hasDescent ? h.descentLine : h.boxLine,
                given + " puts the baseline outside the font's square of " + std::to_string(n) + " x " + std::to_string(n));
}

// The square's size and baseline once the header is over; the reason when
// the size is not 1..64 or the baseline not within it.
std::optional<std::string> FixSquare(BdfParse& s, int line) {
  const SquareSide square = SquareSize(s.header);
  s.square.size = static_cast<int>(std::min<int64_t>(square.side, kLargestSquare + 1));
  if (s.square.size >= 1 && s.square.size <= kLargestSquare) return FixBaseline(s);
  if (s.square.size == 0) return AtLine(line, "the font gives no size (PIXEL_SIZE, SIZE or FONTBOUNDINGBOX)");
  const std::string fits = "; fonts of 1 x 1 to 64 x 64 open";
  if (square.text.empty()) return AtLine(line, "the glyphs of SIZE " + s.header.sizeLine + " are larger than 64 x 64" + fits);
  return AtLine(line, "the font's glyphs are " + square.text + " x " + square.text + fits);
}

// The registry and encoding fields that end an XLFD name
// ("-misc-fixed-...-jisx0208.1983-0"); left as they are when it has none.
void XlfdCodeSet(std::string_view name, std::string& registry, std::string& encoding) {
  const size_t last = name.rfind('-');
  if (name.empty() || name.front() != '-' || last == 0 || last == std::string_view::npos) return;
  const size_t before = name.rfind('-', last - 1);
  if (before == std::string_view::npos || before == 0) return;
  registry = std::string(name.substr(before + 1, last - before - 1));
  encoding = std::string(name.substr(last + 1));
}

// The font's code set once the header is over: the properties' registry and
// encoding, else its XLFD name's; the reason when the system cannot convert
// it.
std::optional<std::string> FixCodeSet(BdfParse& s, int line) {
  const bool named = !s.header.registry.empty();
  const CodeSet* set = named ? FindCodeSet(s.header.registry, s.header.encoding)
                             : FindCodeSet(s.header.xlfdRegistry, s.header.xlfdEncoding);
  std::string why;
  if (set && !OpenCodeMapping(*set, s.codes, why)) return AtLine(line, why);
  return std::nullopt;
}

// The code point of a glyph's ENCODING: the code itself in a Unicode font;
// in a font of another code set its Unicode character's, or -1 (the glyph is
// not read and stays in the file) for a code without one, counted.
int64_t CodePointOfEncoding(BdfParse& s, int64_t code) {
  if (!s.codes.set || code < 0) return code;
  if (const std::optional<char32_t> unicode = UnicodeOfCode(s.codes, code)) return *unicode;
  ++s.unmapped;
  return -1;
}

// What the CHARS line says: a count, or -1 (told in a warning once the
// glyphs are counted).
void ReadCharsCount(BdfHeader& h, std::string_view rest, int line) {
  const auto numbers = Numbers(rest);
  h.charsCount = numbers && numbers->size() == 1 && (*numbers)[0] >= 0 ? (*numbers)[0] : -1;
  h.charsText = std::string(rest);
  h.charsLine = line;
}

std::optional<std::string> HeaderLine(BdfParse& s, std::string_view key, std::string_view rest, int line) {
  if (key == "SIZE") {
    const auto numbers = Numbers(rest);
    if (!numbers || numbers->size() < 3 || (*numbers)[0] < 0 || (*numbers)[2] <= 0)
      return AtLine(line, "SIZE needs a point size and two resolutions");
    s.header.sizePixels = ((*numbers)[0] * (*numbers)[2] + 36) / 72;
    const bool exact = (*numbers)[0] < kLargestNumber && (*numbers)[2] < kLargestNumber;
    s.header.sizePixelsText = exact ? std::to_string(s.header.sizePixels) : "";
    s.header.sizeLine = std::string(rest);
  } else if (key == "FONTBOUNDINGBOX") {
    const auto numbers = Numbers(rest);
    if (!numbers || numbers->size() != 4 || (*numbers)[0] < 0 || (*numbers)[1] < 0)
      return AtLine(line, "FONTBOUNDINGBOX needs a width, a height and two offsets");
    s.header.boxHeight = (*numbers)[1];
    s.header.boxHeightText = NumberText(rest, 1, s.header.boxHeight);
    s.header.hasBox = true;
    std::copy(numbers->begin(), numbers->end(), s.header.box);
    s.header.boxText = std::string(rest);
    s.header.boxDescent = -(*numbers)[3];
    s.header.boxDescentText = NumberText(rest, 3, (*numbers)[3]);
    s.header.boxLine = line;
  } else if (key == "FONT") {
    s.header.xlfdFamily = XlfdFamily(rest);
    XlfdCodeSet(rest, s.header.xlfdRegistry, s.header.xlfdEncoding);
  } else if (key == "STARTPROPERTIES") {
    s.part = BdfPart::Properties;
  } else if (key == "CHARS") {
    ReadCharsCount(s.header, rest, line);
    // Room for the glyphs the line counts, as many as the text can hold (a
    // glyph's block takes some 40 bytes at least).
    const size_t room = static_cast<size_t>(std::clamp<int64_t>(s.header.charsCount, 0, static_cast<int64_t>(s.textBytes / 40)));
    s.glyphs.reserve(room);
    s.places.reserve(room);
    if (auto why = FixSquare(s, line)) return why;
    if (auto why = FixCodeSet(s, line)) return why;
    s.part = BdfPart::BetweenGlyphs;
  }
  return std::nullopt;
}

std::optional<std::string> PropertyLine(BdfParse& s, std::string_view key, std::string_view rest, int line) {
  if (key == "ENDPROPERTIES") {
    s.part = BdfPart::Header;
  } else if (key == "PIXEL_SIZE") {
    const auto numbers = Numbers(rest);
    if (!numbers || numbers->size() != 1) return AtLine(line, "PIXEL_SIZE needs a number");
    if ((*numbers)[0] < 0)
      return AtLine(line, "PIXEL_SIZE " + NumberText(rest, 0, (*numbers)[0]) +
                              " is out of range: fonts of 1 x 1 to 64 x 64 open");
    s.header.pixelSize = (*numbers)[0];
    s.header.pixelSizeText = NumberText(rest, 0, s.header.pixelSize);
  } else if (key == "FONT_DESCENT") {
    const auto numbers = Numbers(rest);
    if (!numbers || numbers->size() != 1) return AtLine(line, "FONT_DESCENT needs a number");
    s.header.hasDescent = true;
    s.header.descent = (*numbers)[0];
    s.header.descentText = NumberText(rest, 0, s.header.descent);
    s.header.descentLine = line;
  } else if (key == "FAMILY_NAME") {
    s.header.family = Unquoted(rest);
  } else if (key == "CHARSET_REGISTRY") {
    s.header.registry = Unquoted(rest);
  } else if (key == "CHARSET_ENCODING") {
    s.header.encoding = Unquoted(rest);
  }
  return std::nullopt;
}

// The most dots a glyph's advance may span: its TrueType advance, 64 units
// a dot, stays within 16 bits.
constexpr int64_t kLargestAdvance = 1023;

// A DWIDTH line's advance into the glyph (its vertical part is not kept:
// the glyphs stand in a row); the reason when it is not one.
std::optional<std::string> ReadAdvance(BdfGlyph& g, std::string_view rest, int line) {
  const auto numbers = Numbers(rest);
  if (!numbers || numbers->empty() || numbers->size() > 2) return AtLine(line, "DWIDTH needs a width and a height");
  const int64_t advance = (*numbers)[0];
  if (advance < 0 || advance > kLargestAdvance)
    return AtLine(line, "DWIDTH " + NumberText(rest, 0, advance) + ": a glyph advances 0 to " +
                            std::to_string(kLargestAdvance) + " dots");
  g.glyph.advance = static_cast<int>(advance);
  return std::nullopt;
}

// Whether the glyph's box is its cell: its advance wide, the square high, at
// x 0 and the square's bottom.
bool IsCellBox(const BdfGlyph& g, const Square& square) {
  const int n = square.size;
  return g.width == AdvanceOf(g.glyph, n) && g.height == n && g.xoff == 0 && g.yoff == -square.descent;
}

// Notes the glyph's box form: one glyph whose box is not its cell makes the
// font's form SetDots.
void NoteBoxForm(BdfParse& s, const BdfGlyph& g) { s.allCells = s.allCells && IsCellBox(g, s.square); }

std::optional<std::string> GlyphLine(BdfParse& s, std::string_view key, std::string_view rest, const TextLine& l) {
  BdfGlyph& g = s.glyph;
  if (key == "ENCODING") {
    if (g.encodingLine != 0)
      return AtLine(l.number, "a second ENCODING in the glyph of line " + std::to_string(g.startLine) +
                                  " (the first on line " + std::to_string(g.encodingLine) + ")");
    g.encodingLine = l.number;
    const auto numbers = Numbers(rest);
    if (!numbers || numbers->empty() || numbers->size() > 2) return AtLine(l.number, "ENCODING needs a number");
    const size_t which = (*numbers)[0] == -1 && numbers->size() == 2 ? 1 : 0;
    const int64_t code = (*numbers)[which];
    if (code < -1 || code > static_cast<int64_t>(kLastCodePoint))
      return AtLine(l.number, "ENCODING " + NumberText(rest, which, code) + " is not a Unicode code point");
    g.code = CodePointOfEncoding(s, code);
    g.unmapped = code >= 0 && g.code < 0;
  } else if (key == "DWIDTH") {
    return ReadAdvance(g, rest, l.number);
  } else if (key == "SWIDTH") {
    g.glyph.swidth = std::string(rest);
  } else if (key == "BBX") {
    const auto numbers = Numbers(rest);
    if (!numbers || numbers->size() != 4 || (*numbers)[0] < 0 || (*numbers)[1] < 0)
      return AtLine(l.number, "BBX needs a width, a height and two offsets");
    g.hasBox = true;
    g.width = (*numbers)[0];
    g.height = (*numbers)[1];
    g.xoff = (*numbers)[2];
    g.yoff = (*numbers)[3];
    g.boxText = rest;
  } else if (key == "BITMAP") {
    if (!g.hasBox) return AtLine(l.number, "BITMAP comes before the glyph's BBX");
    if (g.code >= 0 && !BoxInsideSquare(g, s.square) && !BoxInsideFontBox(g, s.square))
      return AtLine(l.number, BoxOutsideSquare(g, s.square));
    s.part = BdfPart::Bitmap;
    s.bitmapRow = 0;
  } else if (key == "ENDCHAR") {
    return AtLine(l.number, "ENDCHAR without a BITMAP");
  } else if (key == "STARTCHAR" || key == "ENDFONT") {
    return AtLine(l.number, std::string(key) + " inside a glyph (no ENDCHAR since line " +
                                std::to_string(g.startLine) + ")");
  }
  return std::nullopt;
}

std::optional<std::string> BitmapLine(BdfParse& s, std::string_view key, const TextLine& l) {
  BdfGlyph& g = s.glyph;
  if (key == "ENDCHAR") {
    if (s.bitmapRow != g.height)
      return AtLine(l.number, "the glyph has " + std::to_string(s.bitmapRow) + " BITMAP rows, its BBX says " +
                                  std::to_string(g.height));
    g.span.end = l.next;
    if (g.code >= 0) {
      NoteBoxForm(s, g);
      g.glyph.code = static_cast<char32_t>(g.code);
      s.glyphs.push_back(std::move(g.glyph));
      s.places.push_back({g.startLine, g.span});
    } else if (!g.unmapped && s.uncoded++ == 0) {
      s.firstUncodedLine = g.startLine;
    }
    s.part = BdfPart::BetweenGlyphs;
    return std::nullopt;
  }
  if (key == "STARTCHAR" || key == "ENDFONT")
    return AtLine(l.number, std::string(key) + " inside a glyph (no ENDCHAR since line " +
                                std::to_string(g.startLine) + ")");
  if (s.bitmapRow >= g.height)
    return AtLine(l.number, "more BITMAP rows than the BBX height " + std::to_string(g.height) + " (no ENDCHAR)");
  if (g.code >= 0)
    if (auto why = DecodeBitmapRow(l.text, g, s.square, s.bitmapRow, g.glyph.dots, l, s.longRows))
      return AtLine(l.number, *why);
  ++s.bitmapRow;
  return std::nullopt;
}

std::optional<std::string> BdfLine(BdfParse& s, const TextLine& l) {
  std::string_view rest;
  const std::string_view key = Keyword(l.text, rest);
  // The character's record: COMMENT lines of its keywords after the glyph's
  // BBX; any other comment is passed over.
  if (key == "COMMENT" && s.part == BdfPart::Glyph && s.glyph.hasBox) ReadRecordComment(rest, s.glyph.glyph.record);
  if (key == "COMMENT" || key.empty()) return std::nullopt;
  switch (s.part) {
    case BdfPart::Before:
      if (key != "STARTFONT") return AtLine(l.number, "not a BDF font (it does not start with STARTFONT)");
      s.part = BdfPart::Header;
      return std::nullopt;
    case BdfPart::Header:
      return HeaderLine(s, key, rest, l.number);
    case BdfPart::Properties:
      return PropertyLine(s, key, rest, l.number);
    case BdfPart::BetweenGlyphs:
      if (key == "ENDFONT") {
        s.part = BdfPart::Ended;
      } else if (key == "STARTCHAR") {
        s.glyph = BdfGlyph{};
        s.glyph.startLine = l.number;
        s.glyph.span.start = l.start;
        s.glyph.glyph.name = std::string(rest);
        s.glyph.glyph.dots = BlankDots(s.square.size);
        ++s.blocks;
        s.part = BdfPart::Glyph;
      } else {
        return AtLine(l.number, "\"" + std::string(key) + "\" where STARTCHAR or ENDFONT belongs");
      }
      return std::nullopt;
    case BdfPart::Glyph:
      return GlyphLine(s, key, rest, l);
    case BdfPart::Bitmap:
      return BitmapLine(s, key, l);
    case BdfPart::Ended:
      return AtLine(l.number, "text after ENDFONT");
  }
  return std::nullopt;
}

std::string_view UnfinishedPart(BdfPart part) {
  switch (part) {
    case BdfPart::Before: return "the file is empty";
    case BdfPart::Header: return "the font ends before its CHARS line";
    case BdfPart::Properties: return "the font ends inside its properties (no ENDPROPERTIES)";
    case BdfPart::BetweenGlyphs: return "the font ends without ENDFONT";
    case BdfPart::Glyph:
    case BdfPart::Bitmap: return "the font ends inside a glyph (no ENDCHAR)";
    case BdfPart::Ended: break;
  }
  return "";
}

// A hex line's code and dots; the reason when it is not one.
std::optional<std::string> HexLine(std::string_view line, PatternGlyph& glyph) {
  const size_t colon = line.find(':');
  if (colon == std::string_view::npos || colon == 0 || colon > 6) return "not \"CODE:DIGITS\"";
  const std::optional<char32_t> code = HexCodeValue(line.substr(0, colon));
  if (!code) return "the code \"" + std::string(line.substr(0, colon)) + "\" is not hexadecimal";
  if (*code > kLastCodePoint) return CodePointName(*code) + " is not a Unicode code point";
  const std::string_view digits = TrimBlanks(line.substr(colon + 1));
  if (digits.size() != 64 && digits.size() != 32)
    return "a glyph has 64 hexadecimal digits (16 x 16) or 32 (8 x 16), not " + std::to_string(digits.size());
  // Two digits a byte; a half-width glyph's byte is the first of its row's two.
  const size_t perRow = digits.size() / 32;
  glyph.code = *code;
  glyph.advance = static_cast<int>(digits.size() / 4);
  glyph.dots = BlankDots(16);
  for (size_t k = 0; k < digits.size(); k += 2) {
    const int high = HexDigit(digits[k]), low = HexDigit(digits[k + 1]);
    if (high < 0 || low < 0) return "\"" + std::string(1, digits[high < 0 ? k : k + 1]) + "\" is not a hexadecimal digit";
    const size_t byte = k / 2;
    glyph.dots.bits[byte / perRow * 2 + byte % perRow] = static_cast<uint8_t>(high << 4 | low);
  }
  return std::nullopt;
}

// "1 glyph", "2 glyphs".
std::string Counted(int count, const std::string& thing) {
  return std::to_string(count) + " " + thing + (count == 1 ? "" : "s");
}

// What the parse let pass, for the user: glyphs kept but not read, rows
// longer than their glyph, a CHARS line that does not count the glyphs.
std::vector<std::string> BdfWarnings(const BdfParse& s) {
  std::vector<std::string> warnings;
  if (s.uncoded > 0)
    warnings.push_back(AtLine(s.firstUncodedLine, Counted(s.uncoded, "glyph") +
                                                      " without a code point (no ENCODING, or ENCODING -1) " +
                                                      (s.uncoded == 1 ? "is" : "are") +
                                                      " kept in the file untouched but not read"));
  if (s.longRows.count > 0)
    warnings.push_back(AtLine(s.longRows.firstLine,
                              Counted(s.longRows.count, "BITMAP row") + " with more digits than the glyph's width: " +
                                  (s.longRows.setDots ? "the dots beyond it are not read, and saving that glyph drops them"
                                                      : "the extra digits are blank and not read")));
  if (s.header.charsCount != s.blocks)
    warnings.push_back(AtLine(s.header.charsLine, "CHARS says " + s.header.charsText + ", the font holds " +
                                                      Counted(s.blocks, "glyph")));
  return warnings;
}

// Every line the reader holds through the parse; false with the first
// line's refusal.
bool ReadBdfLines(BdfParse& s, LineReader& reader, std::string& error) {
  TextLine line;
  while (NextLine(reader, line))
    if (auto why = BdfLine(s, line)) {
      error = *why;
      return false;
    }
  return true;
}

}  // namespace

bool ReadBdfFont(std::string_view text, PatternFont& font, std::vector<GlyphSpan>* spans, std::string& error) {
  BdfParse s;
  s.textBytes = text.size();
  LineReader reader = ReaderOf(text);
  if (!ReadBdfLines(s, reader, error)) return false;
  if (s.part != BdfPart::Ended) {
    error = AtLine(reader.number + 1, std::string(UnfinishedPart(s.part)));
    return false;
  }
  if (auto why = SortByCode(s.glyphs, s.places)) {
    error = *why;
    return false;
  }
  font.family = !s.header.family.empty() ? s.header.family : s.header.xlfdFamily;
  font.size = s.square.size;
  font.descent = s.square.descent;
  font.boxes = s.allCells ? BoxForm::Cells : BoxForm::SetDots;
  font.codeSet = s.codes.set ? CodeSetKey(*s.codes.set) : "";
  font.warnings = BdfWarnings(s);
  if (s.unmapped > 0)
    font.warnings.push_back(CodeSetTitle(s.codes.set) + " codes without a Unicode character of their own: " +
                            std::to_string(s.unmapped) + (s.unmapped == 1 ? " glyph" : " glyphs") +
                            ", kept in the file as they are");
  font.glyphs = std::move(s.glyphs);
  if (spans) {
    spans->clear();
    spans->reserve(s.places.size());
    for (const GlyphPlace& place : s.places) spans->push_back(place.span);
  }
  return true;
}

bool ReadHexFont(std::string_view text, PatternFont& font, std::string& error, std::vector<GlyphSpan>* spans) {
  std::vector<PatternGlyph> glyphs;
  std::vector<GlyphPlace> places;
  // A glyph a line.
  const size_t lines = static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
  glyphs.reserve(lines);
  places.reserve(lines);
  LineReader reader = ReaderOf(text);
  TextLine line;
  while (NextLine(reader, line)) {
    if (TrimBlanks(line.text).empty()) continue;
    PatternGlyph& glyph = glyphs.emplace_back();
    if (auto why = HexLine(line.text, glyph)) {
      error = AtLine(line.number, *why);
      return false;
    }
    places.push_back({line.number, {line.start, line.next}});
  }
  if (auto why = SortByCode(glyphs, places)) {
    error = *why;
    return false;
  }
  font.size = 16;
  font.descent = kHexDescent;
  font.warnings.clear();
  font.glyphs = std::move(glyphs);
  if (spans) {
    spans->clear();
    spans->reserve(places.size());
    for (const GlyphPlace& place : places) spans->push_back(place.span);
  }
  return true;
}

bool ReadBdfGlyph(std::string_view block, int size, PatternGlyph& glyph, std::string& error, int descent,
                  const std::string& codeSet) {
  BdfParse s;
  s.part = BdfPart::BetweenGlyphs;
  // Alone, a block may reach beyond the square wherever its dots stay in it.
  s.square = {size, FontDescent(size, descent), kSmallestNumber * 2, kLargestNumber * 2, kSmallestNumber * 2,
              kLargestNumber * 2, ""};
  if (const CodeSet* set = CodeSetNamed(codeSet); set && !OpenCodeMapping(*set, s.codes, error)) return false;
  LineReader reader{block};
  if (!ReadBdfLines(s, reader, error)) return false;
  if (s.part != BdfPart::BetweenGlyphs || s.glyphs.size() != 1) {
    error = "the block is not one glyph with a code point";
    return false;
  }
  glyph = std::move(s.glyphs[0]);
  return true;
}

bool ReadHexGlyph(std::string_view line, PatternGlyph& glyph, std::string& error) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  PatternGlyph read;
  if (auto why = HexLine(line, read)) {
    error = *why;
    return false;
  }
  glyph = std::move(read);
  return true;
}
