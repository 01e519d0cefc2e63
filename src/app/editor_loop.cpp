/*
 * Runs the editor screen as one loop: each pass reads the pointer, takes a key and dropped files,
 * then sends a pressed button through the left or right table to its action. Actions work on the
 * shared Program, and flags in p.editor carry their outcome back to the loop. With a 16 mesh, a
 * right click on the date and then a left click on the title set LeaveEditor, which ends the loop
 * and starts the mine game.
 */
#include "app/editor_loop.h"

#include "app/editor_help.h"
#include "app/editor_keys.h"
#include "app/similar_characters.h"
#include "app/file_opening.h"
#include "app/font_opening.h"
#include "app/font_session.h"
#include "app/window_title.h"
#include "editor/dialogs.h"
#include "editor/editor_screen.h"
#include "editor/history.h"
#include "editor/message_line.h"
#include "editor/pattern_store.h"
#include "editor/previews.h"
#include "files/file_dialog.h"
#include "game/game_loop.h"
#include "game/scores.h"
#include "ops/cell_edit.h"
#include "ops/drawing_tools.h"
#include "ops/mesh_change.h"
#include "ops/region_copy.h"
#include "ops/region_transform.h"
#include "ops/rotate.h"
#include "ops/thickness.h"

// The file buttons call OpenWaitingFont straight after the dialog, so a font it leaves waiting is
// opened before the click's action ends.
const HitRegion kLeftButtonTable[17] = {
    {GridArea(1), [](Program& p) { UseTool(p, 1, EditMode::Set); }, true},
    {GridArea(2), [](Program& p) { UseTool(p, 2, EditMode::Set); }, true},
    {PanelClickArea(PanelButton::File1), [](Program& p) { FileDialog(p, 1); OpenWaitingFont(p); }},
    {PanelClickArea(PanelButton::File2), [](Program& p) { FileDialog(p, 2); OpenWaitingFont(p); }},
    {PanelClickArea(PanelButton::Shrink), [](Program& p) { RegionCopy(p, CopyKind::Shrink); }},
    {PanelClickArea(PanelButton::Mirror), [](Program& p) { RegionTransform(p, TransformKind::Mirror); }},
    {PanelClickArea(PanelButton::Copy), [](Program& p) { RegionCopy(p, CopyKind::Copy); }},
    {PanelClickArea(PanelButton::SprImp), [](Program& p) { RegionCopy(p, CopyKind::SprImp); }},
    {PanelClickArea(PanelButton::UpDown), [](Program& p) { RegionTransform(p, TransformKind::UpDown); }},
    {PanelClickArea(PanelButton::Revers), [](Program& p) { RegionTransform(p, TransformKind::Revers); }},
    {PanelClickArea(PanelButton::Rotate1), [](Program& p) { Rotate(p, 1); }},
    {PanelClickArea(PanelButton::Rotate2), [](Program& p) { Rotate(p, 2); }},
    {PanelClickArea(PanelButton::Thickness), [](Program& p) { ThicknessDialog(p); }},
    {PanelClickArea(PanelButton::Help), [](Program& p) { ShowEditorHelp(p); }},
    {PanelTextArea(kTitlePlace),
     [](Program& p) {
       // The mesh is tested here as well as when arming, since it may have changed between the two
       // clicks.
       if (p.editor.MeshSize == 16 && p.editor.GameArmed) p.editor.LeaveEditor = true;
     }},
    {FontButtonClickArea(FontButton::Save), [](Program& p) { if (p.font.open) SaveCharacterKey(p); }},
    {FontButtonClickArea(FontButton::Characters), [](Program& p) { if (p.font.open) CharactersKey(p); }},
};

// The shift mark of kShiftMarks' row k as a hit region: its click area and
// its shift.
template <size_t K>
void ShiftByMark(Program& p) {
  ShiftPattern(p, kShiftMarks[K].grid, kShiftMarks[K].dx, kShiftMarks[K].dy);
}
// Area and action come from the same row k, so a mark cannot shift by another mark's amounts:
// SHIFT(3) pairs kShiftMarks[3].hit with ShiftByMark<3>.
#define SHIFT(k) {kShiftMarks[k].hit, ShiftByMark<k>}

// Clearing and quitting ask first; for Quit, MayLeaveCharacter runs only once the dialog is
// confirmed.
const HitRegion kRightButtonTable[24] = {
    {GridArea(1), [](Program& p) { UseTool(p, 1, EditMode::Reset); }, true},
    {GridArea(2), [](Program& p) { UseTool(p, 2, EditMode::Reset); }, true},
    {PanelClickArea(PanelButton::Mesh), [](Program& p) { MeshChange(p); }},
    SHIFT(0), SHIFT(1), SHIFT(2), SHIFT(3), SHIFT(4), SHIFT(5), SHIFT(6), SHIFT(7),  // round grid 1
    SHIFT(8), SHIFT(9), SHIFT(10), SHIFT(11), SHIFT(12), SHIFT(13), SHIFT(14), SHIFT(15),  // round grid 2
    {PanelClickArea(PanelButton::Images), [](Program& p) { ShowPreviews(p); }},
    {PanelClickArea(PanelButton::Clear1), [](Program& p) { if (ConfirmDialog(p)) ClearGrid(p, 1); }},
    {PanelClickArea(PanelButton::Clear2), [](Program& p) { if (ConfirmDialog(p)) ClearGrid(p, 2); }},
    {PanelClickArea(PanelButton::Quit), [](Program& p) { if (ConfirmDialog(p, true) && MayLeaveCharacter(p)) Quit(p); }},
    {PanelTextArea(kDatePlace), [](Program& p) { if (p.editor.MeshSize == 16) p.editor.GameArmed = true; }},
};
#undef SHIFT

void RunEditor(Program& p) {
  ShowPointer(PointerOf(p));
  p.editor.GameArmed = false;
  // A LeaveEditor still set from an earlier visit would end the loop after one pass.
  p.editor.LeaveEditor = false;
  // The title is worked out again only after a pass that may have changed it.
  bool acted = true;
  for (;;) {
    ++p.tools.pass;
    ReadPointerState(p);
    FinishExports(p, false);
    PollSimilarIndex(p);
    ShowStatus(p);
    // The operator |= evaluates its right side even when acted is already true; a short-circuiting
    // || would skip the key, the drops and the export messages.
    acted |= HandleKeys(p);
    acted |= HandleDrops(p);
    acted |= ShowExportFailure(p);
    acted |= ShowExportsState(p);
    OpenWaitingFont(p);
    // A press is the next action: the message line's text goes.
    if (p.editor.LeftButton || p.editor.RightButton) ClearMessage(p);
    // With both buttons down, the left one wins.
    if (p.editor.LeftButton) {
      BeginStep(p);
      Dispatch(p, kLeftButtonTable);
      acted = true;
    } else if (p.editor.RightButton) {
      BeginStep(p);
      Dispatch(p, kRightButtonTable);
      acted = true;
    } else {
      // A held button calls BeginStep again on each pass, and the step ends only on a pass with
      // neither button down, so a whole drag is one undo step.
      EndStep(p);
    }
    if (acted) UpdateWindowTitle(p);
    acted = false;
    // Refusing either question just lets the loop go on.
    if (TakeCloseRequest(p.services))
      RunModal(p, [&] {
        if (ConfirmDialog(p, true) && MayLeaveCharacter(p)) Quit(p);
      });
    if (p.editor.LeaveEditor) break;
  }
  // The score table is read when the game is entered: the editor's start
  // needs nothing of the working directory, so its first screen comes first.
  if (!p.editor.GamePlayed) ReadScores(p);
  // Set after the test above, so a later visit to the game does not read the scores again.
  p.editor.GamePlayed = true;
  ClearMessage(p);
  PlayMineSweeper(p);
}

// Opens no history step itself; from the right table, the loop's BeginStep has already done so.
void ClearGrid(Program& p, int grid) {
  BlankGrid(p.editor, grid);
  DrawGrid(p, grid);
}

void ShowPreviews(Program& p) {
  HidePointer(PointerOf(p));
  DrawPreview(p, 1, 284, 200);
  DrawPreview(p, 2, 322, 200);
  ShowPointer(PointerOf(p));
}
