// Code points as text and back, and the edges of the ranges every layer
// asks about.
#include <gtest/gtest.h>

#include <ios>
#include <optional>
#include <string>

#include "editor/code_points.h"

namespace {

// Each range is probed at its first and last value and at the neighbours just outside. 0xFFFFE and
// 0xFFFFF stay scalar values although the private range before them has ended at 0xFFFFD.
TEST(CodePointsTest, RangesEndWhereUnicodeEndsThem) {
  const struct {
    char32_t code;
    bool privateUse, scalar;
  } cases[] = {
      {0x0041, false, true},   {0xD7FF, false, true},   {0xD800, false, false},  {0xDFFF, false, false},
      {0xE000, true, true},    {0xF8FF, true, true},    {0xF900, false, true},   {0xEFFFF, false, true},
      {0xF0000, true, true},   {0xFFFFD, true, true},   {0xFFFFE, false, true},  {0xFFFFF, false, true},
      {0x100000, true, true},  {0x10FFFD, true, true},  {0x10FFFE, false, true}, {0x10FFFF, false, true},
      {0x110000, false, false},
  };
  for (const auto& c : cases) {
    // The cast lets a failing code be printed as a hex number, since a char32_t is not meant for a
    // narrow stream.
    EXPECT_EQ(IsPrivateUse(c.code), c.privateUse) << std::hex << static_cast<unsigned>(c.code);
    EXPECT_EQ(IsScalarValue(c.code), c.scalar) << std::hex << static_cast<unsigned>(c.code);
  }
}

TEST(CodePointsTest, TextAndDigitsGoBothWays) {
  EXPECT_EQ(CodePointName(0xE001), "U+E001");
  EXPECT_EQ(CodePointName(0x41), "U+0041");
  EXPECT_EQ(CodePointName(0x1F600), "U+1F600");
  EXPECT_EQ(CodePointName(0x10FFFF), "U+10FFFF");
  // The second argument is the least number of digits, four when left out: 0x10000 with 6 gains a
  // leading zero, while 0xC with 1 gets none.
  EXPECT_EQ(CodePointName(0x10000, 6), "U+010000");
  EXPECT_EQ(HexDigits(0xabc), "0ABC");
  EXPECT_EQ(HexDigits(0xE07F, 6), "00E07F");
  EXPECT_EQ(HexDigits(0xC, 1), "C");
  const struct {
    const char* digits;
    std::optional<char32_t> value;
  } cases[] = {
      {"E001", 0xE001},   {"e00a", 0xE00A},       {"0", 0},           {"10FFFF", 0x10FFFF},
      {"FFFFFF", 0xFFFFFF}, {"", std::nullopt},   {"1234567", std::nullopt}, {"E0G1", std::nullopt},
      {"+E001", std::nullopt}, {"0xE0", std::nullopt}, {" E001", std::nullopt}, {"-1", std::nullopt},
  };
  // One to six hex digits of either case are read without a range check, so FFFFFF comes back as a
  // value though Unicode ends at 10FFFF.
  for (const auto& c : cases) EXPECT_EQ(HexCodeValue(c.digits), c.value) << c.digits;
}

}  // namespace
