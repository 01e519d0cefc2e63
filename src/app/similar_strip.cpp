/*
 * Shows the characters closest to grid 1's glyph on the second graphics page and acts on the one
 * clicked. SimilarKey gets the matches once the index is ready and hands them, with the index they
 * point into, to ShowStrip, which draws them and polls pointer and keys until a click or Escape
 * ends it. A match names its glyph by number, so drawing and acting both look it up in that same
 * index. The second page is left before the choice is acted on, through RecordSameAs or IntoGrid2.
 */
#include "app/similar_strip.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/similar_characters.h"
#include "editor/code_points.h"
#include "editor/dialogs.h"
#include "editor/editor_screen.h"
#include "editor/history.h"
#include "editor/message_line.h"
#include "fonts/character_record.h"
#include "ops/glyph_cells.h"

namespace {

// Eight cells of 34 x 34 dots (a frame round the 32 x 32 miniature), 72 dots
// apart, with the code, the score and the font under each.
constexpr int kCellSide = kIndexSide + 2, kPitch = 72, kStripX = 36, kStripY = 96;
constexpr int kCodeRow = 9, kScoreRow = 10, kFontRow = 11, kHintRow = 14, kBackRow = 24, kBackColumn = 70;
constexpr const char* kBackLabel = " Back ";
constexpr Rect kBackRegion = ButtonClickArea(ButtonBox(kBackRow, kBackColumn, 6));

int CellX(int k) { return kStripX + k * kPitch; }

// The cell under the pointer; -1 for none.
int CellAt(const Program& p, size_t cells) {
  for (size_t k = 0; k < cells; ++k) {
    const int x = CellX(static_cast<int>(k));
    if (Inside({x, kStripY, x + kCellSide - 1, kStripY + kCellSide - 1}, p.editor.PointerX, p.editor.PointerY))
      return static_cast<int>(k);
  }
  return -1;
}

std::string CodeText(const StandardGlyph& g) {
  std::string text = CodePointName(g.code);
  if (g.selector != 0) text.append(" ").append(CodePointName(g.selector));
  return text;
}

void DrawStrip(Program& p, const SimilarIndex& index, const std::vector<SimilarMatch>& matches) {
  Display& d = Screen(p);
  SetTextColour(d, Colour::White);
  PrintAt(d, 2, 2, "Standard characters like grid 1, the closest first");
  for (size_t k = 0; k < matches.size(); ++k) {
    const StandardGlyph& g = index.glyphs[matches[k].glyph];
    // The pitch of 72 dots is nine text columns, so a text cut to eight characters leaves a blank
    // before the next cell's: cell 0 at x 36 prints from column 5, cell 1 at x 108 from column 14.
    const int x = CellX(static_cast<int>(k)), column = x / 8 + 1;
    DrawBox(d, x, kStripY, x + kCellSide - 1, kStripY + kCellSide - 1, k == 0 ? Colour::Yellow : Colour::Cyan);
    // Bit 31 is the leftmost dot of a row; the added 1 steps over the frame.
    for (int r = 0; r < kIndexSide; ++r)
      for (int c = 0; c < kIndexSide; ++c)
        if (g.rows[static_cast<size_t>(r)] & (1u << (31 - c))) PlotDot(d, x + 1 + c, kStripY + 1 + r, Colour::White);
    PrintAt(d, kCodeRow, column, CodePointName(g.code).substr(0, 8));
    if (g.selector) PrintAt(d, kCodeRow + 3, column, CodePointName(g.selector).substr(0, 8));
    char score[16];
    std::snprintf(score, sizeof score, "%.3f", static_cast<double>(matches[k].score));
    PrintAt(d, kScoreRow, column, score);
    PrintAt(d, kFontRow, column, (g.font < index.fonts.size() ? index.fonts[g.font] : "").substr(0, 8));
  }
  // The same test as ShowStrip's, so that the hint tells what a left click will do.
  const bool records = p.font.open && p.font.picked;
  PrintAt(d, kHintRow, 2,
          records ? "Left button: record as Same as of " + CodePointName(p.font.code) + "   right button: into grid 2"
                  : "Left or right button: the character's glyph into grid 2");
  DrawButton(p, kBackRow, kBackColumn, kBackLabel, Colour::Cyan);
}

// Changes only the record in memory; if SameAsText refuses, the record stays as it was and the
// reason is shown.
void RecordSameAs(Program& p, const StandardGlyph& g) {
  std::string why;
  const std::optional<std::string> sameAs = SameAsText(CodeText(g), why);
  if (!sameAs) return ShowMessage(p, CodeText(g) + ": " + why, Colour::Red);
  p.font.record.sameAs = *sameAs;
  ShowMessage(p, CodePointName(p.font.code) + " is recorded as the same as " + CodeText(g) + " (Ctrl+S saves it)");
}

void IntoGrid2(Program& p, const StandardGlyph& g) {
  if (!LoadGlyph(p, 2, g.code)) return ShowMessage(p, "No font draws " + CodePointName(g.code), Colour::Red);
  if (g.selector) ShowMessage(p, "Grid 2 holds " + CodePointName(g.code) + " without its variation selector");
}

void ShowStrip(Program& p, const SimilarIndex& index, const std::vector<SimilarMatch>& matches) {
  EnterSecondPage(p, ClearMode::All);
  DrawStrip(p, index, matches);
  ShowPointer(PointerOf(p));
  // The click that opened the strip may still be held and would otherwise choose at once.
  AwaitRelease(p);
  const EditorState& e = p.editor;
  RunModal(p, [&] {
    for (;;) {
      ReadPointerState(p);
      const std::string key = TakeWaitingKey(p.machine);
      if (key == Keyboard::kEscape) break;
      if (!e.LeftButton && !e.RightButton) continue;
      // Button and cell are noted before AwaitRelease overwrites the pointer state; a press
      // outside the cells is then judged by where it is released.
      const bool left = e.LeftButton;
      const int cell = CellAt(p, matches.size());
      AwaitRelease(p);
      if (cell < 0 && !Inside(kBackRegion, e.PointerX, e.PointerY)) continue;
      LeaveSecondPage(p, ClearMode::All);
      if (cell < 0) return;
      const StandardGlyph& g = index.glyphs[matches[static_cast<size_t>(cell)].glyph];
      if (left && p.font.open && p.font.picked) return RecordSameAs(p, g);
      return IntoGrid2(p, g);
    }
    // Only Escape gets here; the other exits have left the page already.
    LeaveSecondPage(p, ClearMode::All);
  });
}

}  // namespace

void SimilarKey(Program& p) {
  if (!SimilarIndexReady(p, false)) return;
  const std::vector<SimilarMatch> matches = SimilarToGrid(p, 1);
  const SimilarIndex* index = ReadySimilarIndex(p);
  // With glyphs in the index, having no match means that the grid is empty.
  if (matches.empty() || !index)
    return ShowMessage(p, index && !index->glyphs.empty() ? "Grid 1 is empty: draw a character to compare"
                                                          : "No installed font has ideographs to compare with",
                       Colour::Red);
  RecordChange(p, [&] { ShowStrip(p, *index, matches); });
}
