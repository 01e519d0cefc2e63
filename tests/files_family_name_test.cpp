// Family names: which text can be one, the one made from a file's name,
// the one read back from a TrueType font (fontTools writes the odd name
// tables), and the installed file of each family: one family a file,
// another family's file kept or named when replaced, and --uninstall
// removing only the family it names.
#include "files/text_file.h"
#include "fonts/glyph_dots.h"
#include "files_test_support.h"
#include "fonts/family_name.h"
#include "fonts/font_install.h"
#include "fonts/truetype_writer.h"

namespace {

PatternFont FontNamed(const std::string& family) {
  PatternFont font{family, 4, {}};
  font.glyphs.push_back({0xE000, DotsOfRows({"#---", "----", "----", "----"})});
  return font;
}

TEST(FamilyName, AFamilyIsPrintableAsciiNotHiddenAndWithinTheNameTable) {
  const struct {
    std::string family;
    const char* problem;
  } table[] = {
      {"gaiji", ""},
      {"My Gaiji 2", ""},
      {"a/b", ""},
      {"a_b.c", ""},
      {std::string(kLongestFamilyName, 'n'), ""},
      {"", "it is empty"},
      {"K14-2004-1", "printable ASCII without - ? * , \""},
      {"caf\xc3\xa9", "printable ASCII without - ? * , \""},
      {".", "a name starting with \".\" makes a hidden file, which fontconfig never lists"},
      {"..", "a name starting with \".\" makes a hidden file, which fontconfig never lists"},
      {".gaiji", "a name starting with \".\" makes a hidden file, which fontconfig never lists"},
      {std::string(kLongestFamilyName + 1, 'n'), "longer than the 10890 characters a TrueType name table holds"},
      {std::string(20000, 'n'), "longer than the 10890 characters a TrueType name table holds"},
  };
  for (const auto& t : table) EXPECT_EQ(FamilyNameProblem(t.family), t.problem) << t.family.substr(0, 40);
}

// Each character a family cannot hold becomes one "_": a UTF-8 sequence
// (two, three or four bytes) counts as one character, a stray byte as one.
TEST(FamilyName, AFileNameIsMadeValidWithAnUnderscoreForEachCharacterItCannotHold) {
  const struct {
    const char *text, *family;
  } table[] = {
      {"K14-2004-1", "K14_2004_1"},
      {"My Gaiji", "My Gaiji"},
      {"a*b?c,d\"e", "a_b_c_d_e"},
      {"tab\there", "tab_here"},
      {"caf\xc3\xa9", "caf_"},
      {"\xe5\xad\x97\xe5\xad\x97", "__"},
      {"\xf0\xa0\x80\x8b!", "_!"},
      {"\xff\x80x", "__x"},
      {"", ""},
  };
  for (const auto& t : table) EXPECT_EQ(ValidFamilyName(t.text), t.family) << t.text;
}

// A font's own name made valid, else its file's stem made valid.
TEST(FamilyName, AFontsOwnNameComesBeforeItsFileName) {
  const struct {
    std::string own, stem, family;
  } table[] = {
      {"Kiri Gaiji", "kiri", "Kiri Gaiji"},
      {"Kiri-Gaiji", "kiri", "Kiri_Gaiji"},
      {"", "K14-2004-1", "K14_2004_1"},
      {".hidden", "kiri", "kiri"},
      {std::string(kLongestFamilyName + 1, 'n'), "kiri", "kiri"},
      {"", "", ""},
  };
  for (const auto& t : table) EXPECT_EQ(FamilyOfFont(t.own, t.stem), t.family) << t.own.substr(0, 40);
}

// The family read back: from the writer's own fonts, from name tables
// fontTools rewrites (Windows Unicode in another language, with characters
// beyond ASCII and beyond the Basic Multilingual Plane; the Macintosh's
// alone), and nothing from bytes that are no TrueType font.
TEST(FamilyName, TheFamilyIsReadBackFromATrueTypeFont) {
  ScratchDir dir;
  std::string err;
  ASSERT_EQ(Shell("/usr/bin/python3 -c 'import fontTools'", err), 0) << "python3-fonttools is missing: " << err;
  for (const char* family : {"gaiji", "My Gaiji 2", "a/b", "~!@#$%^&()"})
    EXPECT_EQ(TrueTypeFamilyName(TrueTypeFont(FontNamed(family))), family);
  WriteBytes("font.ttf", TrueTypeFont(FontNamed("gaiji")));
  const struct {
    const char* names;  // the name records fontTools writes: (text, platform, encoding, language)
    const char* family;
  } rewritten[] = {
      {"('Japanese \\u5b57 \\U0002000b', 3, 1, 0x411)", "Japanese \xe5\xad\x97 \xf0\xa0\x80\x8b"},
      {"('Mac Only', 1, 0, 0)", "Mac Only"},
      {"('Mac Only', 1, 0, 0), ('Windows', 3, 1, 0x409)", "Windows"},
      {"('Unicode', 0, 3, 0), ('Mac', 1, 0, 0)", "Unicode"},
  };
  for (const auto& r : rewritten) {
    const std::string script = std::string("from fontTools.ttLib import TTFont\n"
                                           "font = TTFont('font.ttf')\n"
                                           "name = font['name']\n"
                                           "name.names = []\n"
                                           "for text, platform, encoding, language in [") +
                               r.names +
                               "]:\n"
                               "    name.setName(text, 1, platform, encoding, language)\n"
                               "font.save('rewritten.ttf')\n";
    WriteBytes("rewrite.py", script);
    ASSERT_EQ(Shell("/usr/bin/python3 rewrite.py", err), 0) << err;
    EXPECT_EQ(TrueTypeFamilyName(FileBytes("rewritten.ttf")), r.family) << r.names;
  }
  const std::string ttf = TrueTypeFont(FontNamed("gaiji"));
  for (const std::string& bytes : {std::string(), std::string("not a font at all"), ttf.substr(0, 40),
                                   std::string("OTTO") + ttf.substr(4)})
    EXPECT_EQ(TrueTypeFamilyName(bytes), "") << bytes.size() << " bytes";
}

// Installing into a folder: one file a family. "a/b" takes a_b.ttf; "a_b"
// is refused while that file is "a/b"'s, which stays as it was; the same
// family refreshes its own file; a file of another family (or of none) is
// replaced and named; a hidden name is refused. The rescan runs only after
// a file is written.
TEST(FamilyName, AnInstalledFileIsOneFamilysAndAnotherFamilysIsNamedWhenReplaced) {
  ScratchDir dir;
  int rescans = 0;
  const auto rescan = [&rescans](const std::string&) { return ++rescans, true; };
  std::filesystem::create_directory("fonts");
  WriteBytes("fonts/other.ttf", TrueTypeFont(FontNamed("Another")));
  WriteBytes("fonts/junk.ttf", "not a font");
  const std::string slashed = TrueTypeFont(FontNamed("a/b"));
  const struct {
    const char* family;
    const char* file;      // under fonts/
    bool installed;
    const char* message;   // replaced when installed, else the error
  } table[] = {
      {"a/b", "a_b.ttf", true, ""},
      {"a_b", "a_b.ttf", false,
       "fonts/a_b.ttf: is the installed font \"a/b\", whose file \"a_b\" would take (\"/\" in a name becomes \"_\"): "
       "choose another name"},
      {"a/b", "a_b.ttf", true, ""},
      {"other", "other.ttf", true, "the font \"Another\""},
      {"junk", "junk.ttf", true, "a file without a font's family"},
      {".hidden", ".hidden.ttf", false,
       "\".hidden\" cannot be installed: a name starting with \".\" makes a hidden file, which fontconfig never lists"},
  };
  for (const auto& t : table) {
    const std::string file = std::string("fonts/") + t.file;
    const std::string before = std::filesystem::exists(file) ? FileBytes(file) : "";
    const std::string bytes = t.family == std::string("a/b") ? slashed : TrueTypeFont(FontNamed(t.family));
    const int rescansBefore = rescans;
    std::string path, error, replaced = "unset";
    EXPECT_EQ(InstallTrueTypeInto("fonts", rescan, t.family, bytes, path, error, &replaced), t.installed) << t.family;
    EXPECT_EQ(t.installed ? replaced : error, t.message) << t.family;
    EXPECT_EQ(FileBytes(file), t.installed ? bytes : before) << t.family;
    EXPECT_EQ(rescans, rescansBefore + (t.installed ? 1 : 0)) << t.family;
    if (t.installed) {
      EXPECT_EQ(path, file);
    }
  }
  EXPECT_EQ(InstalledFamily("fonts/a_b.ttf"), "a/b");
  EXPECT_EQ(InstalledFamily("fonts/absent.ttf"), "");
}

// The converter's --install names the family a file it replaces held, and
// --uninstall removes only the family it names: "a_b" leaves "a/b"'s
// a_b.ttf, a file without a family stays, "a/b" removes its own.
TEST(FamilyName, UninstallRemovesOnlyTheFamilyItNames) {
  ScratchDir dir;
  std::string err;
  ASSERT_EQ(Shell("command -v fc-list >/dev/null", err), 0) << "fc-list is missing (fontconfig)";
  const std::string here = std::filesystem::current_path().string();
  const std::string program = "HOME=" + here + "/home XDG_DATA_HOME=" + here + "/data XDG_CACHE_HOME=" + here +
                              "/cache " + TESSERKA_CONVERT;
  const std::string folder = here + "/data/fonts/tesserka";
  WriteTextFile("E000.pat", {"#---", "----", "----", "----"});
  EXPECT_EQ(ShellOutput(program + " --install --name a/b E000.pat out.ttf"),
            "installed " + folder + "/a_b.ttf: pick the font \"a/b\" in a program\n");
  WriteBytes(folder + "/other.ttf", TrueTypeFont(FontNamed("Another")));
  EXPECT_EQ(ShellOutput(program + " --install --name other E000.pat out.ttf"),
            "installed " + folder + "/other.ttf in place of the font \"Another\": pick the font \"other\" in a program\n");
  WriteBytes(folder + "/junk.ttf", "not a font");
  const struct {
    const char* family;
    int status;
    std::string err;
    bool kept;  // the file is still there after
  } table[] = {
      {"a_b", 1, folder + "/a_b.ttf: is the installed font \"a/b\", not \"a_b\": nothing removed\n", true},
      {"junk", 1, folder + "/junk.ttf: holds no font's family, not \"junk\": nothing removed\n", true},
      {"a/b", 0, "", false},
      {"other", 0, "", false},
  };
  for (const auto& t : table) {
    const std::string file = InstalledFontPath(folder, t.family);
    EXPECT_EQ(Shell(program + " --uninstall '" + t.family + "' >/dev/null", err), t.status) << t.family;
    EXPECT_EQ(err, t.err.empty() ? "" : "tesserka-convert: " + t.err) << t.family;
    EXPECT_EQ(std::filesystem::exists(file), t.kept) << t.family;
  }
}

}  // namespace
