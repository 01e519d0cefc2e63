#include "fonts/web_font.h"

#include <cstdio>
#include <utility>

#include "editor/code_points.h"

// A file name as a relative URL: everything but unreserved characters
// percent-encoded.
std::string UrlOf(const std::string& name) {
  std::string out;
  for (unsigned char c : name) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
        c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      char item[4];
      std::snprintf(item, sizeof item, "%%%02X", c);
      out += item;
    }
  }
  return out;
}

// A family name in a CSS string: backslashes and quotes escaped, and "<" as
// an escape too, so the string can stand in an HTML style element.
std::string CssString(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '<') {
      out += "\\3C ";
      continue;
    }
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  return out + "\"";
}

// Text in HTML: the characters that mean markup as references.
std::string HtmlText(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string UnicodeRange(const PatternFont& font) {
  std::string out;
  for (size_t i = 0; i < font.glyphs.size();) {
    size_t j = i;
    while (j + 1 < font.glyphs.size() && font.glyphs[j + 1].code == font.glyphs[j].code + 1) ++j;
    if (!out.empty()) out += ", ";
    out += CodePointName(font.glyphs[i].code);
    if (j > i) {
      out += '-';
      out += HexDigits(font.glyphs[j].code);
    }
    i = j + 1;
  }
  return out;
}

std::string FontFaceFamily(std::string_view css) {
  constexpr std::string_view kKey = "font-family: \"";
  const size_t start = css.find(kKey);
  if (start == std::string_view::npos) return "";
  std::string family;
  for (size_t at = start + kKey.size(); at < css.size(); ++at) {
    const char c = css[at];
    if (c == '"') return family;
    if (c != '\\') {
      family += c;
      continue;
    }
    // CssString's escapes: \" and \\, and "<" as \3C followed by a space.
    if (css.substr(at + 1, 3) == "3C ") {
      family += '<';
      at += 3;
    } else if (at + 1 < css.size()) {
      family += css[++at];
    }
  }
  return "";
}

std::string FontFaceCss(const PatternFont& font, const std::string& stem) {
  std::string out = "@font-face {\n";
  out += "  font-family: " + CssString(font.family) + ";\n";
  out += "  src: url(\"" + UrlOf(stem + ".woff2") + "\") format(\"woff2\"),\n";
  out += "       url(\"" + UrlOf(stem + ".ttf") + "\") format(\"truetype\");\n";
  if (!font.glyphs.empty()) out += "  unicode-range: " + UnicodeRange(font) + ";\n";
  out += "}\n";
  return out;
}

// The cell of what a character's record says: its readings, description
// and same as, each on a line of its own; empty when it records nothing.
std::string RecordCell(const CharacterRecord& record) {
  std::string readings;
  for (const std::string& reading : record.readings) readings += (readings.empty() ? "" : ", ") + HtmlText(reading);
  std::string lines;
  const std::pair<const char*, std::string> items[] = {
      {"reading", readings}, {"about", HtmlText(record.about)}, {"same-as", HtmlText(record.sameAs)}};
  for (const auto& [name, text] : items)
    if (!text.empty()) lines += (lines.empty() ? "" : "<br>") + std::string("<span class=\"") + name + "\">" + text + "</span>";
  return "<td class=\"record\">" + lines + "</td>";
}

// Each glyph stands in a box of its own size with the line as tall as the
// box, and every line and margin above it is a whole number of pixels, so
// its dots fall on whole pixels.
namespace {

// The start of the specimen's rule for its glyphs, which names the family.
std::string SpecimenGlyphRule(const std::string& family) {
  return ".glyph { font-family: " + CssString(family) + ", " + CssString(family + " metrics");
}

}  // namespace

bool IsSpecimenOf(const std::string& page, const std::string& family) {
  std::string rule = "\n";
  rule += SpecimenGlyphRule(family);
  return page.find(rule) != std::string::npos;
}

std::string SpecimenHtml(const PatternFont& font, const std::string& stem) {
  const int n = font.size;
  const std::string metrics = CssString(font.family + " metrics");
  std::string out =
      "<!DOCTYPE html>\n"
      "<html lang=\"en\">\n"
      "<head>\n"
      "<meta charset=\"utf-8\">\n"
      "<title>" + HtmlText(font.family) + "</title>\n"
      "<link rel=\"stylesheet\" href=\"" + HtmlText(UrlOf(stem + ".css")) + "\">\n"
      "<style>\n"
      "body { font: 16px/20px sans-serif; margin: 16px; background: #fff; color: #000; }\n"
      "h1 { font-size: 24px; line-height: 32px; margin: 0 0 8px; }\n"
      "p { margin: 0 0 8px; }\n"
      "table { border-collapse: collapse; }\n"
      "td { padding: 8px 24px 8px 0; vertical-align: top; }\n"
      "code { display: inline-block; width: 96px; }\n"
      // The line of a glyph takes its height from the first font that has a
      // space; the gaiji font's face for U+0020 alone makes that the gaiji
      // font, so the glyph fills its box instead of standing on a fallback
      // font's baseline.
      "@font-face { font-family: " + metrics + "; src: url(\"" + UrlOf(stem + ".woff2") +
      "\") format(\"woff2\"); unicode-range: U+0020; }\n" +
      SpecimenGlyphRule(font.family) +
      "; display: inline-block; vertical-align: top; font-kerning: none; }\n"
      ".n1 { font-size: " + std::to_string(n) + "px; line-height: " + std::to_string(n) + "px; height: " +
      std::to_string(n) + "px; }\n"
      ".n4 { font-size: " + std::to_string(4 * n) + "px; line-height: " + std::to_string(4 * n) + "px; height: " +
      std::to_string(4 * n) + "px; }\n"
      "</style>\n"
      "</head>\n"
      "<body>\n"
      "<h1>" + HtmlText(font.family) + "</h1>\n"
      "<p>" + std::to_string(font.glyphs.size()) + " glyphs of " + std::to_string(n) + " x " + std::to_string(n) +
      " dots.</p>\n"
      "<table>\n";
  for (const PatternGlyph& glyph : font.glyphs) {
    const std::string code = HexDigits(glyph.code), text = "&#x" + code + ";";
    out += "<tr><td><code>U+" + code + "</code></td>";
    out += "<td><span class=\"glyph n1\" data-code=\"" + code + "\" data-scale=\"1\">" + text + "</span></td>";
    out += "<td><span class=\"glyph n4\" data-code=\"" + code + "\" data-scale=\"4\">" + text + "</span></td>";
    out += RecordCell(glyph.record) + "</tr>\n";
  }
  out += "</table>\n</body>\n</html>\n";
  return out;
}
