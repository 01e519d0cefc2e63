#include "files/file_kinds.h"

#include <algorithm>
#include <cctype>

namespace {

bool EndsWithNoCase(const std::string& text, const std::string& tail) {
  if (text.size() < tail.size()) return false;
  return std::equal(tail.begin(), tail.end(), text.end() - static_cast<std::ptrdiff_t>(tail.size()),
                    [](char lower, char c) { return lower == std::tolower(static_cast<unsigned char>(c)); });
}

}  // namespace

bool IsHexFontName(const std::string& path) { return EndsWithNoCase(path, ".hex"); }

bool IsFontFileName(const std::string& path) { return EndsWithNoCase(path, ".bdf") || IsHexFontName(path); }
