/*
 * Builds and reads numbers by shifting, so the result does not depend on the machine's own byte
 * order.
 */
#include "platform/big_endian.h"

namespace {

// Where char is signed, a byte such as 0xFF would widen to -1 and set the upper bits of the joined
// number; the cast prevents that.
uint8_t ByteAt(std::string_view bytes, size_t at) { return static_cast<uint8_t>(bytes[at]); }

}  // namespace

void PutU16(std::string& out, uint16_t value) {
  out.push_back(static_cast<char>(value >> 8));
  out.push_back(static_cast<char>(value & 0xFF));
}

void PutU32(std::string& out, uint32_t value) {
  PutU16(out, static_cast<uint16_t>(value >> 16));
  PutU16(out, static_cast<uint16_t>(value & 0xFFFF));
}

void SetU32(std::string& out, size_t at, uint32_t value) {
  for (size_t k = 0; k < 4; ++k) out[at + k] = static_cast<char>((value >> (24 - 8 * k)) & 0xFF);
}

uint16_t GetU16(std::string_view bytes, size_t at) {
  return static_cast<uint16_t>(ByteAt(bytes, at) << 8 | ByteAt(bytes, at + 1));
}

uint32_t GetU32(std::string_view bytes, size_t at) {
  return uint32_t{GetU16(bytes, at)} << 16 | GetU16(bytes, at + 2);
}
