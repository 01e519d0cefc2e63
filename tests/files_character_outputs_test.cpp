// What a font says of its characters, judged by the programs that read it:
// Anthy's dictionary through anthy-dic-tool, the SKK dictionary through
// skkdic-expr2, Mozc's import file against the importer's rules, the
// catalog as RFC 4180, the images through rsvg-convert and the PNG decoder,
// the text for people without the font, and the bundle unpacked and
// installed in a home of its own.
#include <pwd.h>
#include <sys/stat.h>

#include <map>
#include <set>

#include "fonts/character_lists.h"
#include "fonts/glyph_dots.h"
#include "fonts/converter.h"
#include "fonts/font_document.h"
#include "fonts/font_writer.h"
#include "fonts/glyph_images.h"
#include "fonts/plain_text.h"
#include "fonts/web_font.h"
#include "files/text_file.h"
#include "files_test_support.h"
#include "hosts/convert_command_line.h"
#include "hosts/desktop_services.h"
#include "platform/display.h"

namespace {

// An 8 x 8 glyph with a hole and two dots that touch at a corner only.
const std::vector<std::string> kRing = {"--------", "-####---", "-#--#---", "-####---",
                                        "-----#--", "------#-", "--------", "#-------"};

PatternGlyph Glyph(char32_t code, std::vector<std::string> readings, std::string about, std::string sameAs = "") {
  PatternGlyph glyph{code, DotsOfRows(kRing)};
  SetDot(glyph.dots, 0, static_cast<int>(code & 7));  // each glyph its own picture
  glyph.record = {std::move(readings), std::move(about), std::move(sameAs)};
  return glyph;
}

// Readings of every kind: hiragana, katakana (taken as hiragana), ASCII (not
// Anthy's), half-width katakana (nobody's), none.
PatternFont RecordedFont() {
  PatternFont font;
  font.family = "Gaiji Test";
  font.size = 8;
  font.glyphs = {Glyph(0xE000, {"がいじいち", "ガイジ"}, "口+世", "U+546D"),
                 Glyph(0xE001, {"gaiji", "がいじ"}, "a/b;c \"d\", e"),
                 Glyph(0xE002, {}, "", "U+9089 U+E0103"),
                 Glyph(0xE003, {"ｶﾞｲｼﾞ"}, "")};
  return font;
}

std::string U8(char32_t code) { return EncodeUtf8(code); }

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> Split(const std::string& line, char by) {
  std::vector<std::string> fields;
  size_t at = 0;
  for (size_t end; (end = line.find(by, at)) != std::string::npos; at = end + 1) fields.push_back(line.substr(at, end - at));
  fields.push_back(line.substr(at));
  return fields;
}

// Whether the reading is one Mozc's importer takes: 1 to 300 bytes of
// hiragana, the long vowel mark, ゛゜、。「」・ and printable ASCII.
bool MozcTakesReading(const std::string& reading) {
  if (reading.empty() || reading.size() > 300) return false;
  for (size_t i = 0; i < reading.size();) {
    const char32_t c = DecodeUtf8(reading, i);
    const bool taken = (c >= 0x3041 && c <= 0x3096) || c == 0x30FC || (c >= 0x21 && c <= 0x7E) ||
                       std::u32string_view(U"゛゜、。「」・").find(c) != std::u32string_view::npos;
    if (!taken) return false;
  }
  return true;
}

// The import file read by the importer's rules: UTF-8 lines of reading,
// word, part of speech and an optional comment, tab-separated; the word
// and comment at most 300 bytes, no control characters; the part of speech
// one of Mozc's. An entry that breaks a rule is an error.
struct MozcEntry {
  std::string reading, word, partOfSpeech, comment;
  bool operator<(const MozcEntry& o) const { return std::tie(reading, word) < std::tie(o.reading, o.word); }
};
std::vector<std::string> ReadMozcImport(const std::string& text, std::set<MozcEntry>& entries) {
  static const std::set<std::string> kPartsOfSpeech = {"名詞", "短縮よみ", "サジェストのみ", "固有名詞", "人名", "記号"};
  std::vector<std::string> errors;
  for (const std::string& line : Lines(text)) {
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string> f = Split(line, '\t');
    if (f.size() < 3 || f.size() > 4) {
      errors.push_back(line + ": not 3 or 4 fields");
      continue;
    }
    const std::string comment = f.size() == 4 ? f[3] : "";
    if (!MozcTakesReading(f[0])) errors.push_back(line + ": a reading Mozc refuses");
    if (f[1].empty() || f[1].size() > 300) errors.push_back(line + ": the word's length");
    if (!kPartsOfSpeech.count(f[2])) errors.push_back(line + ": no part of speech of Mozc's");
    if (comment.size() > 300) errors.push_back(line + ": the comment's length");
    for (char c : line)
      if (static_cast<unsigned char>(c) < 0x20 && c != '\t') errors.push_back(line + ": a control character");
    entries.insert({f[0], f[1], f[2], comment});
  }
  return errors;
}

// A CSV text by RFC 4180: fields, quoted ones with "" for a quote and line
// ends in them, records ended by CRLF.
std::vector<std::vector<std::string>> ReadCsv(const std::string& text, std::string& error) {
  std::vector<std::vector<std::string>> records(1);
  std::string field;
  bool quoted = false, wasQuoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') field += '"', ++i;
      else if (c == '"') quoted = false;
      else field += c;
    } else if (c == '"') {
      if (!field.empty() || wasQuoted) error = "a quote inside an unquoted field";
      quoted = wasQuoted = true;
    } else if (c == ',') {
      records.back().push_back(field), field.clear(), wasQuoted = false;
    } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      records.back().push_back(field), field.clear(), wasQuoted = false, ++i;
      records.emplace_back();
    } else if (c == '\n' || c == '\r') {
      error = "a line end without CR LF";
    } else {
      field += c;
    }
  }
  if (quoted) error = "an unclosed quote";
  if (!records.back().empty() || !field.empty()) error = "the last record is not ended";
  records.pop_back();
  return records;
}

// The home directory Anthy writes into: the user's own from the password
// file, whatever HOME says.
std::string PasswordHome() {
  const passwd* user = ::getpwuid(::getuid());
  return user && user->pw_dir ? user->pw_dir : "";
}

}  // namespace

// Every reading becomes one entry: katakana as hiragana, readings an input
// method cannot take left out, and the characters left without any named.
TEST(CharacterLists, MozcImportFileKeepsTheImportersRules) {
  const PatternFont font = RecordedFont();
  std::set<MozcEntry> entries;
  const std::vector<std::string> errors = ReadMozcImport(MozcDictionary(font, "g"), entries);
  EXPECT_TRUE(errors.empty()) << errors.front();
  const std::set<MozcEntry> expected = {{"がいじいち", U8(0xE000), "名詞", "口+世 U+E000"},
                                        {"がいじ", U8(0xE000), "名詞", "口+世 U+E000"},
                                        {"gaiji", U8(0xE001), "名詞", "a/b;c \"d\", e U+E001"},
                                        {"がいじ", U8(0xE001), "名詞", "a/b;c \"d\", e U+E001"}};
  EXPECT_EQ(entries.size(), expected.size());
  for (const MozcEntry& e : expected) {
    const auto found = entries.find(e);
    ASSERT_NE(found, entries.end()) << e.reading;
    EXPECT_EQ(found->comment, e.comment);
    EXPECT_EQ(found->partOfSpeech, "名詞");
  }
  EXPECT_EQ(UnreadWarning(font, InputMethod::Mozc, "g.mozc.txt"), "U+E002, U+E003: no reading Mozc takes, left out of g.mozc.txt");
  EXPECT_EQ(UnreadWarning(font, InputMethod::Anthy, "g.anthy"), "U+E002, U+E003: no reading Anthy takes, left out of g.anthy");
  // A comment longer than the importer takes is cut at a character's start.
  PatternFont wordy = font;
  wordy.glyphs[0].record.about = std::string(200, 'x') + std::string(60, 'a') + "口口口口口口口口口口口口口口口口口口口口口口口口口口口口口口口口口口口口口口口口";
  entries.clear();
  const std::vector<std::string> cut = ReadMozcImport(MozcDictionary(wordy, "g"), entries);
  EXPECT_TRUE(cut.empty()) << cut.front();
  for (const MozcEntry& e : entries)
    for (size_t i = 0; i < e.comment.size();) EXPECT_NE(DecodeUtf8(e.comment, i), U'\uFFFD') << e.comment;
  EXPECT_EQ(InputReading(InputMethod::Mozc, "カタカナー"), "かたかなー");
  EXPECT_EQ(InputReading(InputMethod::Mozc, "a\tb"), "");
  EXPECT_EQ(InputReading(InputMethod::Skk, "a b"), "");
  EXPECT_EQ(InputReading(InputMethod::Anthy, "abc"), "");
}

// skkdic-expr2 reads the dictionary and writes it back as it was (its own
// header lines without the coding line): the order is SKK's, the candidates
// and the escaped annotations kept.
TEST(CharacterLists, SkkDictionaryReadsBackUnchangedThroughSkkdicExpr2) {
  ScratchDir dir;
  const std::string skk = SkkDictionary(RecordedFont(), "g");
  WriteBytes("g.skk", skk);
  std::string err;
  ASSERT_EQ(Shell("skkdic-expr2 -o back.skk g.skk", err), 0) << err;
  const std::string coding = ";; -*- coding: utf-8 -*-\n";
  ASSERT_EQ(skk.rfind(coding, 0), 0u);
  EXPECT_EQ(FileBytes("back.skk"), skk.substr(coding.size()));
  const std::vector<std::string> lines = Lines(skk);
  ASSERT_EQ(lines.size(), 6u) << skk;
  EXPECT_EQ(lines[3], "gaiji /" + U8(0xE001) + ";(concat \"a\\057b\\073c \\042d\\042, e U+E001\")/");
  EXPECT_EQ(lines[4], "がいじ /" + U8(0xE000) + ";口+世 U+E000/" + U8(0xE001) +
                          ";(concat \"a\\057b\\073c \\042d\\042, e U+E001\")/");
  EXPECT_EQ(lines[5], "がいじいち /" + U8(0xE000) + ";口+世 U+E000/");
}

// anthy-dic-tool appends the file to the private dictionary of a fresh
// home (bound over the password file's home, which Anthy uses, in a mount
// namespace of the test's own) and dumps every entry back.
TEST(CharacterLists, AnthyDictionaryIsAppendedAndDumpedByAnthyDicTool) {
  ScratchDir dir;
  const std::string home = PasswordHome();
  ASSERT_FALSE(home.empty());
  std::filesystem::create_directories("home/.anthy");
  WriteBytes("home/.anthy/private_words_default", "");
  WriteBytes("g.anthy", AnthyDictionary(RecordedFont(), "g"));
  std::string err;
  const std::string here = std::filesystem::current_path().string();
  if (Shell("unshare -m true", err) != 0) GTEST_SKIP() << "no mount namespace here for a home of Anthy's own: " << err;
  ASSERT_EQ(Shell("unshare -m sh -c 'mount --bind " + here + "/home " + home +
                      " && anthy-dic-tool --append --utf8 < g.anthy > append.out && anthy-dic-tool --dump --utf8 > dump.txt'",
                  err),
            0)
      << err;
  EXPECT_EQ(FileBytes("append.out").find("Failed"), std::string::npos) << FileBytes("append.out");
  std::set<std::pair<std::string, std::string>> dumped;
  std::map<std::string, std::string> kinds;
  std::string last;
  for (const std::string& line : Lines(FileBytes("dump.txt"))) {
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string> f = Split(line, ' ');
    if (f.size() == 3 && f[1] == "1") {
      dumped.emplace(f[0], f[2]);
      last = f[0] + " " + f[2];
    } else if (line.find("品詞") == 0) {
      kinds[last] = line;
    }
  }
  const std::set<std::pair<std::string, std::string>> expected = {
      {"がいじいち", U8(0xE000)}, {"がいじ", U8(0xE000)}, {"がいじ", U8(0xE001)}};
  EXPECT_EQ(dumped, expected) << FileBytes("dump.txt");
  for (const auto& [entry, kind] : kinds) EXPECT_NE(kind.find("名詞"), std::string::npos) << entry;
}

// One row per character, its fields back as they were, quotes and commas
// and all.
TEST(CharacterLists, CatalogIsRfc4180WithARowPerCharacter) {
  const PatternFont font = RecordedFont();
  std::string error;
  const auto rows = ReadCsv(CharacterCatalog(font, "gaiji"), error);
  EXPECT_EQ(error, "");
  ASSERT_EQ(rows.size(), font.glyphs.size() + 1);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"code point", "character", "readings", "description", "same as", "image"}));
  EXPECT_EQ(rows[1], (std::vector<std::string>{"U+E000", U8(0xE000), "がいじいち ガイジ", "口+世", "U+546D",
                                               "gaiji-images/E000.svg"}));
  EXPECT_EQ(rows[2][3], "a/b;c \"d\", e");
  EXPECT_EQ(rows[3][4], "U+9089 U+E0103");
  EXPECT_EQ(rows[3][2], "");
}

// rsvg-convert draws each SVG at N and 4N pixels exactly as the dots are,
// and the PNG holds the dots at the glyph's size; a narrow glyph keeps its
// advance.
TEST(GlyphImages, SvgDrawsDotForDotAtNAnd4NAndPngHoldsTheDots) {
  ScratchDir dir;
  PatternFont font = RecordedFont();
  font.glyphs[1].advance = 6;
  for (int r = 0; r < font.size; ++r)
    for (int c = 6; c < font.size; ++c) SetDot(font.glyphs[1].dots, r, c, false);
  for (const PatternGlyph& glyph : font.glyphs) {
    const int w = AdvanceOf(glyph, font.size);
    WriteBytes("g.svg", GlyphSvg(glyph, font.size));
    for (int scale : {1, 4}) {
      std::string err;
      ASSERT_EQ(Shell("rsvg-convert -w " + std::to_string(w * scale) + " -h " + std::to_string(8 * scale) +
                          " -o g.png g.svg",
                      err),
                0)
          << err;
      std::vector<std::string> expected;
      for (const std::string& row : RowsOfDots(glyph.dots)) {
        std::string wide;
        for (char c : row.substr(0, static_cast<size_t>(w))) wide += std::string(static_cast<size_t>(scale), c == '#' ? '#' : '-');
        for (int k = 0; k < scale; ++k) expected.push_back(wide);
      }
      EXPECT_EQ(PngDots("g.png"), expected) << CodePointName(glyph.code) << " at " << scale;
    }
    std::string png;
    ASSERT_TRUE(GlyphPng(LibPngCodec(), glyph, font.size, png));
    WriteBytes("own.png", png);
    std::vector<std::string> rows = RowsOfDots(glyph.dots);
    for (std::string& row : rows) row.resize(static_cast<size_t>(w));
    EXPECT_EQ(PngDots("own.png"), rows);
  }
  EXPECT_NE(GlyphSvg(font.glyphs[0], 8).find("<title>口+世 U+E000</title>"), std::string::npos);
}

// The text for people without the font, case by case.
// Each case converted replacing every character of the font and with
// --same-as-only, which leaves those without a same-as as they are.
TEST(PlainText, FontCharactersBecomeTheirSameAsOrAozorasNotation) {
  const PatternFont font = RecordedFont();
  const struct {
    std::string in, out, sameAsOnly;
  } cases[] = {
      {"字" + U8(0xE000) + "す", "字呭す", "字呭す"},                                // same as
      {U8(0xE001), "※［＃「a/b;c \"d\", e」、U+E001］", U8(0xE001)},               // a description
      {U8(0xE003) + "\n", "※［＃U+E003］\n", U8(0xE003) + "\n"},                   // neither
      {U8(0xE002), "\u9089" + U8(0xE0103), "\u9089" + U8(0xE0103)},                  // a variation sequence
      {U8(0xE00F) + "a" + U8(0x20000), U8(0xE00F) + "a" + U8(0x20000), U8(0xE00F) + "a" + U8(0x20000)},  // not the font's
      {U8(0xE000) + U8(0xE001) + U8(0xE000), "呭※［＃「a/b;c \"d\", e」、U+E001］呭",
       "呭" + U8(0xE001) + "呭"},  // a run
      {"", "", ""},
  };
  for (const auto& c : cases) {
    std::string out, why;
    ASSERT_TRUE(TextWithoutFont(font, c.in, out, why)) << c.in << ": " << why;
    EXPECT_EQ(out, c.out) << c.in;
    ASSERT_TRUE(TextWithoutFont(font, c.in, out, why, Replacing::SameAsOnly)) << c.in << ": " << why;
    EXPECT_EQ(out, c.sameAsOnly) << c.in;
  }
  const struct {
    std::string in, why;
  } refused[] = {
      {"ab\xff", "line 1, column 3: not UTF-8"},
      {"a\nあい\xe3\x81", "line 2, column 3: not UTF-8"},
      {"\xc0\xaf", "line 1, column 1: not UTF-8"},          // overlong
      {"x\xed\xa0\x80", "line 1, column 2: not UTF-8"},     // a surrogate
      {"\n\n\xf4\x90\x80\x80", "line 3, column 1: not UTF-8"},  // past U+10FFFF
  };
  for (const auto& r : refused)
    for (const Replacing replacing : {Replacing::Every, Replacing::SameAsOnly}) {
      std::string out, why;
      EXPECT_FALSE(TextWithoutFont(font, r.in, out, why, replacing));
      EXPECT_EQ(why, r.why);
    }
  // A same-as that is not a standard character's falls back to the notation,
  // or with --same-as-only leaves the character as it is.
  PatternFont odd = font;
  odd.glyphs[0].record.sameAs = "U+E123";
  std::string out, why;
  ASSERT_TRUE(TextWithoutFont(odd, U8(0xE000), out, why));
  EXPECT_EQ(out, "※［＃「口+世」、U+E000］");
  ASSERT_TRUE(TextWithoutFont(odd, U8(0xE000), out, why, Replacing::SameAsOnly));
  EXPECT_EQ(out, U8(0xE000));
}

// The page shows the font's characters through its CSS, each titled, and
// the rest of the text as text.
TEST(PlainText, PageShowsTheCharactersThroughTheFontsCss) {
  std::string page, why;
  ASSERT_TRUE(TextPage(RecordedFont(), "<b>" + U8(0xE000) + "&\n", "gaiji text", page, why)) << why;
  EXPECT_NE(page.find("<link rel=\"stylesheet\" href=\"gaiji%20text.css\">"), std::string::npos) << page;
  EXPECT_NE(page.find("&lt;b&gt;<span class=\"gaiji\" title=\"口+世 U+E000\">&#xE000;</span>&amp;\n"), std::string::npos)
      << page;
  EXPECT_NE(page.find(".gaiji { font-family: \"Gaiji Test\""), std::string::npos);
  EXPECT_FALSE(TextPage(RecordedFont(), "\xff", "g", page, why));
  // With --same-as-only a character with a same-as becomes it, the others
  // are shown through the font as before.
  const std::string text = "<" + U8(0xE000) + U8(0xE001) + U8(0xE002);
  ASSERT_TRUE(TextPage(RecordedFont(), text, "g", page, why, Replacing::SameAsOnly)) << why;
  EXPECT_NE(page.find("&lt;呭<span class=\"gaiji\" title=\"a/b;c &quot;d&quot;, e U+E001\">&#xE001;</span>\u9089" +
                      U8(0xE0103) + "</div>"),
            std::string::npos)
      << page;
  EXPECT_EQ(page.find("&#xE000;"), std::string::npos);
  EXPECT_FALSE(TextPage(RecordedFont(), "\xff", "g", page, why, Replacing::SameAsOnly));
}

// The specimen names each character's readings, description and same as.
TEST(PlainText, SpecimenShowsEachRecord) {
  const std::string html = SpecimenHtml(RecordedFont(), "g");
  EXPECT_NE(html.find("<td class=\"record\"><span class=\"reading\">がいじいち, ガイジ</span><br><span class=\"about\">口+世</span>"
                      "<br><span class=\"same-as\">U+546D</span></td>"),
            std::string::npos)
      << html;
  EXPECT_NE(html.find("<span class=\"about\">a/b;c &quot;d&quot;, e</span>"), std::string::npos);
}

namespace {

// The converter program, run with HOME and XDG_DATA_HOME in the folder given.
int ConvertIn(const std::string& home, const std::string& args, std::string& err) {
  return Shell("HOME=" + home + " XDG_DATA_HOME=" + home + "/.local/share " + TESSERKA_CONVERT + " " + args, err);
}

}  // namespace

// The bundle as a zip, unpacked into a fresh home: every file, the README's
// three systems and three input methods; the font installed there as the
// README says is found by fontconfig; --install installs its font too.
TEST(FontBundle, ZipUnpackedIntoAFreshHomeInstallsItsFont) {
  ScratchDir dir;
  const std::string here = std::filesystem::current_path().string();
  std::filesystem::create_directories("home");
  WriteTextFile("E000.pat", std::vector<std::string>(16, "#--------------#"));
  WriteTextFile("E001.pat", std::vector<std::string>(16, "################"));
  std::string err;
  ASSERT_EQ(ConvertIn(here + "/home", "--name 'Bundle Test' E000.pat E001.pat gaiji.zip", err), 0) << err;
  EXPECT_NE(err.find("tesserka-convert: warning: U+E000, U+E001: no reading Mozc takes, left out of gaiji.mozc.txt"),
            std::string::npos)
      << err;
  ASSERT_EQ(Shell("cd home && unzip -q ../gaiji.zip", err), 0) << err;
  const std::vector<std::string> expected = {"README.txt", "gaiji-images", "gaiji.anthy", "gaiji.css", "gaiji.csv",
                                             "gaiji.html", "gaiji.mozc.txt", "gaiji.skk", "gaiji.ttf", "gaiji.woff2"};
  EXPECT_EQ(DirectoryNames("home/gaiji"), expected);
  EXPECT_EQ(DirectoryNames("home/gaiji/gaiji-images"),
            (std::vector<std::string>{"E000.png", "E000.svg", "E001.png", "E001.svg"}));
  EXPECT_EQ(PngDots("home/gaiji/gaiji-images/E000.png"), std::vector<std::string>(16, "#--------------#"));
  const std::string readme = FileBytes("home/gaiji/README.txt");
  for (const char* word : {"Linux", "Windows", "macOS", "Mozc", "SKK", "Anthy", "gaiji.mozc.txt", "Bundle Test"})
    EXPECT_NE(readme.find(word), std::string::npos) << word;
  // As the README says for Linux.
  ASSERT_EQ(Shell("mkdir -p home/.local/share/fonts && cp home/gaiji/gaiji.ttf home/.local/share/fonts/ && HOME=" +
                      here + "/home XDG_DATA_HOME=" + here + "/home/.local/share XDG_CACHE_HOME=" + here +
                      "/home/.cache fc-cache home/.local/share/fonts",
                  err),
            0)
      << err;
  EXPECT_NE(ShellOutput("HOME=" + here + "/home XDG_DATA_HOME=" + here + "/home/.local/share XDG_CACHE_HOME=" + here +
                        "/home/.cache fc-list : family file")
                .find(here + "/home/.local/share/fonts/gaiji.ttf: Bundle Test"),
            std::string::npos);
  // --install with a bundle installs the font as it does for a TrueType.
  ASSERT_EQ(ConvertIn(here + "/home", "--install --name 'Bundle Test' E000.pat E001.pat again.zip", err), 0) << err;
  EXPECT_EQ(FileBytes("home/.local/share/fonts/tesserka/Bundle Test.ttf"), FileBytes("home/gaiji/gaiji.ttf"));
  // And with a folder of images, which holds no TrueType of its own.
  std::filesystem::remove("home/.local/share/fonts/tesserka/Bundle Test.ttf");
  ASSERT_EQ(ConvertIn(here + "/home", "--install --name 'Bundle Test' E000.pat E001.pat pics-images", err), 0) << err;
  EXPECT_EQ(FileBytes("home/.local/share/fonts/tesserka/Bundle Test.ttf"), FileBytes("home/gaiji/gaiji.ttf"));
}

// A folder bundle and a folder of images are written whole, and not at all
// when one file cannot be.
TEST(FontBundle, FoldersAreWrittenAllOrNone) {
  ScratchDir dir;
  const std::string here = std::filesystem::current_path().string();
  WriteTextFile("E000.pat", std::vector<std::string>(8, "#------#"));
  std::string err;
  ASSERT_EQ(ConvertIn(here, "E000.pat out/", err), 0) << err;
  EXPECT_EQ(DirectoryNames("out").size(), 10u);
  EXPECT_TRUE(std::filesystem::exists("out/out-images/E000.svg"));
  ASSERT_EQ(ConvertIn(here, "E000.pat pics-images", err), 0) << err;
  EXPECT_EQ(DirectoryNames("pics-images"), (std::vector<std::string>{"E000.png", "E000.svg"}));
  // Again over the folder that is there now: its files replaced, a file of
  // the user's kept.
  WriteBytes("pics-images/notes.txt", "mine");
  WriteTextFile("E000.pat", std::vector<std::string>(8, "########"));
  ASSERT_EQ(ConvertIn(here, "E000.pat pics-images/", err), 0) << err;
  EXPECT_EQ(DirectoryNames("pics-images"), (std::vector<std::string>{"E000.png", "E000.svg", "notes.txt"}));
  EXPECT_EQ(PngDots("pics-images/E000.png"), std::vector<std::string>(8, "########"));
  // A new folder whose own folder is missing: nothing made, nothing left.
  EXPECT_NE(ConvertIn(here, "E000.pat nowhere/out/", err), 0);
  EXPECT_NE(err.find("nowhere/out: cannot be written"), std::string::npos) << err;
  EXPECT_FALSE(std::filesystem::exists("nowhere"));
  // A folder where the bundle's catalog would go: nothing of the bundle is written.
  std::filesystem::create_directories("second/second.csv");
  EXPECT_NE(ConvertIn(here, "E000.pat second/", err), 0);
  EXPECT_EQ(DirectoryNames("second"), std::vector<std::string>{"second.csv"});
}

// The converter carries each glyph's record from the BDF's COMMENT lines
// to the catalog: the font written, read back and converted.
TEST(CharacterLists, TheConvertersCatalogHoldsTheRecordsOfTheBdf) {
  ScratchDir dir;
  const std::string here = std::filesystem::current_path().string();
  WriteBytes("g.bdf", BdfText(RecordedFont()));
  std::string err;
  ASSERT_EQ(ConvertIn(here, "g.bdf g.csv", err), 0) << err;
  std::string error;
  EXPECT_EQ(ReadCsv(FileBytes("g.csv"), error), ReadCsv(CharacterCatalog(RecordedFont(), "g"), error));
  EXPECT_EQ(error, "");
}

// --text through the converter: the text, the page with its CSS and WOFF2,
// and a text that is not UTF-8 refused with its place, nothing written.
TEST(PlainText, ConverterMakesTheTextAndThePage) {
  ScratchDir dir;
  const std::string here = std::filesystem::current_path().string();
  PatternFont font = RecordedFont();
  font.glyphs.resize(2);
  WriteBytes("g.bdf", BdfText(font));
  WriteBytes("in.txt", "a" + U8(0xE001) + "b\n");
  std::string err;
  ASSERT_EQ(ConvertIn(here, "g.bdf --text in.txt out.txt", err), 0) << err;
  // The font's own record, read from its BDF, gives the description.
  EXPECT_EQ(FileBytes("out.txt"), "a※［＃「a/b;c \"d\", e」、U+E001］b\n");
  ASSERT_EQ(ConvertIn(here, "g.bdf --text in.txt page.html", err), 0) << err;
  EXPECT_NE(FileBytes("page.html").find("&#xE001;</span>b"), std::string::npos);
  EXPECT_NE(FileBytes("page.css").find("page.woff2"), std::string::npos);
  EXPECT_EQ(FileBytes("page.woff2").substr(0, 4), "wOF2");
  WriteBytes("bad.txt", "ok\nno\xfe");
  EXPECT_EQ(ConvertIn(here, "g.bdf --text bad.txt bad.out 2>&1 >/dev/null", err), 1);
  EXPECT_NE(err.find("bad.txt: line 2, column 3: not UTF-8"), std::string::npos) << err;
  EXPECT_FALSE(std::filesystem::exists("bad.out"));
  // --same-as-only: U+E000's same-as in, U+E001 left as it is.
  WriteBytes("in.txt", U8(0xE000) + "a" + U8(0xE001) + "\n");
  ASSERT_EQ(ConvertIn(here, "g.bdf --text in.txt --same-as-only only.txt", err), 0) << err;
  EXPECT_EQ(FileBytes("only.txt"), "呭a" + U8(0xE001) + "\n");
  ASSERT_EQ(ConvertIn(here, "--same-as-only g.bdf --text in.txt only.html", err), 0) << err;
  EXPECT_NE(FileBytes("only.html").find("呭a<span class=\"gaiji\""), std::string::npos);
  EXPECT_EQ(ConvertIn(here, "g.bdf --text bad.txt --same-as-only bad.out 2>&1 >/dev/null", err), 1);
  EXPECT_NE(err.find("bad.txt: line 2, column 3: not UTF-8"), std::string::npos) << err;
  EXPECT_EQ(ConvertIn(here, "in.txt --text in.txt x.txt", err), 2);
  EXPECT_EQ(ConvertIn(here, "--size 16 g.bdf --text in.txt x.txt", err), 2);
  EXPECT_EQ(ConvertIn(here, "--same-as-only g.bdf x.txt", err), 2);
  EXPECT_EQ(ConvertIn(here, "--same-as-only --uninstall Gaiji", err), 2);
  EXPECT_FALSE(std::filesystem::exists("x.txt"));
}

// g.bdf opened as the document and the ring (in grid 1's top left 8 x 8)
// saved into it as U+E005, its exports made.
testing::AssertionResult SaveRingAsE005(OpenFont& open, HostServices& services, FontExports& exports) {
  std::string error;
  if (!ReadFontFile("g.bdf", 8, open, error)) return testing::AssertionFailure() << "g.bdf: " << error;
  open.picked = true;
  open.code = 0xE005;
  GridRows grid;
  for (int r = 0; r < kRows; ++r) grid[static_cast<size_t>(r)] = std::string(kRows, '-');
  for (int r = 0; r < 8; ++r) grid[static_cast<size_t>(r)].replace(0, 8, kRing[static_cast<size_t>(r)]);
  if (!SaveCharacter(open, grid, 8, services, exports, error)) return testing::AssertionFailure() << error;
  return testing::AssertionSuccess();
}

// Save Character writes again the dictionaries and catalog that are beside
// the font, from the font as saved, and makes none that is not there.
TEST(CharacterLists, SaveCharacterRefreshesTheListsBesideTheFont) {
  ScratchDir dir;
  PatternFont font = RecordedFont();
  font.glyphs.resize(2);
  WriteBytes("g.bdf", BdfText(font));
  for (const char* name : {"g.mozc.txt", "g.skk", "g.csv"}) WriteBytes(name, "old");
  OpenFont open;
  HostServices services = DesktopServices(kDefaultReferenceFont);
  FontExports exports;
  ASSERT_TRUE(SaveRingAsE005(open, services, exports));
  ASSERT_EQ(open.font.glyphs.size(), 3u);
  EXPECT_EQ(FileBytes("g.mozc.txt"), MozcDictionary(open.font, "g"));
  EXPECT_EQ(FileBytes("g.skk"), SkkDictionary(open.font, "g"));
  EXPECT_EQ(FileBytes("g.csv"), CharacterCatalog(open.font, "g"));
  EXPECT_NE(FileBytes("g.csv").find("U+E005,"), std::string::npos) << FileBytes("g.csv");
  EXPECT_FALSE(std::filesystem::exists("g.anthy"));
}

// Save Character and Delete refresh an images folder beside the font: the
// saved character's SVG and PNG are written, any file that no longer holds
// its character's picture is written again, the others are left as they
// are (not rewritten), a deleted character's pictures go, and a file of the
// user's own in the folder stays.
TEST(GlyphImages, SaveAndDeleteRefreshTheImagesFolderBesideTheFont) {
  ScratchDir dir;
  PatternFont font = RecordedFont();
  font.glyphs.resize(2);
  WriteBytes("g.bdf", BdfText(font));
  std::filesystem::create_directory("g-images");
  HostServices services = DesktopServices(kDefaultReferenceFont);
  std::vector<std::pair<std::string, std::string>> images;
  std::string why;
  ASSERT_TRUE(GlyphImageFiles(services.png, font, "g-images", images, why)) << why;
  for (const auto& [name, bytes] : images) WriteBytes(name, bytes);
  const std::string first = "g-images/" + ImageName(font.glyphs[0].code, ".svg");
  const std::string second = "g-images/" + ImageName(font.glyphs[1].code, ".png");
  WriteBytes(second, "not the picture");
  WriteBytes("g-images/cover.txt", "mine");
  const auto inode = [](const std::string& name) {
    struct stat s {};
    return ::stat(name.c_str(), &s) == 0 ? s.st_ino : 0;
  };
  const auto firstInode = inode(first);

  OpenFont open;
  FontExports exports;
  ASSERT_TRUE(SaveRingAsE005(open, services, exports));
  std::vector<std::pair<std::string, std::string>> now;
  ASSERT_TRUE(GlyphImageFiles(services.png, open.font, "g-images", now, why)) << why;
  ASSERT_EQ(now.size(), 6u);
  for (const auto& [name, bytes] : now) EXPECT_EQ(FileBytes(name), bytes) << name;
  EXPECT_EQ(inode(first), firstInode) << "an unchanged picture was written again";

  std::string error;
  ASSERT_TRUE(DeleteCharacter(open, font.glyphs[1].code, services, exports, error)) << error;
  EXPECT_FALSE(std::filesystem::exists(second));
  EXPECT_FALSE(std::filesystem::exists("g-images/" + ImageName(font.glyphs[1].code, ".svg")));
  EXPECT_TRUE(std::filesystem::exists("g-images/E005.svg"));
  EXPECT_EQ(FileBytes("g-images/cover.txt"), "mine");
}

// The page of the font's name is written again when it is the family's
// specimen, and left as it is when it is another page (a text page made
// with --text).
TEST(PlainText, SaveCharacterRefreshesTheSpecimenAndNoOtherPage) {
  for (const bool specimen : {true, false}) {
    ScratchDir dir;
    PatternFont font = RecordedFont();
    font.glyphs.resize(2);
    WriteBytes("g.bdf", BdfText(font));
    // The text page loads the same CSS and metrics face as the specimen.
    std::string page = SpecimenHtml(font, "g"), why;
    if (!specimen) {
      ASSERT_TRUE(TextPage(font, "\xEE\x80\x80 text", "g", page, why)) << why;
    }
    WriteBytes("g.html", page);
    OpenFont open;
    HostServices services = DesktopServices(kDefaultReferenceFont);
    FontExports exports;
    ASSERT_TRUE(SaveRingAsE005(open, services, exports));
    if (specimen) {
      EXPECT_EQ(FileBytes("g.html"), SpecimenHtml(open.font, "g"));
      EXPECT_NE(FileBytes("g.html").find("U+E005"), std::string::npos);
    } else {
      EXPECT_EQ(FileBytes("g.html"), page);
    }
  }
}
