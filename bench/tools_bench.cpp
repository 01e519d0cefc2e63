// The drawing tools at mesh 64, drawing included: a shape from corner to
// corner applied to grid 1, and a flood fill of the whole grid.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/startup.h"
#include "editor/editor_screen.h"
#include "editor/pattern_store.h"
#include "hosts/headless_runner.h"
#include "ops/cell_edit.h"
#include "ops/drawing_tools.h"
#include "ops/fill.h"
#include "ops/shapes.h"

namespace {

std::unique_ptr<HeadlessSession> EditorAt64() {
  auto s = StartHeadless({}, HeadlessOptions{});
  Program& p = s->program;
  StartUp(p);
  p.editor.MeshSize = 64;
  DrawEditorScreen(p);
  return s;
}

// The shape alternately sets and resets its cells, so every pass changes
// and draws all of them.
void Shape(benchmark::State& state, Tool tool) {
  auto s = EditorAt64();
  Program& p = s->program;
  EditMode mode = EditMode::Set;
  for (auto _ : state) {
    ApplyCells(p, 1, ShapeCells(tool, {1, 1}, {64, 64}), mode);
    mode = mode == EditMode::Set ? EditMode::Reset : EditMode::Set;
  }
}

void BM_LineCornerToCorner(benchmark::State& state) { Shape(state, Tool::Line); }
void BM_RectangleCornerToCorner(benchmark::State& state) { Shape(state, Tool::Rectangle); }
void BM_FilledRectangleCornerToCorner(benchmark::State& state) { Shape(state, Tool::FilledRectangle); }
void BM_EllipseCornerToCorner(benchmark::State& state) { Shape(state, Tool::Ellipse); }
void BM_FilledEllipseCornerToCorner(benchmark::State& state) { Shape(state, Tool::FilledEllipse); }

// A fill of the empty grid sets all 4096 cells, the next resets them all.
void BM_FloodFillWholeGrid(benchmark::State& state) {
  auto s = EditorAt64();
  Program& p = s->program;
  EditMode mode = EditMode::Set;
  for (auto _ : state) {
    ApplyCells(p, 1, FillCells(p.editor, 1, {32, 32}), mode);
    mode = mode == EditMode::Set ? EditMode::Reset : EditMode::Set;
  }
}

}  // namespace

BENCHMARK(BM_LineCornerToCorner)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RectangleCornerToCorner)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FilledRectangleCornerToCorner)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EllipseCornerToCorner)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FilledEllipseCornerToCorner)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FloodFillWholeGrid)->Unit(benchmark::kMicrosecond);
