// Speed and size of the TrueType and WOFF2 fonts: a whole Private Use Area
// of 6,400 glyphs of 64 x 64 dots, real shapes (the first 6,400 kanji that
// IPA Gothic has, rendered by FreeType at 64 pixels), into TrueType, into
// WOFF2, and Debian's woff2_compress on the same TrueType for comparison.
#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "files/text_file.h"
#include "fonts/truetype_writer.h"
#include "platform/woff2_codec.h"

namespace {

constexpr int kSide = 64, kGlyphs = 6400;
const char kKanjiFont[] = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";

// The kanji from U+4E00 on that the font has, as 64 x 64 glyphs at U+E000...
// (monochrome, the baseline 56 rows down); an empty font when the font file
// is missing (package fonts-ipafont-gothic).
PatternFont KanjiFont() {
  PatternFont font{"bench", kSide, {}};
  FT_Library library;
  FT_Face face;
  if (FT_Init_FreeType(&library) != 0) return font;
  if (FT_New_Face(library, kKanjiFont, 0, &face) == 0) {
    FT_Set_Pixel_Sizes(face, 0, kSide);
    const int ascent = kSide - kSide / 8;
    for (char32_t code = 0x4E00; code <= 0x9FFF && font.glyphs.size() < kGlyphs; ++code) {
      const FT_UInt index = FT_Get_Char_Index(face, code);
      if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) continue;
      const FT_Bitmap& bitmap = face->glyph->bitmap;
      PatternGlyph glyph{static_cast<char32_t>(0xE000 + font.glyphs.size()), BlankDots(kSide)};
      for (unsigned y = 0; y < bitmap.rows; ++y)
        for (unsigned x = 0; x < bitmap.width; ++x) {
          const int r = ascent - face->glyph->bitmap_top + static_cast<int>(y);
          const int c = face->glyph->bitmap_left + static_cast<int>(x);
          const unsigned char* line = bitmap.buffer + static_cast<long>(y) * bitmap.pitch;
          if (r >= 0 && r < kSide && c >= 0 && c < kSide && (line[x / 8] & (0x80 >> (x % 8))) != 0)
            SetDot(glyph.dots, r, c);
        }
      font.glyphs.push_back(std::move(glyph));
    }
    FT_Done_Face(face);
  }
  FT_Done_FreeType(library);
  return font;
}

const PatternFont& Kanji() {
  static const PatternFont font = KanjiFont();
  return font;
}

bool Ready(benchmark::State& state) {
  if (Kanji().glyphs.size() == kGlyphs) return true;
  state.SkipWithError("IPA Gothic is missing (fonts-ipafont-gothic)");
  return false;
}

void BM_TrueTypeOf6400Glyphs64(benchmark::State& state) {
  if (!Ready(state)) return;
  size_t bytes = 0;
  for (auto _ : state) {
    const std::string ttf = TrueTypeFont(Kanji());
    bytes = ttf.size();
    benchmark::DoNotOptimize(ttf.data());
  }
  state.counters["bytes_per_glyph"] = static_cast<double>(bytes) / kGlyphs;
}
BENCHMARK(BM_TrueTypeOf6400Glyphs64)->Unit(benchmark::kMillisecond)->Iterations(5);

// The WOFF2 as the converter makes it, from the TrueType whose contours
// start at their left.
void BM_Woff2Of6400Glyphs64(benchmark::State& state) {
  if (!Ready(state)) return;
  size_t bytes = 0;
  for (auto _ : state) {
    std::string woff2;
    if (!EncodeWoff2(TrueTypeFont(Kanji(), ContourStart::AtLeft), woff2)) state.SkipWithError("the WOFF2 encoder refused the font");
    bytes = woff2.size();
  }
  state.counters["bytes_per_glyph"] = static_cast<double>(bytes) / kGlyphs;
}
BENCHMARK(BM_Woff2Of6400Glyphs64)->Unit(benchmark::kMillisecond)->Iterations(1);

// Debian's woff2_compress (package woff2) on the TrueType file the converter
// writes beside it, as a program: its whole run, wall clock.
void BM_Woff2CompressToolOn6400Glyphs64(benchmark::State& state) {
  if (!Ready(state)) return;
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("tesserka-font-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string ttf = (folder / "bench.ttf").string();
  WriteFileBytes(ttf, TrueTypeFont(Kanji()));
  const std::string command = "woff2_compress " + ttf + " >/dev/null 2>&1";
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0) state.SkipWithError("woff2_compress failed (package woff2)");
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_Woff2CompressToolOn6400Glyphs64)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

}  // namespace
