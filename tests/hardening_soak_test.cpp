// The long random session through the headless runner of this build (under
// the sanitizers in build-asan): no crash, no hang, the invariants at every
// dump, and no file touched outside the session's scratch folder.
//
// The short form runs with the tests; `make soak` runs the long one through
// TESSERKA_SOAK_STEPS (and TESSERKA_SOAK_SEED). TESSERKA_SOAK_KEEP=1 keeps the
// session's folder for a look after a failure.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <thread>

#include "hardening_soak_script.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

long EnvNumber(const char* name, long fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::strtol(v, nullptr, 10) : fallback;
}

void Write(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary);
  out << bytes;
}

std::string PatternText(int n, int seed) {
  std::string text;
  for (int r = 0; r < n; ++r) {
    for (int c = 0; c < n; ++c) text += (r * 7 + c * 3 + seed) % 5 == 0 ? '#' : '-';
    text += "\r\n";
  }
  return text;
}

// The names the session types: plain ones, a blank inside, a full-width one,
// one longer than a listing field, a folder, and the files it starts with.
// None holds a "/", and neither do the characters it types, so whatever the
// name editor makes of them names something inside the scratch folder.
const std::vector<std::string> kNames = {
    "a.pat",     "B.XBM", "glyph 1.txt", "\xE5\x85\xA8\xE8\xA7\x92.pat", "a-rather-long-pattern-name.pat",
    "sub",       "star.xbm", "empty",    "locked.pat",                     "garbage.bin",
    "big.pat",   "odd.pat",
};

// The files the scratch folder starts with.
void SeedFolder(const fs::path& scratch) {
  fs::create_directories(scratch / "sub");
  Write(scratch / "a.pat", PatternText(16, 0));
  Write(scratch / "big.pat", PatternText(64, 2));
  Write(scratch / "odd.pat", PatternText(37, 1));
  Write(scratch / "sub" / "inner.pat", PatternText(24, 3));
  Write(scratch / "empty", "");
  std::string garbage;
  for (int i = 0; i < 3000; ++i) garbage += static_cast<char>((i * 2654435761u) >> 13);
  Write(scratch / "garbage.bin", garbage);
  std::string xbm = "#define star_width 16\r\n#define star_height 16\r\nstatic char star_bits[] = {\r\n";
  for (int i = 0; i < 32; ++i) xbm += (i ? ", 0x" : " 0x") + std::string(i % 3 ? "a5" : "3C");
  Write(scratch / "star.xbm", xbm + " };\r\n");
  Write(scratch / "locked.pat", PatternText(16, 4));
  fs::permissions(scratch / "locked.pat", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
}

// What a dump must show: "mesh N" with N 1..64, "thickness T" 0..100, 128
// rows of exactly 64 symbols, "nonzero-weights 0".
std::string CheckDump(const std::string& text) {
  std::istringstream in(text);
  std::string line, word;
  long value = 0;
  if (!std::getline(in, line) || std::sscanf(line.c_str(), "mesh %ld", &value) != 1 || value < 1 || value > 64)
    return "bad mesh line: " + line;
  double thickness = -1;
  if (!std::getline(in, line) || std::sscanf(line.c_str(), "thickness %lf", &thickness) != 1 || thickness < 0 ||
      thickness > 100)
    return "bad thickness line: " + line;
  for (int row = 1; row <= 128; ++row) {
    if (!std::getline(in, line)) return "only " + std::to_string(row - 1) + " rows";
    if (line.size() != 64) return "row " + std::to_string(row) + " holds " + std::to_string(line.size()) + " symbols";
  }
  if (!std::getline(in, line) || line != "nonzero-weights 0") return "weights: " + line;
  if (!std::getline(in, line) || line.rfind("tool ", 0) != 0) return "tool: " + line;
  if (!std::getline(in, line) || line.rfind("font ", 0) != 0) return "font: " + line;
  if (line != "font none" && (!std::getline(in, line) || line.rfind("char ", 0) != 0)) return "char: " + line;
  if (std::getline(in, line)) return "more after the font: " + line;
  return "";
}

std::set<std::string> Entries(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& e : fs::recursive_directory_iterator(folder)) names.insert(e.path().lexically_relative(folder).string());
  return names;
}

// Runs the headless runner in scratch on the script; false when it does not
// end before the deadline (it is then killed).
bool RunBounded(const fs::path& scratch, const fs::path& script, const fs::path& errors, std::chrono::seconds bound,
                int& status) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    int fd = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || ::chdir(scratch.c_str()) != 0) ::_exit(126);
    ::dup2(fd, 1);
    ::dup2(fd, 2);
    ::execl(TESSERKA_HEADLESS, "tesserka-headless", script.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  const auto deadline = std::chrono::steady_clock::now() + bound;
  for (;;) {
    if (::waitpid(pid, &status, WNOHANG) == pid) return true;
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

}  // namespace

TEST(HardeningSoak, RandomSessionKeepsTheInvariants) {
  SoakPlan plan;
  plan.steps = EnvNumber("TESSERKA_SOAK_STEPS", 20000);
  plan.seed = static_cast<uint64_t>(EnvNumber("TESSERKA_SOAK_SEED", 1996));
  plan.dumpEvery = 10000;
  plan.dumpPrefix = "../dumps/";
  plan.names = kNames;
  const SoakScriptText script = SoakScript(plan);
  SCOPED_TRACE("seed " + std::to_string(plan.seed) + ", " + std::to_string(script.steps) + " steps");

  ScratchDir dir;
  const fs::path work = dir.path, scratch = work / "scratch", dumps = work / "dumps", neighbour = work / "neighbour";
  fs::create_directories(dumps);
  fs::create_directories(neighbour);
  Write(neighbour / "keep.pat", PatternText(16, 5));
  const auto neighbourTime = fs::last_write_time(neighbour / "keep.pat");
  SeedFolder(scratch);
  Write(work / "session.script", script.text);

  // A bound far above what a run takes, so a hang ends the test and an
  // ordinary slow machine does not.
  const auto bound = std::chrono::seconds(120 + script.steps / 500);
  int status = 0;
  const bool ended = RunBounded(scratch, work / "session.script", work / "output.txt", bound, status);
  const std::string output = FileBytes(work / "output.txt");
  ASSERT_TRUE(ended) << "the session did not end within " << bound.count() << " s\n" << output;
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status) << "\n" << output;
  EXPECT_EQ(WEXITSTATUS(status), 0) << output;
  EXPECT_EQ(output, "");

  for (long k = 1; k <= script.dumps; ++k) {
    const fs::path file = dumps / std::to_string(k);
    ASSERT_TRUE(fs::exists(file)) << "dump " << k << " of " << script.dumps << " missing: the session ended early";
    EXPECT_EQ(CheckDump(FileBytes(file)), "") << "dump " << k;
  }
  EXPECT_FALSE(fs::exists(dumps / std::to_string(script.dumps + 1)));

  // Nothing outside the scratch folder, and nothing but the named files in it.
  std::set<std::string> expectedWork = {"scratch", "dumps", "neighbour", "neighbour/keep.pat", "session.script",
                                        "output.txt"};
  for (long k = 1; k <= script.dumps; ++k) expectedWork.insert("dumps/" + std::to_string(k));
  std::set<std::string> outside;
  for (const std::string& e : Entries(work))
    if (e.rfind("scratch/", 0) != 0) outside.insert(e);
  EXPECT_EQ(outside, expectedWork);
  EXPECT_EQ(FileBytes(neighbour / "keep.pat"), PatternText(16, 5));
  EXPECT_EQ(fs::last_write_time(neighbour / "keep.pat"), neighbourTime);
  // Saves leave no temporary file behind, and the sub-folder is never written.
  for (const std::string& e : Entries(scratch)) {
    EXPECT_EQ(e.find(".tesserka-"), std::string::npos) << "temporary file left: " << e;
    EXPECT_TRUE(e == "sub" || e.find('/') == std::string::npos || e == "sub/inner.pat") << "unexpected: " << e;
  }
  EXPECT_EQ(FileBytes(scratch / "sub" / "inner.pat"), PatternText(24, 3));

  if (std::getenv("TESSERKA_SOAK_KEEP")) {
    const fs::path kept = fs::temp_directory_path() / ("tesserka-soak-" + std::to_string(plan.seed));
    fs::remove_all(kept);
    fs::copy(work, kept, fs::copy_options::recursive);
    std::cout << "kept in " << kept << "\n";
  }
}
