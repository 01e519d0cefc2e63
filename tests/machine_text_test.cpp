// The text layer: colours and reversed colours, wrapping and scrolling,
// full-width characters, the text cursor, and the text dump.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/font.h"

namespace {

// Each test starts from a freshly initialised display. The shown buffer holds one byte for each
// screen dot, row after row, so dot (x, y) is at y * 640 + x. It is only as new as the last
// ComposeShown call: a test that prints again has to compose again before it reads the buffer.
struct TextTest : ::testing::Test {
  Display d;
  std::vector<uint8_t> shown = std::vector<uint8_t>(kScreenWidth * kScreenHeight);
  void SetUp() override { InitDisplay(d); }

  // Composes the whole screen on each call, so it suits single dots; loops over many dots compose
  // once and index the buffer themselves.
  uint8_t Shown(int x, int y) {
    ComposeShown(d, shown.data());
    return shown[static_cast<size_t>(y * kScreenWidth + x)];
  }
  // Rows count from 1, so row - 1 line breaks are skipped: Row(3) starts after the second. The
  // result is UTF-8, so offsets into it count bytes, which equal cells only while the row holds
  // plain ASCII.
  std::string Row(int row) {
    std::string lines = TextLayerLines(d);
    size_t start = 0;
    for (int r = 1; r < row; ++r) start = lines.find('\n', start) + 1;
    return lines.substr(start, lines.find('\n', start) - start);
  }
  // A glyph row takes width / 8 bytes, leftmost dot in the highest bit. For a glyph 16 wide, dot
  // (10, 3) is in byte 3 * 2 + 1 = 7 and is shifted down by 7 - 2 = 5.
  static bool GlyphDot(char32_t c, int gx, int gy) {
    FontGlyph g = GlyphOf(c);
    return (g.bits[gy * (g.width / 8) + gx / 8] >> (7 - gx % 8)) & 1;
  }
};

TEST_F(TextTest, ColoursZeroToSevenDrawTheGlyphOverTheGraphics) {
  FillBox(d, 0, 0, 639, 399, Colour::Blue);
  SetTextColour(d, Colour::Yellow);
  PrintAt(d, 3, 5, "A");
  ComposeShown(d, shown.data());
  int on = 0;
  for (int gy = 0; gy < 16; ++gy)
    for (int gx = 0; gx < 8; ++gx) {
      // Cells are 8 x 16 dots and count from 1, so row 3, column 5 starts at x = 4 * 8 = 32 and y
      // = 2 * 16 = 32.
      int x = 32 + gx, y = 32 + gy;
      EXPECT_EQ(shown[static_cast<size_t>(y * 640 + x)], GlyphDot(U'A', gx, gy) ? 6 : 1) << gx << "," << gy;
      on += GlyphDot(U'A', gx, gy);
    }
  // Without this count, a glyph with no dots at all would pass the loop above.
  EXPECT_GT(on, 10);
  EXPECT_EQ(DotAt(d, 0, 35, 40), Colour::Blue) << "text never goes into page memory";
}

TEST_F(TextTest, ColoursEightToFifteenAreReversed) {
  FillBox(d, 0, 0, 639, 399, Colour::Blue);
  for (int colour = 8; colour <= 15; ++colour) {
    SetTextColour(d, ColourOfNumber(colour));
    // The blank after the A is there to check the second cell: reversed, it has no glyph dots to
    // let the graphics through.
    PrintAt(d, 2, 1, "A ");
    ComposeShown(d, shown.data());
    for (int gy = 0; gy < 16; ++gy)
      for (int gx = 0; gx < 8; ++gx) {
        int y = 16 + gy;
        // The cell takes colour - 8 where the glyph has no dot; its dots let
        // the graphics through.
        EXPECT_EQ(shown[static_cast<size_t>(y * 640 + gx)], GlyphDot(U'A', gx, gy) ? 1 : colour - 8);
        EXPECT_EQ(shown[static_cast<size_t>(y * 640 + 8 + gx)], colour - 8) << "a reversed blank is a filled cell";
      }
  }
  // Dot (20, 20) is in row 2, column 3, just past the two cells that were printed.
  EXPECT_EQ(Shown(20, 20), 1) << "an empty cell is transparent";
}

TEST_F(TextTest, PrintWrapsAtColumn80) {
  // Columns 78, 79 and 80 take a, b and c; the remaining two go to row 4 and leave the cursor in
  // column 3.
  PrintAt(d, 3, 78, "abcde");
  EXPECT_EQ(Row(3).substr(77), "abc");
  EXPECT_EQ(Row(4).substr(0, 3), "de ");
  EXPECT_EQ(CursorPosition(d).row, 4);
  EXPECT_EQ(CursorPosition(d).column, 3);
  // The text ending in column 80 leaves the cursor at the start of the next row.
  PrintAt(d, 6, 79, "xy");
  EXPECT_EQ(CursorPosition(d).row, 7);
  EXPECT_EQ(CursorPosition(d).column, 1);
  Print(d, "z");
  EXPECT_EQ(CellOf(d, 7, 1).code, U'z');
}

TEST_F(TextTest, PrintPastTheLastRowScrollsOnlyTheTextWindow) {
  PrintAt(d, 2, 1, "above");
  PrintAt(d, 12, 1, "below");
  SetTextWindow(d, 5, 10);
  for (int r = 5; r <= 10; ++r) PrintAt(d, r, 1, "row" + std::to_string(r));
  // Breaking the line on the window's last row has no row to move to, so rows 5 to 10 move up by
  // one: row5 is lost, row6 lands on row 5, row 10 is emptied and the cursor stays there. Rows 2
  // and 12 lie outside the window and must not move.
  PrintAt(d, 10, 1, "row10", true);
  EXPECT_EQ(Row(5).substr(0, 4), "row6");
  EXPECT_EQ(Row(9).substr(0, 5), "row10");
  EXPECT_EQ(Row(10).substr(0, 5), "     ");
  EXPECT_EQ(CursorPosition(d).row, 10);
  EXPECT_EQ(Row(2).substr(0, 5), "above");
  EXPECT_EQ(Row(12).substr(0, 5), "below");
  // Wrapping past column 80 of the window's last row scrolls as well.
  PrintAt(d, 10, 79, "XYZ");
  // X and Y filled columns 79 and 80 of row 10 before Z forced the scroll, so they are now on row
  // 9, and the row10 text that was there has gone up to row 8.
  EXPECT_EQ(Row(9).substr(78), "XY");
  EXPECT_EQ(Row(10).substr(0, 2), "Z ");
  EXPECT_EQ(Row(8).substr(0, 5), "row10");
}

TEST_F(TextTest, LineBreakMovesToTheNextRowAndScrollsTheWholeScreenWhenNoWindowIsSet) {
  PrintAt(d, 1, 1, "first");
  // This break only moves the cursor from row 24 to row 25. The next one, on row 25, is the one
  // that scrolls, which takes "first" off the top and moves "one" to row 23.
  PrintAt(d, 24, 1, "one", true);
  EXPECT_EQ(CursorPosition(d).row, 25);
  Print(d, "two", true);
  EXPECT_EQ(Row(1).substr(0, 5), "     ");
  EXPECT_EQ(Row(23).substr(0, 3), "one");
  EXPECT_EQ(Row(24).substr(0, 3), "two");
  EXPECT_EQ(CursorPosition(d).row, 25);
  EXPECT_EQ(CursorPosition(d).column, 1);
}

TEST_F(TextTest, FullWidthCharactersTakeTwoCells) {
  ASSERT_EQ(CellWidth(U'漢'), 2);
  ASSERT_EQ(CellWidth(U'A'), 1);
  PrintAt(d, 1, 1, "a漢b");
  EXPECT_EQ(CellOf(d, 1, 2).code, U'漢');
  EXPECT_TRUE(CellOf(d, 1, 3).rightHalf);
  EXPECT_EQ(CellOf(d, 1, 4).code, U'b');
  // Six bytes stand for five cells: the full-width character takes three bytes in UTF-8, and its
  // right half adds nothing to the line.
  EXPECT_EQ(Row(1).substr(0, 6), "a漢b ");
  // Its 16 dot columns cover both cells.
  ComposeShown(d, shown.data());
  for (int gy = 0; gy < 16; ++gy)
    for (int gx = 0; gx < 16; ++gx)
      EXPECT_EQ(shown[static_cast<size_t>(gy * 640 + 8 + gx)], GlyphDot(U'漢', gx, gy) ? 7 : 0) << gx << "," << gy;
}

TEST_F(TextTest, FullWidthCharacterNeverStartsInColumn80) {
  // After x only column 80 is left, one cell too few, so the character wraps whole instead of
  // being split over two rows.
  PrintAt(d, 4, 79, "x漢");
  EXPECT_EQ(CellOf(d, 4, 79).code, U'x');
  EXPECT_EQ(CellOf(d, 4, 80).code, 0u) << "column 80 stays empty";
  EXPECT_EQ(CellOf(d, 5, 1).code, U'漢');
  EXPECT_TRUE(CellOf(d, 5, 2).rightHalf);
  EXPECT_EQ(CursorPosition(d).column, 3);
  // Starting in column 79 it fits.
  PrintAt(d, 8, 79, "漢");
  EXPECT_EQ(CellOf(d, 8, 79).code, U'漢');
  EXPECT_TRUE(CellOf(d, 8, 80).rightHalf);
  EXPECT_EQ(CursorPosition(d).row, 9);
}

TEST_F(TextTest, OverwritingHalfAFullWidthCharacterRemovesIt) {
  PrintAt(d, 1, 1, "漢字");
  // Writing on either half has to clear the other half too, or a lone half of a glyph would stay
  // behind.
  PrintAt(d, 1, 2, "x");  // over the right half of the first
  EXPECT_EQ(CellOf(d, 1, 1).code, 0u);
  EXPECT_EQ(CellOf(d, 1, 2).code, U'x');
  EXPECT_EQ(CellOf(d, 1, 3).code, U'字');
  PrintAt(d, 1, 3, "y");  // over the left half of the second
  EXPECT_EQ(CellOf(d, 1, 3).code, U'y');
  EXPECT_EQ(CellOf(d, 1, 4).code, 0u);
  EXPECT_FALSE(CellOf(d, 1, 4).rightHalf);
  // The emptied cells 1 and 4 have code 0 in the layer but come out as blanks in the dump.
  EXPECT_EQ(Row(1).substr(0, 5), " xy  ");
}

TEST_F(TextTest, TextCursorIsAnUnderlineOnScanLines14And15) {
  FillBox(d, 0, 0, 639, 399, Colour::Blue);
  MoveTextCursor(d, 18, 1);
  // Moving the cursor does not show it. Row 18 starts at dot row 16 * 17 = 272, so the underline
  // will be on dot rows 286 and 287.
  EXPECT_EQ(Shown(0, 16 * 17 + 14), 1) << "hidden cursor";
  SetTextCursor(d, true);
  ComposeShown(d, shown.data());
  for (int gy = 0; gy < 16; ++gy)
    for (int gx = 0; gx < 8; ++gx)
      EXPECT_EQ(shown[static_cast<size_t>((16 * 17 + gy) * 640 + gx)], gy >= 14 ? 7 : 1) << gx << "," << gy;
  EXPECT_EQ(shown[static_cast<size_t>((16 * 17 + 14) * 640 + 8)], 1) << "one cell wide";
  EXPECT_EQ(CursorPosition(d).row, 18);
  EXPECT_EQ(CursorPosition(d).column, 1);
}

TEST_F(TextTest, ShownScreenChangesOnlyWhenTheTextDoes) {
  PrintAt(d, 24, 37, "(100, 60)");
  // The version stands for what is visible: printing the same text in the same colour, or moving
  // the hidden cursor, must leave it as it was.
  const uint64_t before = d.version;
  PrintAt(d, 24, 37, "(100, 60)");
  MoveTextCursor(d, 20, 37);
  EXPECT_EQ(d.version, before) << "rewriting the same readout changes nothing to present";
  PrintAt(d, 24, 37, "(101, 60)");
  EXPECT_NE(d.version, before);
  SetTextColour(d, Colour::ReverseCyan);
  // Read after the colour is set, so that the difference checked below can only come from the
  // print.
  const uint64_t coloured = d.version;
  PrintAt(d, 24, 37, "(101, 60)");
  EXPECT_NE(d.version, coloured) << "a new colour is a change";
}

TEST_F(TextTest, TextLayerLinesAreTwentyFiveRowsOfEightyCells) {
  PrintAt(d, 25, 1, "end");
  std::string lines = TextLayerLines(d);
  int rows = 0;
  size_t start = 0;
  // Only ASCII is printed here, so 80 bytes between line breaks mean 80 cells.
  for (size_t nl; (nl = lines.find('\n', start)) != std::string::npos; start = nl + 1, ++rows)
    EXPECT_EQ(nl - start, 80u) << "row " << rows + 1;
  EXPECT_EQ(rows, 25);
  EXPECT_EQ(Row(25).substr(0, 4), "end ");
}

TEST(Utf8Test, EncodeAndDecodeRoundTrip) {
  // One character for each UTF-8 length, from one byte to four.
  for (char32_t c : {U'A', U'\u00e9', U'\u6f22', U'\U0001F600'}) {
    std::string s = EncodeUtf8(c);
    size_t i = 0;
    EXPECT_EQ(DecodeUtf8(s, i), c);
    // DecodeUtf8 moves i past the bytes it used, so i must end exactly at the end of the string.
    EXPECT_EQ(i, s.size());
  }
  // E6 opens a three-byte sequence, but 41 cannot continue one. The decoder returns U+FFFD for the
  // first byte alone and leaves i on the second.
  std::string broken = "\xE6\x41";
  size_t i = 0;
  EXPECT_EQ(DecodeUtf8(broken, i), 0xFFFDu);
  EXPECT_EQ(DecodeUtf8(broken, i), U'A') << "the byte after a broken sequence is kept";
}

}  // namespace
