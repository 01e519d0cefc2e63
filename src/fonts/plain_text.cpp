#include "fonts/plain_text.h"

#include <algorithm>

#include "editor/code_points.h"
#include "fonts/character_lists.h"
#include "fonts/web_font.h"
#include "platform/display.h"

namespace {

// The next character of well-formed UTF-8 at i (no overlong forms,
// surrogates or values past U+10FFFF), i moved past it; nothing, i
// unmoved, where the bytes are not.
std::optional<char32_t> NextCharacter(std::string_view s, size_t& i) {
  const auto b = static_cast<unsigned char>(s[i]);
  if (b < 0x80) return ++i, b;
  const int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC2 ? 1 : 0;
  if (extra == 0 || b > 0xF4) return std::nullopt;
  char32_t c = b & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    if (i + static_cast<size_t>(k) >= s.size()) return std::nullopt;
    const auto t = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
    if ((t & 0xC0) != 0x80) return std::nullopt;
    c = (c << 6) | (t & 0x3F);
  }
  static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
  if (c < kLeast[extra] || !IsScalarValue(c)) return std::nullopt;
  i += static_cast<size_t>(extra) + 1;
  return c;
}

const PatternGlyph* GlyphAt(const PatternFont& font, char32_t code) {
  const auto at = std::lower_bound(font.glyphs.begin(), font.glyphs.end(), code,
                                   [](const PatternGlyph& g, char32_t c) { return g.code < c; });
  return at != font.glyphs.end() && at->code == code ? &*at : nullptr;
}

// Walks the text, handing each character that is not the font's to plain
// (its bytes) and each of the font's to own; false at the first byte that
// is not UTF-8, why naming its line and column (characters, from 1).
template <typename Plain, typename Own>
bool WalkText(const PatternFont& font, std::string_view text, std::string& why, Plain plain, Own own) {
  size_t line = 1, column = 1;
  for (size_t i = 0; i < text.size();) {
    const size_t start = i;
    const std::optional<char32_t> c = NextCharacter(text, i);
    if (!c)
      return why = "line " + std::to_string(line) + ", column " + std::to_string(column) + ": not UTF-8", false;
    ++column;
    if (*c == '\n') line += 1, column = 1;
    if (const PatternGlyph* glyph = GlyphAt(font, *c)) {
      own(*glyph);
    } else {
      plain(text.substr(start, i - start));
    }
  }
  return true;
}

}  // namespace

std::string SameAsCharacters(const std::string& sameAs) {
  std::string out;
  size_t at = 0;
  while (at < sameAs.size()) {
    if (sameAs[at] == ' ') {
      ++at;
      continue;
    }
    const size_t end = std::min(sameAs.find(' ', at), sameAs.size());
    const std::string_view word = std::string_view(sameAs).substr(at, end - at);
    if (word.size() < 3 || (word[0] != 'U' && word[0] != 'u') || word[1] != '+') return "";
    const std::optional<char32_t> code = HexCodeValue(word.substr(2));
    if (!code || !IsScalarValue(*code) || IsPrivateUse(*code)) return "";
    out += EncodeUtf8(*code);
    at = end;
  }
  return out;
}

std::string AozoraNotation(const PatternGlyph& glyph) {
  const std::string& about = glyph.record.about;
  return "※［＃" + (about.empty() ? "" : "「" + about + "」、") + CodePointName(glyph.code) + "］";
}

bool TextWithoutFont(const PatternFont& font, std::string_view text, std::string& out, std::string& why,
                     Replacing replacing) {
  out.clear();
  return WalkText(
      font, text, why, [&](std::string_view bytes) { out += bytes; },
      [&](const PatternGlyph& glyph) {
        const std::string same = SameAsCharacters(glyph.record.sameAs);
        if (!same.empty()) return void(out += same);
        out += replacing == Replacing::SameAsOnly ? EncodeUtf8(glyph.code) : AozoraNotation(glyph);
      });
}

bool TextPage(const PatternFont& font, std::string_view text, const std::string& stem, std::string& out,
              std::string& why, Replacing replacing) {
  std::string body;
  const bool read = WalkText(
      font, text, why, [&](std::string_view bytes) { body += HtmlText(std::string(bytes)); },
      [&](const PatternGlyph& glyph) {
        const std::string same = replacing == Replacing::SameAsOnly ? SameAsCharacters(glyph.record.sameAs) : "";
        if (!same.empty()) return void(body += HtmlText(same));
        body += "<span class=\"gaiji\" title=\"" + HtmlText(CharacterNote(glyph)) + "\">&#x" +
                HexDigits(glyph.code) + ";</span>";
      });
  if (!read) return false;
  const std::string n = std::to_string(font.size);
  out = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>" + HtmlText(font.family) +
        "</title>\n<link rel=\"stylesheet\" href=\"" + HtmlText(UrlOf(stem + ".css")) +
        "\">\n<style>\nbody { margin: 16px; background: #fff; color: #000; }\n"
        ".text { white-space: pre-wrap; font: " + n + "px/" + n + "px sans-serif; }\n"
        // As on the specimen: the font's own face for U+0020 gives the
        // character's line the font's height, so it fills its box.
        "@font-face { font-family: " + CssString(font.family + " metrics") + "; src: url(\"" +
        UrlOf(stem + ".woff2") + "\") format(\"woff2\"); unicode-range: U+0020; }\n"
        ".gaiji { font-family: " + CssString(font.family) + ", " + CssString(font.family + " metrics") +
        "; display: inline-block; vertical-align: top; height: " + n + "px; font-kerning: none; }\n"
        "</style>\n</head>\n<body>\n<div class=\"text\">" + body +
        "</div>\n"
        // The text before a character may end between pixels; each character
        // is moved on to the next whole pixel, so its dots stay sharp.
        "<script>\ndocument.fonts.ready.then(() => {\n"
        "  for (const s of document.querySelectorAll('.gaiji')) {\n"
        "    const x = s.getBoundingClientRect().x;\n"
        "    s.style.marginLeft = (Math.ceil(x) - x) + 'px';\n"
        "  }\n"
        "  document.body.dataset.placed = 'yes';\n"
        "});\n</script>\n</body>\n</html>\n";
  return true;
}
