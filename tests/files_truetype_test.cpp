// The TrueType and WOFF2 fonts and the web font the converter writes,
// judged by the tools that use them: OpenType Sanitizer (what browsers run
// on a web font), FreeType drawing every glyph at N and 2N pixels in each of
// its modes, fontTools reading it back, fontconfig's fc-query and fc-list,
// and Pango drawing a glyph from the font installed with --install. The
// tools are test dependencies (opentype-sanitizer, libfreetype-dev,
// python3-fonttools, fontconfig, pango1.0-tools): a missing one fails.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <span>
#include <string_view>

#include "files/file_kinds.h"
#include "fonts/glyph_dots.h"
#include "editor/code_points.h"
#include "files/text_file.h"
#include "files_test_support.h"
#include "fonts/converter.h"
#include "fonts/font_install.h"
#include "fonts/font_reader.h"
#include "fonts/truetype_writer.h"
#include "platform/png_codec.h"

namespace {

using Glyphs = std::map<char32_t, std::vector<std::string>>;

std::vector<std::string> Square(int n, char symbol) {
  return std::vector<std::string>(static_cast<size_t>(n), std::string(static_cast<size_t>(n), symbol));
}

// Margins of the inset block: left, top, right, bottom, all different.
struct Margins {
  int left, top, right, bottom;
};
Margins MarginsOf(int n) { return {n / 6, n / 5, n / 4, n / 3}; }

std::vector<std::string> Inset(int n) {
  const Margins m = MarginsOf(n);
  std::vector<std::string> rows = Square(n, '-');
  for (int r = m.top; r < n - m.bottom; ++r)
    for (int c = m.left; c < n - m.right; ++c) rows[static_cast<size_t>(r)][static_cast<size_t>(c)] = '#';
  return rows;
}

// The glyphs every font of the tests has, at side n: scattered dots, a ring
// (a hole), dots touching only at their corners, a full square, an empty
// glyph, a block with a margin of its own on every side (so side bearings
// and the vertical metrics are seen), and scattered dots at a code point of
// plane 15.
Glyphs TestGlyphs(int n) {
  Glyphs glyphs;
  unsigned seed = static_cast<unsigned>(n) * 7919u;
  auto scattered = [&] {
    std::vector<std::string> rows = Square(n, '-');
    for (std::string& row : rows)
      for (char& c : row) {
        seed = seed * 1103515245u + 12345u;
        if ((seed >> 16) % 5 < 2) c = '#';
      }
    return rows;
  };
  glyphs[0xE000] = scattered();
  std::vector<std::string> ring = Square(n, '#'), diagonal = Square(n, '-');
  for (int r = n / 4; r < n - n / 4; ++r)
    for (int c = n / 4; c < n - n / 4; ++c) ring[static_cast<size_t>(r)][static_cast<size_t>(c)] = '-';
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < n; ++c)
      if ((r + c) % 2 == 0) diagonal[static_cast<size_t>(r)][static_cast<size_t>(c)] = '#';
  glyphs[0xE001] = ring;
  glyphs[0xE002] = diagonal;
  glyphs[0xE003] = Square(n, '#');
  glyphs[0xE004] = Square(n, '-');
  glyphs[0xE005] = Inset(n);
  glyphs[0xF0000] = scattered();
  return glyphs;
}

std::string CodeName(char32_t code) {
  char text[16];
  std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(code));
  return text;
}

// Writes each glyph as a pattern file named after its code point; the names.
std::string WritePatterns(const Glyphs& glyphs) {
  std::string names;
  for (const auto& [code, rows] : glyphs) {
    WriteTextFile(CodeName(code) + ".pat", rows);
    names += " " + CodeName(code) + ".pat";
  }
  return names;
}

// The glyph at scale dots a pixel: the picture it must be, one pixel a symbol.
std::vector<std::string> Scaled(const std::vector<std::string>& rows, int scale) {
  std::vector<std::string> out;
  for (const std::string& row : rows) {
    std::string line;
    for (char c : row) line += std::string(static_cast<size_t>(scale), c == '#' ? '#' : '-');
    for (int k = 0; k < scale; ++k) out.push_back(line);
  }
  return out;
}

// The ways FreeType is asked to draw: mono and grey, then the same with its
// auto-hinter forced.
struct RenderMode {
  const char* mode;
  FT_Int32 flags;
};
constexpr RenderMode kRenderModes[] = {
    {"mono", FT_LOAD_TARGET_MONO},
    {"grey", FT_LOAD_TARGET_NORMAL},
    {"mono, auto-hinted", FT_LOAD_TARGET_MONO | FT_LOAD_FORCE_AUTOHINT},
    {"grey, auto-hinted", FT_LOAD_TARGET_NORMAL | FT_LOAD_FORCE_AUTOHINT},
};

// FreeType's rendering of a glyph at px pixels a square whose baseline is
// ascent pixels below its top, placed by the bitmap's offsets from the
// origin: set where the mono bitmap's bit is set, or where the grey coverage
// is at least half. Its advance must be advance pixels (the square's side
// when not given).
std::vector<std::string> FreeTypeGlyph(FT_Face face, char32_t code, int px, int ascent, FT_Int32 flags,
                                       std::string& problem, int advance = -1) {
  std::vector<std::string> rows = Square(px, '-');
  if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(px)) != 0) return problem = "no size", rows;
  const FT_UInt index = FT_Get_Char_Index(face, code);
  if (index == 0) return problem = "no glyph", rows;
  if (FT_Load_Glyph(face, index, flags | FT_LOAD_RENDER) != 0) return problem = "not loaded", rows;
  const FT_GlyphSlot slot = face->glyph;
  const FT_Bitmap& bitmap = slot->bitmap;
  if (slot->advance.x != (advance < 0 ? px : advance) * 64) problem = "advance " + std::to_string(slot->advance.x / 64);
  for (unsigned y = 0; y < bitmap.rows; ++y)
    for (unsigned x = 0; x < bitmap.width; ++x) {
      const unsigned char* line = bitmap.buffer + static_cast<long>(y) * bitmap.pitch;
      const bool set = bitmap.pixel_mode == FT_PIXEL_MODE_MONO ? (line[x / 8] & (0x80 >> (x % 8))) != 0 : line[x] >= 128;
      if (!set) continue;
      const int r = ascent - slot->bitmap_top + static_cast<int>(y), c = slot->bitmap_left + static_cast<int>(x);
      if (r < 0 || r >= px || c < 0 || c >= px) {
        problem = "a pixel outside the square";
        continue;
      }
      rows[static_cast<size_t>(r)][static_cast<size_t>(c)] = '#';
    }
  return rows;
}

// The font given up to the writer (its rows freed as the outlines are made)
// gives the same bytes as the font kept: for the test glyphs at small and
// large sides, a font of empty glyphs, and one whose glyph data passes
// 128 KB (long loca offsets).
TEST(TrueTypeFont, AFontGivenUpGivesTheSameBytes) {
  const auto fontOf = [](const Glyphs& glyphs, int n) {
    PatternFont font;
    font.family = "Given Up";
    font.size = n;
    for (const auto& [code, rows] : glyphs) font.glyphs.push_back({code, DotsOfRows(rows)});
    return font;
  };
  Glyphs empty, checkered;
  for (char32_t code = 0xE000; code < 0xE003; ++code) empty[code] = Square(8, '-');
  for (char32_t code = 0xE000; code < 0xE010; ++code) checkered[code] = TestGlyphs(64)[0xE002];
  const struct {
    const char* what;
    PatternFont font;
  } cases[] = {
      {"16 x 16", fontOf(TestGlyphs(16), 16)},
      {"64 x 64", fontOf(TestGlyphs(64), 64)},
      {"empty glyphs", fontOf(empty, 8)},
      {"long offsets", fontOf(checkered, 64)},
  };
  for (const auto& c : cases) {
    const std::string kept = TrueTypeFont(c.font);
    ASSERT_FALSE(kept.empty()) << c.what;
    PatternFont given = c.font;
    EXPECT_EQ(TakeTrueTypeFont(std::move(given)), kept) << c.what;
    EXPECT_TRUE(given.glyphs.empty()) << c.what;
  }
  // The long offsets' case is one: its loca format (head's last but one field) is 1.
  const std::string longFont = TrueTypeFont(cases[3].font);
  const size_t head = longFont.find("head");
  ASSERT_NE(head, std::string::npos);
  const size_t at = (static_cast<unsigned char>(longFont[head + 8]) << 24 | static_cast<unsigned char>(longFont[head + 9]) << 16 |
                     static_cast<unsigned char>(longFont[head + 10]) << 8 | static_cast<unsigned char>(longFont[head + 11]));
  EXPECT_EQ(longFont[at + 51], 1) << "indexToLocFormat";
}

// The em of a font of side n in font units.
int Em(int n) { return TrueTypeUnitsPerDot(n) * n; }

// What read_ttf.py says of a font of the test glyphs at side n after its
// directory: the names, embedding allowed, fixed pitch, a directory in tag
// order with its search fields, the whole file's sum, a vertical line the em
// wide around its centre, and every field fontTools recomputes as written.
std::string Fields(int n) {
  return "names Gaiji Test|Regular|Gaiji Test|GaijiTest\nfsType 0, fixed pitch 1\n"
         "directory sorted, search fields right\nwhole-file sum B1B0AFBA\nvhea " +
         std::to_string(Em(n) / 2) + " " + std::to_string(-Em(n) / 2) + "\nrecalculated same\n";
}

TEST(TrueTypeFont, EveryToolDrawsEveryGlyphDotForDot) {
  ScratchDir dir;
  std::string err;
  ASSERT_EQ(Shell("command -v ots-sanitize >/dev/null", err), 0) << "ots-sanitize is missing (opentype-sanitizer)";
  ASSERT_EQ(Shell("command -v fc-query >/dev/null", err), 0) << "fc-query is missing (fontconfig)";
  ASSERT_EQ(Shell("/usr/bin/python3 -c 'import fontTools'", err), 0) << "python3-fonttools is missing: " << err;
  FT_Library library;
  ASSERT_EQ(FT_Init_FreeType(&library), 0);
  const std::string program = TESSERKA_CONVERT;
  const std::string reader = std::string(TESSERKA_SOURCE_DIR) + "/tests/font/read_ttf.py";
  for (int n : {1, 16, 24, 37, 64}) {
    const std::string at = " at " + std::to_string(n);
    const Glyphs glyphs = TestGlyphs(n);
    const std::string names = WritePatterns(glyphs);
    ASSERT_EQ(Shell(program + " --name 'Gaiji Test'" + names + " gaiji.html", err), 0) << err;
    EXPECT_EQ(err, "") << "nothing on standard error, not even the WOFF2 encoder's sizes";
    for (const char* file : {"gaiji.ttf", "gaiji.woff2"}) {
      EXPECT_EQ(Shell(std::string("ots-sanitize ") + file + " >/dev/null", err), 0) << file << at << ": " << err;
    }
    const std::string ttf = FileBytes("gaiji.ttf");
    EXPECT_EQ(ttf.size() % 4, 0u);

    std::string codes = "cmap", charset;
    for (const auto& [code, rows] : glyphs) codes += " " + CodeName(code);
    EXPECT_EQ(ShellOutput("/usr/bin/python3 " + reader + " gaiji.ttf 2>&1"),
              codes + "\nnotdef empty " + std::to_string(Em(n)) +
                  "\ntables head hhea maxp OS/2 hmtx cmap prep loca glyf name post gasp vhea vmtx\n" + Fields(n))
        << at;
    EXPECT_EQ(ShellOutput("fc-query -f '%{scalable}|%{charset}|%{family}|%{spacing}' gaiji.ttf"),
              "True|e000-e005 f0000|Gaiji Test|100")
        << at;

    // The TrueType and the WOFF2 (whose contours start and run otherwise),
    // both as FreeType reads them.
    for (const char* file : {"gaiji.ttf", "gaiji.woff2"}) {
    const std::string at = " at " + std::to_string(n) + " in " + file;
    const std::string bytes = FileBytes(file);
    FT_Face face;
    ASSERT_EQ(FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(bytes.data()), static_cast<FT_Long>(bytes.size()), 0, &face), 0) << at;
    for (int scale : {1, 2})
      for (const RenderMode& mode : kRenderModes)
        for (const auto& [code, rows] : glyphs) {
          std::string problem;
          EXPECT_EQ(FreeTypeGlyph(face, code, n * scale, (n - n / 8) * scale, mode.flags, problem), Scaled(rows, scale))
              << "U+" << CodeName(code) << at << " x" << scale << ", " << mode.mode;
          EXPECT_EQ(problem, "") << "U+" << CodeName(code) << at << " x" << scale << ", " << mode.mode;
        }
    // Laid out vertically, the inset block stands its top margin below the
    // top of a column the em high, its left bearing its left margin (in
    // pixels, a pixel a dot).
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(n));
    ASSERT_EQ(FT_Load_Char(face, 0xE005, FT_LOAD_VERTICAL_LAYOUT), 0) << at;
    const FT_Glyph_Metrics& metrics = face->glyph->metrics;
    const Margins margin = MarginsOf(n);
    EXPECT_EQ(metrics.vertAdvance, 64 * n) << at;
    EXPECT_EQ(metrics.vertBearingY, 64 * margin.top) << at;
    EXPECT_EQ(metrics.horiBearingX, 64 * margin.left) << at;
    EXPECT_EQ(metrics.height, 64 * (n - margin.top - margin.bottom)) << at;
    // A character the font lacks is its empty .notdef.
    EXPECT_EQ(FT_Get_Char_Index(face, 'A'), 0u);
    ASSERT_EQ(FT_Load_Glyph(face, 0, FT_LOAD_RENDER), 0);
    EXPECT_EQ(face->glyph->bitmap.width * face->glyph->bitmap.rows, 0u) << at;
    FT_Done_Face(face);
    }
  }
  FT_Done_FreeType(library);
}

// Each real font converted: OpenType Sanitizer passes it, nothing is said on
// standard error, and FreeType draws every glyph dot for dot on the font's
// own baseline (its ascent below the top of the square).
TEST(TrueTypeFont, RealFontsConvertDotForDotOnTheirBaseline) {
  ScratchDir dir;
  std::string err;
  ASSERT_EQ(Shell("command -v ots-sanitize >/dev/null", err), 0) << "ots-sanitize is missing (opentype-sanitizer)";
  FT_Library library;
  ASSERT_EQ(FT_Init_FreeType(&library), 0);
  for (const RealFontFixture& fixture : RealFontFixtures()) {
    const std::string file = std::string(TESSERKA_SOURCE_DIR) + "/tests/data/fonts/" + fixture.file;
    ASSERT_EQ(Shell(std::string(TESSERKA_CONVERT) + " --name Real " + file + " real.ttf", err), 0) << fixture.file << err;
    EXPECT_EQ(err, "") << fixture.file;
    EXPECT_EQ(Shell("ots-sanitize real.ttf >/dev/null", err), 0) << fixture.file << ": " << err;
    PatternFont font;
    const std::string text = FileBytes(file);
    ASSERT_TRUE(IsHexFontName(file) ? ReadHexFont(text, font, err) : ReadBdfFont(text, font, nullptr, err)) << err;
    const std::string ttf = FileBytes("real.ttf");
    FT_Face face;
    ASSERT_EQ(FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(ttf.data()), static_cast<FT_Long>(ttf.size()), 0, &face), 0);
    const int n = fixture.size;
    for (const PatternGlyph& glyph : font.glyphs) {
      std::string problem;
      // Each glyph advances its own width (DWIDTH, a hex glyph's 8 or 16).
      EXPECT_EQ(FreeTypeGlyph(face, glyph.code, n, n - fixture.descent, FT_LOAD_TARGET_MONO, problem,
                              AdvanceOf(glyph, n)),
                RowsOfDots(glyph.dots))
          << fixture.file << " U+" << CodeName(glyph.code);
      EXPECT_EQ(problem, "") << fixture.file << " U+" << CodeName(glyph.code);
    }
    FT_Done_Face(face);
  }
  FT_Done_FreeType(library);
}

// A font whose every glyph is empty passes the sanitizer as TrueType and as
// WOFF2 (its .notdef holds one point, which covers nothing: a glyf table
// without a glyph of data is refused) and reads back with its fields right.
TEST(TrueTypeFont, AFontOfEmptyGlyphsPassesTheSanitizer) {
  ScratchDir dir;
  std::string err;
  ASSERT_EQ(Shell("command -v ots-sanitize >/dev/null", err), 0) << "ots-sanitize is missing (opentype-sanitizer)";
  Glyphs empty;
  for (char32_t code : {0xE000, 0xE001}) empty[code] = Square(16, '-');
  ASSERT_EQ(Shell(std::string(TESSERKA_CONVERT) + " --name 'Gaiji Test'" + WritePatterns(empty) + " gaiji.html", err), 0)
      << err;
  for (const char* file : {"gaiji.ttf", "gaiji.woff2"})
    EXPECT_EQ(Shell(std::string("ots-sanitize ") + file + " >/dev/null", err), 0) << file << ": " << err;
  const std::string reader = std::string(TESSERKA_SOURCE_DIR) + "/tests/font/read_ttf.py";
  EXPECT_EQ(ShellOutput("/usr/bin/python3 " + reader + " gaiji.ttf 2>&1"),
            "cmap E000 E001\nnotdef empty " + std::to_string(Em(16)) + "\n"
            "tables head hhea maxp OS/2 hmtx cmap prep loca glyf name post gasp vhea vmtx\n" +
                Fields(16));
}

// Each glyph's own advance: a hex font's half-width glyph advances half the
// em in the TrueType, a proportional BDF's glyphs their DWIDTH, and FreeType
// draws each dot for dot; the metrics fontTools recomputes agree, and the
// font is of fixed pitch only when every glyph has one advance.
TEST(TrueTypeFont, EachGlyphAdvancesItsOwnWidth) {
  ScratchDir dir;
  std::string err;
  ASSERT_EQ(Shell("command -v ots-sanitize >/dev/null", err), 0) << "ots-sanitize is missing (opentype-sanitizer)";
  const std::string fonts = std::string(TESSERKA_SOURCE_DIR) + "/tests/data/fonts/";
  const struct {
    std::string input;
    std::map<char32_t, int> advances;  // in pixels at 16
    int notdef;                        // the advance most glyphs have
    bool fixedPitch;
  } cases[] = {
      {fonts + "unifont-excerpt.hex", {{U'A', 8}, {U'g', 8}, {0xFF76, 8}, {0x3042, 16}, {0x4E9C, 16}}, 8, false},
      {fonts + "foreign.bdf", {{U'A', 6}, {U'g', 6}, {0xE001, 16}}, 6, false},
      // A terminal font of one width stays of fixed pitch, its .notdef as wide.
      {fonts + "sony-8x16-excerpt.bdf", {{U'A', 8}, {U'g', 8}, {U'é', 8}}, 8, true},
  };
  FT_Library library;
  ASSERT_EQ(FT_Init_FreeType(&library), 0);
  const std::string reader = std::string(TESSERKA_SOURCE_DIR) + "/tests/font/read_ttf.py";
  for (const auto& c : cases) {
    ASSERT_EQ(Shell(std::string(TESSERKA_CONVERT) + " --name 'Widths' " + c.input + " widths.ttf", err), 0) << err;
    EXPECT_EQ(Shell("ots-sanitize widths.ttf >/dev/null", err), 0) << c.input << ": " << err;
    const std::string fields = ShellOutput("/usr/bin/python3 " + reader + " widths.ttf 2>&1");
    EXPECT_NE(fields.find(c.fixedPitch ? "fixed pitch 1\n" : "fixed pitch 0\n"), std::string::npos) << fields;
    EXPECT_NE(fields.find("\nnotdef empty " + std::to_string(TrueTypeUnitsPerDot(16) * c.notdef) + "\n"), std::string::npos) << fields;
    EXPECT_NE(fields.find("recalculated same\n"), std::string::npos) << fields;
    PatternFont font;
    const std::string text = FileBytes(c.input);
    ASSERT_TRUE(c.input.ends_with(".hex") ? ReadHexFont(text, font, err) : ReadBdfFont(text, font, nullptr, err)) << err;
    const std::string ttf = FileBytes("widths.ttf");
    FT_Face face;
    ASSERT_EQ(FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(ttf.data()), static_cast<FT_Long>(ttf.size()), 0, &face), 0);
    for (const auto& [code, advance] : c.advances) {
      const char32_t wanted = code;  // clang 14 does not capture a structured binding
      const auto glyph = std::find_if(font.glyphs.begin(), font.glyphs.end(), [wanted](const PatternGlyph& g) { return g.code == wanted; });
      ASSERT_NE(glyph, font.glyphs.end());
      for (int scale : {1, 2}) {
        std::string problem;
        EXPECT_EQ(FreeTypeGlyph(face, code, 16 * scale, 14 * scale, FT_LOAD_TARGET_MONO, problem, advance * scale),
                  Scaled(RowsOfDots(glyph->dots), scale))
            << c.input << " U+" << CodeName(code) << " x" << scale;
        EXPECT_EQ(problem, "") << c.input << " U+" << CodeName(code) << " x" << scale;
      }
    }
    FT_Done_Face(face);
  }
  FT_Done_FreeType(library);
}

// Every glyph of GNU Unifont (package unifont), half and full width, drawn
// by FreeType at 16 and 32 pixels, mono and grey, is its dots: a real
// font's every shape, where the hand-made glyphs above cannot show them all.
// (With the auto-hinter forced, Unifont's own Latin and other letters are
// moved to the zones it finds in them, whatever the outline: about 2,800 of
// its 57,054 glyphs at 16 mono, so that mode is judged on the hand-made
// glyphs only.) Its 32 noncharacters, which a TrueType font does not map,
// are left out.
TEST(TrueTypeFont, EveryGlyphOfUnifontIsDrawnDotForDot) {
  const std::string text = FileBytes("/usr/share/unifont/unifont.hex");
  ASSERT_FALSE(text.empty()) << "/usr/share/unifont/unifont.hex is missing (unifont)";
  std::string characters;
  for (size_t at = 0; at < text.size();) {
    const size_t end = std::min(text.find('\n', at), text.size());
    const std::string_view line(text.data() + at, end - at);
    const std::optional<char32_t> code = HexCodeValue(line.substr(0, line.find(':')));
    if (!code || !(InRange(*code, {0xFDD0, 0xFDEF}) || (*code & 0xFFFE) == 0xFFFE)) characters.append(line).append("\n");
    at = end + 1;
  }
  PatternFont font;
  std::string err;
  ASSERT_TRUE(ReadHexFont(characters, font, err)) << err;
  ASSERT_GT(font.glyphs.size(), 57000u);
  font.family = "Unifont Check";
  FT_Library library;
  ASSERT_EQ(FT_Init_FreeType(&library), 0);
  // Both places a contour may start at: the TrueType file's and the WOFF2's.
  for (ContourStart from : {ContourStart::InLine, ContourStart::AtLeft}) {
  const std::string form = from == ContourStart::InLine ? "in line" : "at the left";
  const std::string ttf = TrueTypeFont(font, from);
  ASSERT_FALSE(ttf.empty()) << TrueTypeProblem(font);
  FT_Face face;
  ASSERT_EQ(FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(ttf.data()), static_cast<FT_Long>(ttf.size()), 0, &face), 0);
  size_t wrong = 0;
  std::string which;
  std::map<std::string, size_t> byMode;
  for (int scale : {1, 2})
    for (const RenderMode& mode : std::span(kRenderModes).first(2))  // the auto-hinter not forced
      for (const PatternGlyph& glyph : font.glyphs) {
        std::string problem;
        const int advance = AdvanceOf(glyph, 16) * scale;
        if (FreeTypeGlyph(face, glyph.code, 16 * scale, 14 * scale, mode.flags, problem, advance) == Scaled(RowsOfDots(glyph.dots), scale) &&
            problem.empty())
          continue;
        if (++wrong <= 10) which += " U+" + CodeName(glyph.code) + " x" + std::to_string(scale) + " " + mode.mode + ";";
        ++byMode[std::string(mode.mode) + " x" + std::to_string(scale)];
      }
  for (const auto& [m, count] : byMode) which += " [" + m + ": " + std::to_string(count) + "]";
  EXPECT_EQ(wrong, 0u) << form << ", drawn wrong:" << which;
  FT_Done_Face(face);
  }
  FT_Done_FreeType(library);
}

// The folder a font is installed into: XDG_DATA_HOME's when it is an
// absolute path; a relative or empty one is ignored (as the XDG rules say) and
// HOME's default is used; none without either.
TEST(TrueTypeFont, TheInstallFolderTakesOnlyAnAbsoluteDataHome) {
  const struct {
    const char *dataHome, *home, *folder;
  } cases[] = {
      {"/x/data", "/h", "/x/data/fonts/tesserka"},
      {"data", "/h", "/h/.local/share/fonts/tesserka"},
      {"./data", "/h", "/h/.local/share/fonts/tesserka"},
      {"", "/h", "/h/.local/share/fonts/tesserka"},
      {nullptr, "/h", "/h/.local/share/fonts/tesserka"},
      {"data", nullptr, ""},
      {nullptr, "", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FontFolderOf(c.dataHome, c.home), c.folder)
        << (c.dataHome ? c.dataHome : "(unset)") << ", " << (c.home ? c.home : "(unset)");
}

TEST(TrueTypeFont, InstalledFontIsListedAndDrawnByPangoThenUninstalled) {
  ScratchDir dir;
  std::string err;
  ASSERT_EQ(Shell("command -v pango-view >/dev/null", err), 0) << "pango-view is missing (pango1.0-tools)";
  ASSERT_EQ(Shell("command -v fc-list >/dev/null", err), 0) << "fc-list is missing (fontconfig)";
  const std::string here = std::filesystem::current_path().string();
  const std::string env = "HOME=" + here + "/home XDG_DATA_HOME=" + here + "/data XDG_CACHE_HOME=" + here + "/cache ";
  const std::string program = env + TESSERKA_CONVERT;
  const std::string folder = here + "/data/fonts/tesserka";
  for (int n : {16, 24}) {
    const Glyphs glyphs = TestGlyphs(n);
    const std::string names = WritePatterns(glyphs);
    const std::string family = "Tesserka Install " + std::to_string(n);
    const std::string run = ShellOutput(program + " --install --name '" + family + "'" + names + " out.bdf");
    EXPECT_EQ(run, "installed " + folder + "/" + family + ".ttf: pick the font \"" + family + "\" in a program\n");
    EXPECT_EQ(ShellOutput(env + "fc-list ':family=" + family + "' family file"),
              folder + "/" + family + ".ttf: " + family + "\n");
    const std::string draw = env + "pango-view --no-display --output=drawn.png --text=$(printf '\\356\\200\\200') --font='" +
                             family + " " + std::to_string(n) +
                             "px' --dpi=72 --hinting=full --antialias=none --margin=0 --foreground=black --background=white";
    EXPECT_EQ(Shell("bash -c \"" + draw + "\"", err), 0) << err;
    EXPECT_EQ(PngDots("drawn.png", 4096), glyphs.at(0xE000)) << "U+E000 at " << n;
  }
  // A relative XDG_DATA_HOME is ignored: the font goes under HOME.
  const std::string relative = "HOME=" + here + "/home XDG_DATA_HOME=rel/data XDG_CACHE_HOME=" + here + "/cache " +
                               TESSERKA_CONVERT + " --install --name 'Tesserka Relative'" + WritePatterns(TestGlyphs(16));
  EXPECT_EQ(ShellOutput(relative + " out.bdf"), "installed " + here +
                                                   "/home/.local/share/fonts/tesserka/Tesserka Relative.ttf: pick the "
                                                   "font \"Tesserka Relative\" in a program\n");
  EXPECT_FALSE(std::filesystem::exists("rel"));
  EXPECT_EQ(ShellOutput(program + " --uninstall 'Tesserka Install 16'"),
            "removed " + folder + "/Tesserka Install 16.ttf\n");
  EXPECT_EQ(ShellOutput(env + "fc-list ':family=Tesserka Install 16' family"), "");
  EXPECT_EQ(Shell(program + " --uninstall 'Tesserka Install 16'", err), 1);
  EXPECT_EQ(err, "tesserka-convert: " + folder + "/Tesserka Install 16.ttf: no such font is installed\n");
}

}  // namespace
