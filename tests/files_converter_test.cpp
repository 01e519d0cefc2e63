// tesserka-convert: its options, every conversion pair, resampling, fonts
// with their code points, the errors that leave OUT as it was, and the BDF
// read back through X11's and OpenType's own tools.
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <map>

#include "files/pattern_files.h"
#include "fonts/glyph_dots.h"
#include "files/text_file.h"
#include "files_test_support.h"
#include "fonts/converter.h"
#include "fonts/family_name.h"
#include "hosts/convert_command_line.h"
#include "hosts/desktop_services.h"
#include "fonts/font_reader.h"
#include "fonts/font_writer.h"
#include "fonts/truetype_writer.h"
#include "ops/mesh_change.h"
#include "ops/thickness.h"
#include "platform/woff2_codec.h"

namespace {

// Runs the converter on files in scratch folders and compares what it leaves there with golden
// files, with the font writers' output for fonts built by hand, and with what X11's and OpenType's
// tools read back. Many tests call its main function in this process; the later ones start the
// built program through a shell. Expected pictures come from a seeded generator and, where a size
// changes, from the editor's own mesh change, which holds converter and editor to the same result.
// Status 0 is success, with or without warnings, 1 a failed conversion and 2 a refused command
// line.
const std::string kData = std::string(TESSERKA_SOURCE_DIR) + "/tests/data/files/";

// One run's result. The -1 is no status the tests expect, so a result that was not filled in
// fails.
struct ConvertRun {
  int status = -1;
  std::string out, err;
};

// Runs the converter's main function in this process with a new Program for each call, so that no
// run depends on the Program of the one before; the files it writes to the current folder are real
// and do carry over. The services are set before the call because ConvertMain receives just the
// program, the arguments and the two streams.
ConvertRun Convert(const std::vector<std::string>& args) {
  auto p = std::make_unique<Program>();
  p->services = DesktopServices(kDefaultReferenceFont);
  std::ostringstream out, err;
  ConvertRun run;
  run.status = ConvertMain(*p, args, out, err);
  run.out = out.str();
  run.err = err.str();
  return run;
}

// The golden sample as the bitmap formats see it: "x" set, "." and " " not.
std::vector<std::string> BitmapSample(int n) {
  std::vector<std::string> rows = SamplePicture(n);
  rows[2][1] = '#';
  return rows;
}

// The grid after the editor's own mesh change from n to m at thickness t.
std::vector<std::string> EditorResampled(const std::vector<std::string>& picture, int m, int t) {
  // Sets up a started session as if the picture had been drawn at mesh n, resamples it and reads
  // the grid back. The order matters: mesh and cell size describe the grid before the picture goes
  // in, and the target mesh is set before the resampling uses it.
  auto s = StartedSession();
  EditorState& e = s->program.editor;
  const int n = static_cast<int>(picture.size());
  e.MeshSize = static_cast<int16_t>(n);
  // The cells share a side of 256: 16 each at n = 16, 4 each at n = 64.
  e.CellSize = 256.0f / static_cast<float>(n);
  SetPicture(e, 1, picture);
  e.Thickness = static_cast<float>(t);
  // Comes after Thickness is set, since the weights are worked out from it; called earlier, they
  // would belong to the previous value.
  SetThicknessWeights(e);
  e.TargetMesh = static_cast<int16_t>(m);
  ResampleGrid(s->program, 1);
  return GridPicture(e, 1, m);
}

std::vector<std::string> Lines(const std::string& file) {
  std::vector<std::string> lines;
  ReadTextFile(file, SIZE_MAX, lines);
  return lines;
}

// A small random-looking picture of side n.
std::vector<std::string> Picture(int n, unsigned seed) {
  // The same n and seed give the same picture on every run, which lets a test build its expected
  // picture anew instead of storing it.
  std::vector<std::string> rows(static_cast<size_t>(n), std::string(static_cast<size_t>(n), '-'));
  for (auto& row : rows)
    for (char& c : row) {
      // Unsigned arithmetic wraps at 32 bits, which the generator relies on. From seed 1 the first
      // step gives 1103527590; shifted by 16 that is 16838, which leaves 2 over after division by
      // 3, so the first cell stays "-".
      seed = seed * 1103515245u + 12345u;
      // Takes the upper bits because the low bits of such a generator repeat after short periods;
      // about one cell in three is set.
      if ((seed >> 16) % 3 == 0) c = '#';
    }
  return rows;
}

}  // namespace

TEST(ConverterOptions, BadArgumentsAreNamedAndHelpIsPrinted) {
  const ConvertRun help = Convert({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("usage: tesserka-convert"), std::string::npos);
  EXPECT_EQ(help.err, "");
  // No scratch folder is made for these command lines, as each is to be refused with status 2
  // before an input is opened or an output written. The message is compared as the start of
  // standard error, so a row may give just the part that tells it from the others.
  const struct {
    std::vector<std::string> args;
    const char* message;
  } table[] = {
      {{}, "an input and an output file are needed"},
      {{"a.pat"}, "an input and an output file are needed"},
      {{"a.pat", "b.gif"}, "b.gif: unknown output format"},
      {{"a.pat", "b"}, "b: unknown output format"},
      {{"a.pat", "b.pat", "c.txt"}, "c.txt: many inputs make a font only"},
      {{"--size", "0", "a.pat", "b.pat"}, "--size '0': the size is a whole number from 1 to 64"},
      {{"--size", "65", "a.pat", "b.pat"}, "--size '65'"},
      {{"--size=x1", "a.pat", "b.pat"}, "--size 'x1'"},
      {{"--size", "-3", "a.pat", "b.pat"}, "--size '-3'"},
      {{"a.pat", "b.pat", "--size"}, "--size needs a value N"},
      {{"--thickness", "101", "a.pat", "b.pat"}, "--thickness '101': the thickness is a whole number from 0 to 100"},
      {{"--name", "x", "a.pat", "b.pat"}, "--name is for fonts"},
      {{"--name", "a-b", "a.pat", "b.bdf"}, "--name 'a-b': not a font name"},
      {{"--colour", "a.pat", "b.pat"}, "unknown option '--colour'"},
      {{"-x", "a.pat", "b.pat"}, "unknown option '-x'"},
  };
  for (const auto& t : table) {
    const ConvertRun run = Convert(t.args);
    EXPECT_EQ(run.status, 2) << t.message;
    EXPECT_EQ(run.err.find("tesserka-convert: " + std::string(t.message)), 0u) << run.err;
    EXPECT_EQ(run.out, "");
  }
}

TEST(ConverterOptions, CodePointsFromFileNames) {
  // 0 means the name gives no code point. The numbers accepted lie in E000 to F8FF, so DFFF, F900
  // and FACE (from face.pat) fall outside, while 0E001 is in range. E123-heart is accepted, but
  // E001abc, whose letters are hex digits too, is not. A folder's name does not count, as
  // E001/heart.pat shows.
  const std::map<std::string, char32_t> table = {
      {"E001.pat", 0xE001},        {"uE001.xbm", 0xE001},   {"U+E001.png", 0xE001}, {"u+f8ff", 0xF8FF},
      {"dir/E123-heart.pat", 0xE123}, {"e00a.txt", 0xE00A}, {"0E001.pat", 0xE001},  {"DFFF.pat", 0},
      {"F900.pat", 0},              {"E001abc.pat", 0},     {"heart.pat", 0},       {"uni.pat", 0},
      {"E00.pat", 0},              {"E001/heart.pat", 0},   {"U+.pat", 0},          {"face.pat", 0},
  };
  for (const auto& [name, code] : table) EXPECT_EQ(NamedCodePoint(name), code) << name;
}

TEST(Converter, EveryInputFormatToEveryOutputFormat) {
  ScratchDir dir;
  for (int n : {16, 64}) {
    const std::string golden = kData + "sample" + std::to_string(n);
    // The PNG input is made by the converter itself from the golden text, so a fault in writing
    // PNG shows up in the in.png rows too.
    ASSERT_EQ(Convert({golden + ".txt", "in.png"}).status, 0);
    std::filesystem::copy_file(golden + ".xbm", "in.xbm", std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(golden + ".txt", "in.txt", std::filesystem::copy_options::overwrite_existing);
    for (const char* in : {"in.txt", "in.xbm", "in.png"}) {
      const bool text = std::string(in) == "in.txt";
      const std::string what = std::string(in) + " at " + std::to_string(n);
      // Sample.TXT checks that the extension is matched without regard to case. The stem matters
      // too, since an X BitMap holds a name taken from its file's, and the result is compared with
      // a golden file byte for byte.
      for (const char* out : {"Sample.pat", "Sample.TXT", "Sample.xbm", "Sample.sty", "Sample.png"}) {
        const ConvertRun run = Convert({in, out});
        ASSERT_EQ(run.status, 0) << what << " to " << out << ": " << run.err;
        EXPECT_EQ(run.out + run.err, "");
      }
      // Pattern text keeps every symbol; the bitmap formats see "x" as set.
      const std::string expectedText = text ? FileBytes(golden + ".txt") : JoinTextLines(BitmapSample(n));
      EXPECT_EQ(FileBytes("Sample.pat"), expectedText) << what;
      EXPECT_EQ(FileBytes("Sample.TXT"), expectedText) << what;
      // One golden file serves for the three inputs, because X BitMap knows set and unset dots
      // alone and "x" counts as set.
      EXPECT_EQ(FileBytes("Sample.xbm"), FileBytes(golden + ".xbm")) << what;
      EXPECT_EQ(PngDots("Sample.png"), BitmapSample(n)) << what;
      std::vector<std::string> sprite = Lines("Sample.sty");
      std::vector<std::string> goldenSprite = Lines(golden + ".sty");
      if (!text) goldenSprite[5][2] = 'B';  // row 3, column 2: "x" read back as set
      EXPECT_EQ(sprite, goldenSprite) << what;
    }
  }
}

TEST(Converter, AnXBitMapInAFolderIsNamedAfterItsFile) {
  ScratchDir dir;
  std::filesystem::create_directories("out.d/sub");
  WriteTextFile("in.pat", SamplePicture(16));
  ASSERT_EQ(Convert({"in.pat", "out.d/sub/Glyph.v2.xbm"}).status, 0);
  const std::vector<std::string> lines = Lines("out.d/sub/Glyph.v2.xbm");
  ASSERT_GE(lines.size(), 3u);
  // The identifier is the file name without its folder, cut at the first dot and put in lower
  // case: Glyph.v2.xbm gives glyph.
  EXPECT_EQ(lines[0], "#define glyph_width 16");
  EXPECT_EQ(lines[2], "static char glyph_bits[] = {");
}

TEST(Converter, SizeResamplesAsTheMeshChangeDoesAtTheThicknessGiven) {
  ScratchDir dir;
  const std::vector<std::string> picture = Picture(16, 7);
  WriteTextFile("in.pat", picture);
  // 1 and 64 are the ends of the permitted range; 37 shares no factor with 16, so its cells
  // straddle those of the source.
  for (int size : {1, 8, 24, 37, 64}) {
    for (int thickness : {0, 50, 100}) {
      // Gives one option as two arguments and the other with "=", so both spellings are covered.
      ASSERT_EQ(Convert({"--size", std::to_string(size), "--thickness=" + std::to_string(thickness), "in.pat", "out.pat"}).status, 0);
      EXPECT_EQ(Lines("out.pat"), EditorResampled(picture, size, thickness)) << size << " " << thickness;
    }
  }
  // Without this, a converter that ignored the thickness could still pass if the editor ignored it
  // too.
  EXPECT_NE(EditorResampled(picture, 37, 0), EditorResampled(picture, 37, 100)) << "the thickness tells";
  ASSERT_EQ(Convert({"in.pat", "same.pat"}).status, 0);
  EXPECT_EQ(Lines("same.pat"), picture) << "without --size the size stays";
}

TEST(ConverterFont, CodePointsComeFromNamesElseTheNextFreeInOrder) {
  ScratchDir dir;
  std::filesystem::create_directory("sub");
  // The named inputs stand between the unnamed ones, and uE000 comes after b.pat: b.pat gets
  // U+E001 just when the names of all inputs are gathered before free code points are given out.
  // c.pat then skips U+E002 and takes U+E003.
  const std::vector<std::string> names = {"b.pat", "E002.pat", "sub/uE000.xbm", "c.pat", "U+E004.png"};
  std::map<std::string, std::vector<std::string>> pictures;
  for (size_t k = 0; k < names.size(); ++k) {
    pictures[names[k]] = Picture(16, static_cast<unsigned>(k + 1));
    WriteTextFile("source.pat", pictures[names[k]]);
    ASSERT_EQ(Convert({"source.pat", names[k]}).status, 0) << names[k];
  }
  std::vector<std::string> args = names;
  args.push_back("font.hex");
  const ConvertRun run = Convert(args);
  ASSERT_EQ(run.status, 0) << run.err;
  const std::map<char32_t, std::string> expected = {
      {0xE000, "sub/uE000.xbm"}, {0xE001, "b.pat"}, {0xE002, "E002.pat"}, {0xE003, "c.pat"}, {0xE004, "U+E004.png"}};
  PatternFont font;
  for (const auto& [code, name] : expected) font.glyphs.push_back({code, DotsOfRows(pictures[name])});
  EXPECT_EQ(FileBytes("font.hex"), HexText(font));
  const std::vector<std::string> lines = Lines("font.hex");
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[1].substr(0, 5), "E001:");
  // Five characters are "E001:", and 16 x 16 dots at four to a hex digit make 64 digits.
  EXPECT_EQ(lines[1].size(), 5u + 64u);
}

TEST(ConverterFont, AllGlyphsTakeTheFirstSizeOrTheSizeGiven) {
  ScratchDir dir;
  const std::vector<std::string> a = Picture(24, 1), b = Picture(16, 2), c = Picture(37, 3);
  WriteTextFile("a.pat", a);
  WriteTextFile("b.pat", b);
  WriteTextFile("c.pat", c);
  // The first input sets 24 for the font, so b grows from 16 and c shrinks from 37. No thickness
  // is given, and the expected pictures use 100, the default.
  ASSERT_EQ(Convert({"a.pat", "b.pat", "c.pat", "mixed.bdf"}).status, 0);
  PatternFont font;
  font.family = "mixed";
  font.size = 24;
  font.glyphs = {{0xE000, DotsOfRows(a)}, {0xE001, DotsOfRows(EditorResampled(b, 24, 100))}, {0xE002, DotsOfRows(EditorResampled(c, 24, 100))}};
  EXPECT_EQ(FileBytes("mixed.bdf"), BdfText(font));

  ASSERT_EQ(Convert({"--size", "16", "--thickness", "30", "--name", "My Gaiji", "a.pat", "b.pat", "sized.bdf"}).status, 0);
  font.family = "My Gaiji";
  font.size = 16;
  font.glyphs = {{0xE000, DotsOfRows(EditorResampled(a, 16, 30))}, {0xE001, DotsOfRows(b)}};
  EXPECT_EQ(FileBytes("sized.bdf"), BdfText(font));

  // A hex font takes 16 x 16 only.
  ConvertRun run = Convert({"a.pat", "b.pat", "font.hex"});
  // A size the format cannot take counts as a failed conversion, status 1, whether it comes from
  // the first input or, as in the last check, from --size.
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "tesserka-convert: a.pat: a hex font takes 16 x 16 glyphs only (use --size 16)\n");
  EXPECT_EQ(Convert({"--size", "16", "a.pat", "b.pat", "font.hex"}).status, 0);
  EXPECT_EQ(Convert({"--size", "24", "b.pat", "font2.hex"}).status, 1);
}

TEST(ConverterFont, TheBdfTextIsComplete) {
  PatternFont font;
  font.family = "gaiji";
  font.size = 16;
  std::vector<std::string> rows(16, std::string(16, '-'));
  // The first and last dots make 8001 in the bitmap; the two middle dots of the last row, columns
  // 8 and 9, make 0180. The descent expected below is 16 / 8 = 2, which leaves an ascent of 14.
  rows[0] = "#--------------#";
  rows[15] = "-------##-------";
  font.glyphs = {{0xE000, DotsOfRows(rows)}};
  const std::string text = BdfText(font);
  for (const char* line :
       {"STARTFONT 2.1\n", "FONT -tesserka-gaiji-medium-r-normal--16-160-72-72-c-160-iso10646-1\n", "SIZE 16 72 72\n",
        "FONTBOUNDINGBOX 16 16 0 -2\n", "STARTPROPERTIES 16\n", "PIXEL_SIZE 16\n", "FONT_ASCENT 14\n",
        "FONT_DESCENT 2\n", "CHARSET_REGISTRY \"ISO10646\"\n", "CHARSET_ENCODING \"1\"\n", "ENDPROPERTIES\nCHARS 1\n",
        "STARTCHAR uniE000\nENCODING 57344\nSWIDTH 1000 0\nDWIDTH 16 0\nBBX 16 16 0 -2\nBITMAP\n8001\n0000\n",
        "0000\n0180\nENDCHAR\nENDFONT\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line;
  // The loop above finds a line anywhere in the text; this one has to open it.
  EXPECT_EQ(text.substr(0, 14), "STARTFONT 2.1\n");
}

TEST(ConverterFont, AFamilyNameIsPrintableAsciiWithoutTheXlfdSeparators) {
  const struct {
    const char* family;
    bool accepted;
  } table[] = {
      {"gaiji", true},     {"My Gaiji 2", true}, {"a_b.c", true},   {"~!@#$%^&()", true}, {"", false},
      {"a-b", false},      {"a?b", false},       {"a*b", false},    {"a,b", false},       {"a\"b", false},
      {"tab\there", false}, {"new\nline", false}, {"\x7f", false}, {"caf\xc3\xa9", false},
  };
  for (const auto& t : table) EXPECT_EQ(IsFontFamilyName(t.family), t.accepted) << t.family;
}

// The font's family: --name, else the first font input's own (a BDF's
// FAMILY_NAME), else OUT's name; the last two made valid, each character a
// family cannot hold (a UTF-8 sequence as one) becoming "_".
TEST(ConverterFont, TheFamilyIsTheNameGivenElseTheFontsOwnElseTheFileNameMadeValid) {
  ScratchDir dir;
  const std::string foreign = std::string(TESSERKA_SOURCE_DIR) + "/tests/data/fonts/foreign.bdf";
  WriteTextFile("a.pat", Picture(16, 1));
  std::string dashed = FileBytes(foreign);
  // The 24 characters replaced are the whole property with its quotes; the new value is as long,
  // so the rest of the file keeps its place. The "-" in it is a separator that a family name may
  // not hold.
  dashed.replace(dashed.find("FAMILY_NAME \"Kiri Gaiji\""), 24, "FAMILY_NAME \"Kiri-Gaiji\"");
  WriteBytes("dashed.bdf", dashed);
  // K14-2004-1 becomes K14_2004_1, and the two bytes of é and the three of 字 become one "_" each.
  // In the fifth row the font is the second input, yet its own family still goes before the
  // output's file name.
  const struct {
    std::vector<std::string> args;
    const char* family;
  } table[] = {
      {{"a.pat", "K14-2004-1.bdf"}, "K14_2004_1"},
      {{"a.pat", "a*b,c\"d?.ttf"}, "a_b_c_d_"},
      {{"a.pat", "caf\xc3\xa9 \xe5\xad\x97.bdf"}, "caf_ _"},
      {{foreign, "out.bdf"}, "Kiri Gaiji"},
      {{"a.pat", foreign, "out.ttf"}, "Kiri Gaiji"},
      {{"dashed.bdf", "out.ttf"}, "Kiri_Gaiji"},
      {{"--name", "Mine", foreign, "out.ttf"}, "Mine"},
  };
  for (const auto& t : table) {
    const ConvertRun run = Convert(t.args);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string& out = t.args.back();
    PatternFont font;
    std::string error;
    if (out.ends_with(".bdf")) {
      ASSERT_TRUE(ReadBdfFont(FileBytes(out), font, nullptr, error)) << error;
    } else {
      font.family = TrueTypeFamilyName(FileBytes(out));
    }
    EXPECT_EQ(font.family, t.family) << out;
  }
}

// A 13-dot glyph's rows take two bytes; the three bits past the last column
// are zero even where the row's last dot is set.
TEST(ConverterFont, A13DotGlyphIsWrittenAsThisBdf) {
  ScratchDir dir;
  // The "x" in the eighth row counts as set, which gives 0200 there. The full first row is 13 ones
  // and three zeros, FFF8; the last, with every second dot set, is AAA8.
  WriteTextFile("E000.pat", {"#############", "#-----------#", "-#---------#-", "--#-------#--", "---#-----#---",
                             "----#---#----", "-----#-#-----", "------x------", "-------------", "-------------",
                             "-------------", "-------------", "#-#-#-#-#-#-#"});
  ASSERT_EQ(Convert({"E000.pat", "g13.bdf"}).status, 0);
  // Compared as a whole, so a change in the properties, their order or their count fails here. The
  // baseline follows from the size: 13 / 8 is 1 in whole numbers, the descent, which leaves 12 for
  // the ascent.
  EXPECT_EQ(FileBytes("g13.bdf"),
            "STARTFONT 2.1\n"
            "FONT -tesserka-g13-medium-r-normal--13-130-72-72-c-130-iso10646-1\n"
            "SIZE 13 72 72\n"
            "FONTBOUNDINGBOX 13 13 0 -1\n"
            "STARTPROPERTIES 16\n"
            "FOUNDRY \"tesserka\"\n"
            "FAMILY_NAME \"g13\"\n"
            "WEIGHT_NAME \"Medium\"\n"
            "SLANT \"R\"\n"
            "SETWIDTH_NAME \"Normal\"\n"
            "ADD_STYLE_NAME \"\"\n"
            "PIXEL_SIZE 13\n"
            "POINT_SIZE 130\n"
            "RESOLUTION_X 72\n"
            "RESOLUTION_Y 72\n"
            "SPACING \"C\"\n"
            "AVERAGE_WIDTH 130\n"
            "CHARSET_REGISTRY \"ISO10646\"\n"
            "CHARSET_ENCODING \"1\"\n"
            "FONT_ASCENT 12\n"
            "FONT_DESCENT 1\n"
            "ENDPROPERTIES\n"
            "CHARS 1\n"
            "STARTCHAR uniE000\n"
            "ENCODING 57344\n"
            "SWIDTH 1000 0\n"
            "DWIDTH 13 0\n"
            "BBX 13 13 0 -1\n"
            "BITMAP\n"
            "FFF8\n8008\n4010\n2020\n1040\n0880\n0500\n0200\n0000\n0000\n0000\n0000\nAAA8\n"
            "ENDCHAR\n"
            "ENDFONT\n");
}

// Fonts as inputs: a BDF's glyphs (a proportional one among them, placed in
// the square by its box) and a hex font's keep their own code points, the
// patterns without a name take the next free ones, and every glyph takes
// the first input's size.
TEST(ConverterFont, FontInputsKeepTheirCodePointsBesidePatterns) {
  ScratchDir dir;
  const std::string foreign = std::string(TESSERKA_SOURCE_DIR) + "/tests/data/fonts/foreign.bdf";
  PatternFont bdf, hex;
  std::string error;
  ASSERT_TRUE(ReadBdfFont(FileBytes(foreign), bdf, nullptr, error)) << error;
  // 64 digits make a 16 x 16 glyph, 32 digits a half-width one, 8 dots wide and 16 high.
  const std::string hexText = "E000:" + std::string(64, 'F') + "\nF0001:" + std::string(32, '0') + "\n";
  WriteBytes("plane15.hex", hexText);
  ASSERT_TRUE(ReadHexFont(hexText, hex, error)) << error;
  const std::vector<std::string> a = Picture(16, 4), b = Picture(24, 5);
  WriteTextFile("a.pat", a);
  WriteTextFile("b.pat", b);

  ASSERT_EQ(Convert({foreign, "a.pat", "plane15.hex", "b.pat", "mixed.bdf"}).status, 0);
  PatternFont expected;
  expected.family = "Kiri Gaiji";  // the BDF's FAMILY_NAME: no --name was given
  expected.size = 16;
  // The font inputs' glyphs keep their names and advances; SWIDTH follows
  // the output's header.
  expected.glyphs = bdf.glyphs;
  for (PatternGlyph& glyph : expected.glyphs) glyph.swidth.clear();
  for (const PatternGlyph& glyph : hex.glyphs) expected.glyphs.push_back(glyph);
  // U+E000 is the hex font's, U+E001 and U+E003 the BDF's: the patterns take
  // U+E002 and U+E004.
  expected.glyphs.push_back({0xE002, DotsOfRows(a)});
  expected.glyphs.push_back({0xE004, DotsOfRows(EditorResampled(b, 16, 100))});
  // The glyphs were gathered by source; the file is compared byte for byte and holds them in
  // ascending code order.
  std::sort(expected.glyphs.begin(), expected.glyphs.end(),
            [](const PatternGlyph& x, const PatternGlyph& y) { return x.code < y.code; });
  EXPECT_EQ(FileBytes("mixed.bdf"), BdfText(expected));

  // A whole font into TrueType, and resampled to another size.
  ASSERT_EQ(Convert({"--name", "Kiri", foreign, "kiri.ttf"}).status, 0);
  // --name takes the place of the font's own family, so the expected font has to be renamed before
  // it is written.
  bdf.family = "Kiri";
  EXPECT_EQ(FileBytes("kiri.ttf"), TrueTypeFont(bdf));
  ASSERT_EQ(Convert({"--size", "24", "--thickness", "40", "plane15.hex", "big.bdf"}).status, 0);
  PatternFont big{"big", 24, {}};
  // The half-width glyph's advance is scaled with its dots: 8 of 16 is 12 of 24.
  for (const PatternGlyph& glyph : hex.glyphs)
    big.glyphs.push_back({glyph.code, DotsOfRows(EditorResampled(RowsOfDots(glyph.dots), 24, 40)), glyph.advance * 24 / 16});
  EXPECT_EQ(big.glyphs[1].advance, 12);
  EXPECT_EQ(FileBytes("big.bdf"), BdfText(big));
}
// A font input's own baseline is the output's (scaled with --size), and
// what the reader let pass is told on standard error, the conversion done.
TEST(ConverterFont, AFontInputKeepsItsBaselineAndItsWarningsAreTold) {
  ScratchDir dir;
  const std::string fonts = std::string(TESSERKA_SOURCE_DIR) + "/tests/data/fonts/";
  // The descent grows with the size: 3 of 20 becomes 3 x 40 / 20 = 6. It is the font's own 3,
  // where a font made from patterns would get 20 / 8 = 2.
  const struct {
    std::vector<std::string> args;
    int size, descent;
    const char* box;
  } cases[] = {
      {{fonts + "k20m-excerpt.bdf", "k20m.bdf"}, 20, 3, "FONTBOUNDINGBOX 20 20 0 -3\n"},
      {{"--size", "40", fonts + "k20m-excerpt.bdf", "k20m.bdf"}, 40, 6, "FONTBOUNDINGBOX 40 40 0 -6\n"},
      {{fonts + "gaiji.bdf", "gaiji.bdf"}, 16, 2, "FONTBOUNDINGBOX 16 16 0 -2\n"},
  };
  for (const auto& c : cases) {
    const ConvertRun run = Convert(c.args);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::string text = FileBytes(c.args.back());
    EXPECT_NE(text.find(c.box), std::string::npos) << c.box;
    PatternFont font;
    std::string error;
    ASSERT_TRUE(ReadBdfFont(text, font, nullptr, error)) << error;
    EXPECT_EQ(font.size, c.size);
    EXPECT_EQ(font.descent, c.descent);
  }
  std::string counted = FileBytes(fonts + "foreign.bdf");
  // Makes the header's count differ from the five glyphs read, which the reader lets pass with a
  // warning.
  counted.replace(counted.find("CHARS 5\n"), 8, "CHARS 7\n");
  WriteBytes("kiri.bdf", counted);
  const ConvertRun run = Convert({"kiri.bdf", "out.bdf"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err,
            "tesserka-convert: warning: kiri.bdf: line 70: 1 glyph without a code point (no ENCODING, or ENCODING -1) "
            "is kept in the file untouched but not read\n"
            "tesserka-convert: warning: kiri.bdf: line 18: CHARS says 7, the font holds 5 glyphs\n");
  EXPECT_TRUE(std::filesystem::exists("out.bdf"));
}


TEST(ConverterErrors, EveryErrorNamesTheFileAndLeavesOutAsItWas) {
  ScratchDir dir;
  WriteTextFile("a.pat", Picture(16, 1));
  WriteTextFile("E001.pat", Picture(16, 2));
  std::filesystem::create_directory("folder");
  std::filesystem::create_directory("pats.pat");
  std::filesystem::create_directory("fonts.bdf");
  std::filesystem::create_directory("dir");
  WriteBytes("font.bdf", "STARTFONT 2.1\nFONT f\nSIZE 1 72 72\nFONTBOUNDINGBOX 1 1 0 0\nCHARS 1\nSTARTCHAR u\n"
                         "ENCODING 57345\nBBX 1 1 0 0\nBITMAP\n80\nENDCHAR\nENDFONT\n");
  WriteBytes("broken.bdf", "not a font\n");
  WriteBytes("nonchar.hex", "FFFD:" + std::string(64, '0') + "\nFFFE:" + std::string(64, 'F') + "\n");
  const std::string kTooLong(20000, 'x');
  // One byte is far short of the 32 that a 16 x 16 picture needs, yet the message expected for
  // this file is about its code point, which its name already gives.
  WriteTextFile("e001.xbm", {"#define e001_width 16", "#define e001_height 16", "static char e001_bits[] = {", " 0x00 };"});
  WriteBytes("notes.txt", "not a pattern\n");
  ASSERT_EQ(Convert({"a.pat", "tall.png"}).status, 0);  // cut short below
  const std::string saved = FileBytes("tall.png");
  // A PNG ends in the 12 bytes of its IEND chunk, so cutting 16 takes that chunk and the last four
  // bytes of the one before it.
  WriteBytes("bad.png", saved.substr(0, saved.size() - 16));
  {
    // 16 wide, 15 high.
    DotPicture picture;
    picture.width = 16;
    picture.height = 15;
    picture.dots.assign(16 * 15, 1);
    std::string bytes;
    ASSERT_TRUE(EncodePngDots(picture, bytes));
    WriteBytes("wide.png", bytes);
  }
  // An empty message marks a row that must succeed; the others give the start of the message, with
  // status 1 unless the command line itself is refused. For OUT.css the message names OUT.ttf,
  // since a web font is written as several files and that one is reported first.
  const struct {
    std::vector<std::string> args;
    std::string message;
    int status = 1;  // 2: the command line itself is refused
  } table[] = {
      {{"missing.pat", "OUT.pat"}, "missing.pat: No such file or directory"},
      {{"missing/in.pat", "OUT.pat"}, "missing/in.pat: No such file or directory"},
      {{"a.pat/in.pat", "OUT.pat"}, "a.pat/in.pat: Not a directory"},
      {{"folder", "OUT.pat"}, "folder: is a folder"},
      {{"/dev/zero", "OUT.pat"}, "/dev/zero: is not a regular file"},
      {{"notes.txt", "OUT.pat"}, "notes.txt: not a pattern text, X BitMap or PNG file"},
      {{"wide.png", "OUT.pat"}, "wide.png: is a PNG picture that is not square"},
      {{"bad.png", "OUT.pat"}, "bad.png: is a damaged or unreadable PNG file"},
      {{"a.pat", "folder/../folder", "OUT.pat"}, "OUT.pat: many inputs make a font only", 2},
      {{"a.pat", "missing/OUT.pat"}, "missing/OUT.pat: cannot be written: No such file or directory\n"},
      {{"a.pat", "pats.pat"}, "pats.pat: cannot be written: Is a directory\n"},
      {{"a.pat", "fonts.bdf"}, "fonts.bdf: cannot be written: Is a directory\n"},
      {{"a.pat", "E001.pat", "e001.xbm", "OUT.bdf"}, "e001.xbm: code point U+E001 is already E001.pat's"},
      {{"a.pat", "notes.txt", "OUT.bdf"}, "notes.txt: not a pattern text"},
      {{"a.pat", "wide.png", "OUT.hex"}, "wide.png: is a PNG picture that is not square"},
      {{"a.pat", "bad name.bdf"}, ""},  // accepted: a blank is allowed in a family name
      {{"a.pat", "a*b.bdf"}, ""},  // accepted: the family is "a_b"
      {{"a.pat", ".bdf"}, ".bdf: \"\" cannot be a font name (it is empty; choose one with --name)"},
      {{"a.pat", "dir/.hex"}, "dir/.hex: \"\" cannot be a font name"},
      {{"a.pat", "..bdf"}, "..bdf: \".\" cannot be a font name (a name starting with \".\" makes a hidden file"},
      {{"--name", "", "a.pat", "OUT.bdf"}, "--name '': not a font name (it is empty)", 2},
      {{"--name", "a,b", "a.pat", "OUT.bdf"}, "--name 'a,b': not a font name (printable ASCII without - ? * , \")", 2},
      {{"--name", ".", "a.pat", "OUT.bdf"},
       "--name '.': not a font name (a name starting with \".\" makes a hidden file, which fontconfig never lists)", 2},
      {{"--name", "..", "a.pat", "OUT.ttf"}, "--name '..': not a font name (a name starting with \".\"", 2},
      {{"--name", kTooLong, "a.pat", "OUT.ttf"},
       "--name '" + kTooLong + "': not a font name (longer than the 10890 characters a TrueType name table holds)", 2},
      {{"nonchar.hex", "OUT.bdf"}, ""},  // a BDF holds it (a TrueType leaves it out: below)
      {{"--size", "24", "a.pat", "OUT.hex"}, "OUT.hex: a hex font takes 16 x 16 glyphs only"},
      {{"a.pat", "missing/OUT.ttf"}, "missing/OUT.ttf: cannot be written: No such file or directory\n"},
      {{"a.pat", "missing/OUT.css"}, "missing/OUT.ttf: cannot be written: No such file or directory\n"},
      {{"--install", "a.pat", "OUT.pat"}, "--install is for fonts", 2},
      {{"--uninstall", "x", "a.pat", "OUT.ttf"}, "--uninstall takes the family's name alone", 2},
      {{"--uninstall", "a-b"}, "--uninstall 'a-b': not a font name", 2},
      {{"E001.pat", "font.bdf", "OUT.ttf"}, "font.bdf: code point U+E001 is already E001.pat's"},
      {{"broken.bdf", "OUT.ttf"}, "broken.bdf: line 1: "},
      {{"missing.hex", "OUT.ttf"}, "missing.hex: no such file"},
  };
  for (const auto& t : table) {
    const std::string out = t.args.back();
    // An output that is a folder or lies in one is not filled beforehand, as missing/ does not
    // exist and a folder cannot hold text.
    const bool plain = out.find('/') == std::string::npos && !std::filesystem::is_directory(out);
    if (plain) WriteBytes(out, "old contents");
    // Taken after OUT is filled, so that OUT belongs to the list and a temporary file left behind
    // stands out.
    const std::vector<std::string> before = DirectoryNames();
    const ConvertRun run = Convert(t.args);
    if (t.message.empty()) {
      EXPECT_EQ(run.status, 0) << run.err;
      continue;
    }
    EXPECT_EQ(run.status, t.status) << t.message;
    EXPECT_EQ(run.err.find("tesserka-convert: " + t.message), 0u) << run.err;
    EXPECT_EQ(run.err.back(), '\n');
    EXPECT_EQ(DirectoryNames(), before) << "no file added or removed: " << t.message;
    if (plain) {
      EXPECT_EQ(FileBytes(out), "old contents") << t.message;
    }
  }
}


TEST(ConverterErrors, AWebFontsFilesAreReplacedAllOrNone) {
  ScratchDir dir;
  WriteTextFile("a.pat", Picture(16, 1));
  const std::vector<std::string> outputs = {"web.ttf", "web.css", "web.html"};
  for (const std::string& name : outputs) WriteBytes(name, "old " + name);
  // A folder in the place of one of the four files makes the writing of that one fail while the
  // others could be written.
  std::filesystem::create_directory("web.woff2");
  const std::vector<std::string> before = DirectoryNames();
  const ConvertRun refused = Convert({"a.pat", "web.html"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, "tesserka-convert: web.woff2: cannot be written: Is a directory\n");
  for (const std::string& name : outputs) EXPECT_EQ(FileBytes(name), "old " + name) << name;
  EXPECT_EQ(DirectoryNames(), before) << "no temporary left";
  std::filesystem::remove("web.woff2");
  const ConvertRun written = Convert({"a.pat", "web.html"});
  ASSERT_EQ(written.status, 0) << written.err;
  for (const std::string& name : outputs) EXPECT_NE(FileBytes(name), "old " + name) << name;
  EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{"a.pat", "web.css", "web.html", "web.ttf", "web.woff2"}));
}

TEST(ConverterProgram, InstallingIsPartOfAllOrNone) {
  ScratchDir dir;
  WriteTextFile("a.pat", Picture(16, 1));
  const std::string here = std::filesystem::current_path().string();
  // Home, data and cache folders are put inside the scratch folder, so that --install does not
  // touch the fonts of the user who runs the tests.
  const std::string program = "HOME=" + here + "/home XDG_DATA_HOME=" + here + "/data XDG_CACHE_HOME=" + here +
                              "/cache " + TESSERKA_CONVERT + " --install a.pat web.css";
  const std::vector<std::string> outputs = {"web.ttf", "web.woff2", "web.css"};
  for (const std::string& name : outputs) WriteBytes(name, "old " + name);
  std::string err;
  // The installed copy cannot be put in (its folder is a file): no output is replaced.
  WriteBytes("data", "not a folder");
  EXPECT_EQ(Shell(program, err), 1);
  EXPECT_NE(err.find("cannot be made"), std::string::npos) << err;
  for (const std::string& name : outputs) EXPECT_EQ(FileBytes(name), "old " + name) << name;
  // An output cannot be written: the font is not installed.
  std::filesystem::remove("data");
  std::filesystem::remove("web.woff2");
  std::filesystem::create_directory("web.woff2");
  EXPECT_EQ(Shell(program, err), 1);
  EXPECT_EQ(err, "tesserka-convert: web.woff2: cannot be written: Is a directory\n");
  EXPECT_FALSE(std::filesystem::exists("data/fonts/tesserka/web.ttf"));
  EXPECT_EQ(FileBytes("web.ttf"), "old web.ttf");
  // No data, home or cache folder is in the list, so nothing of the installing is left behind
  // either.
  EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{"a.pat", "web.css", "web.ttf", "web.woff2"}));
}


TEST(ConverterProgram, AMemberRewritingASharedFontKeepsItsOwnerGroupModeAndLinks) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to share a font with another user";
  ScratchDir dir;
  ::chmod(".", 0777);
  WriteTextFile("a.pat", Picture(16, 1));
  WriteTextFile("b.pat", Picture(16, 2));
  ASSERT_EQ(Convert({"a.pat", "shared.bdf"}).status, 0);
  ASSERT_EQ(::chown("shared.bdf", 0, 100), 0);  // root:users 0664, a second name beside it
  ASSERT_EQ(::chmod("shared.bdf", 0664), 0);
  // A new file swapped in under the old name would leave also.bdf with the old contents; the
  // second name shows that the same file was rewritten.
  std::filesystem::create_hard_link("shared.bdf", "also.bdf");
  const std::string old = FileBytes("shared.bdf");
  std::string err;
  // The user 65534 is not the owner, and its main group is not the file's; group 100, added here,
  // gives it the right to write.
  const int status = Shell(std::string("setpriv --reuid=65534 --regid=65534 --groups=100 ") + TESSERKA_CONVERT +
                               " b.pat shared.bdf",
                           err);
  // 127 is the shell's status for a command it cannot find. A message that starts with setpriv
  // comes from that tool and not from the converter, so it skips the test too.
  if (status == 127 || err.find("setpriv") == 0) GTEST_SKIP() << "setpriv cannot run here: " << err;
  ASSERT_EQ(status, 0) << err;
  struct stat st {};
  ASSERT_EQ(::stat("shared.bdf", &st), 0);
  EXPECT_EQ(st.st_uid, 0u);
  EXPECT_EQ(st.st_gid, 100u);
  EXPECT_EQ(st.st_mode & 07777, 0664u);
  EXPECT_NE(FileBytes("shared.bdf"), old);
  EXPECT_EQ(FileBytes("also.bdf"), FileBytes("shared.bdf"));
  EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{"a.pat", "also.bdf", "b.pat", "shared.bdf"}));
}


TEST(ConverterProgram, TheProgramExitsWithTheStatusAndWritesTheMessage) {
  ScratchDir dir;
  const std::string program = TESSERKA_CONVERT;
  std::string err;
  EXPECT_EQ(Shell(program + " --help >help.txt", err), 0);
  EXPECT_EQ(FileBytes("help.txt").substr(0, 23), "usage: tesserka-convert");
  EXPECT_EQ(Shell(program + " absent.pat out.png", err), 1);
  EXPECT_EQ(err, "tesserka-convert: absent.pat: No such file or directory\n");
  EXPECT_FALSE(std::filesystem::exists("out.png"));
  WriteTextFile("E000.pat", Picture(16, 5));
  EXPECT_EQ(Shell(program + " E000.pat out.png", err), 0) << err;
  EXPECT_EQ(PngDots("out.png"), Picture(16, 5)) << "the program has the PNG service";
  // The WOFF2 encoder run from the program itself: libwoff2's bytes of the
  // font's TrueType with its contours started at their left (the TrueType
  // file beside it starts them in line), and nothing of libwoff2's on standard
  // error.
  EXPECT_EQ(Shell(program + " E000.pat out.css", err), 0) << err;
  EXPECT_EQ(err, "");
  // The family is taken from the written file itself, so the comparison needs no name of its own;
  // the same font then gives the source of the WOFF2 with the other contour start.
  const PatternFont font{TrueTypeFamilyName(FileBytes("out.ttf")), 16, {{0xE000, DotsOfRows(Picture(16, 5))}}};
  EXPECT_EQ(TrueTypeFont(font), FileBytes("out.ttf"));
  std::string woff2;
  ASSERT_TRUE(EncodeWoff2(TrueTypeFont(font, ContourStart::AtLeft), woff2));
  EXPECT_EQ(FileBytes("out.woff2"), woff2);
}

// The font tools are test dependencies (xfonts-utils, python3-fonttools): a
// missing tool fails the test.
TEST(ConverterProgram, TheBdfFontBecomesAnOpenTypeFontWithTheGlyphsAtTheirCodePoints) {
  ScratchDir dir;
  std::string err;
  for (const char* tool : {"bdftopcf", "fonttosfnt"})
    ASSERT_EQ(Shell(std::string("command -v ") + tool + " >/dev/null", err), 0) << tool << " is missing (xfonts-utils)";
  ASSERT_EQ(Shell("/usr/bin/python3 -c 'import fontTools'", err), 0) << "python3-fonttools is missing: " << err;
  const std::string program = TESSERKA_CONVERT;
  const std::string reader = std::string(TESSERKA_SOURCE_DIR) + "/tests/font/read_otb.py";
  // 1 is the smallest size and 64 the largest; 37 is no multiple of 8, so its rows end inside a
  // byte.
  for (int size : {1, 16, 24, 37, 64}) {
    // Scattered dots, a full descender row, an empty glyph and one dot in
    // the middle (the tools crop empty edges; the dots must stay in place).
    const char* names[] = {"E000.pat", "uE010.pat", "heart.pat", "U+E0FF.pat", "dot.pat"};
    // heart.pat and dot.pat name no code point. U+E000 is taken, so they get U+E001 and U+E002 in
    // the order given.
    const char32_t codes[] = {0xE000, 0xE010, 0xE001, 0xE0FF, 0xE002};
    std::vector<std::string> args;
    std::map<char32_t, std::vector<std::string>> glyphs;
    for (unsigned k = 0; k < 5; ++k) {
      std::vector<std::string> picture = Picture(size, k + 11 * static_cast<unsigned>(size));
      const std::string empty(static_cast<size_t>(size), '-');
      if (k == 1) picture.back() = std::string(static_cast<size_t>(size), '#');
      if (k >= 3) picture.assign(static_cast<size_t>(size), empty);
      // At 16 this is row 8, column 5, counted from 0; at 1 it is the single cell.
      if (k == 4) picture[static_cast<size_t>(size / 2)][static_cast<size_t>(size / 3)] = '#';
      WriteTextFile(names[k], picture);
      glyphs[codes[k]] = picture;
      args.push_back(names[k]);
    }
    std::string command = program + " --name gaiji";
    for (const std::string& a : args) command += " " + a;
    ASSERT_EQ(Shell(command + " gaiji.bdf", err), 0) << err;
    EXPECT_EQ(Shell("bdftopcf -o gaiji.pcf gaiji.bdf", err), 0) << size;
    EXPECT_EQ(err, "") << "bdftopcf warns at " << size;
    EXPECT_EQ(Shell("fonttosfnt -o gaiji.otb gaiji.bdf", err), 0) << size;
    EXPECT_EQ(err, "") << "fonttosfnt warns at " << size;
    std::string expected;
    for (const auto& [code, rows] : glyphs) {
      char head[16];
      std::snprintf(head, sizeof head, "U+%04X\n", static_cast<unsigned>(code));
      expected += head;
      for (const std::string& row : rows) expected += row + "\n";
    }
    // Whole-number division, as in the font's own baseline: 37 - 37 / 8 is 33, and at size 1 the
    // ascent is 1 with no descent.
    const std::string ascent = std::to_string(size - size / 8);
    EXPECT_EQ(ShellOutput("/usr/bin/python3 " + reader + " gaiji.otb " + std::to_string(size) + " " + ascent), expected)
        << size;
  }
}

// A font input's noncharacters (GNU Unifont's hex draws 32) are left out of
// a TrueType and its web font with a warning naming them; the rest converts.
TEST(ConverterFont, NoncharactersAreLeftOutOfATrueTypeWithAWarning) {
  ScratchDir dir;
  // Three noncharacters are drawn and the one ordinary character, U+FFFD, is blank; it has to
  // remain, or the font would have nothing left to map.
  WriteBytes("nonchar.hex", "FDD0:" + std::string(64, 'F') + "\nFFFD:" + std::string(64, '0') + "\nFFFE:" +
                                std::string(64, 'F') + "\nFFFF:" + std::string(64, 'F') + "\n");
  for (const char* out : {"out.ttf", "out.css"}) {
    const ConvertRun run = Convert({"nonchar.hex", out});
    EXPECT_EQ(run.status, 0) << run.err;
    // Neighbouring code points are joined into a range, FFFE-FFFF, while FDD0 stands alone. The
    // name at the end is the output asked for, even when that is out.css.
    EXPECT_EQ(run.err, "tesserka-convert: warning: U+FDD0, U+FFFE-FFFF: noncharacters, which a TrueType font does not "
                       "map, left out of " + std::string(out) + "\n");
  }
  std::string err;
  EXPECT_EQ(Shell("ots-sanitize out.ttf >/dev/null", err), 0) << err;
  const std::string reader = std::string(TESSERKA_SOURCE_DIR) + "/tests/font/read_ttf.py";
  EXPECT_EQ(ShellOutput("/usr/bin/python3 " + reader + " out.ttf 2>&1 | head -n 1"), "cmap FFFD\n");
}
