// A pasted character's glyph from the installed fonts at mesh 64, drawing
// included: the first (fontconfig's configuration loaded, the fonts sorted,
// the face opened) and a later one of the same character (all of that kept).
#include <benchmark/benchmark.h>

#include <memory>

#include "app/editor_keys.h"
#include "app/startup.h"
#include "bench_support.h"
#include "editor/editor_screen.h"
#include "hosts/headless_runner.h"

namespace {

std::unique_ptr<HeadlessSession> EditorAt64() {
  auto s = StartedEditor();
  Program& p = s->program;
  p.editor.MeshSize = 64;
  DrawEditorScreen(p);
  p.editor.PointerX = 100;
  p.editor.PointerY = 100;
  SetClipboardText(p.services, "\xE5\xAD\x97");  // 字
  return s;
}

void BM_ReferenceGlyph64First(benchmark::State& state) {
  auto s = EditorAt64();
  Program& p = s->program;
  for (auto _ : state) {
    p.services.reference = InstalledReferenceFonts(kDefaultReferenceFont);
    PasteGrid(p);
  }
  benchmark::DoNotOptimize(p.editor.Store);
}
BENCHMARK(BM_ReferenceGlyph64First)->Unit(benchmark::kMillisecond);

void BM_ReferenceGlyph64Later(benchmark::State& state) {
  auto s = EditorAt64();
  Program& p = s->program;
  PasteGrid(p);
  for (auto _ : state) PasteGrid(p);
  benchmark::DoNotOptimize(p.editor.Store);
}
BENCHMARK(BM_ReferenceGlyph64Later)->Unit(benchmark::kMillisecond);

}  // namespace
