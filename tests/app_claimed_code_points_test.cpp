// Code points the installed fonts already have: a fixture font that claims
// U+E000 to U+E00F, made here and installed into a temporary font folder of
// a fontconfig setup of the test's own, marked on the Characters page, named
// when picked, and passed over by "Code :" with an empty entry and Enter.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "app/characters_page.h"
#include "fonts/glyph_dots.h"
#include "app/claimed_code_points.h"
#include "files/text_file.h"
#include "files_test_support.h"
#include "fonts/font_document.h"
#include "fonts/font_writer.h"
#include "fonts/truetype_writer.h"
#include "platform/claimed_codes.h"
#include "test_support.h"

namespace {

PatternGlyph Square(char32_t code) {
  PatternGlyph g{code, BlankDots(16)};
  for (int r = 2; r < 14; ++r)
    for (int c = 2; c < 14; ++c) SetDot(g.dots, r, c);
  return g;
}

// A fontconfig setup whose only font is "Claimer" with glyphs at U+E000 to
// U+E00F, in the scratch folder's fonts/, for the life of the record.
struct ClaimingFontSetup {
  ScratchDir dir;
  std::string folder = (dir.path / "fonts").string();
  ClaimingFontSetup() {
    std::filesystem::create_directories(folder);
    PatternFont font;
    font.family = "Claimer";
    font.size = 16;
    for (char32_t code = 0xE000; code <= 0xE00F; ++code) font.glyphs.push_back(Square(code));
    EXPECT_TRUE(WriteFileBytes(folder + "/claimer.ttf", TrueTypeFont(font)));
    std::ofstream((dir.path / "fonts.conf").string())
        << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n<fontconfig><dir>"
        << folder << "</dir><cachedir>" << (dir.path / "cache").string() << "</cachedir></fontconfig>\n";
    setenv("FONTCONFIG_FILE", (dir.path / "fonts.conf").c_str(), 1);
  }
  ~ClaimingFontSetup() { unsetenv("FONTCONFIG_FILE"); }
};

TEST(ClaimedCodePoints, TheFixtureFontsCodePointsAreClaimed) {
  ClaimingFontSetup setup;
  const ClaimedCodes claimedBy = InstalledClaimedCodes();
  for (char32_t code : {0xE000, 0xE007, 0xE00F}) EXPECT_NE(claimedBy(code, "").find("Claimer"), std::string::npos);
  for (char32_t code : {0xDFFF, 0xE010, 0xF0000}) EXPECT_EQ(claimedBy(code, ""), "");
  // The fonts of the folder ignored (the user's own gaiji fonts) claim nothing.
  EXPECT_EQ(claimedBy(0xE000, setup.folder), "");
}

// The open font holds U+E010 and U+E012: the first free code point is U+E011.
struct ClaimedPage {
  ClaimingFontSetup setup;
  std::unique_ptr<HeadlessSession> s;
  explicit ClaimedPage(const std::string& script) : s(StartedSession(script)) {
    s->program.services.reference.claimedBy = InstalledClaimedCodes();
    PatternFont font;
    font.family = "Gaiji";
    font.size = 16;
    font.glyphs = {Square(0xE010), Square(0xE012)};
    std::ofstream("gaiji.bdf", std::ios::binary) << BdfText(font);
    std::string error;
    EXPECT_TRUE(OpenFontLeavingPage(*s, "gaiji.bdf", error)) << error;
  }
  bool Show() { return RunUntilEnd([&] { ShowCharactersPage(s->program); }) == -1; }
};

TEST(ClaimedCodePoints, FirstFreeCodeSkipsTheFontsAndTheOpenFont) {
  ClaimedPage page("");
  EXPECT_EQ(FirstFreeCode(page.s->program), std::optional<char32_t>(0xE011));
  EXPECT_NE(ClaimingFont(page.s->program, 0xE00F).find("Claimer"), std::string::npos);
  EXPECT_EQ(ClaimingFont(page.s->program, 0xE010), "");
}

TEST(ClaimedCodePoints, AnEmptyCodeAndEnterPicksTheFirstFreeOne) {
  ClaimedPage page("key enter\n");
  EXPECT_TRUE(page.Show());
  EXPECT_TRUE(page.s->program.font.picked);
  EXPECT_EQ(page.s->program.font.code, 0xE011u);
}

TEST(ClaimedCodePoints, AClaimedCodePickedNamesTheFont) {
  ClaimedPage page("type E003\nkey enter\n");
  EXPECT_TRUE(page.Show());
  EXPECT_EQ(page.s->program.font.code, 0xE003u);
  const std::string shown = TextLayerLines(page.s->program.machine.display);
  EXPECT_NE(shown.find("U+E003 is also in the installed font Claimer"), std::string::npos) << shown;
}

TEST(ClaimedCodePoints, ThePageMarksTheClaimedCells) {
  ClaimedPage page("");
  EXPECT_FALSE(page.Show());
  // The top left dot of a cell's frame on page 1 (cells 36 dots apart).
  const auto frame = [&page](int cell) {
    return DotAt(page.s->program.machine.display, 1, 52 + 36 * (cell % 16), 34 + 36 * (cell / 16));
  };
  for (int cell : {0, 7, 15}) EXPECT_EQ(frame(cell), Colour::Magenta) << cell;
  for (int cell : {16, 17, 127}) EXPECT_EQ(frame(cell), Colour::Cyan) << cell;
}

}  // namespace

namespace {

// tesserka-convert --install of a font at U+E00F and U+E010 with the fixture
// installed: U+E00F is warned of, with the font fc-match shows it in.
TEST(ClaimedCodePoints, InstallWarnsOfEachClaimedCharacter) {
  ClaimingFontSetup setup;
  const std::filesystem::path data = setup.dir.path / "data";
  std::filesystem::create_directories(data / "fonts");
  std::ofstream((setup.dir.path / "fonts.conf").string())
      << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n<fontconfig><dir>"
      << setup.folder << "</dir><dir>" << (data / "fonts").string() << "</dir><cachedir>"
      << (setup.dir.path / "cache").string() << "</cachedir></fontconfig>\n";
  const std::vector<std::string> rows = RowsOfDots(Square(0xE00F).dots);
  ASSERT_TRUE(WriteTextFile("e00f.pat", rows));
  ASSERT_TRUE(WriteTextFile("e010.pat", rows));
  const std::string command = "XDG_DATA_HOME='" + data.string() + "' '" TESSERKA_CONVERT
                              "' --install --name Gaiji e00f.pat e010.pat gaiji.bdf >out.txt 2>err.txt";
  ASSERT_EQ(std::system(command.c_str()), 0) << FileBytes("err.txt");
  const std::string errors = FileBytes("err.txt");
  EXPECT_NE(errors.find("tesserka-convert: warning: U+E00F is also in the installed font Claimer; fc-match "
                        "sans-serif shows "),
            std::string::npos)
      << errors;
  EXPECT_TRUE(errors.find("shows Claimer\n") != std::string::npos ||
              errors.find("shows this font, Gaiji\n") != std::string::npos)
      << errors;
  EXPECT_EQ(errors.find("U+E010"), std::string::npos) << errors;
  EXPECT_NE(FileBytes("out.txt").find("installed "), std::string::npos);
}

}  // namespace
