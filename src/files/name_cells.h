// File names as the text layer shows them: UTF-8 characters of one or two
// cells.
#pragma once
#include <cstddef>
#include <string_view>
#include <vector>

struct NameChar {
  size_t start = 0, length = 0;  // bytes of the character in the name
  char32_t code = 0;
  int width = 1;                 // text cells
};

std::vector<NameChar> SplitCharacters(std::string_view text);
