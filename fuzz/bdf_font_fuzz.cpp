// The BDF reader on any bytes: a refusal names its line and leaves the font
// as it was; a font read is of square glyphs in code order, each glyph's
// span reads alone as the same glyph, and the font as this editor writes it
// reads back as the same glyphs on the same baseline.
#include <string>
#include <string_view>
#include <vector>

#include "fonts/font_reader.h"
#include "fonts/font_writer.h"
#include "fuzz_targets.h"

std::string BdfFontFuzz(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  PatternFont font;
  font.family = "untouched";
  std::vector<GlyphSpan> spans;
  std::string error;
  if (!ReadBdfFont(text, font, &spans, error)) return CheckRefusal(font, error);
  if (std::string broken = CheckPatternFont(font); !broken.empty()) return broken;
  if (spans.size() != font.glyphs.size()) return "a span for each glyph";
  for (size_t k = 0; k < spans.size(); ++k) {
    const GlyphSpan& span = spans[k];
    if (span.start >= span.end || span.end > text.size() || (k > 0 && span.start < spans[k - 1].end && span.end > spans[k - 1].start))
      return "glyph " + std::to_string(k) + "'s span lies outside the text or over another";
    PatternGlyph alone;
    if (!ReadBdfGlyph(text.substr(span.start, span.end - span.start), font.size, alone, error, font.descent, font.codeSet))
      return "glyph " + std::to_string(k) + "'s block does not read alone: " + error;
    if (alone.code != font.glyphs[k].code || alone.dots != font.glyphs[k].dots)
      return "glyph " + std::to_string(k) + "'s block reads alone otherwise";
  }
  PatternFont again;
  if (!ReadBdfFont(BdfText(font), again, nullptr, error)) return "the font as written does not read back: " + error;
  if (again.size != font.size || again.descent != font.descent) return "the written font reads back at another size or baseline";
  if (!SameGlyphs(again.glyphs, font.glyphs)) return "the written font reads back with other glyphs";
  if (!again.warnings.empty()) return "the written font reads back with a warning: " + again.warnings[0];
  return "";
}
