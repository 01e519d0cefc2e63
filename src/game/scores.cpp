#include "game/scores.h"

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

namespace {

constexpr const char* kScoreFile = "qorscore.dat";
constexpr const char* kScoreWorkFile = "qorscore.$$$";  // written first, then renamed over the score file
constexpr float kNoWin = 100000.0f;
constexpr float kNoLoss = 0.0f;
constexpr int kZone = 14;  // the numbers of a line begin at characters 1, 15 and 29

bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == ',' || c == '\r' || c == '\n'; }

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

// The first six numbers of the score file text, separated by blanks, commas
// or line ends; a byte 26 ends the text, NUL bytes are dropped. Nothing when
// the text ends before six numbers or holds something else.
std::optional<std::array<float, 6>> ParseScores(const std::string& bytes) {
  std::array<float, 6> numbers{};
  size_t found = 0;
  std::string token;
  auto take = [&]() {
    if (token.empty()) return true;
    std::optional<float> v = ParseNumber(token);
    token.clear();
    if (!v) return false;
    numbers[found++] = *v;
    return true;
  };
  for (char c : bytes) {
    if (found == numbers.size()) break;
    if (c == 26) break;
    if (c == 0) continue;
    if (IsSeparator(c)) {
      if (!take()) return std::nullopt;
    } else {
      token += c;
    }
  }
  if (found < numbers.size() && !take()) return std::nullopt;
  if (found < numbers.size()) return std::nullopt;
  return numbers;
}

std::optional<std::string> ReadWholeFile(const char* name) {
  std::ifstream in(name, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

// One line of the file: the three numbers in zones of 14 characters.
std::string ScoreLine(const std::array<float, 4>& times) {
  std::string line;
  for (int i = 0; i < 3; ++i) {
    if (i > 0)
      while (line.size() % kZone != 0) line += ' ';
    line += NumberText(times[static_cast<size_t>(i)]) + " ";
  }
  return line + "\r\n";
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
  p.editor.GamePlayed = 0;
  std::error_code ec;
  const auto status = std::filesystem::status(kScoreFile, ec);
  if (!ec && std::filesystem::is_regular_file(status)) {
    const auto length = std::filesystem::file_size(kScoreFile, ec);
    if (!ec && length == 0) {
      std::filesystem::remove(kScoreFile, ec);
    } else if (!ec) {
      std::optional<std::string> bytes = ReadWholeFile(kScoreFile);
      std::optional<std::array<float, 6>> numbers = bytes ? ParseScores(*bytes) : std::nullopt;
      if (numbers) {
        for (size_t i = 0; i < 3; ++i) {
          g.SucceededTimes[i] = (*numbers)[i];
          g.FailedTimes[i] = (*numbers)[i + 3];
        }
      }
    }
  }
  g.RankLabels = {"1st", "2nd", "3rd"};
}

// Writes the work file beside the score file and renames it over it, so an
// interrupted write leaves the old file whole. A failure leaves the old file
// as it was and is not reported: the program is ending.
void WriteScores(Program& p) {
  const std::string text = ScoreLine(p.game.SucceededTimes) + ScoreLine(p.game.FailedTimes);
  std::error_code ec;
  {
    std::ofstream out(kScoreWorkFile, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) {
      std::filesystem::remove(kScoreWorkFile, ec);
      return;
    }
  }
  std::filesystem::rename(kScoreWorkFile, kScoreFile, ec);
  if (ec) std::filesystem::remove(kScoreWorkFile, ec);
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
