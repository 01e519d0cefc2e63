// Text for people without the font: each of the font's characters in a
// UTF-8 text replaced by the standard character it stands for, else by
// Aozora Bunko's notation of it (※［＃「口+世」、U+E000］); or the text as a
// page that shows the characters through the font's CSS.
#pragma once
#include <string>
#include <string_view>

#include "editor/pattern_font.h"

// The characters a "same as" names ("U+546D", "U+9089 U+E0103": code points
// that are no Private Use Area's, blank-separated) as UTF-8; "" when it
// names none or is not of that form.
std::string SameAsCharacters(const std::string& sameAs);
// The notation of a character that cannot be shown: ※［＃「description」、U+E000］,
// or ※［＃U+E000］ without a description.
std::string AozoraNotation(const PatternGlyph& glyph);
// Which of the font's characters a conversion replaces: every one, or only
// those with a same-as (--same-as-only), the others left as they are.
enum class Replacing { Every, SameAsOnly };
// The text with the font's characters replaced; false when the text is not
// UTF-8, why then naming where ("line 3, column 7: not UTF-8").
bool TextWithoutFont(const PatternFont& font, std::string_view text, std::string& out, std::string& why,
                     Replacing replacing = Replacing::Every);
// The text as an HTML page that loads stem.css: the font's characters in
// spans of its family, each titled with its description and code point
// (SameAsOnly: those with a same-as replaced by it instead); false as above.
bool TextPage(const PatternFont& font, std::string_view text, const std::string& stem, std::string& out,
              std::string& why, Replacing replacing = Replacing::Every);
