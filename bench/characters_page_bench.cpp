// The Characters page drawn whole (cleared, texts, 128 miniatures and
// frames) for a font of 64 x 64 glyphs at every code point of the page, each
// reduced to 32 x 32. Goal: under 10 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/characters_page.h"
#include "app/startup.h"
#include "hosts/headless_runner.h"

namespace {

// A glyph of crossing strokes, about half its dots set, different per code.
PatternGlyph DenseGlyph(char32_t code) {
  PatternGlyph g{code, BlankDots(64)};
  for (int r = 0; r < 64; ++r)
    for (int c = 0; c < 64; ++c)
      if ((r / 4 + c / 4 + static_cast<int>(code)) % 2 == 0 || r == c) SetDot(g.dots, r, c);
  return g;
}

void BM_DrawCharactersPage(benchmark::State& state) {
  auto s = StartHeadless({}, HeadlessOptions{});
  Program& p = s->program;
  StartUp(p);
  p.font.open = true;
  p.font.path = "gaiji.bdf";
  p.font.font.size = 64;
  for (char32_t code = 0xE000; code < 0xE080; ++code) p.font.font.glyphs.push_back(DenseGlyph(code));
  p.font.picked = true;
  p.font.code = 0xE001;
  p.charactersPage.first = 0xE000;
  SetDisplayPages(Screen(p), 1, 1);
  for (auto _ : state) {
    ClearScreen(Screen(p), ClearMode::All);
    DrawCharactersPage(p);
    benchmark::DoNotOptimize(p.machine.display.pages[1].data());
  }
}
BENCHMARK(BM_DrawCharactersPage)->Unit(benchmark::kMillisecond);

}  // namespace
