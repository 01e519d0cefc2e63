// The big-endian numbers every binary writer and reader shares: written most
// significant byte first, read back whatever the high bits of a byte (a
// byte above 0x7F must not be taken as a negative char), and set in place
// without touching the bytes around them.
#include <gtest/gtest.h>

#include <string>

#include "platform/big_endian.h"

namespace {

TEST(BigEndianTest, NumbersAreWrittenAndReadMostSignificantByteFirst) {
  const struct {
    uint32_t value;
    std::string bytes;
  } kCases[] = {
      {0, std::string("\0\0\0\0", 4)},
      {0x01020304, "\x01\x02\x03\x04"},
      {0x80FF7F81, "\x80\xFF\x7F\x81"},
      {0xFFFFFFFF, "\xFF\xFF\xFF\xFF"},
  };
  for (const auto& c : kCases) {
    std::string u32 = "x", u16 = "x";
    PutU32(u32, c.value);
    PutU16(u16, static_cast<uint16_t>(c.value >> 16));
    // Appended after what the string holds.
    EXPECT_EQ(u32.substr(0, 1), "x");
    EXPECT_EQ(u32.substr(1), c.bytes) << std::hex << c.value;
    EXPECT_EQ(u16.substr(1), c.bytes.substr(0, 2)) << std::hex << c.value;
    EXPECT_EQ(GetU32(u32, 1), c.value) << std::hex << c.value;
    EXPECT_EQ(GetU16(u32, 3), c.value & 0xFFFF) << std::hex << c.value;
  }
}

TEST(BigEndianTest, SetU32OverwritesOnlyItsFourBytes) {
  std::string bytes(8, '\xAA');
  SetU32(bytes, 2, 0x00FF8001);
  EXPECT_EQ(bytes, std::string("\xAA\xAA\x00\xFF\x80\x01\xAA\xAA", 8));
}

}  // namespace
