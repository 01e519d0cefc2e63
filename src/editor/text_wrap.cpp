#include "editor/text_wrap.h"

#include <algorithm>
#include <utility>

#include "platform/display.h"

namespace {

constexpr std::string_view kEllipsis = "...";

// The longest start of the text of at most cells text cells, cut between
// characters.
std::string FirstCells(std::string_view text, int cells) {
  std::string kept;
  for (size_t i = 0; i < text.size();) {
    const size_t start = i;
    DecodeUtf8(text, i);
    if (TextCells(kept + std::string(text.substr(start, i - start))) > cells) break;
    kept += text.substr(start, i - start);
  }
  return kept;
}

// The word cut with "..." at its end to the given cells.
std::string CutWord(std::string_view word, int cells) {
  return FirstCells(word, cells - static_cast<int>(kEllipsis.size())) + std::string(kEllipsis);
}

bool EndsWithEllipsis(const std::string& row) {
  return row.size() >= kEllipsis.size() && row.compare(row.size() - kEllipsis.size(), kEllipsis.size(), kEllipsis) == 0;
}

// The row ended at a word so that "..." follows within cells.
std::string WithEllipsis(std::string row, int cells) {
  if (EndsWithEllipsis(row)) return row;
  const int room = cells - static_cast<int>(kEllipsis.size());
  while (TextCells(row) > room) {
    const size_t blank = row.find_last_of(' ');
    if (blank == std::string::npos) return FirstCells(row, room) + std::string(kEllipsis);
    row.erase(row.find_last_not_of(' ', blank) + 1);
  }
  return row + std::string(kEllipsis);
}

}  // namespace

std::vector<std::string> WrapAtWords(std::string_view text, int cells, int maxRows) {
  // A cut word keeps at least one character before its "...".
  const int shortestCut = static_cast<int>(kEllipsis.size()) + 1;
  std::vector<std::string> rows;
  std::string row;
  bool more = false;  // words are left over once the rows are full
  for (size_t at = text.find_first_not_of(' '); at != std::string_view::npos && !more;) {
    const size_t end = std::min(text.find(' ', at), text.size());
    const std::string_view word = text.substr(at, end - at);
    const size_t gapStart = row.empty() ? at : text.find_last_not_of(' ', at - 1) + 1;
    const std::string gap = row.empty() ? "" : std::string(text.substr(gapStart, at - gapStart));
    const int room = cells - TextCells(row + gap);
    const bool lastRow = static_cast<int>(rows.size()) + 1 >= maxRows;
    if (TextCells(word) <= room) {
      row += gap + std::string(word);
    } else if (TextCells(word) > cells && (room >= shortestCut || lastRow)) {
      // Wider than any row: cut where it stands, so that what follows it shows.
      row += room >= shortestCut ? gap + CutWord(word, room) : "";
      if (room < shortestCut) more = true;
    } else if (!lastRow) {
      rows.push_back(std::exchange(row, TextCells(word) > cells ? CutWord(word, cells) : std::string(word)));
    } else {
      more = true;
    }
    at = end < text.size() ? text.find_first_not_of(' ', end) : std::string_view::npos;
  }
  if (!row.empty()) rows.push_back(more ? WithEllipsis(row, cells) : row);
  return rows;
}
