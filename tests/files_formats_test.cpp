// The three written formats, byte for byte, and the readers' edge cases.
#include "files/pattern_files.h"
#include "files/text_file.h"
#include "files_test_support.h"

namespace {

// Checks how grids of cells are written as pattern text, X BitMap and sprite files, and how the
// first two are read back. Writer tests set the mesh size, fill a grid, then compare the lines or
// the file's bytes with golden files or expected text. Reader tests cut raw bytes into at most 64
// lines and pass them to LoadPattern, either to replace a grid or to merge into it. A grid row
// holds 64 cells whatever the mesh size, so several tests plant cells outside the mesh, or in rows
// the data does not reach, to see what a load touches.
const std::string kData = std::string(TESSERKA_SOURCE_DIR) + "/tests/data/files/";
const int kMeshSizes[] = {16, 24, 32, 48, 64};

// The sample picture with symbols the formats treat differently: "x" counts
// as set for X BitMap only, "." and " " as reset for both.
std::vector<std::string> GoldenPicture(int n) {
  std::vector<std::string> rows = SamplePicture(n);
  // Three characters replace three, so the row keeps its length of n and the picture stays square.
  rows[2].replace(1, 3, "x. ");
  return rows;
}

// Members are built in the order written: p refers into the session and e into p, so both must
// stay below s. The scratch directory comes before the session and so outlives it.
struct FilesFormats : ::testing::Test {
  ScratchDir dir;
  std::unique_ptr<HeadlessSession> s = StartedSession();
  Program& p = s->program;
  EditorState& e = p.editor;

  // The lines as the loader gets them from a file of these bytes.
  std::vector<std::string> Lines(const std::string& bytes) { return SplitTextLines(bytes, 64); }
  // Takes the bytes of a file, not its name, so a test can try line ends and malformed content
  // without writing anything to disk.
  bool Load(int grid, LoadMode mode, const std::string& bytes) { return LoadPattern(p, grid, mode, Lines(bytes)); }
};

// The last line gets its end too, as in a saved file. A missing or an extra one matters to the
// pattern reader, which compares the number of lines with the length of the first.
std::string Join(const std::vector<std::string>& lines, const char* end = "\r\n") {
  std::string out;
  for (const auto& l : lines) out += l + end;
  return out;
}

}  // namespace

TEST_F(FilesFormats, EachFormatIsWrittenByteForByteAtEveryMeshSize) {
  const struct {
    FileAction action;
    const char* name;
    const char* golden;
  } formats[] = {{FileAction::SavePattern, "Sample.txt", ".txt"}, {FileAction::SaveXBitMap, "Sample.XBM", ".xbm"}, {FileAction::SaveSprite, "Sample.sty", ".sty"}};
  for (int n : kMeshSizes) {
    e.MeshSize = static_cast<int16_t>(n);
    BlankGrid(e, 2);
    SetPicture(e, 2, GoldenPicture(n));
    for (const auto& f : formats) {
      // WritePattern takes the name by reference and may change it, as the ".xbm" case further
      // down shows. Each write therefore gets a fresh copy, and the file is looked up under
      // f.name.
      std::string name = f.name;
      ASSERT_TRUE(WritePattern(p, name, 2, f.action));
      EXPECT_EQ(FileBytes(f.name), FileBytes(kData + "sample" + std::to_string(n) + f.golden)) << n << f.golden;
    }
  }
}

TEST_F(FilesFormats, FileSizesAndLineLayoutFollowTheMeshSize) {
  const struct {
    // Twelve bytes go on a data line. At mesh 16 there are 16 rows of 2 bytes, 32 in all: two full
    // lines and one of 8. At 24 the 72 bytes fill six lines exactly, so the last also holds 12.
    int n, dataLines, lastLineBytes;
  } table[] = {{16, 3, 8}, {24, 6, 12}, {32, 11, 8}, {48, 24, 12}, {64, 43, 8}};
  for (const auto& t : table) {
    e.MeshSize = static_cast<int16_t>(t.n);
    std::vector<std::string> pattern = PatternTextLines(e, 1);
    // Each of the n rows takes n cells and two bytes of line end, so mesh 16 gives 16 * 18 = 288
    // bytes.
    EXPECT_EQ(Join(pattern).size(), static_cast<size_t>(t.n * (t.n + 2)));
    std::vector<std::string> xbm = XBitMapLines(e, 1, "g");
    ASSERT_EQ(xbm.size(), static_cast<size_t>(3 + t.dataLines)) << t.n;
    // Stops before the last data line, which may be shorter and ends in " };". A full line is 5
    // characters for " 0x00", 11 times 6 for ", 0x00" and a closing comma: 72.
    for (int k = 3; k < 2 + t.dataLines; ++k) EXPECT_EQ(xbm[static_cast<size_t>(k)].size(), 72u);
    EXPECT_EQ(xbm.back(), std::string(" 0x00") + [&] {
      std::string rest;
      // Starts at 1 because the first byte is already in the text before the lambda; 8 bytes on
      // the last line mean seven more items here.
      for (int b = 1; b < t.lastLineBytes; ++b) rest += ", 0x00";
      return rest;
    }() + " };");
    std::vector<std::string> sprite = SpriteTextLines(e, 1);
    // Three lines of heading, n rows and the closing line, which is why the first row is found at
    // index 3.
    ASSERT_EQ(sprite.size(), static_cast<size_t>(t.n + 4));
    EXPECT_EQ(sprite[3], ":" + std::string(static_cast<size_t>(t.n), '.') + " |");
    EXPECT_EQ(sprite.back(), "\\endsprite");
  }
}

TEST_F(FilesFormats, XBitMapBitOrderPutsTheLeftmostCellInBitZero) {
  const struct {
    int column;
    const char *first, *second;
  } cases[] = {{1, "0x01", "0x00"}, {8, "0x80", "0x00"}, {9, "0x00", "0x01"}};
  // Cells 1 to 8 fill the first byte from bit 0 up, so cell 8 gives 0x80 and cell 9 starts the
  // next byte at 0x01. The inner loop adds ten zero bytes to complete the line of twelve.
  for (const auto& c : cases) {
    BlankGrid(e, 1);
    GridCell(e, 1, 1, c.column) = '#';
    std::string expected = std::string(" ") + c.first + ", " + c.second;
    for (int k = 3; k <= 12; ++k) expected += ", 0x00";
    EXPECT_EQ(XBitMapLines(e, 1, "g")[3], expected + ",") << c.column;
  }
}

TEST_F(FilesFormats, XBitMapNameIsTheLowerCasedStemBeforeTheFirstDot) {
  const struct {
    const char* file;
    // Lower-casing goes with cutting at a dot: "Glyph.XBM" becomes "glyph", while "Glyph" without
    // a dot keeps its capital. The UTF-8 rows check the same for full-width letters, and that a
    // character without case comes through whole.
    const char* identifier;
  } cases[] = {
      {"Glyph.XBM", "glyph"},        {"Glyph", "Glyph"},
      {".xbm", ""},                  {"a.b.c", "a"},
      {"MiXeD.x", "mixed"},          {"\xEF\xBC\xA1\xEF\xBC\xBA\xE6\x97\xA5.x", "\xEF\xBD\x81\xEF\xBD\x9A\xE6\x97\xA5"},
      {"\xEF\xBC\xA1", "\xEF\xBC\xA1"},
  };
  for (const auto& c : cases) EXPECT_EQ(XBitMapName(c.file), c.identifier) << c.file;
  std::string name = ".xbm";
  ASSERT_TRUE(WritePattern(p, name, 1, FileAction::SaveXBitMap));
  // Saving an X BitMap leaves the identifier in the caller's name, yet the file is written under
  // the full name given, as the next line reads it.
  EXPECT_EQ(name, "");
  EXPECT_EQ(SplitTextLines(FileBytes(".xbm"), 1)[0], "#define _width 16");
}

TEST_F(FilesFormats, SpriteMarksOnlyHashAsSet) {
  // Only cells 1 and 4 become "B". The "x" in cell 2, which the X BitMap writer would count as
  // set, is written as "." here.
  GridRow(e, 1, 1).replace(0, 4, "#x.#");
  std::vector<std::string> lines = SpriteTextLines(e, 1);
  EXPECT_EQ(lines[2], "\\sprite{\\Gaiji}(16,16)[.85zw,.85zw]");
  EXPECT_EQ(lines[3], ":B..B............ |");
  EXPECT_EQ(lines[4], ":................ |");
}

TEST_F(FilesFormats, SavedFilesLoadBackToTheSameCells) {
  for (int n : kMeshSizes) {
    // The sprite format is not in this round trip. The plain sample is used rather than the golden
    // one, because an X BitMap keeps one bit a cell and could not give back an "x" as distinct
    // from "#".
    for (FileAction action : {FileAction::SavePattern, FileAction::SaveXBitMap}) {
      for (LoadMode mode : {LoadMode::Load, LoadMode::Merge}) {
        e.MeshSize = static_cast<int16_t>(n);
        DrawEditorScreen(p);
        BlankGrid(e, 1);
        SetPicture(e, 1, SamplePicture(n));
        std::string name = "round.trip";
        ASSERT_TRUE(WritePattern(p, name, 1, action));
        // With grid 2 blank, a merge has nothing to keep and must give the same cells as a load,
        // so one expectation serves both modes.
        BlankGrid(e, 2);
        std::vector<std::string> lines;
        // The limit of 64 lines is enough for both formats at the largest mesh: 64 rows of pattern
        // text, or 3 heading lines and 43 data lines of X BitMap.
        ASSERT_TRUE(ReadTextFile("round.trip", 64, lines));
        ASSERT_TRUE(LoadPattern(p, 2, mode, lines)) << n << " " << static_cast<int>(action) << " " << static_cast<int>(mode);
        EXPECT_EQ(GridPicture(e, 2, n), SamplePicture(n)) << n << " " << static_cast<int>(action) << " " << static_cast<int>(mode);
        EXPECT_EQ(e.MeshSize, n);
      }
    }
  }
}

TEST_F(FilesFormats, PatternTextReaderEdgeCases) {
  const std::string row16 = "#" + std::string(15, '-');
  std::string sixteen;
  for (int r = 0; r < 16; ++r) sixteen += row16 + "\r\n";
  // A file is accepted when its first line is as long as the file has lines. The extra line end
  // makes 17 lines against a length of 16, and dropping the first byte leaves a length of 15
  // against 16 lines.
  const struct {
    const char* what;
    std::string bytes;
    bool accepted;
  } cases[] = {
      {"saved file", sixteen, true},
      {"an extra line end makes a line too many", sixteen + "\r\n", false},
      {"LF line ends", [&] {
         std::string t;
         for (int r = 0; r < 16; ++r) t += row16 + "\n";
         return t;
       }(),
       true},
      {"CR line ends", [&] {
         std::string t;
         for (int r = 0; r < 16; ++r) t += row16 + "\r";
         return t;
       }(),
       true},
      {"first line not as long as the file has lines", sixteen.substr(1), false},
      {"only an end-of-file mark", "\x1a", false},
      {"an empty first line", "\r\n", false},
  };
  for (const auto& c : cases) {
    BlankGrid(e, 1);
    EXPECT_EQ(Load(1, LoadMode::Load, c.bytes), c.accepted) << c.what;
    if (c.accepted) {
      // The last row is checked, so a reader that stopped early would fail. Blanking the grid
      // before each case keeps a cell from an earlier one from passing the test.
      EXPECT_EQ(GridCell(e, 1, 16, 1), '#') << c.what;
    }
  }
}

TEST_F(FilesFormats, OnlyTheFirst64LinesOfAPatternTextAreRead) {
  std::string bytes;
  // Index 63 is the 64th line, the last one kept; the six after it are dropped. That leaves 64
  // lines of 64 cells, a square. The 65-wide text is also cut to 64 lines, so its width no longer
  // matches and it is refused.
  for (int r = 0; r < 70; ++r) bytes += std::string(64, r == 63 ? '#' : '-') + "\r\n";
  ASSERT_TRUE(Load(1, LoadMode::Load, bytes));
  EXPECT_EQ(e.MeshSize, 64);
  EXPECT_EQ(GridRow(e, 1, 64), std::string(64, '#'));
  std::string tooWide;
  for (int r = 0; r < 70; ++r) tooWide += std::string(65, '-') + "\r\n";
  EXPECT_FALSE(Load(1, LoadMode::Load, tooWide));
}

TEST_F(FilesFormats, ShortRowsAndOtherSymbolsOfAPatternText) {
  // Line 2 is short, line 3 holds symbols other than "#" and "-".
  std::vector<std::string> file(16, std::string(16, '-'));
  file[0] = "#" + std::string(15, '-');
  file[1] = "--";
  file[2] = "ab#-" + std::string(12, '-');
  GridRow(e, 1, 2) = std::string(64, '#');
  GridRow(e, 1, 3) = "#-#-" + std::string(60, '-');
  GridRow(e, 1, 20) = "keep" + std::string(60, '-');
  ASSERT_TRUE(Load(1, LoadMode::Merge, Join(file)));
  EXPECT_EQ(GridRow(e, 1, 2), std::string(64, '#')) << "a short line leaves the cells it lacks on a merge";
  // Cell by cell, "ab#-" merged into "#-#-": "a" meets a "#" and loses, "b" replaces a "-", and
  // the last two already agree.
  EXPECT_EQ(GridRow(e, 1, 3).substr(0, 4), "#b#-") << "merge lets other symbols replace cells that are not '#'";
  ASSERT_TRUE(Load(1, LoadMode::Load, Join(file)));
  // All 64 cells were "#" before, so this also shows that a load clears a row it reads beyond the
  // 16 cells of the mesh.
  EXPECT_EQ(GridRow(e, 1, 2), std::string(64, '-')) << "a short line is filled with '-' on a load";
  EXPECT_EQ(GridRow(e, 1, 3).substr(0, 4), "ab#-");
  EXPECT_EQ(GridRow(e, 1, 20).substr(0, 4), "keep") << "rows beyond the mesh are not touched";
  std::string name = "again.txt";
  ASSERT_TRUE(WritePattern(p, name, 1, FileAction::SavePattern));
  EXPECT_EQ(SplitTextLines(FileBytes(name), 64)[2], "ab#-------------") << "and are written out unchanged";
}

TEST_F(FilesFormats, AnySquarePatternTextSizeBecomesTheMeshSize) {
  // Going back to 16 each time makes every load a change of mesh size. Sizes that are no multiple
  // of 8 leave unused bits in the last byte of a row: 10 cells take 2 bytes with 6 bits over.
  for (int n : {1, 5, 7, 10, 17, 63}) {
    e.MeshSize = 16;
    DrawEditorScreen(p);
    ASSERT_TRUE(Load(1, LoadMode::Load, Join(SamplePicture(n)))) << n;
    EXPECT_EQ(e.MeshSize, n);
    EXPECT_EQ(e.CellSize, 256.0f / static_cast<float>(n));
    EXPECT_EQ(GridPicture(e, 1, n), SamplePicture(n)) << n;
    // An X BitMap of that size: whole bytes a row, the padding zero.
    std::string name = "odd.xbm";
    ASSERT_TRUE(WritePattern(p, name, 1, FileAction::SaveXBitMap));
    std::vector<std::string> lines = SplitTextLines(FileBytes("odd.xbm"), 64);
    EXPECT_EQ(lines[0], "#define odd_width " + std::to_string(n));
    BlankGrid(e, 2);
    ASSERT_TRUE(Load(2, LoadMode::Load, FileBytes("odd.xbm"))) << n;
    EXPECT_EQ(GridPicture(e, 2, n), SamplePicture(n)) << n;
  }
}

TEST_F(FilesFormats, XBitMapReaderEdgeCases) {
  // A 16 x 16 file; the first data byte sets cells 1 and 8 of row 1.
  auto file = [](const std::string& head, const std::string& data, const char* end = "\r\n") {
    return head + end + " " + data + ", 0x00" + end + " 0x00 };" + end;
  };
  const std::string head = "#define g_width 16\r\n#define g_height 16\r\nstatic char g_bits[] = {";
  const struct {
    const char* what;
    std::string bytes;
    bool accepted;
    const char* row1;  // first 16 cells of row 1 after a load, when accepted
  } cases[] = {
      {"plain", file(head, "0x81"), true, "#------#--------"},
      {"upper-case digits", file(head, "0XFF, 0xAB"), true, "##-#-#-#--------"},
      {"capital X is not an item", file(head, "0XFF"), true, "----------------"},
      {"width inside the identifier",
       file("#define widths_width 16\r\n#define widths_height 16\r\nstatic char widths_bits[] = {", "0x81"), false, ""},
      {"height 16.0", file("#define g_width 16\r\n#define g_height 16.0\r\nstatic char g_bits[] = {", "0x81"), true,
       "#------#--------"},
      {"width 16.0 rounds", file("#define g_width 16.0\r\n#define g_height 16\r\nstatic char g_bits[] = {", "0x81"), true,
       "#------#--------"},
      {"height 24", file("#define g_width 16\r\n#define g_height 24\r\nstatic char g_bits[] = {", "0x81"), false, ""},
      {"bytes on the declaration line are not read", file(head + " 0xff, 0xff,", "0x81"), true, "#------#--------"},
      {"LF line ends", file("#define g_width 16\n#define g_height 16\nstatic char g_bits[] = {", "0x81", "\n"), true,
       "#------#--------"},
      {"static unsigned char", file("#define g_width 16\r\n#define g_height 16\r\nstatic unsigned char g_bits[] = {", "0x81"),
       true, "#------#--------"},
      {"hot-spot defines",
       file("#define g_width 16\r\n#define g_height 16\r\n#define g_x_hot 3\r\n#define g_y_hot 0\r\n"
            "static unsigned char g_bits[] = {",
            "0x81"),
       true, "#------#--------"},
      {"data after a later line's brace",
       file("#define g_width 16\r\n#define g_height 16\r\n#define g_x_hot 3\r\n#define g_y_hot 0\r\n"
            "static unsigned char g_bits[] =\r\n{ 0x81,",
            "0x01"),
       true, "#------##-------"},
      {"not a hexadecimal digit", file(head, "0x8g"), false, ""},
      {"a single digit", file(head, "0x8,"), false, ""},
      {"a 16-bit item", file(head, "0x8100"), false, ""},
      {"width 0", file("#define g_width 0\r\n#define g_height 0\r\nstatic char g_bits[] = {", "0x81"), false, ""},
      {"width 65", file("#define g_width 65\r\n#define g_height 65\r\nstatic char g_bits[] = {", "0x81"), false, ""},
      {"no width", file("#define g\r\n#define g\r\nstatic char g_bits[] = {", "0x81"), false, ""},
  };
  for (const auto& c : cases) {
    e.MeshSize = 16;
    DrawEditorScreen(p);
    BlankGrid(e, 1);
    // A marker the data never reaches: a refused file must leave it, which shows that the checks
    // come before the grid is changed.
    GridRow(e, 1, 16) = std::string(64, '#');
    const bool accepted = Load(1, LoadMode::Load, c.bytes);
    EXPECT_EQ(accepted, c.accepted) << c.what;
    EXPECT_EQ(e.MeshSize, 16) << c.what;
    if (accepted && *c.row1) {
      EXPECT_EQ(GridRow(e, 1, 1).substr(0, 16), c.row1) << c.what;
    }
    if (!accepted) {
      EXPECT_EQ(GridRow(e, 1, 16), std::string(64, '#')) << c.what << ": a refusal changes nothing";
    }
  }
}

TEST_F(FilesFormats, XBitMapWithTooManyBytesOrEarlyEndOfData) {
  std::string items;
  // A 16 x 16 picture holds 32 bytes. The 33rd makes the whole file refused instead of being
  // ignored.
  for (int k = 0; k < 33; ++k) items += k ? ", 0xff" : " 0xff";
  const std::string head = "#define g_width 16\n#define g_height 16\nstatic char g_bits[] = {\n";
  GridRow(e, 1, 1) = std::string(64, '#');
  EXPECT_FALSE(Load(1, LoadMode::Load, head + items + " };\n"));
  EXPECT_EQ(GridRow(e, 1, 1), std::string(64, '#'));
  // Three bytes: row 1 complete, row 2 begun; rows not completed are empty.
  ASSERT_TRUE(Load(1, LoadMode::Load, head + " 0xff, 0x01, 0xff };\n"));
  EXPECT_EQ(GridRow(e, 1, 1).substr(0, 16), "#########-------");
  EXPECT_EQ(GridRow(e, 1, 2), std::string(64, '-'));
  // The load just before emptied this row, so it must be filled again for the merge to have
  // something to leave alone.
  GridRow(e, 1, 2) = std::string(64, '#');
  ASSERT_TRUE(Load(1, LoadMode::Merge, head + " 0x00, 0x00 };\n"));
  EXPECT_EQ(GridRow(e, 1, 2), std::string(64, '#')) << "a merge leaves rows the data did not reach";
}

TEST_F(FilesFormats, MergeIsTheCellWiseUnion) {
  std::vector<std::string> before = SamplePicture(16), file(16, std::string(16, '-'));
  file[0] = "-#" + std::string(14, '-');
  // Row 16 is set completely, over whatever the sample has there, and row 1 adds just its second
  // cell; the reset cells elsewhere in the file must not clear the sample.
  file[15] = std::string(16, '#');
  SetPicture(e, 1, before);
  ASSERT_TRUE(Load(1, LoadMode::Merge, Join(file)));
  std::vector<std::string> expected = before;
  expected[0][1] = '#';
  expected[15] = std::string(16, '#');
  EXPECT_EQ(GridPicture(e, 1, 16), expected);
  ASSERT_TRUE(Load(1, LoadMode::Merge, Join(std::vector<std::string>(16, std::string(16, '-')))));
  EXPECT_EQ(GridPicture(e, 1, 16), expected) << "merging an all-reset file changes nothing";
  ASSERT_TRUE(Load(1, LoadMode::Load, Join(std::vector<std::string>(16, std::string(16, '-')))));
  EXPECT_EQ(GridPicture(e, 1, 16), std::vector<std::string>(16, std::string(16, '-')));
}

TEST_F(FilesFormats, ARefusedFileLeavesTheScreenAsItWas) {
  SetPicture(e, 1, SamplePicture(16));
  RedrawCells(p, 1, true);
  // Copies the page after drawing, so the comparison covers what is on the display and not just
  // the grid. The two files fail for different reasons: a height other than the width, and one
  // line of three cells.
  const std::vector<uint8_t> page = p.machine.display.pages[0];
  EXPECT_FALSE(Load(1, LoadMode::Load, "#define g_width 16\r\n#define g_height 24\r\n"));
  EXPECT_FALSE(Load(1, LoadMode::Load, "###\r\n"));
  EXPECT_TRUE(p.machine.display.pages[0] == page);
}

TEST_F(FilesFormats, ALoadOfTheSameSizeLeavesTheOtherGrid) {
  SetPicture(e, 1, SamplePicture(16));
  ASSERT_TRUE(Load(2, LoadMode::Load, Join(std::vector<std::string>(16, std::string(16, '#')))));
  EXPECT_EQ(GridPicture(e, 1, 16), SamplePicture(16));
  EXPECT_EQ(GridPicture(e, 2, 16), std::vector<std::string>(16, std::string(16, '#')));
}

TEST_F(FilesFormats, ALoadOfAnotherSizeResamplesTheGridsThatStay) {
  // At thickness 100, growing 16 to 32 makes every set cell a 2 x 2 block.
  std::vector<std::string> pattern = SamplePicture(16), doubled;
  for (const std::string& row : pattern) {
    std::string wide;
    for (char c : row) wide += std::string(2, c);
    doubled.push_back(wide);
    doubled.push_back(wide);
  }
  std::vector<std::string> file32(32, std::string(32, '-'));
  file32[0][0] = '#';
  for (LoadMode mode : {LoadMode::Load, LoadMode::Merge}) {
    // The previous pass left the mesh at 32, so it is put back to 16 before the grids are filled;
    // otherwise the second load would not change the size.
    e.MeshSize = 16;
    DrawEditorScreen(p);
    BlankGrid(e, 1);
    BlankGrid(e, 2);
    SetPicture(e, 1, pattern);
    SetPicture(e, 2, pattern);
    ASSERT_TRUE(Load(2, mode, Join(file32)));
    EXPECT_EQ(e.MeshSize, 32);
    EXPECT_EQ(e.CellSize, 8.0f);
    EXPECT_EQ(GridPicture(e, 1, 32), doubled) << "the other grid is resampled";
    // A load leaves just the file's cells in grid 2. A merge first grows the old picture to 32 and
    // then adds the file's one set cell, at row 1, column 1.
    std::vector<std::string> expected2 = mode == LoadMode::Load ? file32 : doubled;
    expected2[0][0] = '#';
    EXPECT_EQ(GridPicture(e, 2, 32), expected2) << (mode == LoadMode::Load ? "a load replaces" : "a merge resamples first");
    EXPECT_EQ(DotAt(p.machine.display, 0, 298, 104), Colour::Yellow) << "the editor is redrawn at the new mesh";
  }
}
