// The plumbing every dialog and click table shares: hit regions and their
// dispatch, the confirmation, the warning sound, the second graphics page,
// the arrow buttons and waiting for a click. It sits below the editor loop:
// ops/, files/ and game/ use it and never include the loop or start-up.
#pragma once
#include <cstddef>
#include <deque>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "editor/editor_screen.h"
#include "editor/program.h"

struct HitRegion {
  Rect area;
  void (*action)(Program&);
  // A held button repeats the action on every pass (painting along the
  // pointer's path); any other action runs once per click: the dispatch waits
  // for the release, so the click is not taken up again by what lies under
  // the pointer when the action returns.
  bool repeatsWhileHeld = false;
};

// A key and what it does, for the key tables of the editor and its pages.
struct KeyAction {
  std::string_view key;
  void (*action)(Program&);
};

// Runs an operation that holds the screen until it returns (a question, a
// dialog, a region being marked, a page): a key pressed meanwhile belongs to
// it or is dropped, never run by the editor afterwards. Keys that waited
// before it began are the editor's and wait on.
template <typename Operation>
void RunModal(Program& p, Operation&& operation) {
  std::deque<std::string> editorKeys = std::exchange(p.machine.keyboard.keys, {});
  operation();
  p.machine.keyboard.keys = std::move(editorKeys);
}

// Runs the action of the first region of the table that holds the pointer;
// an action that runs once per click runs, with the wait for the release,
// as a modal operation.
template <size_t N>
void Dispatch(Program& p, const HitRegion (&table)[N]) {
  for (const HitRegion& r : table) {
    if (!Inside(r.area, p.editor.PointerX, p.editor.PointerY)) continue;
    if (r.repeatsWhileHeld) return r.action(p);
    return RunModal(p, [&] {
      r.action(p);
      AwaitRelease(p);
    });
  }
}

// The two buttons of the confirmation at their text rows and column,
// answered with the right button.
constexpr int kConfirmColumn = 38, kDoItRow = 17, kConfirmCancelRow = 18;
constexpr Rect kDoItRegion = ButtonClickArea(ButtonBox(kDoItRow, kConfirmColumn, 6));
constexpr Rect kConfirmCancelRegion = ButtonClickArea(ButtonBox(kConfirmCancelRow, kConfirmColumn, 6));
// True for "Do it!" (ConfirmAnswer 1), false for "Cancel" (0). While it asks
// whether to quit, a new close request of the window answers "Do it!".
bool ConfirmDialog(Program& p, bool askingToQuit = false);
void Beep(Program& p);

// Thrown by Quit; program entry catches it, saves what has to be saved,
// restores the screen and ends the program.
struct QuitRequest {};
[[noreturn]] void Quit(Program& p);
// Asks the QUIT confirmation when the window was asked to close since the
// last look; quits on "Do it!".
void HandleCloseRequest(Program& p);

// A full-screen dialog on graphics page 1: the pointer hidden and free over
// the whole frame, the page shown and cleared as clear says.
void EnterSecondPage(Program& p, ClearMode clear);
// Back to page 0: page 1 cleared, the panel redrawn, the editor's pointer
// range, the pointer shown.
void LeaveSecondPage(Program& p, ClearMode clear);

// The "OK" of both help pages; it reaches 10 dots above its box.
constexpr Rect kOkRegion{596, 342, 617, 367};
// Polls until a left click falls in one of the rectangles; returns its index.
int WaitForClick(Program& p, std::initializer_list<Rect> areas);

// An arrow button: its click rectangle, its closed outline (last point =
// first) and the dot its inside is filled from.
struct Arrow {
  Rect area;
  int points[8][2];
  int fill[2];
};
// The outline in white, filled with cyan.
void DrawArrow(Program& p, const Arrow& a);

// A held arrow repeats like a key: it acts at the first poll of the press
// and, while the button stays down on it, again at every poll from the
// kArrowRepeatPoll-th on.
constexpr int kArrowRepeatPoll = 20;
struct ArrowRepeat {
  int arrow = -1;   // the arrow held at the last poll, -1 for none
  int polls = 0;    // polls it has been held for
};
// Called at every poll with the pointer state just read: the index of the
// arrow that acts at this poll, -1 for none.
int ArrowToAct(ArrowRepeat& r, const Arrow* arrows, size_t count, const EditorState& e);
template <size_t N>
int ArrowToAct(ArrowRepeat& r, const Arrow (&arrows)[N], const EditorState& e) {
  return ArrowToAct(r, arrows, N, e);
}
