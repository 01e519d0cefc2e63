// The score file reader on any bytes: start-up reads them as "qorscore.dat",
// the table is written back and read again.
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "fuzz_targets.h"
#include "game/scores.h"

namespace {

namespace fs = std::filesystem;
constexpr const char* kScoreFile = "qorscore.dat";

// False means the file could not be opened; an empty file gives true and empty bytes. Binary mode
// keeps CR LF as it stands, which CheckLine relies on.
bool ReadBytes(const char* name, std::string& bytes) {
  std::ifstream in(name, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// Succeeded times land at 0 to 2 and failed times at 3 to 5, so each half is one line of the
// written file. Only the first three places of each array are taken.
std::array<float, 6> Table(const Program& p) {
  const GameState& g = p.game;
  return {g.SucceededTimes[0], g.SucceededTimes[1], g.SucceededTimes[2],
          g.FailedTimes[0],    g.FailedTimes[1],    g.FailedTimes[2]};
}

bool IsStartTable(const std::array<float, 6>& t) {
  return t[0] == 100000.0f && t[1] == 100000.0f && t[2] == 100000.0f && t[3] == 0.0f && t[4] == 0.0f && t[5] == 0.0f;
}

// One line of the written file: the three number texts with one trailing
// blank each, starting at characters 1, 15 and 29, then CR LF.
std::string CheckLine(const std::string& line, const float* values) {
  if (line.size() < 2 || line.substr(line.size() - 2) != "\r\n") return "a line does not end with CR LF";
  const std::string body = line.substr(0, line.size() - 2);
  for (size_t k = 0; k < 3; ++k) {
    const std::string text = NumberText(values[k]) + " ";
    const size_t start = 14 * k;
    // For the second and third numbers, the previous round has already found the body at least
    // this long; compare would throw on a start past the end.
    if (body.compare(start, text.size(), text) != 0) return "number " + std::to_string(k + 1) + " not at its column";
    // The first number's blanks must reach character 14 and the second's character 28. When only
    // blanks follow, the search gives npos, which is never below end.
    const size_t end = k < 2 ? start + 14 : body.size();
    if (end > body.size() || body.find_first_not_of(' ', start + text.size()) < end)
      return "more than blanks after number " + std::to_string(k + 1);
    if (k == 2 && start + text.size() != body.size()) return "characters after the third number";
  }
  return "";
}

std::string CheckWritten(const Program& p) {
  if (fs::exists("qorscore.$$$")) return "the work file was left behind";
  std::string bytes;
  if (!ReadBytes(kScoreFile, bytes)) return "the written score file cannot be read";
  const size_t end1 = bytes.find("\r\n");
  if (end1 == std::string::npos) return "the written file has no line end";
  const std::array<float, 6> t = Table(p);
  std::string broken = CheckLine(bytes.substr(0, end1 + 2), &t[0]);
  // Takes everything after the first CR LF, so a third line would fail as characters after the
  // third number.
  if (broken.empty()) broken = CheckLine(bytes.substr(end1 + 2), &t[3]);
  return broken.empty() ? "" : "written file: " + broken;
}

std::string Run(const std::string& bytes) {
  StartedEditor(16);  // built before the file is there: start-up reads it
  {
    // The inner block closes the stream, so the bytes are on disk before ReadScores opens the
    // file.
    std::ofstream out(kScoreFile, std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  Program& p = FreshEditor(16, 0);
  // Values unlike the start table, so an empty file that leaves them in place is noticed.
  p.game.SucceededTimes = {1, 2, 3, 4};
  p.game.FailedTimes = {5, 6, 7, 8};
  p.editor.GamePlayed = 1;
  ReadScores(p);
  if (p.editor.GamePlayed != 0) return "reading the scores left GamePlayed set";
  if (p.game.RankLabels != std::array<std::string, 3>{"1st", "2nd", "3rd"}) return "rank labels not set";
  const std::array<float, 6> read = Table(p);
  if (bytes.empty()) {
    if (fs::exists(kScoreFile)) return "an empty score file was not deleted";
    if (!IsStartTable(read)) return "an empty score file did not give the start values";
  } else {
    std::string after;
    if (!ReadBytes(kScoreFile, after) || after != bytes) return "reading changed the score file";
    if (!IsStartTable(read))
      for (float v : read)
        if (!std::isfinite(v)) return "a score read is not a finite number";
  }
  // Nothing drawn is checked; the call only has to cope with whatever values were read.
  ShowScores(p);

  // What is written reads back as the same numbers.
  WriteScores(p);
  std::string broken = CheckWritten(p);
  if (!broken.empty()) return broken;
  Program& again = FreshEditor(16, 1);
  ReadScores(again);
  const std::array<float, 6> back = Table(again);
  // Compared as text because the file holds printed numbers: floats that print alike count as
  // equal.
  for (size_t i = 0; i < 6; ++i)
    if (NumberText(back[i]) != NumberText(read[i]))
      return "score " + std::to_string(i + 1) + " written as" + NumberText(read[i]) + " reads back as" +
             NumberText(back[i]);
  return "";
}

}  // namespace

std::string ScoresFuzz(const uint8_t* data, size_t size) {
  InDirectory here(FuzzDirectory());
  const std::string broken = Run(std::string(reinterpret_cast<const char*>(data), size));
  std::error_code ec;
  // Reached whether or not a check failed, so the next input starts without this file; the error
  // code keeps a missing file from throwing.
  fs::remove(kScoreFile, ec);
  return broken;
}
