// The heaviest pattern operations at mesh 64 with every cell of both grids
// set, drawing included; the input the operations poll comes from a script.
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/startup.h"
#include "bench_support.h"
#include "editor/editor_screen.h"
#include "editor/pattern_store.h"
#include "hosts/headless_runner.h"
#include "ops/mesh_change.h"
#include "ops/region_copy.h"
#include "ops/region_transform.h"

namespace {

std::vector<ScriptCommand> Script(const std::string& text) {
  std::vector<ScriptCommand> commands;
  std::string error;
  if (!ParseScript(text, commands, error)) throw std::runtime_error(error);
  return commands;
}

void FillGrids(EditorState& e, char symbol) {
  for (int g = 1; g <= 2; ++g)
    for (int r = 1; r <= kRows; ++r) GridRow(e, g, r) = std::string(kRows, symbol);
}

void Redraw(Program& p) {
  DrawEditorScreen(p);
  RedrawCells(p, 1, true);
  RedrawCells(p, 2, true);
}

// A started editor at mesh 64 with both grids fully set and drawn.
std::unique_ptr<HeadlessSession> FullEditorAt64() {
  auto s = StartedEditor();
  Program& p = s->program;
  p.editor.MeshSize = 64;
  FillGrids(p.editor, '#');
  Redraw(p);
  return s;
}

void Feed(HeadlessSession& s, const std::vector<ScriptCommand>& commands) {
  s.script = commands;
  s.next = 0;
  s.waitLeft = 0;
}

// Revers of the whole grid 1; the drag direction alternates so that every
// release lies on another dot row than the one before.
void ReversWholeGrid(benchmark::State& state, char before) {
  auto s = FullEditorAt64();
  Program& p = s->program;
  const std::vector<ScriptCommand> drags[2] = {Script("drag 20 20 275 275\n"), Script("drag 275 275 20 20\n")};
  int k = 0;
  for (auto _ : state) {
    state.PauseTiming();
    FillGrids(p.editor, before);
    Redraw(p);
    Feed(*s, drags[k++ % 2]);
    state.ResumeTiming();
    RegionTransform(p, TransformKind::Revers);
  }
}

void BM_ReversWholeGridAllSet(benchmark::State& state) { ReversWholeGrid(state, '#'); }
void BM_ReversWholeGridAllReset(benchmark::State& state) { ReversWholeGrid(state, '-'); }

// Every cell set stays every cell set, so each pass starts from the same state.
void ResampleFull(benchmark::State& state, int from, int to) {
  auto s = FullEditorAt64();
  EditorState& e = s->program.editor;
  e.MeshSize = static_cast<int16_t>(from);
  e.CellSize = 256.0f / static_cast<float>(from);
  e.TargetMesh = static_cast<int16_t>(to);
  for (auto _ : state) {
    ResampleGrid(s->program, 1);
    benchmark::DoNotOptimize(e.Store);
  }
}

void BM_ResampleGrid64To16(benchmark::State& state) { ResampleFull(state, 64, 16); }
void BM_ResampleGrid16To64(benchmark::State& state) { ResampleFull(state, 16, 64); }

void BM_ApplyMesh64To64(benchmark::State& state) {
  auto s = FullEditorAt64();
  s->program.editor.TargetMesh = 64;
  for (auto _ : state) ApplyMesh(s->program);
}

void BM_ApplyMesh16To64(benchmark::State& state) {
  auto s = FullEditorAt64();
  Program& p = s->program;
  for (auto _ : state) {
    state.PauseTiming();
    p.editor.MeshSize = 16;
    Redraw(p);
    p.editor.TargetMesh = 64;
    state.ResumeTiming();
    ApplyMesh(p);
  }
}

// Shrink from grid 1 into grid 2; both stay fully set.
void ShrinkFull(benchmark::State& state, const std::string& drags) {
  auto s = FullEditorAt64();
  const std::vector<ScriptCommand> script = Script(drags);
  for (auto _ : state) {
    Feed(*s, script);
    RegionCopy(s->program, CopyKind::Shrink);
  }
}

void BM_Shrink64x64To1x1(benchmark::State& state) { ShrinkFull(state, "drag 20 20 275 275\ndrag 363 20 363 20\n"); }
void BM_Shrink1x1To64x64(benchmark::State& state) { ShrinkFull(state, "drag 20 20 20 20\ndrag 363 20 618 275\n"); }

}  // namespace

BENCHMARK(BM_ReversWholeGridAllSet)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReversWholeGridAllReset)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ResampleGrid64To16)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ResampleGrid16To64)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ApplyMesh64To64)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ApplyMesh16To64)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Shrink64x64To1x1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Shrink1x1To64x64)->Unit(benchmark::kMicrosecond);
