/*
 * Finds the glyph of a character in sorted code tables cut into runs, and reads such a table from
 * a file's bytes. The compiled-in arrays and a loaded GlyphTable are both presented as a
 * TableView, so one search serves both. GlyphOf tries the compiled-in table, then the spans of
 * codes kept out of it, then falls back to an empty glyph. The search does not check offsets, so
 * ReadGlyphTable checks a file's runs against its codes and bits before handing the table over.
 */
#include "platform/font.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace {
bool IsWideRange(char32_t c) {
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
         (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}
const unsigned char kEmpty[32] = {};
// The hollow boxes a glyph not here yet is drawn as, 8 and 16 dots wide.
constexpr unsigned char kBox8[16] = {0, 0, 0x7E, 0x42, 0x42, 0x42, 0x42, 0x42, 0x42, 0x42, 0x42, 0x42, 0x42, 0x7E, 0, 0};
constexpr unsigned char kBox16[32] = {0, 0, 0, 0, 0x7F, 0xFE, 0x40, 0x02, 0x40, 0x02, 0x40, 0x02, 0x40, 0x02,
                                      0x40, 0x02, 0x40, 0x02, 0x40, 0x02, 0x40, 0x02, 0x40, 0x02, 0x40, 0x02,
                                      0x7F, 0xFE, 0, 0, 0, 0};

// A table's glyphs, wherever they are.
struct TableView {
  const uint32_t* codes;
  size_t count;
  unsigned runLength;
  const FontRun* runs;
  size_t runCount;
  const unsigned char* bits;
};

// The glyph's place in a table, found through the index of runs: only the
// index, one run of codes and the glyph's own bits are read.
bool Find(const TableView& t, uint32_t key, FontGlyph& glyph) {
  const FontRun* runs = t.runs;
  // The first run that starts after the key, so only the run before it can hold the key. No such
  // run exists when the key precedes the whole table or the table is empty.
  const FontRun* next =
      std::upper_bound(runs, runs + t.runCount, key, [](uint32_t k, const FontRun& r) { return k < r.first; });
  if (next == runs) return false;
  const FontRun& run = next[-1];
  const size_t first = static_cast<size_t>(&run - runs) * t.runLength;
  const uint32_t* end = t.codes + std::min<size_t>(first + t.runLength, t.count);
  const uint32_t* it = std::lower_bound(t.codes + first, end, key);
  if (it == end || *it != key) return false;
  const unsigned k = static_cast<unsigned>(it - (t.codes + first));
  // Each wide glyph before k adds 16 bytes to the usual 16 per glyph. With k = 3 and wide = 5,
  // glyphs 0 and 2 are wide, so the offset is run.offset + 48 + 32.
  const uint64_t before = run.wide & ((uint64_t{1} << k) - 1);
  const size_t offset = run.offset + 16u * k + 16u * static_cast<unsigned>(std::popcount(before));
  glyph = {t.bits + offset, ((run.wide >> k) & 1) ? 16 : 8, false};
  return true;
}

TableView BuiltIn() {
  using namespace font_data;
  return {kCodes, kGlyphCount, kRunLength, kRuns, kRunCount, kBits};
}

// The span of the glyphs kept out of the program that holds the code.
const FontSpan* LaterSpan(uint32_t key) {
  using namespace font_data;
  const FontSpan* end = kLaterSpans + kLaterSpanCount;
  const FontSpan* next = std::upper_bound(kLaterSpans, end, key, [](uint32_t k, const FontSpan& s) { return k < s.first; });
  // Spans can have gaps between them, so the last one starting at or before the key must also
  // reach it.
  if (next == kLaterSpans || next[-1].last < key) return nullptr;
  return next - 1;
}

uint32_t Read32(std::string_view bytes, size_t at) {
  // Little-endian whatever the machine; the caller makes sure that at + 3 lies inside bytes.
  uint32_t v = 0;
  for (int k = 3; k >= 0; --k) v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<size_t>(k)]);
  return v;
}
}  // namespace

bool GlyphIn(const GlyphTable& t, char32_t code, FontGlyph& glyph) {
  return Find({t.codes.data(), t.codes.size(), t.runLength, t.runs.data(), t.runs.size(), t.bits.data()},
              static_cast<uint32_t>(code), glyph);
}

FontGlyph GlyphOf(char32_t code, const GlyphTable* later) {
  const uint32_t key = static_cast<uint32_t>(code);
  FontGlyph glyph;
  if (Find(BuiltIn(), key, glyph)) return glyph;
  if (const FontSpan* span = LaterSpan(key)) {
    if (later && GlyphIn(*later, code, glyph)) return glyph;
    // The box takes its width from the span, so CellWidth gets its answer without a later table.
    return span->wide ? FontGlyph{kBox16, 16, true} : FontGlyph{kBox8, 8, true};
  }
  return {kEmpty, IsWideRange(code) ? 16 : 8, false};
}

int CellWidth(char32_t code) { return GlyphOf(code).width == 16 ? 2 : 1; }

std::string_view LaterGlyphsFile() { return font_data::kLaterFile; }

bool ReadGlyphTable(std::string_view bytes, GlyphTable& part, std::string& error) {
  const auto fail = [&error](const char* why) {
    error = why;
    return false;
  };
  if (bytes.size() < 16 || bytes.substr(0, 4) != "TSKG" || Read32(bytes, 4) != 1) return fail("not a glyph file of this program");
  const size_t count = Read32(bytes, 8), runLength = Read32(bytes, 12);
  // FontRun::wide has one bit per glyph, hence at most 64; zero would break the division below.
  if (runLength == 0 || runLength > 64) return fail("its index is damaged");
  const size_t runCount = (count + runLength - 1) / runLength;
  // For 100 codes in runs of 64 there are 2 runs, so runsAt is 416 and bitsAt 452, the 4 bytes
  // before it holding the length of the bits.
  const size_t runsAt = 16 + 4 * count, bitsAt = runsAt + 16 * runCount + 4;
  if (count > bytes.size() / 4 || bitsAt > bytes.size() || bytes.size() - bitsAt != Read32(bytes, bitsAt - 4))
    return fail("it is cut short or too long");
  GlyphTable read;
  read.runLength = static_cast<unsigned>(runLength);
  for (size_t i = 0; i < count; ++i) read.codes.push_back(Read32(bytes, 16 + 4 * i));
  const size_t bitsSize = bytes.size() - bitsAt;
  for (size_t r = 0; r < runCount; ++r) {
    const size_t at = runsAt + 16 * r;
    const FontRun run{Read32(bytes, at), Read32(bytes, at + 4),
                      Read32(bytes, at + 8) | (uint64_t{Read32(bytes, at + 12)} << 32)};
    // The run's glyphs must lie within the bits: 16 bytes each, 32 when wide.
    const size_t glyphs = std::min(runLength, count - r * runLength);
    const size_t size = 16 * glyphs + 16 * static_cast<size_t>(std::popcount(run.wide));
    // The offset is compared first so that the unsigned subtraction cannot wrap.
    if (run.first != read.codes[r * runLength] || run.offset > bitsSize || size > bitsSize - run.offset)
      return fail("its index is damaged");
    read.runs.push_back(run);
  }
  if (!std::is_sorted(read.codes.begin(), read.codes.end())) return fail("its codes are out of order");
  read.bits.assign(bytes.begin() + static_cast<std::ptrdiff_t>(bitsAt), bytes.end());
  // Assigned only after every check, so a failed read leaves part as it was.
  part = std::move(read);
  return true;
}
