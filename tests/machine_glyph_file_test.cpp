// The file of the font's glyphs the browser's program keeps out of itself:
// fontgen's split of Unifont gives every glyph outside the compiled-in
// ranges, each as the whole table has it, and a damaged file is refused
// with its reason instead of being drawn from.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "files_test_support.h"
#include "platform/font.h"

namespace {

namespace fs = std::filesystem;

// Runs fontgen on the hex file with the ranges compiled in; the bytes of the
// glyph file it writes into the working directory.
std::string SplitGlyphFile(const std::string& hex, const std::string& ranges) {
  std::string err;
  fs::create_directories("out");
  EXPECT_EQ(Shell(std::string(TESSERKA_FONTGEN) + " " + hex + " table.cpp out " + ranges, err), 0) << err;
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator("out")) files.push_back(entry.path());
  EXPECT_EQ(files.size(), 1u);
  return files.empty() ? "" : FileBytes(files[0]);
}

bool InRanges(uint32_t code) { return code <= 0xFF || (code >= 0x2500 && code <= 0x259F); }

TEST(GlyphFile, UnifontSplitHoldsEveryGlyphOutsideTheRangesAsTheWholeTableHasIt) {
  ScratchDir dir;
  GlyphTable table;
  std::string error;
  ASSERT_TRUE(ReadGlyphTable(SplitGlyphFile(TESSERKA_UNIFONT_HEX, "0000-00FF,2500-259F"), table, error)) << error;
  // The desktop programs compile in the whole table: the reference.
  std::ifstream hex(TESSERKA_UNIFONT_HEX);
  size_t outside = 0;
  for (std::string line; std::getline(hex, line);) {
    const uint32_t code = static_cast<uint32_t>(std::stoul(line.substr(0, line.find(':')), nullptr, 16));
    FontGlyph fromFile;
    const bool held = GlyphIn(table, code, fromFile);
    ASSERT_EQ(held, !InRanges(code)) << std::hex << code;
    if (!held) continue;
    ++outside;
    const FontGlyph whole = GlyphOf(code);
    ASSERT_EQ(fromFile.width, whole.width) << std::hex << code;
    ASSERT_EQ(std::string(reinterpret_cast<const char*>(fromFile.bits), static_cast<size_t>(fromFile.width * 2)),
              std::string(reinterpret_cast<const char*>(whole.bits), static_cast<size_t>(whole.width * 2)))
        << std::hex << code;
  }
  EXPECT_EQ(table.codes.size(), outside);
  EXPECT_GT(outside, 50000u);
}

TEST(GlyphFile, ADamagedFileIsRefusedWithItsReason) {
  ScratchDir dir;
  {
    std::ofstream hex("small.hex");
    hex << "0041:0000000018242442427E424242420000\n"
           "4E00:00000000000000000000FFFE0000000000000000000000000000000000000000\n"
           "4E01:00000000FFFE0100010001000100010001000100010001000100010005000200\n";
  }
  const std::string good = SplitGlyphFile("small.hex", "0000-007F");
  GlyphTable table;
  std::string error;
  ASSERT_TRUE(ReadGlyphTable(good, table, error)) << error;
  FontGlyph glyph;
  ASSERT_TRUE(GlyphIn(table, 0x4E00, glyph));
  EXPECT_EQ(glyph.width, 16);
  EXPECT_EQ(glyph.bits[10], 0xFF);
  EXPECT_FALSE(GlyphIn(table, 0x41, glyph));

  // The layout: "TSKG", version, count, run length, the codes (16), the
  // runs (24: first code, bits offset, wide mask), the bits' size (40).
  const auto patched = [&good](size_t at, char byte) {
    std::string bytes = good;
    bytes[at] = byte;
    return bytes;
  };
  const struct {
    const char* what;
    std::string bytes;
    const char* reason;
  } cases[] = {
      {"empty", "", "not a glyph file"},
      {"another magic", patched(0, 'X'), "not a glyph file"},
      {"another version", patched(4, 2), "not a glyph file"},
      {"cut short", good.substr(0, good.size() - 1), "cut short"},
      {"a byte too many", good + '\0', "too long"},
      {"more codes than bytes", patched(11, 0x7F), "cut short"},
      {"a run's bits past the end", patched(28, 0x40), "index is damaged"},
      {"a run's first code not its glyph's", patched(24, 0x01), "index is damaged"},
      {"codes out of order", patched(21, 0x4D), "out of order"},
  };
  for (const auto& c : cases) {
    GlyphTable kept = table;
    error.clear();
    EXPECT_FALSE(ReadGlyphTable(c.bytes, kept, error)) << c.what;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    EXPECT_EQ(kept.codes, table.codes) << c.what << ": a refused file leaves the table";
  }
}

}  // namespace
