// The web font's CSS: the family as a CSS string, the sources beside it as
// relative URLs, the code points as runs.
#include <gtest/gtest.h>

#include "fonts/web_font.h"
#include "fonts/glyph_dots.h"

namespace {

// Judges the style sheet and the specimen page as plain strings, with no browser involved. A
// helper builds a font of 2 x 2 glyphs in memory, which the tests pass to FontFaceCss or
// SpecimenHtml with a file stem. Family and stem must each come out escaped for the place they
// land in.
PatternFont FontOf(const std::string& family, const std::vector<char32_t>& codes) {
  PatternFont font{family, 2, {}};
  for (char32_t code : codes) font.glyphs.push_back({code, DotsOfRows({"#-", "-#"})});
  return font;
}

TEST(WebFont, TheFontFaceRuleNamesTheFamilyTheFilesAndTheRange) {
  // E000 to E002 are neighbours and join into one run, E005 stands alone after the gap, and F0000
  // starts a new run.
  EXPECT_EQ(FontFaceCss(FontOf("gaiji", {0xE000, 0xE001, 0xE002, 0xE005, 0xF0000, 0xF0001}), "gaiji"),
            "@font-face {\n"
            "  font-family: \"gaiji\";\n"
            "  src: url(\"gaiji.woff2\") format(\"woff2\"),\n"
            "       url(\"gaiji.ttf\") format(\"truetype\");\n"
            "  unicode-range: U+E000-E002, U+E005, U+F0000-F0001;\n"
            "}\n");
  const struct {
    std::string family, stem, familyLine, woff2;
  } table[] = {
      {"My Gaiji", "my gaiji", "  font-family: \"My Gaiji\";\n", "url(\"my%20gaiji.woff2\")"},
      {"a\\b", "x", "  font-family: \"a\\\\b\";\n", "url(\"x.woff2\")"},
      {"</style>", "a&b", "  font-family: \"\\3C /style>\";\n", "url(\"a%26b.woff2\")"},
  };
  // The space after \3C ends the hex escape and is not part of the family name.
  for (const auto& t : table) {
    const std::string css = FontFaceCss(FontOf(t.family, {0xE000}), t.stem);
    EXPECT_NE(css.find(t.familyLine), std::string::npos) << css;
    EXPECT_NE(css.find(t.woff2), std::string::npos) << css;
  }
  EXPECT_EQ(FontFaceCss(FontOf("empty", {}), "empty").find("unicode-range"), std::string::npos);
}

TEST(WebFont, TheSpecimenShowsEveryGlyphAtBothSizes) {
  const std::string page = SpecimenHtml(FontOf("A<b", {0xE000, 0xF0000}), "a b");
  // The 8px of .n4 is the font's side of 2 dots times the scale of 4.
  for (const char* part : {"<link rel=\"stylesheet\" href=\"a%20b.css\">", "<title>A&lt;b</title>",
                           "<code>U+E000</code>", "data-code=\"F0000\" data-scale=\"4\">&#xF0000;</span>",
                           ".n4 { font-size: 8px; line-height: 8px; height: 8px; }"})
    EXPECT_NE(page.find(part), std::string::npos) << part;
  EXPECT_EQ(page.find("A<b"), std::string::npos) << "the family is escaped";
}

}  // namespace
