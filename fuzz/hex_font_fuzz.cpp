// The hex reader on any bytes: a refusal names its line and leaves the font
// as it was; a font read is of 16 x 16 glyphs in code order, each glyph's
// line reads alone as the same glyph, and the font as this editor writes it
// reads back as the same glyphs.
#include <string>
#include <string_view>
#include <vector>

#include "fonts/font_reader.h"
#include "fonts/font_writer.h"
#include "fuzz_targets.h"

std::string HexFontFuzz(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  PatternFont font;
  font.family = "untouched";
  std::vector<GlyphSpan> spans;
  std::string error;
  if (!ReadHexFont(text, font, error, &spans)) return CheckRefusal(font, error);
  if (std::string broken = CheckPatternFont(font); !broken.empty()) return broken;
  if (font.size != 16) return "a hex font of size " + std::to_string(font.size);
  if (spans.size() != font.glyphs.size()) return "a span for each glyph";
  for (size_t k = 0; k < spans.size(); ++k) {
    const GlyphSpan& span = spans[k];
    if (span.start >= span.end || span.end > text.size()) return "glyph " + std::to_string(k) + "'s span lies outside the text";
    PatternGlyph alone;
    if (!ReadHexGlyph(text.substr(span.start, span.end - span.start), alone, error))
      return "glyph " + std::to_string(k) + "'s line does not read alone: " + error;
    if (alone.code != font.glyphs[k].code || alone.dots != font.glyphs[k].dots)
      return "glyph " + std::to_string(k) + "'s line reads alone otherwise";
  }
  PatternFont again;
  if (!ReadHexFont(HexText(font), again, error)) return "the font as written does not read back: " + error;
  if (!SameGlyphs(again.glyphs, font.glyphs)) return "the written font reads back with other glyphs";
  return "";
}
