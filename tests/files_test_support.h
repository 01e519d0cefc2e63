// Helpers of the pattern-file tests: files in the scratch directory, grids
// written and read as pictures, and the dialog run on a started program.
#pragma once
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "editor/editor_screen.h"
#include "editor/pattern_store.h"
#include "files/file_dialog.h"
#include "fonts/font_reader.h"
#include "platform/png_codec.h"
#include "test_support.h"

// Runs a shell command; its exit status, with standard error in err.
inline int Shell(const std::string& command, std::string& err) {
  const std::string errFile = "shell.err";
  const int status = std::system((command + " 2>" + errFile).c_str());
  std::ifstream in(errFile, std::ios::binary);
  err.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  std::filesystem::remove(errFile);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// What a shell command writes on its standard output.
inline std::string ShellOutput(const std::string& command) {
  std::string out;
  if (std::FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    ::pclose(pipe);
  }
  return out;
}

inline void WriteBytes(const std::string& name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary) << bytes;
}

inline std::vector<std::string> DirectoryNames(const std::string& directory = ".") {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// Runs the enclosed code as an ordinary user, so that permissions count even
// when the tests run as root; active is false when that is not possible.
struct Unprivileged {
  bool switched = false, active = true;
  Unprivileged() {
    if (::geteuid() != 0) return;
    switched = ::seteuid(65534) == 0;
    active = switched;
  }
  ~Unprivileged() {
    if (switched && ::seteuid(0) != 0) std::abort();
  }
};

// Rows 1..n of the grid, cut to n symbols.
// The code points of a BDF file's glyphs, in the file's order.
inline std::vector<char32_t> CodesIn(const std::string& file) {
  PatternFont font;
  std::string error;
  EXPECT_TRUE(ReadBdfFont(FileBytes(file), font, nullptr, error)) << error;
  std::vector<char32_t> codes;
  for (const PatternGlyph& g : font.glyphs) codes.push_back(g.code);
  return codes;
}

inline std::vector<std::string> GridPicture(EditorState& e, int grid, int n) {
  std::vector<std::string> rows;
  for (int r = 1; r <= n; ++r) rows.push_back(GridRow(e, grid, r).substr(0, static_cast<size_t>(n)));
  return rows;
}

// Puts the rows into the top-left corner of the grid, keeping the rest.
inline void SetPicture(EditorState& e, int grid, const std::vector<std::string>& rows) {
  for (size_t r = 0; r < rows.size(); ++r) GridRow(e, grid, static_cast<int>(r) + 1).replace(0, rows[r].size(), rows[r]);
}

// An n x n picture with a few set cells at telling places: both ends of the
// first byte and the start of the second, the last column, the last row.
inline std::vector<std::string> SamplePicture(int n) {
  std::vector<std::string> rows(static_cast<size_t>(n), std::string(static_cast<size_t>(n), '-'));
  auto set = [&](int r, int c) {
    if (r >= 1 && r <= n && c >= 1 && c <= n) rows[static_cast<size_t>(r - 1)][static_cast<size_t>(c - 1)] = '#';
  };
  set(1, 1), set(1, 8), set(1, 9), set(2, n), set(n, 1), set(n, n), set((n + 1) / 2, (n + 1) / 2);
  return rows;
}

// Clicks on the dialog's controls, as script lines.
namespace dialog_clicks {
inline const std::string kFileLeftClick = "click left 50 310\n";
inline const std::string kSavePatternClick = "click left 60 280\n";
inline const std::string kSaveXBitMapClick = "click left 180 280\n";
inline const std::string kSaveSpriteClick = "click left 60 310\n";
inline const std::string kLoadClick = "click left 300 280\n";
inline const std::string kMergeClick = "click left 420 280\n";
inline const std::string kCancelClick = "click left 540 280\n";
inline const std::string kAnotherFileClick = "click left 180 245\n";
inline const std::string kOverwriteOnSaveClick = "click left 340 245\n";
inline const std::string kOverwriteOnLoadClick = "click left 180 245\n";
}  // namespace dialog_clicks

// Runs the file dialog for the grid on the started session: -1 when the
// dialog returned, else the status with which the script's end stopped it.
inline int RunDialog(HeadlessSession& s, int grid) {
  return RunUntilEnd([&] { FileDialog(s.program, grid); });
}

// Text row r (1..25) of the text layer.
inline std::string TextRow(const Program& p, int r) {
  std::istringstream lines(TextLayerLines(p.machine.display));
  std::string line;
  for (int k = 1; k <= r; ++k) std::getline(lines, line);
  return line;
}

// A PNG file's dots as rows of "#" and "-", pictures up to maxSide a side;
// {"not a PNG"} when the PNG service does not decode it.
inline std::vector<std::string> PngDots(const std::string& file, int maxSide = kPngMaxSide) {
  DotPicture picture;
  if (DecodePngDots(FileBytes(file), maxSide, picture) != PngDecoding::Decoded) return {"not a PNG"};
  std::vector<std::string> rows;
  for (int r = 0; r < picture.height; ++r) {
    std::string row;
    for (int c = 0; c < picture.width; ++c) row += picture.dots[static_cast<size_t>(r * picture.width + c)] ? '#' : '-';
    rows.push_back(row);
  }
  return rows;
}

// The excerpts of real fonts in tests/data/fonts (pcf2bdf's BDF of Debian's
// X11 fonts, a Unifont hex excerpt; their headers and properties as the
// fonts have them, a few glyphs each): the square and baseline each has.
struct RealFontFixture {
  const char* file;
  int size, descent;
  size_t glyphs;
};
inline const std::vector<RealFontFixture>& RealFontFixtures() {
  static const std::vector<RealFontFixture> fixtures = {
      {"k14-excerpt.bdf", 14, 2, 5},         // JIS X 0208, refused before at N / 8
      {"k20m-excerpt.bdf", 20, 3, 5},        // JIS X 0208, descent 3
      {"efont-f24-excerpt.bdf", 24, 2, 4},   // descent 2 at 24
      {"sony-8x16-excerpt.bdf", 16, 2, 5},   // 8 dots wide in a 16-dot square
      {"misc-6x13-excerpt.bdf", 13, 2, 4},   // 13 dots, glyphs not in code order
      {"unifont-excerpt.hex", 16, 2, 9},     // half- and full-width hex glyphs
  };
  return fixtures;
}
