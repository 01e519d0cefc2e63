/*
 * Polls the pointer, keys, drops and close requests in a loop and sends clicks to actions through
 * two tables, one per mouse button. Each pass reads the pointer first, since the tables and the
 * copy and paste keys use the coordinates stored in EditorState. Some actions open ConfirmDialog,
 * which runs its own polling loop until it has an answer. The main loop breaks once an action has
 * set LeaveEditor, and the game follows.
 */
#include "shell/editor_loop.h"

#include "files/file_dialog.h"
#include "game/game_loop.h"
#include "ops/cell_edit.h"
#include "ops/drawing_tools.h"
#include "ops/mesh_change.h"
#include "ops/region_copy.h"
#include "ops/region_transform.h"
#include "ops/rotate.h"
#include "ops/thickness.h"
#include "shell/editor_help.h"
#include "shell/editor_keys.h"
#include "shell/editor_screen.h"
#include "shell/file_opening.h"
#include "shell/history.h"
#include "shell/pattern_store.h"
#include "shell/previews.h"
#include "shell/startup.h"
#include "shell/window_title.h"

const HitRegion kLeftButtonTable[15] = {
    {20, 275, 20, 275, [](Program& p) { UseTool(p, 1, kSet); }, true},
    {363, 618, 20, 275, [](Program& p) { UseTool(p, 2, kSet); }, true},
    {38, 73, 304, 319, [](Program& p) { FileDialog(p, 1); }},
    {566, 601, 304, 319, [](Program& p) { FileDialog(p, 2); }},
    {36, 89, 336, 351, [](Program& p) { RegionCopy(p, 3); }},
    {116, 169, 336, 351, [](Program& p) { RegionTransform(p, 1); }},
    {196, 249, 336, 351, [](Program& p) { RegionCopy(p, 1); }},
    {388, 441, 336, 351, [](Program& p) { RegionCopy(p, 2); }},
    {468, 521, 336, 351, [](Program& p) { RegionTransform(p, 2); }},
    {548, 601, 336, 351, [](Program& p) { RegionTransform(p, 3); }},
    {84, 137, 304, 319, [](Program& p) { Rotate(p, 1); }},
    {500, 553, 304, 319, [](Program& p) { Rotate(p, 2); }},
    {260, 273, 336, 351, [](Program& p) { ThicknessDialog(p); }},
    {364, 377, 336, 351, [](Program& p) { ShowEditorHelp(p); }},
    {152, 215, 368, 383,
     [](Program& p) {
       // GameArmed stays set after the right click that arms it, so the mesh size is tested again
       // here.
       if (p.editor.MeshSize == 16 && p.editor.GameArmed != 0) p.editor.LeaveEditor = 1;
     }},
};

// Shift marks as hit regions, in the order they are tested.
#define SHIFT(grid, x1, x2, y1, y2, dx, dy) \
  {x1, x2, y1, y2, [](Program& p) { ShiftPattern(p, grid, dx, dy); }}

// A right click at (14, 150) lies in x 12 to 17 and y 138 to 157, so it calls ShiftPattern for
// grid 1 with dx -1 and dy 0.
const HitRegion kRightButtonTable[24] = {
    {20, 275, 20, 275, [](Program& p) { UseTool(p, 1, kReset); }, true},
    {363, 618, 20, 275, [](Program& p) { UseTool(p, 2, kReset); }, true},
    {300, 337, 32, 47, [](Program& p) { MeshChange(p); }},
    SHIFT(1, 12, 17, 12, 17, -1, -1),
    SHIFT(1, 12, 17, 138, 157, -1, 0),
    SHIFT(1, 12, 17, 278, 283, -1, 1),
    SHIFT(1, 138, 157, 12, 17, 0, -1),
    SHIFT(1, 138, 157, 278, 283, 0, 1),
    SHIFT(1, 278, 283, 12, 17, 1, -1),
    SHIFT(1, 278, 283, 138, 157, 1, 0),
    SHIFT(1, 278, 283, 278, 283, 1, 1),
    SHIFT(2, 355, 360, 12, 17, -1, -1),
    SHIFT(2, 355, 360, 138, 157, -1, 0),
    SHIFT(2, 355, 360, 278, 283, -1, 1),
    SHIFT(2, 481, 500, 12, 17, 0, -1),
    SHIFT(2, 481, 500, 278, 283, 0, 1),
    SHIFT(2, 621, 626, 12, 17, 1, -1),
    SHIFT(2, 621, 626, 138, 157, 1, 0),
    SHIFT(2, 621, 626, 278, 283, 1, 1),
    {292, 345, 176, 191, [](Program& p) { ShowPreviews(p); }},
    {220, 265, 304, 319, [](Program& p) { if (ConfirmDialog(p) == 1) ClearGrid(p, 1); }},
    {372, 417, 304, 319, [](Program& p) { if (ConfirmDialog(p) == 1) ClearGrid(p, 2); }},
    {292, 345, 336, 351, [](Program& p) { if (ConfirmDialog(p, true) == 1) Quit(p); }},
    {424, 487, 368, 383, [](Program& p) { if (p.editor.MeshSize == 16) p.editor.GameArmed = 1; }},
};
#undef SHIFT

void HandleCloseRequest(Program& p) {
  if (p.machine.closeRequests == 0) return;
  // Zeroed before asking, so that only a request arriving during the question counts as the second
  // one: the dialog starts from 0 and a new request makes it 1.
  p.machine.closeRequests = 0;
  if (ConfirmDialog(p, true) == 1) Quit(p);
}

void RunEditor(Program& p) {
  ShowPointer(PointerOf(p));
  p.editor.GameArmed = 0;
  // A value left at 1 would end the loop after its first pass.
  p.editor.LeaveEditor = 0;
  // The title is worked out again only after a pass that may have changed it.
  bool acted = true;
  for (;;) {
    ++p.tools.pass;
    ReadPointerState(p);
    ShowStatus(p);
    // The |= calls the function whatever acted holds; with || a set flag would leave keys and
    // drops waiting.
    acted |= HandleKeys(p);
    acted |= HandleDrops(p);
    // -1 is a pressed button, and the left one wins when both are down. EndStep is reached only
    // with neither down, so a drag does not end its step before the release.
    if (p.editor.LeftButton == -1) {
      BeginStep(p);
      Dispatch(p, kLeftButtonTable);
      acted = true;
    } else if (p.editor.RightButton == -1) {
      BeginStep(p);
      Dispatch(p, kRightButtonTable);
      acted = true;
    } else {
      EndStep(p);
    }
    if (acted) UpdateWindowTitle(p);
    acted = false;
    HandleCloseRequest(p);
    if (p.editor.LeaveEditor != 0) break;
  }
  // Set before the call, because a PlayMineSweeper that throws would skip a line after it.
  p.editor.GamePlayed = 1;
  PlayMineSweeper(p);
}

int ConfirmDialog(Program& p, bool askingToQuit) {
  EditorState& e = p.editor;
  Display& d = Screen(p);
  // An answer left from the last question would end the wait at once.
  e.ConfirmAnswer = -1;
  Beep(p);
  HidePointer(PointerOf(p));
  DrawButton(p, 17, 38, "Do it!", 4);
  DrawButton(p, 18, 38, "Cancel", 4);
  PaintArea(d, 319, 264, 5, 4);
  PaintArea(d, 319, 274, 1, 4);
  ShowPointer(PointerOf(p));
  // With 1 request already waiting, only a count of 2 or more answers the question.
  const int closesBefore = p.machine.closeRequests;
  while (e.ConfirmAnswer != 0 && e.ConfirmAnswer != 1) {
    ReadPointerState(p);
    ShowStatus(p);
    if (e.RightButton == -1 && e.PointerX >= 292 && e.PointerX <= 345) {
      if (e.PointerY >= 256 && e.PointerY <= 271) e.ConfirmAnswer = 1;
      if (e.PointerY >= 272 && e.PointerY <= 287) e.ConfirmAnswer = 0;
    }
    // A second request to close the window while quitting is asked quits.
    if (askingToQuit && p.machine.closeRequests > closesBefore) e.ConfirmAnswer = 1;
  }
  // Drops the requests this question has dealt with, or Cancel would be followed by the same
  // question again. A question about clearing leaves them for HandleCloseRequest.
  if (askingToQuit) p.machine.closeRequests = 0;
  HidePointer(PointerOf(p));
  PaintArea(d, 319, 264, 0, 4);
  PaintArea(d, 319, 274, 0, 4);
  DrawButton(p, 17, 38, "      ", 0);
  DrawButton(p, 18, 38, "      ", 0);
  ShowPointer(PointerOf(p));
  return e.ConfirmAnswer;
}

// Does not ask; the right-button table confirms first. The cells are blanked before drawing, so
// the screen shows the cleared store.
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

// Sounds six tones, 600 and 200 in turn.
void Beep(Program& p) {
  for (int k = 0; k < 3; ++k) {
    Tone(p.machine, 600, 1.4);
    Tone(p.machine, 200, 1.0);
  }
}
