/*
 * Writes a grid as X bitmap source text and reads such text back. XBitMapLines packs eight dots
 * into a byte, leftmost dot in the lowest bit, and DecodeXBitMap undoes it nibble by nibble
 * through the table FillNibblePatterns puts into the editor state, so that table must be filled
 * first. XBitMapSize gives the size DecodeXBitMap needs, or 0 when the first two lines hold no
 * usable one; the decoded rows end up in p.files.XBitMapRows.
 */
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "editor/pattern_store.h"
#include "files/pattern_files.h"

namespace {

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Needs a character IsHexDigit accepts. Lower case is raised first: 'd' (100) becomes 'D' (68),
// and 68 - 55 is 13.
int HexValue(char c) {
  int code = c >= 'a' && c <= 'f' ? c - 32 : c;
  return code < 65 ? code - 48 : code - 55;
}

// The decimal number at the start of text (blanks before it skipped), 0 when
// there is none.
float NumberAt(std::string_view text) {
  size_t i = text.find_first_not_of(" \t");
  if (i == std::string_view::npos) return 0.0f;
  bool negative = false;
  if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
  size_t end = i;
  while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
  if (end < text.size() && text[end] == '.') {
    ++end;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
  }
  // strtof rather than from_chars: the browser build's C++ library has no
  // floating-point from_chars. The text is digits with an optional point only.
  const std::string digits(text.substr(i, end - i));
  char* stop = nullptr;
  errno = 0;
  float value = std::strtof(digits.c_str(), &stop);
  // A lone "." or a bare sign gives no number and ends as 0, like a value out of float's range.
  if (stop == digits.c_str() || *stop != '\0' || errno == ERANGE) return 0.0f;
  return negative ? -value : value;
}

// The number after the first occurrence of word in line, or from the given
// character on when the word is missing.
float NumberAfter(const std::string& line, std::string_view word, size_t fallback) {
  size_t at = line.find(word);
  size_t from = at == std::string::npos ? fallback : at + word.size();
  return from < line.size() ? NumberAt(std::string_view(line).substr(from)) : 0.0f;
}

// Where the data begin: on line 4 when the array opens on line 3, as this
// editor writes it (the rest of line 3 is not read); otherwise right after
// the opening brace, where other writers put it after hot-spot defines.
struct DataStart {
  size_t line = 3, column = 0;
};

DataStart FindDataStart(const std::vector<std::string>& lines) {
  for (size_t i = 2; i < lines.size(); ++i) {
    size_t brace = lines[i].find('{');
    if (brace == std::string::npos) continue;
    if (i == 2) break;
    return {i, brace + 1};
  }
  return {};
}

// Indexed by a nibble's value, with bit 0 as the leftmost dot: 1 is "#---", 13 (8 + 4 + 1) is
// "#-##".
const char* const kNibblePatterns[16] = {"----", "#---", "-#--", "##--", "--#-", "#-#-", "-##-", "###-",
                                         "---#", "#--#", "-#-#", "##-#", "--##", "#-##", "-###", "####"};

}  // namespace

bool IsSetDot(char symbol) { return symbol != '-' && symbol != '.' && symbol != ' '; }

void FillNibblePatterns(EditorState& e) {
  for (int k = 0; k < 16; ++k) e.NibblePatterns[static_cast<size_t>(k)] = kNibblePatterns[k];
}

std::string XBitMapName(const std::string& name) {
  // The name is cut at its first dot, so "A.B.xbm" gives "a"; a name without a dot comes back
  // unchanged, capitals included.
  size_t dot = name.find('.');
  if (dot == std::string::npos) return name;
  std::string stem = name.substr(0, dot);
  for (size_t i = 0; i < stem.size(); ++i) {
    char& c = stem[i];
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c + 32);
    } else if (i + 2 < stem.size() && c == '\xEF' && stem[i + 1] == '\xBC' && stem[i + 2] >= '\xA1' &&
               stem[i + 2] <= '\xBA') {
      // Full-width A..Z (U+FF21..FF3A) become U+FF41..FF5A.
      stem[i + 1] = '\xBD';
      // The last byte A1..BA becomes 81..9A, as EF BC A1 turns into EF BD 81; the character keeps
      // its three bytes, and i steps over the two just handled.
      stem[i + 2] = static_cast<char>(stem[i + 2] - 0x20);
      i += 2;
    }
  }
  return stem;
}

std::vector<std::string> XBitMapLines(const EditorState& e, int grid, const std::string& identifier) {
  const int n = e.MeshSize;
  // Rounded up to whole bytes: 17 dots take 3, and the 7 spare bits stay 0.
  const int bytesPerRow = (n + 7) / 8;
  const int total = n * bytesPerRow;
  const std::string size = std::to_string(n);
  std::vector<std::string> lines = {
      "#define " + identifier + "_width " + size,
      "#define " + identifier + "_height " + size,
      "static char " + identifier + "_bits[] = {",
  };
  std::string line;
  int t = 0;
  for (int r = 1; r <= n; ++r) {
    for (int k = 1; k <= bytesPerRow; ++k) {
      ++t;
      int value = 0;
      for (int b = 0; b < 8; ++b) {
        int column = 8 * (k - 1) + 1 + b;
        if (column <= n && IsSetDot(GridCell(e, grid, r, column))) value |= 1 << b;
      }
      char item[16];
      std::snprintf(item, sizeof item, "0x%02x", value);
      if (t == 1) {
        line += std::string(" ") + item;
      } else if (t == total) {
        line += std::string(", ") + item;
      } else if (t % 12 == 0) {
        // Twelve items fill a line; its closing comma is written here, before the break.
        line += std::string(", ") + item + ",";
        lines.push_back(line);
        line.clear();
      } else if ((t - 1) % 12 == 0) {
        line += std::string(" ") + item;
      } else {
        line += std::string(", ") + item;
      }
    }
  }
  lines.push_back(line + " };");
  return lines;
}

int XBitMapSize(const std::vector<std::string>& lines) {
  const std::string none;
  const std::string& first = lines.empty() ? none : lines[0];
  const std::string& second = lines.size() < 2 ? none : lines[1];
  const float width = std::nearbyint(NumberAfter(first, "width", 4));
  const float height = NumberAfter(second, "height", 5);
  // The height must equal the rounded width. The upper bound also keeps DecodeXBitMap's row index
  // inside its kRows entries.
  if (height != width || width < 1.0f || width > static_cast<float>(kRows)) return 0;
  return static_cast<int>(width);
}

// Rows are built in a local array and stored only at the end, so a false return leaves XBitMapRows
// as it was. A row's items may run on over several lines; rows the data do not reach stay empty.
bool DecodeXBitMap(Program& p, const std::vector<std::string>& lines, int size) {
  const std::array<std::string, 16>& nibbles = p.editor.NibblePatterns;
  const int rowCells = 8 * ((size + 7) / 8);
  std::array<std::string, kRows> rows;
  std::string row;
  int cells = 0, nextRow = 1;
  const DataStart start = FindDataStart(lines);
  for (size_t i = start.line; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    // Only the first data line starts at the brace's column; later lines are searched from their
    // start.
    for (size_t at = line.find("0x", i == start.line ? start.column : 0); at != std::string::npos;
         at = line.find("0x", at + 1)) {
      // An item is "0x" and exactly two hexadecimal digits.
      if (at + 3 >= line.size() || !IsHexDigit(line[at + 2]) || !IsHexDigit(line[at + 3])) return false;
      if (at + 4 < line.size() && IsHexDigit(line[at + 4])) return false;
      if (nextRow > size) return false;
      // The low digit comes first, since its bits are the left four dots: "0x0d" adds "#-##" and
      // then "----".
      row += nibbles[static_cast<size_t>(HexValue(line[at + 3]))];
      row += nibbles[static_cast<size_t>(HexValue(line[at + 2]))];
      cells += 8;
      if (cells == rowCells) {
        // Cuts the padding dots: at size 17 a row gathers 24 cells and keeps 17.
        rows[static_cast<size_t>(nextRow - 1)] = row.substr(0, static_cast<size_t>(size));
        ++nextRow;
        row.clear();
        cells = 0;
      }
    }
  }
  p.files.XBitMapRows = rows;
  return true;
}
