#include "app/editor_loop.h"

#include "app/editor_help.h"
#include "app/editor_keys.h"
#include "app/file_opening.h"
#include "app/font_session.h"
#include "app/window_title.h"
#include "editor/dialogs.h"
#include "editor/editor_screen.h"
#include "editor/history.h"
#include "editor/pattern_store.h"
#include "editor/previews.h"
#include "files/file_dialog.h"
#include "game/game_loop.h"
#include "ops/cell_edit.h"
#include "ops/drawing_tools.h"
#include "ops/mesh_change.h"
#include "ops/region_copy.h"
#include "ops/region_transform.h"
#include "ops/rotate.h"
#include "ops/thickness.h"

const HitRegion kLeftButtonTable[15] = {
    {{20, 20, 275, 275}, [](Program& p) { UseTool(p, 1, kSet); }, true},
    {{363, 20, 618, 275}, [](Program& p) { UseTool(p, 2, kSet); }, true},
    {{38, 304, 73, 319}, [](Program& p) { FileDialog(p, 1); OpenFontFromDialog(p); }},
    {{566, 304, 601, 319}, [](Program& p) { FileDialog(p, 2); OpenFontFromDialog(p); }},
    {{36, 336, 89, 351}, [](Program& p) { RegionCopy(p, CopyKind::Shrink); }},
    {{116, 336, 169, 351}, [](Program& p) { RegionTransform(p, TransformKind::Mirror); }},
    {{196, 336, 249, 351}, [](Program& p) { RegionCopy(p, CopyKind::Copy); }},
    {{388, 336, 441, 351}, [](Program& p) { RegionCopy(p, CopyKind::SprImp); }},
    {{468, 336, 521, 351}, [](Program& p) { RegionTransform(p, TransformKind::UpDown); }},
    {{548, 336, 601, 351}, [](Program& p) { RegionTransform(p, TransformKind::Revers); }},
    {{84, 304, 137, 319}, [](Program& p) { Rotate(p, 1); }},
    {{500, 304, 553, 319}, [](Program& p) { Rotate(p, 2); }},
    {{260, 336, 273, 351}, [](Program& p) { ThicknessDialog(p); }},
    {{364, 336, 377, 351}, [](Program& p) { ShowEditorHelp(p); }},
    {{152, 368, 215, 383},
     [](Program& p) {
       if (p.editor.MeshSize == 16 && p.editor.GameArmed != 0) p.editor.LeaveEditor = 1;
     }},
};

// Shift marks as hit regions, in the order they are tested.
#define SHIFT(grid, x1, y1, x2, y2, dx, dy) \
  {{x1, y1, x2, y2}, [](Program& p) { ShiftPattern(p, grid, dx, dy); }}

const HitRegion kRightButtonTable[24] = {
    {{20, 20, 275, 275}, [](Program& p) { UseTool(p, 1, kReset); }, true},
    {{363, 20, 618, 275}, [](Program& p) { UseTool(p, 2, kReset); }, true},
    {{300, 32, 337, 47}, [](Program& p) { MeshChange(p); }},
    SHIFT(1, 12, 12, 17, 17, -1, -1),
    SHIFT(1, 12, 138, 17, 157, -1, 0),
    SHIFT(1, 12, 278, 17, 283, -1, 1),
    SHIFT(1, 138, 12, 157, 17, 0, -1),
    SHIFT(1, 138, 278, 157, 283, 0, 1),
    SHIFT(1, 278, 12, 283, 17, 1, -1),
    SHIFT(1, 278, 138, 283, 157, 1, 0),
    SHIFT(1, 278, 278, 283, 283, 1, 1),
    SHIFT(2, 355, 12, 360, 17, -1, -1),
    SHIFT(2, 355, 138, 360, 157, -1, 0),
    SHIFT(2, 355, 278, 360, 283, -1, 1),
    SHIFT(2, 481, 12, 500, 17, 0, -1),
    SHIFT(2, 481, 278, 500, 283, 0, 1),
    SHIFT(2, 621, 12, 626, 17, 1, -1),
    SHIFT(2, 621, 138, 626, 157, 1, 0),
    SHIFT(2, 621, 278, 626, 283, 1, 1),
    {{292, 176, 345, 191}, [](Program& p) { ShowPreviews(p); }},
    {{220, 304, 265, 319}, [](Program& p) { if (ConfirmDialog(p) == 1) ClearGrid(p, 1); }},
    {{372, 304, 417, 319}, [](Program& p) { if (ConfirmDialog(p) == 1) ClearGrid(p, 2); }},
    {{292, 336, 345, 351}, [](Program& p) { if (ConfirmDialog(p, true) == 1 && MayLeaveCharacter(p)) Quit(p); }},
    {{424, 368, 487, 383}, [](Program& p) { if (p.editor.MeshSize == 16) p.editor.GameArmed = 1; }},
};
#undef SHIFT

void RunEditor(Program& p) {
  ShowPointer(PointerOf(p));
  p.editor.GameArmed = 0;
  p.editor.LeaveEditor = 0;
  // The title is worked out again only after a pass that may have changed it.
  bool acted = true;
  for (;;) {
    ++p.tools.pass;
    ReadPointerState(p);
    ShowStatus(p);
    acted |= HandleKeys(p);
    acted |= HandleDrops(p);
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
    if (TakeCloseRequest(p.machine))
      RunModal(p, [&] {
        if (ConfirmDialog(p, true) == 1 && MayLeaveCharacter(p)) Quit(p);
      });
    if (p.editor.LeaveEditor != 0) break;
  }
  p.editor.GamePlayed = 1;
  PlayMineSweeper(p);
}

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
