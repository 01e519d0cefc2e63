/*
 * Cuts UTF-8 text into characters with byte position, length and cell width.
 */
#include "files/name_cells.h"

#include "input/services.h"

std::vector<NameChar> SplitCharacters(std::string_view text) {
  std::vector<NameChar> chars;
  for (size_t i = 0; i < text.size();) {
    NameChar c;
    c.start = i;
    // DecodeUtf8 moves i past the character; the length and the loop's progress depend on it.
    c.code = DecodeUtf8(text, i);
    c.length = i - c.start;
    c.width = CellWidth(c.code);
    chars.push_back(c);
  }
  return chars;
}
