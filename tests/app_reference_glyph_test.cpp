// A pasted character's glyph drawn from the installed fonts: checked against
// the test's own FreeType rendering of the font, stepped through the fonts
// with f, and the built-in font where no installed font has the character.
// The fonts are pinned by naming IPAGothic and IPAMincho (fonts-ipafont-gothic
// and fonts-ipafont-mincho), so other installed fonts change nothing.
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdlib>
#include <set>

#include "app/font_session.h"
#include "app/editor_keys.h"
#include "app/window_title.h"
#include "editor/history.h"
#include "files/pattern_files.h"
#include "files/text_file.h"
#include "files_test_support.h"
#include "fonts/font_document.h"
#include "ops/glyph_cells.h"
#include "ops/mesh_change.h"
#include "ops_support.h"

namespace {

using ops_test::CellDot;
using Picture = std::vector<std::string>;

const std::string kDash = " \xE2\x80\x94 ";
const std::string kZi = "\xE5\xAD\x97";  // 字

// The file of the installed font whose family is exactly the name; "" when
// there is none. (Each look-up loads a configuration of its own: fontconfig's
// default one would stay for the whole run.)
std::string FontFile(const std::string& family) {
  FcConfig* config = FcInitLoadConfigAndFonts();
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcObjectSet* objects = FcObjectSetBuild(FC_FILE, nullptr);
  FcFontSet* fonts = FcFontList(config, pattern, objects);
  std::string file;
  FcChar8* path = nullptr;
  if (fonts && fonts->nfont > 0 && FcPatternGetString(fonts->fonts[0], FC_FILE, 0, &path) == FcResultMatch)
    file = reinterpret_cast<const char*>(path);
  if (fonts) FcFontSetDestroy(fonts);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  FcConfigDestroy(config);
  return file;
}

// Whether a font other than one of Unifont's has the character.
bool OutlineFontHas(char32_t code) {
  FcConfig* config = FcInitLoadConfigAndFonts();
  FcPattern* pattern = FcPatternCreate();
  FcCharSet* charset = FcCharSetCreate();
  FcCharSetAddChar(charset, code);
  FcPatternAddCharSet(pattern, FC_CHARSET, charset);
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
  FcFontSet* fonts = FcFontList(config, pattern, objects);
  bool found = false;
  for (int i = 0; fonts && i < fonts->nfont; ++i) {
    FcChar8* family = nullptr;
    if (FcPatternGetString(fonts->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch &&
        std::string(reinterpret_cast<const char*>(family)).rfind("Unifont", 0) != 0)
      found = true;
  }
  if (fonts) FcFontSetDestroy(fonts);
  FcObjectSetDestroy(objects);
  FcCharSetDestroy(charset);
  FcPatternDestroy(pattern);
  FcConfigDestroy(config);
  return found;
}

// The oracle: FreeType's monochrome rendering of the character from the
// file with an em of n pixels, on an n x n grid whose baseline is descent
// rows above the bottom (-1: n / 8), the advance width centred.
Picture FreeTypeGlyph(const std::string& file, char32_t code, int n, int descent = -1) {
  Picture rows(static_cast<size_t>(n), std::string(static_cast<size_t>(n), '-'));
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  if (FT_Init_FreeType(&library) != 0) return {};
  if (FT_New_Face(library, file.c_str(), 0, &face) == 0 && FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(n)) == 0 &&
      FT_Load_Char(face, code, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) == 0) {
    const FT_GlyphSlot g = face->glyph;
    const int advance = static_cast<int>(g->advance.x / 64);
    const int x0 = (n - advance) / 2 + g->bitmap_left, y0 = n - (descent >= 0 ? descent : n / 8) - g->bitmap_top;
    for (int y = 0; y < static_cast<int>(g->bitmap.rows); ++y)
      for (int x = 0; x < static_cast<int>(g->bitmap.width); ++x) {
        const bool set = (g->bitmap.buffer[y * g->bitmap.pitch + x / 8] >> (7 - x % 8)) & 1;
        const int row = y0 + y, column = x0 + x;
        if (set && row >= 0 && row < n && column >= 0 && column < n)
          rows[static_cast<size_t>(row)][static_cast<size_t>(column)] = '#';
      }
  }
  if (face) FT_Done_Face(face);
  FT_Done_FreeType(library);
  return rows;
}

std::string MeshTo(int n) {
  const int y = n == 16 ? 72 : n == 24 ? 88 : n == 32 ? 104 : n == 48 ? 120 : 136;
  return "click right 318 40\nclick left 298 " + std::to_string(y) + "\n";
}

std::string PasteAt(int n, int grid) { return "clipboard set clip.txt\nmove " + CellDot(n, grid, 3, 3) + "\nkey ctrl+v\n"; }

// What a run left: the program and the titles handed to the host.
struct ScriptRun {
  std::unique_ptr<HeadlessSession> session;
  std::vector<std::string> titles;
  EditorState& editor() { return session->program.editor; }
};

// Runs the script with the reference glyphs from the pattern, or with no
// installed fonts when the pattern is empty.
ScriptRun Ran(const std::string& script, const std::string& fonts) {
  ScriptRun run;
  HeadlessOptions options;
  options.referenceFont = fonts;
  run.session = Session(script + "wait 1\n", options);
  HostServices& host = run.session->program.services;
  if (fonts.empty()) host.reference = {};
  host.title = [&run](const std::string& t) { run.titles.push_back(t); };
  EXPECT_EQ(RunScript(*run.session), 0);
  return run;
}

// The part of the title that names the pasted glyph's font; "" for none.
std::string FontInTitle(const std::string& title) {
  const size_t from = title.find(" from ");
  return from == std::string::npos ? "" : title.substr(from + 6);
}

class ReferenceGlyph : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* family : {"IPAGothic", "IPAMincho"})
      if (FontFile(family).empty()) GTEST_SKIP() << family << " is not installed (make deps-test)";
  }
  ScratchDir dir;
};

// A full-width character and a half-width one (its advance half the em,
// centred in the square).
TEST_F(ReferenceGlyph, AtMeshSixtyFourAndFortyEightItIsTheFontsOwnRendering) {
  const std::pair<const char*, const char*> fonts[] = {{"IPAGothic", "IPAGothic"}, {"serif:lang=ja", "IPAMincho"}};
  const std::pair<std::string, char32_t> characters[] = {{kZi, U'\u5B57'}, {"A", U'A'}};
  for (const auto& [text, code] : characters)
    for (const auto& [pattern, family] : fonts)
      for (int n : {64, 48})
        for (int grid : {1, 2}) {
          WriteBytes("clip.txt", text + "\n");
          ScriptRun run = Ran(MeshTo(n) + PasteAt(n, grid), pattern);
          const Picture expected = FreeTypeGlyph(FontFile(family), code, n);
          EXPECT_EQ(GridPicture(run.editor(), grid, n), expected)
              << text << " from " << pattern << " at " << n << " into grid " << grid;
          EXPECT_EQ(GridPicture(run.editor(), 3 - grid, n), Picture(static_cast<size_t>(n), std::string(n, '-')));
          EXPECT_EQ(run.session->program.history.undo.size(), 2u) << "the mesh change and the paste";
          EXPECT_EQ(run.titles.back(),
                    "TESSERKA" + kDash + "untitled* | untitled*" + kDash + "pen" + kDash + text + " from " + family)
              << "grid " << grid;
          EXPECT_EQ(ops_test::ScreenShowsStore(run.session->program, grid), "");
        }
  // The two fonts' glyphs differ: the pattern chooses.
  EXPECT_NE(FreeTypeGlyph(FontFile("IPAGothic"), U'\u5B57', 64), FreeTypeGlyph(FontFile("IPAMincho"), U'\u5B57', 64));
}

TEST_F(ReferenceGlyph, TheReferenceFontOptionOfTheHeadlessProgramChoosesTheFont) {
  WriteBytes("clip.txt", kZi);
  WriteBytes("run.script", MeshTo(64) + PasteAt(64, 1) + "dump state.txt\nwait 1\n");
  for (const std::string option : {"--reference-font IPAMincho", "--reference-font=IPAMincho"}) {
    ASSERT_EQ(std::system((std::string(TESSERKA_HEADLESS) + " " + option + " run.script").c_str()), 0);
    const std::vector<std::string> lines = SplitTextLines(FileBytes("state.txt"), 200);
    ASSERT_GT(lines.size(), 66u);
    Picture grid;
    for (size_t r = 2; r < 66; ++r) grid.push_back(lines[r]);
    EXPECT_EQ(grid, FreeTypeGlyph(FontFile("IPAMincho"), U'\u5B57', 64)) << option;
  }
  EXPECT_NE(std::system((std::string(TESSERKA_HEADLESS) + " --reference-font :size=big run.script 2>err.txt").c_str()), 0);
  EXPECT_NE(FileBytes("err.txt").find("not a fontconfig pattern"), std::string::npos);
}

// An editor at mesh n with the character on the clipboard, acted on
// directly: the reference glyphs from the pattern, none when it is empty.
struct Editing {
  std::unique_ptr<HeadlessSession> session;
  int tones = 0;  // of a beep's pitch; a beep has three
  int Beeps() const { return tones / 3; }
  Program& p() { return session->program; }
  Picture Grid(int grid) { return GridPicture(p().editor, grid, p().editor.MeshSize); }
  std::string Font() { return FontInTitle(WindowTitle(p())); }
  // Ctrl+V with the pointer over the grid.
  void PasteInto(int grid) {
    p().editor.PointerX = static_cast<int16_t>(GridOrigin(grid) + 10);
    p().editor.PointerY = 30;
    PasteGrid(p());
  }
};

std::unique_ptr<Editing> Editor(const std::string& fonts, int n, const std::string& clipboard) {
  auto ed = std::make_unique<Editing>();
  HeadlessOptions options;
  options.referenceFont = fonts;
  ed->session = StartedSession("", options);
  Program& p = ed->p();
  if (fonts.empty()) p.services.reference = {};
  p.machine.host.tone = [e = ed.get()](int hz, double) { e->tones += hz == 600; };
  p.editor.MeshSize = static_cast<int16_t>(n);
  DrawEditorScreen(p);
  SetClipboardText(p.services, clipboard);
  return ed;
}

// At mesh 16 the built-in font's hand-made glyph comes first, and f goes on
// to the installed fonts; above, the best installed font comes first. f
// replaces the paste's grid, wherever the pointer is.
TEST_F(ReferenceGlyph, FStepsThroughTheFontsToTheBuiltInOneAndBack) {
  for (int n : {64, 16}) {
    auto plain = Editor("", n, kZi);
    plain->PasteInto(2);
    const Picture builtIn = plain->Grid(2);
    auto ed = Editor("IPAGothic", n, kZi);
    ed->PasteInto(2);
    ed->p().editor.PointerX = static_cast<int16_t>(GridOrigin(1) + 10);
    std::vector<std::string> fonts{ed->Font()};
    std::vector<Picture> grids{ed->Grid(2)};
    size_t changes = 0;
    while (fonts.size() < 20 && (fonts.size() == 1 || fonts.back() != fonts.front())) {
      NextFontOfPaste(ed->p());
      fonts.push_back(ed->Font());
      grids.push_back(ed->Grid(2));
      changes += grids.back() != grids[grids.size() - 2];
    }
    ASSERT_EQ(fonts.back(), fonts.front()) << "round again at " << n;
    EXPECT_EQ(grids.back(), grids.front());
    const std::vector<std::string> round(fonts.begin(), fonts.end() - 1);
    EXPECT_EQ(std::set<std::string>(round.begin(), round.end()).size(), round.size()) << "each font once a round";
    for (const char* font : {"IPAGothic", "IPAMincho", "IPAPGothic", "IPAPMincho", "Unifont"})
      EXPECT_EQ(std::count(round.begin(), round.end(), font), 1) << font << " at " << n;
    const size_t gothic = n == 16 ? 1 : 0;
    EXPECT_EQ(round[gothic], "IPAGothic");
    EXPECT_EQ(round[n == 16 ? 0 : round.size() - 1], "Unifont");
    EXPECT_EQ(grids[gothic], FreeTypeGlyph(FontFile("IPAGothic"), U'\u5B57', n));
    const size_t mincho = static_cast<size_t>(std::find(round.begin(), round.end(), "IPAMincho") - round.begin());
    EXPECT_EQ(grids[mincho], FreeTypeGlyph(FontFile("IPAMincho"), U'\u5B57', n));
    EXPECT_EQ(grids[n == 16 ? 0 : round.size() - 1], builtIn);
    EXPECT_EQ(ed->Beeps(), 0);
    EXPECT_EQ(ed->p().history.undo.size(), 1 + changes) << "a step for the paste and each f that changed the grid";
    EXPECT_EQ(ed->Grid(1), Picture(static_cast<size_t>(n), std::string(static_cast<size_t>(n), '-')));
    EXPECT_EQ(ops_test::ScreenShowsStore(ed->p(), 2), "");
  }
}

// The font is named until the next change; f then beeps, as it does with no
// paste, and changes nothing; an undo back to a paste makes it current again.
TEST_F(ReferenceGlyph, FActsOnlyWhileThePasteIsUnchanged) {
  auto ed = Editor("IPAGothic", 64, kZi);
  NextFontOfPaste(ed->p());
  EXPECT_EQ(ed->Beeps(), 1) << "no paste yet";
  EXPECT_TRUE(ed->p().history.undo.empty());

  ed->PasteInto(1);
  EXPECT_EQ(ed->Font(), "IPAGothic");
  const Picture gothic = ed->Grid(1);
  NextFontOfPaste(ed->p());
  const std::string second = ed->Font();
  const Picture secondGrid = ed->Grid(1);
  EXPECT_NE(second, "IPAGothic");
  Undo(ed->p());
  EXPECT_EQ(ed->Font(), "IPAGothic");
  EXPECT_EQ(ed->Grid(1), gothic);
  NextFontOfPaste(ed->p());
  EXPECT_EQ(ed->Font(), second);
  EXPECT_EQ(ed->Grid(1), secondGrid);

  GridCell(ed->p().editor, 1, 64, 64) = '#';
  EXPECT_EQ(ed->Font(), "") << "changed since";
  const Snapshot changed = TakeSnapshot(ed->p().editor);
  NextFontOfPaste(ed->p());
  EXPECT_EQ(ed->Beeps(), 2);
  EXPECT_TRUE(TakeSnapshot(ed->p().editor) == changed);
}

// With a font open the title names its character and, while the glyph pasted
// over it is unchanged, the glyph's font after the tool; saving the character
// keeps the paste current, picking another character ends it.
TEST_F(ReferenceGlyph, WithAFontOpenTheTitleNamesItsCharacterAndThePastedGlyphsFont) {
  auto ed = Editor("IPAGothic", 64, kZi);  // grid 2 at a mesh it was not loaded at: "untitled*"
  Program& p = ed->p();
  std::string error;
  ASSERT_TRUE(OpenFontLeavingPage(*ed->session, "new.bdf", error)) << error;
  PickCharacter(p, 0xE001, 1);
  ed->PasteInto(1);
  EXPECT_EQ(WindowTitle(p), "TESSERKA" + kDash + "new.bdf (new) U+E001* | untitled*" + kDash + "pen" + kDash + kZi +
                                " from IPAGothic");
  ASSERT_TRUE(SaveCharacter(p, error)) << error;
  EXPECT_EQ(WindowTitle(p), "TESSERKA" + kDash + "new.bdf U+E001 | untitled*" + kDash + "pen" + kDash + kZi +
                                " from IPAGothic");
  NextFontOfPaste(p);
  const std::string next = ed->Font();
  EXPECT_NE(next, "IPAGothic");
  EXPECT_EQ(WindowTitle(p), "TESSERKA" + kDash + "new.bdf U+E001* | untitled*" + kDash + "pen" + kDash + kZi + " from " + next);
  PickCharacter(p, 0xE002, 1);
  EXPECT_EQ(WindowTitle(p), "TESSERKA" + kDash + "new.bdf U+E002 | untitled*" + kDash + "pen");
  EXPECT_EQ(ed->Beeps(), 0);
}

// A BDF font of n x n glyphs with descent rows below the baseline, holding
// U+E000 blank.
std::string BlankFontText(int n, int descent) {
  const std::string size = std::to_string(n), below = std::to_string(descent);
  return "STARTFONT 2.1\nFONT -test-Blank-medium-r-normal--" + size + "-" + size + "0-72-72-c-" + size +
         "0-iso10646-1\nSIZE " + size + " 72 72\nFONTBOUNDINGBOX " + size + " " + size + " 0 -" + below +
         "\nSTARTPROPERTIES 2\nFONT_ASCENT " + std::to_string(n - descent) + "\nFONT_DESCENT " + below +
         "\nENDPROPERTIES\nCHARS 1\nSTARTCHAR uniE000\nENCODING 57344\nSWIDTH 1000 0\nDWIDTH " + size +
         " 0\nBBX 1 1 0 0\nBITMAP\n00\nENDCHAR\nENDFONT\n";
}

// A font whose baseline is not an eighth of its size up, open as the
// document (k20m: 20 dots, 3 of them below the baseline; efont's 24 with 2;
// one of 64 with 12): a glyph put into grid 2 at the font's size stands on
// the font's baseline, as FreeType places it there, and at another mesh on
// an eighth of the mesh again.
TEST_F(ReferenceGlyph, WithAFontOpenItStandsOnThatFontsBaseline) {
  const std::string fonts = std::string(TESSERKA_SOURCE_DIR) + "/tests/data/fonts/";
  WriteBytes("tall.bdf", BlankFontText(64, 12));
  const struct {
    std::string file;
    int size, descent;
  } cases[] = {{fonts + "k20m-excerpt.bdf", 20, 3}, {fonts + "efont-f24-excerpt.bdf", 24, 2}, {"tall.bdf", 64, 12}};
  const std::string gothic = FontFile("IPAGothic");
  for (const auto& c : cases) {
    auto ed = Editor("IPAGothic", 16, kZi);
    Program& p = ed->p();
    WriteBytes("open.bdf", FileBytes(c.file));
    std::string error;
    ASSERT_TRUE(OpenFontLeavingPage(*ed->session, "open.bdf", error)) << error;
    PickCharacter(p, p.font.font.glyphs.front().code, 1);
    ASSERT_EQ(p.editor.MeshSize, c.size) << c.file;
    const Picture onFont = FreeTypeGlyph(gothic, U'\u5B57', c.size, c.descent);
    ASSERT_NE(onFont, FreeTypeGlyph(gothic, U'\u5B57', c.size)) << c.file << ": the two baselines draw alike";
    ed->PasteInto(2);
    EXPECT_EQ(ed->Grid(2), onFont) << c.file;
    EXPECT_EQ(ed->Font(), "IPAGothic");

    // At another mesh the font's baseline is not the grid's.
    p.editor.TargetMesh = 48;
    ApplyMesh(p);
    ed->PasteInto(2);
    EXPECT_EQ(ed->Grid(2), FreeTypeGlyph(gothic, U'\u5B57', 48)) << c.file << " at mesh 48";
    EXPECT_EQ(ed->Beeps(), 0);
  }
}

// The built-in font's 16 x 16 glyphs stand 2 rows above the bottom: in a
// font of 16 with another descent each is moved onto the font's baseline,
// unless a set dot would leave the square for it, where it stays.
TEST_F(ReferenceGlyph, TheBuiltInGlyphMovesOntoTheFontsBaselineWhereItFits) {
  // The glyph's 16 rows moved up by rows (down below zero); {} when a set
  // dot would leave the square.
  auto moved = [](const std::array<std::string, 16>& glyph, int rows) {
    Picture out(16, std::string(16, '-'));
    for (int r = 0; r < 16; ++r) {
      if (glyph[static_cast<size_t>(r)].find('#') == std::string::npos) continue;
      if (r - rows < 0 || r - rows >= 16) return Picture{};
      out[static_cast<size_t>(r - rows)] = glyph[static_cast<size_t>(r)];
    }
    return out;
  };
  int raised = 0, kept = 0;
  for (int descent : {0, 4, 2}) {
    WriteBytes("low.bdf", BlankFontText(16, descent));
    for (char32_t code : {U'A', U'g', U'\u5B57'}) {
      auto ed = Editor("", 16, EncodeUtf8(code));
      std::string error;
      ASSERT_TRUE(OpenFontLeavingPage(*ed->session, "low.bdf", error)) << error;
      PickCharacter(ed->p(), 0xE000, 1);
      ed->PasteInto(2);
      std::array<std::string, 16> glyph;
      ASSERT_TRUE(GlyphCells(code, glyph));
      const Picture onFont = moved(glyph, descent - 2);
      EXPECT_EQ(ed->Grid(2), onFont.empty() ? moved(glyph, 0) : onFont)
          << "U+" << std::hex << static_cast<int>(code) << " in a font of descent " << std::dec << descent;
      raised += descent != 2 && !onFont.empty();
      kept += onFont.empty();
    }
  }
  EXPECT_GT(raised, 0) << "no glyph was moved";
  EXPECT_GT(kept, 0) << "every glyph fitted";
}

// 한 is only in Unifont among the IPA fonts: it comes from the built-in font
// at 64 too, and f has nowhere else to go. A character no font has beeps.
TEST_F(ReferenceGlyph, TheBuiltInFontWhereNoInstalledFontHasTheCharacter) {
  if (OutlineFontHas(U'\uD55C')) GTEST_SKIP() << "an installed outline font has 한";
  const std::string han = "\xED\x95\x9C";
  auto plain = Editor("", 64, han);
  plain->PasteInto(1);
  auto ed = Editor(kDefaultReferenceFont, 64, han);
  ed->PasteInto(1);
  EXPECT_EQ(ed->Grid(1), plain->Grid(1));
  EXPECT_EQ(ed->Font(), "Unifont");
  NextFontOfPaste(ed->p());
  EXPECT_EQ(ed->Beeps(), 1) << "f: no other font";
  EXPECT_EQ(ed->Grid(1), plain->Grid(1));
  EXPECT_EQ(ed->p().history.undo.size(), 1u);

  ASSERT_FALSE(OutlineFontHas(0x10FFFD));
  for (int n : {64, 16}) {
    auto none = Editor(kDefaultReferenceFont, n, "\xF4\x8F\xBF\xBD");  // U+10FFFD
    GridCell(none->p().editor, 1, 2, 2) = '#';
    const Snapshot before = TakeSnapshot(none->p().editor);
    none->PasteInto(1);
    EXPECT_EQ(none->Beeps(), 1) << n;
    EXPECT_TRUE(TakeSnapshot(none->p().editor) == before) << n;
    EXPECT_TRUE(none->p().history.undo.empty()) << n;
  }
}

}  // namespace
