// The editor's polling loop, its click dispatch and the small shared pieces
// it uses: the confirmation dialog, clearing a grid and the warning sound.
#pragma once
#include <cstddef>

#include "shell/editor_screen.h"
#include "shell/program.h"

void RunEditor(Program& p);
// Returns ConfirmAnswer: 1 for "Do it!", 0 for "Cancel". While it asks
// whether to quit, a new close request of the window answers 1.
int ConfirmDialog(Program& p, bool askingToQuit = false);
void ClearGrid(Program& p, int grid);
void ShowPreviews(Program& p);
void Beep(Program& p);
// Asks the QUIT confirmation when the window was asked to close since the
// last look; quits on "Do it!".
void HandleCloseRequest(Program& p);

struct HitRegion {
  int x1, x2, y1, y2;
  void (*action)(Program&);
  // A held button repeats the action on every pass (painting along the
  // pointer's path); any other action runs once per click: the dispatch waits
  // for the release, so the click is not taken up again by what lies under
  // the pointer when the action returns.
  bool repeatsWhileHeld = false;
};
extern const HitRegion kLeftButtonTable[15];
extern const HitRegion kRightButtonTable[24];

// Runs the action of the first region of the table that holds the pointer.
template <size_t N>
void Dispatch(Program& p, const HitRegion (&table)[N]) {
  const int x = p.editor.PointerX, y = p.editor.PointerY;
  for (const HitRegion& r : table) {
    if (x >= r.x1 && x <= r.x2 && y >= r.y1 && y <= r.y2) {
      r.action(p);
      if (!r.repeatsWhileHeld) AwaitRelease(p);
      return;
    }
  }
}
