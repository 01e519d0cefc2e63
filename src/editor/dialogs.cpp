/*
 * Runs the waits and page changes that dialogs are built from, polling the pointer until something
 * is decided. HandleCloseRequest asks through ConfirmDialog and leaves by Quit's exception, which
 * unwinds the loops in between. EnterSecondPage and LeaveSecondPage are a pair: the first leaves
 * the pointer hidden for the caller to show after drawing, the second shows it again on page 0.
 */
#include "editor/dialogs.h"

bool ConfirmDialog(Program& p, bool askingToQuit) {
  EditorState& e = p.editor;
  Display& d = Screen(p);
  e.ConfirmAnswer = -1;
  Beep(p);
  HidePointer(PointerOf(p));
  DrawButton(p, kDoItRow, kConfirmColumn, "Do it!", Colour::Red);
  DrawButton(p, kConfirmCancelRow, kConfirmColumn, "Cancel", Colour::Red);
  PaintArea(d, 319, 264, Colour::Magenta, Colour::Red);
  PaintArea(d, 319, 274, Colour::Blue, Colour::Red);
  ShowPointer(PointerOf(p));
  // Only a request made while it asks answers it.
  if (askingToQuit) TakeCloseRequest(p.services);
  while (e.ConfirmAnswer != 0 && e.ConfirmAnswer != 1) {
    ReadPointerState(p);
    ShowStatus(p);
    if (e.RightButton) {
      if (Inside(kDoItRegion, e.PointerX, e.PointerY)) e.ConfirmAnswer = 1;
      if (Inside(kConfirmCancelRegion, e.PointerX, e.PointerY)) e.ConfirmAnswer = 0;
    }
    // A second request to close the window while quitting is asked quits.
    if (askingToQuit && TakeCloseRequest(p.services)) e.ConfirmAnswer = 1;
  }
  HidePointer(PointerOf(p));
  // Blacked out while the red boxes still bound the fill; the black buttons drawn next erase boxes
  // and labels.
  PaintArea(d, 319, 264, Colour::Black, Colour::Red);
  PaintArea(d, 319, 274, Colour::Black, Colour::Red);
  DrawButton(p, kDoItRow, kConfirmColumn, "      ", Colour::Black);
  DrawButton(p, kConfirmCancelRow, kConfirmColumn, "      ", Colour::Black);
  ShowPointer(PointerOf(p));
  return e.ConfirmAnswer == 1;
}

void Beep(Program& p) {
  for (int k = 0; k < 3; ++k) {
    Tone(p.machine, 600, 1.4);
    Tone(p.machine, 200, 1.0);
  }
}

void Quit(Program&) { throw QuitRequest{}; }

void HandleCloseRequest(Program& p) {
  if (!TakeCloseRequest(p.services)) return;
  RunModal(p, [&] {
    if (ConfirmDialog(p, true)) Quit(p);
  });
}

void EnterSecondPage(Program& p, ClearMode clear) {
  HidePointer(PointerOf(p));
  SetPointerRange(PointerOf(p), kSecondPagePointerRange);
  SetDisplayPages(Screen(p), 1, 1);
  ClearScreen(Screen(p), clear);
}

void LeaveSecondPage(Program& p, ClearMode clear) {
  HidePointer(PointerOf(p));
  // The draw page is still 1 here, so page 0 keeps its picture.
  ClearScreen(Screen(p), clear);
  DrawPanel(p);
  SetDisplayPages(Screen(p), 0, 0);
  // A font opened while page 1 was shown has its buttons' boxes on page 0
  // from now on.
  DrawFontButtons(p);
  SetPointerRange(PointerOf(p), kEditorPointerRange);
  ShowPointer(PointerOf(p));
}

// Returns with the button still down; where areas overlap, the earlier one wins.
int WaitForClick(Program& p, std::initializer_list<Rect> areas) {
  const EditorState& e = p.editor;
  for (;;) {
    ReadPointerState(p);
    if (!e.LeftButton) continue;
    int k = 0;
    for (const Rect& a : areas) {
      if (Inside(a, e.PointerX, e.PointerY)) return k;
      ++k;
    }
  }
}

void DrawArrow(Program& p, const Arrow& a) {
  Display& d = Screen(p);
  // Eight points make seven lines, and the last point repeats the first, which closes the outline
  // the fill needs.
  for (int k = 0; k + 1 < 8; ++k)
    DrawLine(d, a.points[k][0], a.points[k][1], a.points[k + 1][0], a.points[k + 1][1], Colour::White);
  PaintArea(d, a.fill[0], a.fill[1], Colour::Cyan, Colour::White);
}

int ArrowToAct(ArrowRepeat& r, const Arrow* arrows, size_t count, const EditorState& e) {
  int held = -1;
  if (e.LeftButton)
    for (size_t k = 0; k < count && held < 0; ++k)
      if (Inside(arrows[k].area, e.PointerX, e.PointerY)) held = static_cast<int>(k);
  // Moving to another arrow starts again at 1 and a release gives 0. Held on one arrow, poll 1
  // acts, polls 2 to 19 do not, and each from 20 on does.
  r.polls = held >= 0 && held == r.arrow ? r.polls + 1 : held >= 0 ? 1 : 0;
  r.arrow = held;
  return held >= 0 && (r.polls == 1 || r.polls >= kArrowRepeatPoll) ? held : -1;
}
