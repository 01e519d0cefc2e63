// Big-endian numbers in byte strings, appended, set in place and read back:
// the form the TrueType tables, the WOFF2 header and the PNG chunks hold.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Appends the value's bytes, the most significant first.
void PutU16(std::string& out, uint16_t value);
void PutU32(std::string& out, uint32_t value);

// Writes the value's four bytes over out[at] to out[at + 3], which exist.
void SetU32(std::string& out, size_t at, uint32_t value);

// The number whose bytes start at bytes[at]; they must all be there.
uint16_t GetU16(std::string_view bytes, size_t at);
uint32_t GetU32(std::string_view bytes, size_t at);
