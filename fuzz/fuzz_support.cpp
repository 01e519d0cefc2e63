/*
 * Builds the editor states that fuzz inputs run on and tests the rules that must hold after a run.
 * StartedEditor keeps one finished Program per mesh size, and FreshEditor assigns it over a
 * reusable slot, so start-up and drawing are paid for once per size, not once per input. The
 * checks return an empty string on success and otherwise the first violation they meet. File work
 * goes to one temporary folder per process, entered through InDirectory, which also covers the
 * start-up inside BuildEditor.
 */
#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <system_error>

#include <unistd.h>

#include "app/startup.h"
#include "editor/editor_screen.h"
#include "editor/pattern_store.h"
#include "fuzz_targets.h"

namespace {

// A fixed pattern over all 64 x 64 cells, so that a change anywhere, inside
// or outside the shown square, is seen: a frame and a diagonal in grid 1, a
// checkerboard of 3 x 3 blocks in grid 2.
char PatternSymbol(int grid, int row, int column, int n) {
  // The frame's row n and column n run on across all 64 cells: with n = 16, row 16 is '#' up to
  // column 64, not just up to 16.
  if (grid == 1) {
    const bool frame = row == 1 || column == 1 || row == n || column == n;
    return frame || row == column ? '#' : '-';
  }
  return ((row - 1) / 3 + (column - 1) / 3) % 2 == 0 ? '#' : '-';
}

std::unique_ptr<Program> BuildEditor(int n) {
  // Start-up looks at the score file: in a folder of its own.
  const std::filesystem::path folder = FuzzDirectory() / "start-up";
  std::filesystem::create_directories(folder);
  InDirectory scratch(folder);
  auto p = std::make_unique<Program>();
  Machine& m = p->machine;
  InitMachine(m, DriverKind::Standard);
  SetVirtualClock(m, LocalTime{});
  // No input: a poll the target did not feed ends the program.
  m.host.step = [](bool) { throw ProgramEnd{0}; };
  p->editor.DateText = "Apr29/96";
  p->editor.TitleText = "TESSERKA";
  StartUp(*p);
  EditorState& e = p->editor;
  for (int g = 1; g <= 2; ++g)
    for (int r = 1; r <= kRows; ++r)
      for (int c = 1; c <= kRows; ++c) GridCell(e, g, r, c) = PatternSymbol(g, r, c, n);
  e.MeshSize = static_cast<int16_t>(n);
  DrawEditorScreen(*p);
  RedrawCells(*p, 1, false);
  RedrawCells(*p, 2, false);
  return p;
}

// The folder removed again when the process ends.
struct OwnDirectory {
  std::filesystem::path path;
  OwnDirectory() {
    path = std::filesystem::temp_directory_path() / ("tesserka-fuzz-" + std::to_string(::getpid()));
    // A folder left by an earlier process with the same id is cleared, so no old file reaches this
    // run.
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~OwnDirectory() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

}  // namespace

// The old folder is recorded before the change. If path cannot be entered, current_path throws,
// the destructor does not run and the working directory stays as it was. Nested objects have to
// end in reverse order.
InDirectory::InDirectory(const std::filesystem::path& path) : old(std::filesystem::current_path()) {
  std::filesystem::current_path(path);
}
InDirectory::~InDirectory() {
  std::error_code ec;
  std::filesystem::current_path(old, ec);
}

const std::filesystem::path& FuzzDirectory() {
  static OwnDirectory directory;
  return directory.path;
}

std::string CheckStore(const Program& p) {
  const EditorState& e = p.editor;
  if (e.MeshSize < 1 || e.MeshSize > 64) return "MeshSize " + std::to_string(e.MeshSize) + " outside 1..64";
  for (size_t g = 0; g < 2; ++g)
    for (size_t r = 0; r < kRows; ++r)
      if (e.Store.grids[g][r].size() != kRows)
        return "grid " + std::to_string(g + 1) + " row " + std::to_string(r + 1) + " holds " +
               std::to_string(e.Store.grids[g][r].size()) + " symbols";
  // NaN is reported too, as it differs from 0.0, while -0.0 passes.
  for (size_t r = 0; r < kRows; ++r)
    for (size_t c = 0; c < kRows; ++c)
      if (e.WeightTable[r][c] != 0.0f)
        return "WeightTable(" + std::to_string(r + 1) + ", " + std::to_string(c + 1) + ") is not 0.0";
  return "";
}

const Program& StartedEditor(int meshSize) {
  static std::map<int, std::unique_ptr<Program>> built;
  auto& p = built[meshSize];
  if (!p) p = BuildEditor(meshSize);
  return *p;
}

Program& WorkProgram(int slot) {
  static std::array<std::unique_ptr<Program>, 3> work;
  auto& p = work[static_cast<size_t>(slot)];
  if (!p) p = std::make_unique<Program>();
  return *p;
}

// A second call with the same slot overwrites the Program that earlier references point to, so
// comparing two editors takes two slots.
Program& FreshEditor(int meshSize, int slot) {
  Program& p = WorkProgram(slot);
  p = StartedEditor(meshSize);  // assignment keeps the buffers: no allocation per input
  return p;
}

std::string CheckPatternFont(const PatternFont& font) {
  const int n = font.size;
  if (n < 1 || n > 64) return "a font of size " + std::to_string(n);
  if (font.descent < 0 || font.descent > n) return "a descent of " + std::to_string(font.descent) + " in a font of " + std::to_string(n);
  for (size_t k = 0; k < font.glyphs.size(); ++k) {
    const PatternGlyph& g = font.glyphs[k];
    if (g.code > 0x10FFFF) return "glyph " + std::to_string(k) + " beyond U+10FFFF";
    if (k > 0 && g.code <= font.glyphs[k - 1].code) return "glyph " + std::to_string(k) + " out of code order";
    // The byte count has to be right before the loop below reads the last byte of each row.
    if (g.dots.side != n || g.dots.bits.size() != DotRowBytes(n) * static_cast<size_t>(n))
      return "glyph " + std::to_string(k) + " is not " + std::to_string(n) + " dots a side";
    // The bits past the side in each row's last byte stay clear.
    const unsigned past = n % 8 == 0 ? 0u : 0xFFu >> (n % 8);
    // For n = 12 the last byte of a row holds four dots in its high bits and past is 0xFF >> 4 =
    // 0x0F; for n = 16 the byte is full and past is 0.
    for (int r = 0; r < n; ++r)
      if ((DotRow(g.dots, r)[DotRowBytes(n) - 1] & past) != 0)
        return "glyph " + std::to_string(k) + " has a bit set past its side in row " + std::to_string(r);
  }
  for (const std::string& warning : font.warnings)
    if (warning.rfind("line ", 0) != 0) return "a warning without its line: " + warning;
  return "";
}

std::string CheckRefusal(const PatternFont& font, const std::string& error) {
  // Searching from position 0 can match only at the very start, so an empty reason fails as well.
  if (error.rfind("line ", 0) != 0) return "a refusal without its line: " + error;
  if (font.family != "untouched" || !font.glyphs.empty()) return "a refused font changed the record";
  return "";
}

bool SameGlyphs(const std::vector<PatternGlyph>& a, const std::vector<PatternGlyph>& b) {
  if (a.size() != b.size()) return false;
  for (size_t k = 0; k < a.size(); ++k)
    if (a[k].code != b[k].code || a[k].dots != b[k].dots) return false;
  return true;
}
