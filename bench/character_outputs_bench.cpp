// Speed of what a font says of its characters: the dictionaries, catalog,
// specimen and CSS, the images and the TrueType of 6,400 glyphs of 64 x 64
// with readings and descriptions, and writing them all (the WOFF2 aside).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "files/folder_save.h"
#include "fonts/character_lists.h"
#include "fonts/font_bundle.h"
#include "fonts/glyph_images.h"
#include "fonts/plain_text.h"
#include "fonts/truetype_writer.h"
#include "fonts/web_font.h"
#include "platform/display.h"
#include "platform/png_codec.h"

namespace {

constexpr int kSize = 64;
constexpr int kGlyphs = 6400;

// Glyphs of strokes like a kanji's: bars across and down, a box, placed by
// the glyph's number; two readings and a description each.
const PatternFont& RecordedFont() {
  static const PatternFont font = [] {
    PatternFont f;
    f.family = "Bench Gaiji";
    f.size = kSize;
    for (int k = 0; k < kGlyphs; ++k) {
      PatternGlyph g{static_cast<char32_t>(0xE000 + k), BlankDots(kSize)};
      for (int bar = 0; bar < 4; ++bar) {
        const int at = 6 + ((k >> (bar * 2)) & 7) * 7;
        for (int i = 4; i < 60; ++i) {
          SetDot(g.dots, at, i);
          SetDot(g.dots, i, (at + 3 * bar) % 60 + 2);
        }
      }
      for (int i = 20; i < 44; ++i) SetDot(g.dots, 20, i), SetDot(g.dots, 43, i);
      g.record.readings = {"がいじ" + std::to_string(k), "ガイジ" + EncodeUtf8(static_cast<char32_t>(0x3042 + k % 80))};
      g.record.about = "口+" + EncodeUtf8(static_cast<char32_t>(0x4E00 + k));
      if (k % 4 == 0) g.record.sameAs = "U+" + HexDigits(static_cast<char32_t>(0x4E00 + k));
      f.glyphs.push_back(std::move(g));
    }
    return f;
  }();
  return font;
}

// Every file of the bundle but the WOFF2, made in memory.
std::vector<std::pair<std::string, std::string>> AllOutputs(const std::string& folder) {
  const PatternFont& font = RecordedFont();
  std::vector<std::pair<std::string, std::string>> files;
  std::string why;
  if (!GlyphImageFiles(LibPngCodec(), font, folder + "/gaiji-images", files, why)) return {};
  files.emplace_back(folder + "/gaiji.mozc.txt", MozcDictionary(font, "gaiji"));
  files.emplace_back(folder + "/gaiji.skk", SkkDictionary(font, "gaiji"));
  files.emplace_back(folder + "/gaiji.anthy", AnthyDictionary(font, "gaiji"));
  files.emplace_back(folder + "/gaiji.csv", CharacterCatalog(font, "gaiji"));
  files.emplace_back(folder + "/gaiji.css", FontFaceCss(font, "gaiji"));
  files.emplace_back(folder + "/gaiji.html", SpecimenHtml(font, "gaiji"));
  files.emplace_back(folder + "/README.txt", BundleReadme(font, "gaiji"));
  files.emplace_back(folder + "/gaiji.ttf", TrueTypeFont(font));
  return files;
}

void BM_CharacterTexts(benchmark::State& state) {
  const PatternFont& font = RecordedFont();
  for (auto _ : state) {
    size_t bytes = MozcDictionary(font, "g").size() + SkkDictionary(font, "g").size() +
                   AnthyDictionary(font, "g").size() + CharacterCatalog(font, "g").size() +
                   SpecimenHtml(font, "g").size();
    benchmark::DoNotOptimize(bytes);
  }
}
BENCHMARK(BM_CharacterTexts)->Unit(benchmark::kMillisecond);

void BM_CharacterImages(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<std::pair<std::string, std::string>> files;
    std::string why;
    if (!GlyphImageFiles(LibPngCodec(), RecordedFont(), "x", files, why)) state.SkipWithError(why.c_str());
    benchmark::DoNotOptimize(files);
  }
}
BENCHMARK(BM_CharacterImages)->Unit(benchmark::kMillisecond);

void BM_TextWithoutFont(benchmark::State& state) {
  std::string text;
  for (const PatternGlyph& g : RecordedFont().glyphs) text += "字" + EncodeUtf8(g.code) + "\n";
  for (auto _ : state) {
    std::string out, why;
    if (!TextWithoutFont(RecordedFont(), text, out, why)) state.SkipWithError(why.c_str());
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_TextWithoutFont)->Unit(benchmark::kMillisecond);

void BM_CharacterTrueType(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(TrueTypeFont(RecordedFont()));
}
BENCHMARK(BM_CharacterTrueType)->Unit(benchmark::kMillisecond);

// Everything made and written all or none as a new folder, as the
// converter writes a bundle's folder.
void BM_AllOutputsWritten(benchmark::State& state) {
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("tesserka-outputs-bench-" + std::to_string(::getpid()));
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(root);
    state.ResumeTiming();
    const auto files = AllOutputs(root.string());
    std::string failed, why;
    if (files.empty() || !WriteNewFolder(root.string(), files, failed, why)) state.SkipWithError((failed + ": " + why).c_str());
  }
  std::filesystem::remove_all(root);
}
BENCHMARK(BM_AllOutputsWritten)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
