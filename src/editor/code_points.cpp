/*
 * Turns code points into capital hexadecimal text and back; the reader takes bare digits only,
 * without the "U+" that CodePointName puts in front.
 */
#include "editor/code_points.h"

#include <cstdio>

std::string HexDigits(char32_t code, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*X", digits, static_cast<unsigned>(code));
  return text;
}

std::string CodePointName(char32_t code, int digits) { return "U+" + HexDigits(code, digits); }

std::optional<char32_t> HexCodeValue(std::string_view digits) {
  // Six digits give at most 0xFFFFFF, so the value cannot overflow.
  if (digits.empty() || digits.size() > 6) return std::nullopt;
  char32_t code = 0;
  for (const char c : digits) {
    const int value = c >= '0' && c <= '9'   ? c - '0'
                      : c >= 'A' && c <= 'F' ? c - 'A' + 10
                      : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                             : -1;
    if (value < 0) return std::nullopt;
    code = code * 16 + static_cast<char32_t>(value);
  }
  return code;
}
