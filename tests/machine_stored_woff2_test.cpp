// The WOFF2 the browser makes without a compressor, judged by the tools
// that read WOFF2: OpenType Sanitizer (what browsers run on a web font) and
// the reference decoder (woff2_decompress, package woff2), whose TrueType
// must hold the same tables, byte for byte, as the font that went in
// (but head's checksum adjustment, which belongs to the file's layout).
#include <map>
#include <utility>

#include "files_test_support.h"
#include "fonts/glyph_dots.h"
#include "fonts/stored_woff2.h"
#include "fonts/truetype_writer.h"

namespace {

// The tables of an sfnt by tag.
std::map<std::string, std::string> SfntTables(const std::string& font) {
  auto u32 = [&](size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<uint8_t>(font.at(at + i));
    return v;
  };
  std::map<std::string, std::string> tables;
  const size_t count = static_cast<uint8_t>(font.at(4)) << 8 | static_cast<uint8_t>(font.at(5));
  for (size_t i = 0; i < count; ++i) {
    const size_t at = 12 + 16 * i;
    tables[font.substr(at, 4)] = font.substr(u32(at + 8), u32(at + 12));
  }
  return tables;
}

// A font of count glyphs of side n, each a different scatter of dots.
PatternFont ScatteredFont(int n, int count) {
  PatternFont font;
  font.family = "Stored Test";
  font.size = n;
  unsigned seed = static_cast<unsigned>(n * 131 + count);
  for (int g = 0; g < count; ++g) {
    std::vector<std::string> rows(static_cast<size_t>(n), std::string(static_cast<size_t>(n), '-'));
    for (std::string& row : rows)
      for (char& c : row) {
        seed = seed * 1103515245u + 12345u;
        if ((seed >> 16) % 3 == 0) c = '#';
      }
    font.glyphs.push_back({static_cast<char32_t>(0xE000 + g), DotsOfRows(rows)});
  }
  return font;
}

TEST(StoredWoff2, SanitizerAcceptsItAndTheDecoderGivesBackEveryTable) {
  ScratchDir dir;
  std::string err;
  ASSERT_EQ(Shell("command -v ots-sanitize >/dev/null", err), 0) << "ots-sanitize is missing (opentype-sanitizer)";
  ASSERT_EQ(Shell("command -v woff2_decompress >/dev/null", err), 0) << "woff2_decompress is missing (woff2)";
  // The last has over 2^24 bytes of tables: more than one meta-block.
  const std::pair<int, int> kSizes[] = {{16, 1}, {16, 16}, {16, 64}, {64, 1}, {64, 16}, {64, 64}, {64, 3000}};
  for (const auto& [n, count] : kSizes) {
    const std::string at = " of " + std::to_string(count) + " glyphs at " + std::to_string(n);
    const std::string ttf = TrueTypeFont(ScatteredFont(n, count));
    std::string woff2;
    ASSERT_TRUE(StoredWoff2(ttf, woff2)) << at;
    EXPECT_EQ(woff2.size() % 4, 0u) << at;
    WriteBytes("stored.woff2", woff2);
    EXPECT_EQ(Shell("ots-sanitize stored.woff2 >/dev/null", err), 0) << at << ": " << err;
    std::filesystem::remove("stored.ttf");
    ASSERT_EQ(Shell("woff2_decompress stored.woff2 >/dev/null", err), 0) << at << ": " << err;
    std::map<std::string, std::string> decoded = SfntTables(FileBytes("stored.ttf")), tables = SfntTables(ttf);
    // The decoder sets head's checksum adjustment for the file it lays out.
    for (auto* t : {&decoded, &tables})
      if (t->count("head") && (*t)["head"].size() >= 12) (*t)["head"].replace(8, 4, 4, '\0');
    EXPECT_EQ(decoded.size(), tables.size()) << at;
    for (const auto& [tag, bytes] : tables) EXPECT_TRUE(decoded[tag] == bytes) << tag << at;
  }
}

TEST(StoredWoff2, RefusesBytesThatAreNoFont) {
  const std::string ttf = TrueTypeFont(ScatteredFont(16, 1));
  std::string cutDirectory = ttf.substr(0, 20), cutTable = ttf.substr(0, ttf.size() - 8);
  for (const std::string* bytes : {&cutDirectory, &cutTable}) {
    std::string woff2 = "kept";
    EXPECT_FALSE(StoredWoff2(*bytes, woff2));
    EXPECT_EQ(woff2, "kept");
  }
}

}  // namespace
