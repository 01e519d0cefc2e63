// A large font: 20,000 glyphs of 64 x 64 (plane 15's Private Use Area), each
// of its own scattered dots. How soon the editor answers the pointer after
// Ctrl+S while the exports are made on the window's worker, and the
// converter's peak memory making that font's TrueType.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/font_session.h"
#include "bench_support.h"
#include "editor/editor_screen.h"
#include "editor/pattern_store.h"
#include "files/text_file.h"
#include "fonts/font_document.h"
#include "fonts/font_exports.h"
#include "fonts/font_writer.h"
#include "hosts/worker_thread.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kGlyphs = 20000;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// big.bdf: each glyph's dots scattered at a density of its own (20 to 60 in
// a hundred), so the outlines are many and differ: a TrueType of about
// 140 MB, the size of the font the memory was first measured with.
PatternFont LargeFontGlyphs() {
  PatternFont f;
  f.family = "Bench";
  f.size = 64;
  unsigned seed = 1;
  auto next = [&seed](unsigned range) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % range;
  };
  for (int k = 0; k < kGlyphs; ++k) {
    PatternGlyph g{static_cast<char32_t>(0xF0000 + k), BlankDots(64)};
    const unsigned density = 20 + next(40);
    for (int r = 0; r < 64; ++r)
      for (int c = 0; c < 64; ++c)
        if (next(100) < density) SetDot(g.dots, r, c);
    f.glyphs.push_back(std::move(g));
  }
  return f;
}

const BenchFontFolder& Large() {
  static const BenchFontFolder font("tesserka-large-font-bench", "big.bdf", LargeFontGlyphs());
  return font;
}

// Ctrl+S in the large font with its TrueType and CSS beside it, the exports
// on the window's worker thread: the time from the key to the editor's next
// read of the pointer (the save key's whole work, then the poll), with the
// longest poll while the worker runs and the time until the exports are on
// disk. (Its WOFF2 is made on the worker too; brotli takes many minutes for
// 140 MB of outlines, so it is not beside the font here.)
void BM_CtrlSAnswerIn20000Glyphs(benchmark::State& state) {
  const BenchFontFolder& large = Large();
  const fs::path ttf = large.path / "big.ttf", css = large.path / "big.css";
  WriteFileBytes(ttf.string(), "a TrueType to replace");
  WriteFileBytes(css.string(), "a CSS to replace");
  WorkerThread worker;
  auto s = StartedEditor({}, &worker);
  Program& p = s->program;
  p.machine.host.step = nullptr;  // a pass's poll reads no input: what it costs is finishing the jobs
  std::string error;
  if (!ReadFontFile(large.font.string(), p.editor.MeshSize, p.font, error)) state.SkipWithError(error.c_str());
  PickCharacter(p, 0xF0000 + kGlyphs / 2, 1);
  double longestPollMs = 0, onDiskMs = 0;
  int k = 0;
  for (auto _ : state) {
    GridCell(p.editor, 1, 1 + k % 64, 1 + k / 64 % 64) ^= '#' ^ '-';
    ++k;
    const Clock::time_point start = Clock::now();
    SaveCharacterKey(p);
    ReadPointerState(p);
    FinishExports(p, false);
    state.PauseTiming();
    if (CharacterChanged(p)) state.SkipWithError("the character was not saved");
    while (!p.exports.jobs.empty()) {
      const Clock::time_point poll = Clock::now();
      ReadPointerState(p);
      FinishExports(p, false);
      longestPollMs = std::max(longestPollMs, MsSince(poll));
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    onDiskMs = std::max(onDiskMs, MsSince(start));
    state.ResumeTiming();
  }
  if (TakeExportFailure(p.exports)) state.SkipWithError("the exports were not written");
  if (fs::file_size(ttf) < 1000000) state.SkipWithError("the TrueType was not written");
  // The floor under the answer: writing the font's bytes alone, as the save
  // does (temporary file, fsync, rename).
  double writeMs = 0;
  for (int n = 0; n < 3; ++n) {
    const Clock::time_point start = Clock::now();
    WriteFileBytes((large.path / "copy.bdf").string(), p.font.text);
    writeMs += MsSince(start) / 3;
  }
  state.counters["file_write_ms"] = writeMs;
  state.counters["longest_poll_ms"] = longestPollMs;
  state.counters["exports_on_disk_ms"] = onDiskMs;
}
BENCHMARK(BM_CtrlSAnswerIn20000Glyphs)->Iterations(3)->Unit(benchmark::kMillisecond);

// A child's peak memory counts that of the process it was forked from, and
// this one grows to hundreds of MB in the benchmark above: the converter is
// started by a small process forked before anything was made, which runs
// each program it is sent (NUL-separated words, then a newline) and answers
// with its exit status and peak resident kilobytes.
struct Spawner {
  int request = -1, answer = -1;
};

[[noreturn]] void ServeSpawns(int request, int answer) {
  std::string words;
  char c;
  while (::read(request, &c, 1) == 1) {
    if (c != '\n') {
      words += c;
      continue;
    }
    std::vector<std::string> args;
    for (size_t at = 0; at < words.size();) {
      const size_t end = words.find('\0', at);
      args.push_back(words.substr(at, end - at));
      at = end == std::string::npos ? words.size() : end + 1;
    }
    words.clear();
    long result[2] = {-1, 0};
    if (const pid_t child = ::fork(); child == 0) {
      std::vector<char*> argv;
      for (std::string& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    } else if (child > 0) {
      int status = 0;
      rusage usage{};
      if (::wait4(child, &status, 0, &usage) == child && WIFEXITED(status)) result[0] = WEXITSTATUS(status);
      result[1] = usage.ru_maxrss;
    }
    if (::write(answer, result, sizeof result) != sizeof result) break;
  }
  ::_exit(0);
}

Spawner StartSpawner() {
  int request[2], answer[2];
  if (::pipe(request) != 0 || ::pipe(answer) != 0) return {};
  if (::fork() == 0) {
    ::close(request[1]);
    ::close(answer[0]);
    ServeSpawns(request[0], answer[1]);
  }
  ::close(request[0]);
  ::close(answer[1]);
  return {request[1], answer[0]};
}

const Spawner kSpawner = StartSpawner();

// Runs the program through the spawner: false when it did not end with 0.
bool RunSmall(const std::vector<std::string>& args, long& peakKb) {
  std::string words;
  for (const std::string& a : args) words += a + '\0';
  words.back() = '\n';
  long result[2];
  if (::write(kSpawner.request, words.data(), words.size()) != static_cast<ssize_t>(words.size()) ||
      ::read(kSpawner.answer, result, sizeof result) != sizeof result)
    return false;
  peakKb = result[1];
  return result[0] == 0;
}

// tesserka-convert (beside this program) making the large font's TrueType:
// its peak resident memory against twice its output and 50 MB.
void BM_ConvertPeakMemory20000Glyphs(benchmark::State& state) {
  const BenchFontFolder& large = Large();
  const std::string converter = (fs::read_symlink("/proc/self/exe").parent_path() / "tesserka-convert").string();
  const std::string out = (large.path / "converted.ttf").string();
  long peakKb = 0;
  for (auto _ : state) {
    if (!RunSmall({converter, large.font.string(), out}, peakKb)) {
      state.SkipWithError(("cannot run " + converter).c_str());
      return;
    }
  }
  const double outputMb = static_cast<double>(fs::file_size(out)) / (1 << 20);
  state.counters["peak_mb"] = static_cast<double>(peakKb) / 1024;
  state.counters["output_mb"] = outputMb;
  state.counters["goal_mb"] = 2 * outputMb + 50;
}
BENCHMARK(BM_ConvertPeakMemory20000Glyphs)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
