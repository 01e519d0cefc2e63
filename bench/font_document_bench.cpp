// Speed of the font as the document: opening a whole Private Use Area of
// 64 x 64 glyphs, and saving a character into it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>

#include "app/font_session.h"
#include "app/startup.h"
#include "bench_support.h"
#include "editor/pattern_store.h"
#include "files/text_file.h"
#include "fonts/font_document.h"
#include "fonts/font_exports.h"
#include "fonts/font_writer.h"
#include "hosts/headless_runner.h"
#include "hosts/worker_thread.h"

namespace {

namespace fs = std::filesystem;

constexpr int kGlyphs = 6400;  // U+E000..U+F8FF

// A glyph drawn as a character is: six strokes 4 dots thick, across or down,
// at places that differ from glyph to glyph.
PatternGlyph StrokeGlyph(char32_t code, unsigned& seed) {
  PatternGlyph g{code, BlankDots(64)};
  auto next = [&seed](unsigned range) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % range;
  };
  for (int k = 0; k < 6; ++k) {
    const bool across = next(2) == 0;
    const unsigned at = 4 + next(56), from = 4 + next(24), length = 16 + next(36);
    for (unsigned t = 0; t < 4; ++t)
      for (unsigned u = from; u < from + length && u < 60; ++u) {
        const unsigned row = across ? at + t : u, column = across ? u : at + t;
        SetDot(g.dots, static_cast<int>(std::min(row, 63u)), static_cast<int>(std::min(column, 63u)));
      }
  }
  return g;
}

// gaiji.bdf: 6,400 glyphs of 64 x 64, each of a few strokes.
PatternFont StrokeFont() {
  PatternFont f;
  f.family = "Bench";
  f.size = 64;
  unsigned seed = 1;
  for (int k = 0; k < kGlyphs; ++k) f.glyphs.push_back(StrokeGlyph(static_cast<char32_t>(0xE000 + k), seed));
  return f;
}

const BenchFontFolder& Folder() {
  static const BenchFontFolder folder("tesserka-font-bench", "gaiji.bdf", StrokeFont());
  return folder;
}

// Reading and checking the whole file into the open font (of a program that
// has none open: closing the last run's font is not timed).
void BM_OpenFontOf6400Glyphs64(benchmark::State& state) {
  const std::string name = Folder().font.string();
  auto s = StartedEditor();
  for (auto _ : state) {
    state.PauseTiming();
    s->program.font = OpenFont{};
    state.ResumeTiming();
    std::string error;
    if (!ReadFontFile(name, s->program.editor.MeshSize, s->program.font, error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(s->program.font.font.glyphs.data());
  }
}
BENCHMARK(BM_OpenFontOf6400Glyphs64)->Unit(benchmark::kMillisecond);

// Save Character of a changed glyph in the middle of the font: the splice,
// the check that the file reads back, the temporary file and its rename.
void BM_SaveCharacterInto6400Glyphs(benchmark::State& state) {
  const std::string name = Folder().font.string();
  // With its TrueType beside it (range 1), and its WOFF2 too (range 2),
  // which every save writes anew.
  const fs::path ttf = Folder().path / "gaiji.ttf", woff2 = Folder().path / "gaiji.woff2";
  fs::remove(ttf);
  fs::remove(woff2);
  if (state.range(0) >= 1) WriteFileBytes(ttf.string(), "a TrueType to replace");
  if (state.range(0) >= 2) WriteFileBytes(woff2.string(), "a WOFF2 to replace");
  auto s = StartedEditor();
  Program& p = s->program;
  std::string error;
  ReadFontFile(name, p.editor.MeshSize, p.font, error);
  PickCharacter(p, 0xF000, 1);
  int k = 0;
  for (auto _ : state) {
    GridCell(p.editor, 1, 1 + k % 64, 1 + k / 64 % 64) ^= '#' ^ '-';
    ++k;
    if (!SaveCharacter(p, error)) state.SkipWithError(error.c_str());
  }
}
BENCHMARK(BM_SaveCharacterInto6400Glyphs)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The same save with its TrueType and WOFF2 beside it, the exports made on
// the window's worker thread: the time until the editor answers again
// (range 0: SaveCharacter returns), with the longest poll while the worker
// runs, and the time until the exports are on disk (range 1: the save and
// the wait for its job).
void BM_SaveCharacterWoff2InBackground(benchmark::State& state) {
  const std::string name = Folder().font.string();
  const fs::path ttf = Folder().path / "gaiji.ttf", woff2 = Folder().path / "gaiji.woff2";
  WriteFileBytes(ttf.string(), "a TrueType to replace");
  WriteFileBytes(woff2.string(), "a WOFF2 to replace");
  WorkerThread worker;
  auto s = StartedEditor({}, &worker);
  Program& p = s->program;
  p.machine.host.step = nullptr;  // a pass's poll reads no input: what it costs is finishing the job
  std::string error;
  ReadFontFile(name, p.editor.MeshSize, p.font, error);
  PickCharacter(p, 0xF000, 1);
  const bool untilOnDisk = state.range(0) == 1;
  double longestPollMs = 0;
  int k = 0;
  for (auto _ : state) {
    GridCell(p.editor, 1, 1 + k % 64, 1 + k / 64 % 64) ^= '#' ^ '-';
    ++k;
    if (!SaveCharacter(p, error)) state.SkipWithError(error.c_str());
    if (untilOnDisk) {
      FinishExports(p, true);
      continue;
    }
    state.PauseTiming();
    while (!p.exports.jobs.empty()) {
      const auto start = std::chrono::steady_clock::now();
      PollHost(p.machine, true);
      FinishExports(p, false);
      const std::chrono::duration<double, std::milli> poll = std::chrono::steady_clock::now() - start;
      longestPollMs = std::max(longestPollMs, poll.count());
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    state.ResumeTiming();
  }
  if (TakeExportFailure(p.exports)) state.SkipWithError("the exports were not written");
  if (!untilOnDisk) state.counters["longest_poll_ms"] = longestPollMs;
}
BENCHMARK(BM_SaveCharacterWoff2InBackground)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
