// A character of the built-in font as the cells of a 16 x 16 pattern.
#include <gtest/gtest.h>

#include "ops/glyph_cells.h"

TEST(GlyphCells, AFullWidthGlyphFillsTheSixteenColumns) {
  std::array<std::string, 16> rows;
  // Loop index 7 is row 8, as rows count from 1. The stroke leaves one empty column at each side.
  ASSERT_TRUE(GlyphCells(U'\u4E00', rows));  // 一: one stroke across row 8
  for (int r = 0; r < 16; ++r)
    EXPECT_EQ(rows[static_cast<size_t>(r)], r == 7 ? "-##############-" : std::string(16, '-')) << r;
  ASSERT_TRUE(GlyphCells(U'\u5C71', rows));  // 山: three uprights on one base
  int set = 0;
  for (const std::string& row : rows) {
    EXPECT_EQ(row.size(), 16u);
    for (char c : row) set += c == '#';
  }
  // The exact shape is not compared; the count only rules out an empty or nearly empty pattern.
  EXPECT_GT(set, 30);
}

TEST(GlyphCells, AHalfWidthGlyphIsCentred) {
  std::array<std::string, 16> rows;
  ASSERT_TRUE(GlyphCells(U'A', rows));
  // The glyph is 8 dots wide and goes into columns 5 to 12, with four empty columns on each side.
  const char* const expected[16] = {
      "----------------", "----------------", "----------------", "----------------",
      "-------##-------", "------#--#------", "------#--#------", "-----#----#-----",
      "-----#----#-----", "-----######-----", "-----#----#-----", "-----#----#-----",
      "-----#----#-----", "-----#----#-----", "----------------", "----------------"};
  for (int r = 0; r < 16; ++r) EXPECT_EQ(rows[static_cast<size_t>(r)], expected[r]) << r;
}

TEST(GlyphCells, ACharacterWithoutAGlyphLeavesTheRows) {
  std::array<std::string, 16> rows;
  // The filler makes any write visible: when GlyphCells returns false it must not have touched the
  // rows. A space counts as having no glyph here too.
  rows.fill("kept");
  for (char32_t code : {char32_t{0xE000}, char32_t{0x10FFFF}, char32_t{' '}}) {
    EXPECT_FALSE(GlyphCells(code, rows)) << static_cast<unsigned>(code);
    EXPECT_EQ(rows[0], "kept");
  }
}
