// Speed of the font as the document: opening a whole Private Use Area of
// 64 x 64 glyphs, and saving a character into it.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "app/startup.h"
#include "editor/pattern_store.h"
#include "files/font_document.h"
#include "files/font_writer.h"
#include "files/text_file.h"
#include "hosts/headless_host.h"

namespace {

namespace fs = std::filesystem;

constexpr int kGlyphs = 6400;  // U+E000..U+F8FF

// A folder with gaiji.bdf: 6,400 glyphs of 64 x 64 scattered dots.
struct FontFolder {
  fs::path path, font;
  FontFolder() {
    path = fs::temp_directory_path() / ("tesserka-font-bench-" + std::to_string(::getpid()));
    fs::remove_all(path);
    fs::create_directories(path);
    PatternFont f;
    f.family = "Bench";
    f.size = 64;
    unsigned seed = 1;
    for (int k = 0; k < kGlyphs; ++k) {
      PatternGlyph g{static_cast<char32_t>(0xE000 + k), std::vector<std::string>(64, std::string(64, '-'))};
      for (auto& row : g.rows)
        for (char& c : row) {
          seed = seed * 1103515245u + 12345u;
          if ((seed >> 16) % 3 == 0) c = '#';
        }
      f.glyphs.push_back(std::move(g));
    }
    font = path / "gaiji.bdf";
    WriteFileBytes(font.string(), BdfText(f));
  }
  ~FontFolder() { fs::remove_all(path); }
};

FontFolder& Folder() {
  static FontFolder folder;
  return folder;
}

std::unique_ptr<HeadlessSession> Started() {
  auto s = StartHeadless({}, HeadlessOptions{});
  StartUp(s->program);
  return s;
}

// Reading and checking the whole file into the open font (of a program that
// has none open: closing the last run's font is not timed).
void BM_OpenFontOf6400Glyphs64(benchmark::State& state) {
  const std::string name = Folder().font.string();
  auto s = Started();
  for (auto _ : state) {
    state.PauseTiming();
    s->program.font = OpenFont{};
    state.ResumeTiming();
    std::string error;
    if (!OpenFontFile(s->program, name, error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(s->program.font.font.glyphs.data());
  }
}
BENCHMARK(BM_OpenFontOf6400Glyphs64)->Unit(benchmark::kMillisecond);

// Save Character of a changed glyph in the middle of the font: the splice,
// the check that the file reads back, the temporary file and its rename.
void BM_SaveCharacterInto6400Glyphs(benchmark::State& state) {
  const std::string name = Folder().font.string();
  // With its TrueType beside it (range 1), which every save writes anew.
  const fs::path ttf = Folder().path / "gaiji.ttf";
  fs::remove(ttf);
  if (state.range(0) != 0) WriteFileBytes(ttf.string(), "a TrueType to replace");
  auto s = Started();
  Program& p = s->program;
  std::string error;
  OpenFontFile(p, name, error);
  PickCharacter(p, 0xF000, 1);
  int k = 0;
  for (auto _ : state) {
    GridCell(p.editor, 1, 1 + k % 64, 1 + k / 64 % 64) ^= '#' ^ '-';
    ++k;
    if (!SaveCharacter(p, error)) state.SkipWithError(error.c_str());
  }
}
BENCHMARK(BM_SaveCharacterInto6400Glyphs)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
