// What the editor tells of the open font beyond its glyphs: the code set of
// a font not numbered in Unicode on the Characters page, in the title and
// in the dump; what reading it let pass (its warnings) on the page's
// message line and, for a font named at start, on standard error.
#include "app/window_title.h"
#include "files_test_support.h"

namespace {

const std::string kFonts = std::string(TESSERKA_SOURCE_DIR) + "/tests/data/fonts/";

// Text row r (1-based) of a text dump.
std::string RowOf(const std::string& text, int r) {
  size_t at = 0;
  for (int k = 1; k < r; ++k) at = text.find('\n', at) + 1;
  return text.substr(at, text.find('\n', at) - at);
}

TEST(FontFacts, AFontInAnotherCodeSetNamesItOnThePageTheTitleAndTheDump) {
  ScratchDir dir;
  WriteBytes("k14.bdf", FileBytes(kFonts + "k14-excerpt.bdf"));
  auto s = Session("text page.txt\ntype \xE4\xBA\x9C\nkey enter\ndump state.dump\n");  // 亜
  RunHeadless(*s, {"k14.bdf"});
  EXPECT_EQ(RowOf(FileBytes("page.txt"), 1), " k14.bdf   14 x 14   JIS X 0208   5 characters" + std::string(34, ' '));
  const std::string dump = FileBytes("state.dump");
  EXPECT_EQ(dump.substr(dump.find("font ")), "font k14.bdf\nchar U+4E9C\ncodeset JIS X 0208\n");
  // Grid 2 changed with the mesh, to the font's 14.
  EXPECT_EQ(WindowTitle(s->program), "TESSERKA \xE2\x80\x94 k14.bdf (JIS X 0208) U+4E9C | untitled* \xE2\x80\x94 pen");
}

// The first warning on the page's message line, cut to leave room for how
// many more there are; all of them on standard error for a font named at
// start, none there for one dropped later; a font read without warnings
// shows none.
TEST(FontFacts, WhatReadingTheFontLetPassIsTold) {
  ScratchDir dir;
  std::string many = FileBytes(kFonts + "foreign.bdf");
  many.replace(many.find("CHARS 5"), 7, "CHARS 9");
  WriteBytes("many.bdf", many);
  WriteBytes("gaiji.bdf", FileBytes(kFonts + "gaiji.bdf"));
  const std::string first = "many.bdf: line 70: 1 glyph without a code point (no ENCODING,...";
  {
    auto s = Session("text page.txt\nkey escape\n");
    testing::internal::CaptureStderr();
    RunHeadless(*s, {"many.bdf"});
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "tesserka: many.bdf: line 70: 1 glyph without a code point (no ENCODING, or ENCODING -1) is kept in the "
              "file untouched but not read\n"
              "tesserka: many.bdf: line 18: CHARS says 9, the font holds 5 glyphs\n");
    const std::string row = RowOf(FileBytes("page.txt"), 23);
    EXPECT_EQ(row.substr(0, row.find_last_not_of(' ') + 1), " " + first + " (and 1 more)");
  }
  {
    auto s = Session("key escape\ndrop 100 100 many.bdf\ntext page.txt\nkey escape\ndrop 100 100 gaiji.bdf\ntext plain.txt\n");
    testing::internal::CaptureStderr();
    RunHeadless(*s, {"gaiji.bdf"});
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_NE(RowOf(FileBytes("page.txt"), 23).find(first + " (and 1 more)"), std::string::npos) << FileBytes("page.txt");
    EXPECT_EQ(RowOf(FileBytes("plain.txt"), 23).find_first_not_of(' '), std::string::npos) << FileBytes("plain.txt");
  }
}

}  // namespace
