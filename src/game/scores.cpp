#include "game/scores.h"

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "files/text_file.h"

namespace {

constexpr const char* kScoreFile = "qorscore.dat";
constexpr const char* kScoreWorkFile = "qorscore.$$$";
constexpr float kNoWin = 100000.0f;
constexpr float kNoLoss = 0.0f;
constexpr int kZone = 14;  // the numbers of a line begin at characters 1, 15 and 29

bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == ','; }

// A decimal number: an optional sign, digits with an optional decimal point
// (at least one digit), an optional exponent. Anything else is no number.
std::optional<float> ParseNumber(std::string_view token) {
  size_t i = 0;
  auto digits = [&] {
    const size_t start = i;
    while (i < token.size() && token[i] >= '0' && token[i] <= '9') ++i;
    return i - start;
  };
  auto sign = [&] {
    if (i < token.size() && (token[i] == '+' || token[i] == '-')) ++i;
  };
  sign();
  size_t count = digits();
  if (i < token.size() && token[i] == '.') {
    ++i;
    count += digits();
  }
  if (count == 0) return std::nullopt;
  if (i < token.size() && (token[i] == 'e' || token[i] == 'E')) {
    ++i;
    sign();
    if (digits() == 0) return std::nullopt;
  }
  if (i != token.size()) return std::nullopt;
  // strtof rather than from_chars: the browser build's C++ library has no
  // floating-point from_chars. Out of range either way is no number.
  const std::string text(token);
  char* stop = nullptr;
  errno = 0;
  float value = std::strtof(text.c_str(), &stop);
  if (*stop != '\0' || errno == ERANGE || !std::isfinite(value)) return std::nullopt;
  return value;
}

// The first six numbers of the score file's lines, separated by blanks,
// commas or line ends. Nothing when the lines end before six numbers or
// hold something else.
std::optional<std::array<float, 6>> ParseScores(const std::vector<std::string>& lines) {
  std::array<float, 6> numbers{};
  size_t found = 0;
  for (std::string_view line : lines) {
    while (found < numbers.size()) {
      while (!line.empty() && IsSeparator(line.front())) line.remove_prefix(1);
      if (line.empty()) break;
      size_t end = 0;
      while (end < line.size() && !IsSeparator(line[end])) ++end;
      std::optional<float> v = ParseNumber(line.substr(0, end));
      if (!v) return std::nullopt;
      numbers[found++] = *v;
      line.remove_prefix(end);
    }
    if (found == numbers.size()) return numbers;
  }
  return std::nullopt;
}

// One line of the file: the three numbers in zones of 14 characters.
std::string ScoreLine(const std::array<float, 4>& times) {
  std::string line;
  for (int i = 0; i < 3; ++i) {
    if (i > 0)
      while (line.size() % kZone != 0) line += ' ';
    line += NumberText(times[static_cast<size_t>(i)]) + " ";
  }
  return line;
}

// The last six characters of six blanks and the number text.
std::string RightAligned(float value) {
  std::string text = "      " + NumberText(value);
  return text.substr(text.size() - 6);
}

}  // namespace

std::string NumberText(float value) {
  // "%.7g" writes what to_chars(general, 7) would (the browser build's C++
  // library has no floating-point to_chars); widening the float is exact.
  char digits[32];
  int length = std::snprintf(digits, sizeof digits, "%.7g", static_cast<double>(std::fabs(value)));
  std::string text = value < 0.0f ? "-" : " ";
  if (length > 0 && length < static_cast<int>(sizeof digits)) text.append(digits, static_cast<size_t>(length));
  return text;
}

// A score file that cannot be read, ends before six numbers or holds anything
// but numbers counts as no file: the start values stand. Only an empty file
// is deleted; a missing one is not created.
void ReadScores(Program& p) {
  GameState& g = p.game;
  for (size_t i = 0; i < 3; ++i) {
    g.SucceededTimes[i] = kNoWin;
    g.FailedTimes[i] = kNoLoss;
  }
  p.editor.GamePlayed = false;
  const FileInfo file = InspectFile(kScoreFile);
  if (file.kind == FileKind::Regular && file.length == 0) {
    std::error_code ec;
    std::filesystem::remove(kScoreFile, ec);
  } else if (file.kind == FileKind::Regular) {
    std::vector<std::string> lines;
    std::optional<std::array<float, 6>> numbers;
    if (ReadTextFile(kScoreFile, SIZE_MAX, lines)) numbers = ParseScores(lines);
    if (numbers) {
      for (size_t i = 0; i < 3; ++i) {
        g.SucceededTimes[i] = (*numbers)[i];
        g.FailedTimes[i] = (*numbers)[i + 3];
      }
    }
  }
}

// The work file "qorscore.$$$" is written beside the score file and renamed
// over it, so an interrupted write leaves the old file whole. A failure
// leaves the old file as it was and is not reported: the program is ending.
void WriteScores(Program& p) {
  WriteTextFile(kScoreFile, {ScoreLine(p.game.SucceededTimes), ScoreLine(p.game.FailedTimes)}, kScoreWorkFile);
}

void RecordWin(Program& p, float seconds) {
  std::array<float, 4>& t = p.game.SucceededTimes;
  t[3] = seconds;
  for (size_t i = 0; i < 3; ++i)
    for (size_t j = i + 1; j < 4; ++j)
      if (t[j] < t[i]) std::swap(t[i], t[j]);
}

void RecordLoss(Program& p, float seconds) {
  std::array<float, 4>& t = p.game.FailedTimes;
  t[3] = seconds;
  for (size_t i = 0; i < 3; ++i)
    for (size_t j = i + 1; j < 4; ++j)
      if (t[j] > t[i]) std::swap(t[i], t[j]);
}

void ShowScores(Program& p) {
  Display& d = Screen(p);
  const GameState& g = p.game;
  PrintAt(d, 10, 54, "Succeeded    Failed");
  for (size_t i = 0; i < 3; ++i) {
    const int row = 12 + static_cast<int>(i);
    PrintAt(d, row, 49, g.RankLabels[i] + " :   " + RightAligned(g.SucceededTimes[i]));
    PrintAt(d, row, 67, RightAligned(g.FailedTimes[i]));
  }
}
