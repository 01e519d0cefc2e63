// Similar standard characters: the index built from the installed Japanese
// fonts' ideographs (one core), and a search of the eight closest over an
// index of 60,000 glyphs (the installed fonts' glyphs, repeated up to that
// many or cut there), with the index's memory as a counter.
#include <benchmark/benchmark.h>

#include "fonts/similar_index.h"
#include "platform/reference_fonts.h"

namespace {

const SimilarIndex& InstalledIndex() {
  static const SimilarIndex index = [] {
    const IdeographFonts source = InstalledIdeographFonts(kDefaultReferenceFont);
    std::atomic<int> progress{0};
    return BuildSimilarIndex(source, source.list(), progress);
  }();
  return index;
}

void BM_SimilarIndexBuild(benchmark::State& state) {
  const IdeographFonts source = InstalledIdeographFonts(kDefaultReferenceFont);
  size_t glyphs = 0;
  for (auto _ : state) {
    std::atomic<int> progress{0};
    glyphs = BuildSimilarIndex(source, source.list(), progress).glyphs.size();
  }
  state.counters["glyphs"] = static_cast<double>(glyphs);
}
BENCHMARK(BM_SimilarIndexBuild)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SimilarSearch60000(benchmark::State& state) {
  const SimilarIndex& installed = InstalledIndex();
  if (installed.glyphs.empty()) return state.SkipWithError("no installed font has ideographs");
  SimilarIndex index = installed;
  while (index.glyphs.size() < 60000) index.glyphs.push_back(installed.glyphs[index.glyphs.size() % installed.glyphs.size()]);
  index.glyphs.resize(60000);
  const GlyphFeature query = installed.glyphs[installed.glyphs.size() / 2].feature;
  for (auto _ : state) benchmark::DoNotOptimize(FindSimilar(index, query));
  state.counters["index_MB"] = static_cast<double>(index.glyphs.size() * sizeof(StandardGlyph)) / 1e6;
}
BENCHMARK(BM_SimilarSearch60000)->Unit(benchmark::kMillisecond);

}  // namespace
