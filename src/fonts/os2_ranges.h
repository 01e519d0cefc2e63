// The OS/2 table's character ranges of a font: the Unicode block bits
// (ulUnicodeRange1..4) and the Windows and DOS code page bits
// (ulCodePageRange1..2), from the code points the font has.
#pragma once
#include <array>
#include <cstdint>
#include <span>

// The Unicode range bit (0..122) of the block the code point lies in; -1
// for a code point outside every block the table names. Bit 57 (any code
// point beyond the Basic Multilingual Plane) is the caller's.
int UnicodeRangeBit(char32_t code);
// The code page bits of a font with these code points (in ascending order):
// a code page is claimed when the font has the letters that tell its script
// (and, for the Latin ones, its language) from the others'.
std::array<uint32_t, 2> CodePageRanges(std::span<const char32_t> codes);
