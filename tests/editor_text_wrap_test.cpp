// Long texts broken into rows at words, and cut with "..." where the rows
// cannot hold them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/text_wrap.h"
#include "platform/display.h"

namespace {

TEST(TextWrap, RowsBreakAtBlanksAndCutWithAnEllipsis) {
  const struct {
    const char* text;
    int cells, rows;
    std::vector<std::string> expected;
  } cases[] = {
      {"", 10, 2, {}},
      {"   ", 10, 2, {}},
      {"fits  as it is", 14, 1, {"fits  as it is"}},
      {"one two three four", 9, 3, {"one two", "three", "four"}},
      // A row full to its last cell, then the next word on the next row.
      {"abcd efgh ij", 9, 2, {"abcd efgh", "ij"}},
      // Left over: the last row ends at a word with "..." after it.
      {"one two three four five six", 9, 2, {"one two", "three..."}},
      {"aaa bbb ccc", 7, 1, {"aaa..."}},
      {"aaaa bbb ccc", 7, 1, {"aaaa..."}},
      // A word wider than a row is cut where it stands, the rest follows.
      {"File : /a/very/long/path/name.bdf cannot be read!", 20, 2, {"File : /a/very/lo...", "cannot be read!"}},
      {"/a/very/long/path/name.bdf cannot", 12, 2, {"/a/very/l...", "cannot"}},
      {"File : /a/very/long/path/name.bdf cannot", 9, 1, {"File :..."}},
      {"File :  /a/very/long/path", 9, 2, {"File :", "/a/ver..."}},
      // Wide characters take two cells.
      {"字字字 字字", 7, 2, {"字字字", "字字"}},
      {"字字字字字", 7, 1, {"字字..."}},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> rows = WrapAtWords(c.text, c.cells, c.rows);
    EXPECT_EQ(rows, c.expected) << c.text;
    for (const std::string& row : rows) EXPECT_LE(TextCells(row), c.cells) << c.text << ": " << row;
  }
}

}  // namespace
