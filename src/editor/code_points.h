// Code points: their text ("U+E001" and bare hexadecimal digits), reading
// hexadecimal digits back, and the ranges of Unicode the editor and its
// fonts speak of (the last code point, the surrogates, the Private Use
// Areas).
#pragma once
#include <optional>
#include <string>
#include <string_view>

constexpr char32_t kLastCodePoint = 0x10FFFF;

struct CodeRange {
  char32_t first, last;
};
constexpr bool InRange(char32_t code, const CodeRange& range) { return code >= range.first && code <= range.last; }

// The Basic Multilingual Plane's Private Use Area, where a font's own
// characters go first, and the supplementary ones, planes 15 and 16.
inline constexpr CodeRange kPrivateUseArea{0xE000, 0xF8FF};
inline constexpr CodeRange kPrivateUsePlanes[2] = {{0xF0000, 0xFFFFD}, {0x100000, 0x10FFFD}};
constexpr bool IsPrivateUse(char32_t code) {
  return InRange(code, kPrivateUseArea) || InRange(code, kPrivateUsePlanes[0]) || InRange(code, kPrivateUsePlanes[1]);
}

// A code point a character can have: at most U+10FFFF and no surrogate.
// The code points Unicode keeps for programs' own use, never a character:
// U+FDD0..U+FDEF and the last two of every plane (U+FFFE, U+FFFF, ...).
constexpr bool IsNoncharacter(char32_t code) { return InRange(code, {0xFDD0, 0xFDEF}) || (code & 0xFFFE) == 0xFFFE; }
constexpr bool IsScalarValue(char32_t code) { return code <= kLastCodePoint && !InRange(code, {0xD800, 0xDFFF}); }

// The code in capital hexadecimal digits, at least the given number of them
// (zeros in front): "E001", "01F600".
std::string HexDigits(char32_t code, int digits = 4);
// "U+" and at least four digits: "U+E001", "U+1F600", as every message and
// the window title name a code point; the Characters page's range asks for
// six beyond the Basic Multilingual Plane.
std::string CodePointName(char32_t code, int digits = 4);
// The value of one to six hexadecimal digits, either case, nothing else;
// nothing for any other text. The value may lie beyond U+10FFFF.
std::optional<char32_t> HexCodeValue(std::string_view digits);
