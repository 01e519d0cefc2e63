// Speed of the pattern files: the dialog opened on a large directory, and a
// 64 x 64 X BitMap loaded with a change of the mesh size.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "app/startup.h"
#include "bench_support.h"
#include "editor/editor_screen.h"
#include "editor/pattern_store.h"
#include "files/file_dialog.h"
#include "files/pattern_files.h"
#include "files/text_file.h"
#include "hosts/headless_runner.h"

namespace {

namespace fs = std::filesystem;

// A working directory of its own for the benchmarks' life, with the files a
// benchmark puts there.
struct BenchDir {
  fs::path old, path;
  BenchDir() {
    old = fs::current_path();
    path = fs::temp_directory_path() / ("tesserka-bench-" + std::to_string(::getpid()));
    fs::remove_all(path);
    fs::create_directories(path / "many");
    for (int k = 0; k < 10000; ++k) std::ofstream(path / "many" / ("glyph" + std::to_string(k) + ".txt")) << "x";
    fs::current_path(path);
  }
  ~BenchDir() {
    fs::current_path(old);
    fs::remove_all(path);
  }
};

BenchDir& Dir() {
  static BenchDir dir;
  return dir;
}

std::unique_ptr<HeadlessSession> Started(const std::string& script) {
  std::vector<ScriptCommand> commands;
  std::string error;
  ParseScript(script, commands, error);
  return StartedEditor(std::move(commands));
}

// Opens the dialog on 10,000 files, draws its first page and leaves it by
// "Cancel" at once.
void BM_OpenDialogOn10000Files(benchmark::State& state) {
  fs::current_path(Dir().path / "many");
  for (auto _ : state) {
    state.PauseTiming();
    auto s = Started("click left 540 280\n");
    state.ResumeTiming();
    FileDialog(s->program, 1);
    benchmark::DoNotOptimize(s->program.files.ListingLines.data());
  }
  fs::current_path(Dir().path);
}
BENCHMARK(BM_OpenDialogOn10000Files)->Unit(benchmark::kMillisecond);

// Reads a 64 x 64 X BitMap file and loads it into grid 1 while the mesh is
// 16: grid 2 resampled, the screen redrawn, the loaded cells painted.
void BM_LoadXBitMap64WithMeshChange(benchmark::State& state) {
  fs::current_path(Dir().path);
  {
    auto s = Started("");
    EditorState& e = s->program.editor;
    e.MeshSize = 64;
    for (int r = 1; r <= 64; ++r)
      for (int c = 1; c <= 64; ++c) GridCell(e, 1, r, c) = (r * 7 + c * 3) % 5 == 0 ? '#' : '-';
    std::string name = "glyph64.xbm";
    WritePattern(s->program, name, 1, FileAction::SaveXBitMap);
  }
  auto s = Started("");
  Program& p = s->program;
  for (int r = 1; r <= 16; ++r) GridCell(p.editor, 2, r, r) = '#';
  for (auto _ : state) {
    state.PauseTiming();
    p.editor.MeshSize = 16;
    DrawEditorScreen(p);
    for (int r = 1; r <= 64; ++r) GridRow(p.editor, 2, r) = std::string(64, '-');
    for (int r = 1; r <= 16; ++r) GridCell(p.editor, 2, r, r) = '#';
    state.ResumeTiming();
    std::vector<std::string> lines;
    ReadTextFile("glyph64.xbm", 64, lines);
    LoadPattern(p, 1, LoadMode::Load, lines);
    RedrawCells(p, 1, true);
    benchmark::DoNotOptimize(p.editor.MeshSize);
  }
}
BENCHMARK(BM_LoadXBitMap64WithMeshChange)->Unit(benchmark::kMicrosecond);

}  // namespace
