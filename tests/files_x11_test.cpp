// X BitMap files exchanged with X11's own tools: atobm writes files the
// editor loads, and bmtoa reads what the editor writes.
#include <cstdio>

#include "files/pattern_files.h"
#include "files/text_file.h"
#include "files_test_support.h"

namespace {

// Passes seeded pictures, as rows of # and -, through bitmap files and compares every cell at the
// far end. In one direction atobm makes the file, bmtoa confirms it and LoadPattern brings it into
// grid 1. In the other, grid 2 is written by WritePattern and printed by bmtoa. The fixture gives
// each test its own session and skips it when either tool is missing.
bool HaveTools() { return std::system("command -v atobm >/dev/null 2>&1 && command -v bmtoa >/dev/null 2>&1") == 0; }

// Standard output of the command.
std::string Output(const std::string& command) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  // A command that cannot be started gives empty text, which then fails the caller's comparison.
  if (pipe == nullptr) return out;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  ::pclose(pipe);
  return out;
}

// The cells bmtoa prints for an X BitMap file: "-" clear, "#" set.
std::vector<std::string> BmtoaCells(const std::string& file) {
  return SplitTextLines(Output("bmtoa -chars -# " + file), 64);
}

// A scattered n x n picture, the same on every run.
std::vector<std::string> Scattered(int n, uint32_t seed) {
  std::vector<std::string> rows;
  for (int r = 0; r < n; ++r) {
    std::string row;
    for (int c = 0; c < n; ++c) {
      // Unsigned arithmetic wraps, so the sequence is well defined; the test below drops the low
      // 16 bits, which repeat soonest in such a generator.
      seed = seed * 1103515245u + 12345u;
      row += (seed >> 16) % 3 == 0 ? '#' : '-';
    }
    rows.push_back(row);
  }
  return rows;
}

struct FilesX11 : ::testing::Test {
  // Members are built in this order and destroyed in reverse, so the folder outlives the session,
  // and the references bind only once the session exists.
  ScratchDir dir;
  std::unique_ptr<HeadlessSession> s = StartedSession();
  Program& p = s->program;
  EditorState& e = p.editor;
  void SetUp() override {
    if (!HaveTools()) GTEST_SKIP() << "atobm and bmtoa (x11-apps) are not installed";
  }
};

}  // namespace

TEST_F(FilesX11, FilesWrittenByAtobmLoadToTheCellsBmtoaPrints) {
  const struct {
    const char* what;
    int n;
    const char* options;
  } cases[] = {
      {"16 x 16", 16, ""},
      {"24 x 24", 24, ""},
      {"64 x 64", 64, ""},
      {"10 x 10: rows of whole bytes, padding ignored", 10, ""},
      {"17 x 17", 17, ""},
      {"3 x 3", 3, ""},
      {"a hot spot", 16, "-xhot 3 -yhot 4"},
  };
  for (const auto& c : cases) {
    // The seed depends on the side alone: both cases of side 16 use 113 and so draw the same
    // picture, with and without a hot spot.
    std::vector<std::string> picture = Scattered(c.n, static_cast<uint32_t>(c.n * 7 + 1));
    std::string text;
    for (const std::string& row : picture) text += row + "\n";
    WriteBytes("pic.txt", text);
    ASSERT_EQ(std::system((std::string("atobm -chars -# -name glyph ") + c.options + " pic.txt > glyph.xbm").c_str()), 0);
    const std::string file = FileBytes("glyph.xbm");
    EXPECT_NE(file.find("static unsigned char glyph_bits"), std::string::npos) << c.what;
    EXPECT_EQ(file.find('\r'), std::string::npos) << c.what << ": LF line ends";
    if (*c.options) {
      EXPECT_NE(file.find("#define glyph_x_hot 3"), std::string::npos) << c.what;
    }
    const std::vector<std::string> cells = BmtoaCells("glyph.xbm");
    ASSERT_EQ(cells, picture) << c.what << ": atobm and bmtoa agree";

    // Starting from 16 shows that the load itself changes the mesh size, for example to 24 for the
    // second case.
    e.MeshSize = 16;
    DrawEditorScreen(p);
    BlankGrid(e, 1);
    std::vector<std::string> lines;
    ASSERT_TRUE(ReadTextFile("glyph.xbm", 64, lines));
    ASSERT_TRUE(LoadPattern(p, 1, LoadMode::Load, lines)) << c.what;
    EXPECT_EQ(e.MeshSize, c.n) << c.what;
    EXPECT_EQ(GridPicture(e, 1, c.n), cells) << c.what;
  }
}

TEST_F(FilesX11, WhatTheEditorWritesReadsBackThroughBmtoa) {
  for (int n : {16, 24, 32, 48, 64, 10}) {
    // Mesh sizes the selector offers, and one a pattern text brings.
    std::vector<std::string> picture = Scattered(n, static_cast<uint32_t>(n));
    // 10 leaves a remainder of 2 and takes the other branch, where LoadPattern must set the mesh
    // size from the picture's rows.
    if (n % 8 == 0) {
      e.MeshSize = static_cast<int16_t>(n);
      DrawEditorScreen(p);
      SetPicture(e, 2, picture);
    } else {
      ASSERT_TRUE(LoadPattern(p, 2, LoadMode::Load, picture));
    }
    ASSERT_EQ(e.MeshSize, n);
    std::string name = "Out.xbm";
    ASSERT_TRUE(WritePattern(p, name, 2, FileAction::SaveXBitMap));
    EXPECT_EQ(BmtoaCells("Out.xbm"), picture) << n;
  }
}
