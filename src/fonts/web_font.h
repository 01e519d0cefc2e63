// A font for web pages: the CSS rule that names it and a specimen page that
// shows every glyph.
#pragma once
#include <string>
#include <string_view>

#include "editor/pattern_font.h"

// A file name as a relative URL: everything but unreserved characters
// percent-encoded.
std::string UrlOf(const std::string& name);
// A family name in a CSS string: backslashes and quotes escaped, and "<" as
// an escape too, so the string can stand in an HTML style element.
std::string CssString(const std::string& text);
// Text in HTML: the characters that mean markup as references.
std::string HtmlText(const std::string& text);
// The code points as a CSS unicode-range: runs "U+E000-E004", joined by ", ".
std::string UnicodeRange(const PatternFont& font);
// The @font-face rule for the font's family, with stem.woff2 and stem.ttf
// (beside the CSS file) as its sources and the glyphs' code points as its
// range.
std::string FontFaceCss(const PatternFont& font, const std::string& stem);
// The family the first @font-face rule of a CSS text names, as FontFaceCss
// quotes it; "" when it names none.
std::string FontFaceFamily(std::string_view css);
// An HTML page that loads stem.css and shows each glyph beside its code
// point, at N and at 4N pixels (one and four pixels a dot).
std::string SpecimenHtml(const PatternFont& font, const std::string& stem);
// Whether a page is the specimen of the family as SpecimenHtml writes it
// (its glyphs' rule names the family and its metrics face), and not another
// page of the same name, such as a text page, which a refresh must not
// replace.
bool IsSpecimenOf(const std::string& page, const std::string& family);
