#include "files/file_dialog.h"

#include <initializer_list>
#include <string>
#include <vector>

#include "files/listing.h"
#include "files/name_editor.h"
#include "files/pattern_files.h"
#include "files/text_file.h"
#include "shell/editor_loop.h"
#include "shell/editor_screen.h"
#include "shell/pattern_store.h"
#include "shell/previews.h"
#include "shell/window_title.h"

namespace {

struct ClickArea {
  int x1, x2, y1, y2;
};

struct ActionButton {
  int action;
  int row, column;
  const char* label;
  ClickArea hit;
  int markX, markY;  // highlight point
};

const ActionButton kActionButtons[] = {
    {kSavePattern, 18, 5, "Save Pattern", {28, 129, 272, 287}, 30, 276},
    {kSaveXBitMap, 18, 20, "Save XBitMap", {148, 249, 272, 287}, 150, 276},
    {kSaveSprite, 20, 5, "4 sprite.sty", {28, 129, 304, 319}, 30, 308},
    {kLoadPattern, 18, 35, "Load Pat/Map", {268, 369, 272, 287}, 270, 276},
    {kMergePattern, 18, 50, "Merge Pt/Map", {388, 489, 272, 287}, 390, 276},
    {kCancel, 18, 65, "   Cancel   ", {508, 609, 272, 287}, 510, 276},
};
const ActionButton& kCancelButton = kActionButtons[5];

// The confirmations' buttons.
const ClickArea kLeftChoice = {148, 249, 240, 255};   // "Another File", or " Overwrite! " on a load
const ClickArea kRightChoice = {308, 409, 240, 255};  // " Overwrite! " on a save
const ClickArea kCancelChoice = kCancelButton.hit;

struct DialogRun {
  int grid = 1;
  int action = kCancel;
  std::string name;
  bool retryName = false;
  int hasData = 0;
  std::vector<std::string> fileLines;  // the file read for a load or merge
};

bool IsSave(int action) { return action >= kSavePattern && action <= kSaveSprite; }

bool Inside(const ClickArea& a, int x, int y) { return x >= a.x1 && x <= a.x2 && y >= a.y1 && y <= a.y2; }

// Sum over the rows of the position of their first set cell: non-zero
// exactly when the grid has a set cell.
int HasData(EditorState& e, int grid) {
  const int n = e.MeshSize;
  int sum = 0;
  for (int r = 1; r <= n; ++r) {
    size_t at = GridRow(e, grid, r).substr(0, static_cast<size_t>(n)).find('#');
    if (at != std::string::npos) sum += static_cast<int>(at) + 1;
  }
  return sum;
}

void OpenDialog(Program& p, int grid) {
  Display& d = Screen(p);
  HidePointer(PointerOf(p));
  SetPointerRange(PointerOf(p), 0, 629, 0, 389);
  SetDisplayPages(d, 1, 1);
  ClearScreen(d, ClearMode::ViewportAndText);
  PrintAt(d, 10, 10, "Now reading .....");
  ReadListing(p);
  ClearScreen(d, ClearMode::ViewportAndText);
  ShowListing(p);
  DrawListingArrows(p);
  PrintAt(d, 22, 34, "File  Handling");
  if (grid == 1) {
    PrintAt(d, 22, 20, "<-----------");
  } else {
    PrintAt(d, 22, 50, "----------->");
  }
  DrawPreview(p, grid, 408 * grid - 308, 330);
  for (const ActionButton& b : kActionButtons) DrawButton(p, b.row, b.column, b.label, 3);
}

int ChooseAction(Program& p) {
  EditorState& e = p.editor;
  ShowPointer(PointerOf(p));
  // The click on "FILE" lies on "4 sprite.sty": it must not choose it.
  AwaitRelease(p);
  for (;;) {
    ReadPointerState(p);
    if (e.LeftButton != -1) continue;
    for (const ActionButton& b : kActionButtons) {
      if (!Inside(b.hit, e.PointerX, e.PointerY)) continue;
      HidePointer(PointerOf(p));
      PaintArea(Screen(p), b.markX, b.markY, 6, 3);
      return b.action;
    }
    if (e.PointerX >= 615 && e.PointerX <= 624) ScrollListing(p);
  }
}

// Waits for a left click on one of the areas; returns its index.
int WaitForChoice(Program& p, std::initializer_list<ClickArea> areas) {
  EditorState& e = p.editor;
  for (;;) {
    ReadPointerState(p);
    if (e.LeftButton != -1) continue;
    int k = 0;
    for (const ClickArea& a : areas) {
      if (Inside(a, e.PointerX, e.PointerY)) return k;
      ++k;
    }
  }
}

// Removes a confirmation's text rows 14 to 16 and its buttons up to x2.
void ClearConfirmation(Program& p, int x2) {
  Display& d = Screen(p);
  SetViewport(d, 144, 236, x2, 260);
  SetTextWindow(d, 14, 16);
  ClearScreen(d, ClearMode::ViewportAndText);
  SetViewport(d, 10, 10, 629, 389);
  SetTextWindow(d, 1, 25);
}

void Message(Program& p, const std::string& name, const std::string& what) {
  Display& d = Screen(p);
  SetTextColour(d, 4);
  PrintAt(d, 14, 8, "File : " + name + what);
  SetTextColour(d, 7);
}

void CancelChosen(Program& p, DialogRun& run) {
  run.name.clear();
  HidePointer(PointerOf(p));
  PaintArea(Screen(p), kCancelButton.markX, kCancelButton.markY, 6, 3);
  ShowPointer(PointerOf(p));
  Sleep(p.machine, 1.0);
}

void AnotherFileChosen(Program& p, DialogRun& run, int x2) {
  run.retryName = true;
  HidePointer(PointerOf(p));
  ClearConfirmation(p, x2);
  ShowPointer(PointerOf(p));
}

// A message that offers only another name or Cancel: a missing file, or one
// that cannot be read or written.
void Refuse(Program& p, DialogRun& run, const std::string& what) {
  Message(p, run.name, what);
  DrawButton(p, 16, 20, "Another File", 3);
  Beep(p);
  ShowPointer(PointerOf(p));
  if (WaitForChoice(p, {kLeftChoice, kCancelChoice}) == 0) {
    AnotherFileChosen(p, run, 414);
  } else {
    CancelChosen(p, run);
  }
  HidePointer(PointerOf(p));
}

// "... is already existing!": true when the user chose to overwrite.
bool AskOverwrite(Program& p, DialogRun& run) {
  Message(p, run.name, " is already existing!");
  DrawButton(p, 16, 20, "Another File", 3);
  DrawButton(p, 16, 40, " Overwrite! ", 3);
  Beep(p);
  ShowPointer(PointerOf(p));
  const int choice = WaitForChoice(p, {kLeftChoice, kRightChoice, kCancelChoice});
  if (choice == 0) AnotherFileChosen(p, run, 574);
  if (choice == 2) CancelChosen(p, run);
  HidePointer(PointerOf(p));
  return choice == 1;
}

// "Some data is existing on the map!": true when the user chose to go on.
bool AskOverData(Program& p, DialogRun& run) {
  Display& d = Screen(p);
  MoveTextCursor(d, 14, 8);
  if (run.action == kMergePattern) {
    SetTextColour(d, 6);
    Print(d, "Yes, I know you're merging a file. But just in case...");
    MoveTextCursor(d, 15, 10);
  }
  SetTextColour(d, 4);
  Print(d, "Some data is existing on the map!");
  SetTextColour(d, 7);
  DrawButton(p, 16, 20, " Overwrite! ", 3);
  Beep(p);
  ShowPointer(PointerOf(p));
  const bool goOn = WaitForChoice(p, {kLeftChoice, kCancelChoice}) == 0;
  if (goOn) {
    HidePointer(PointerOf(p));
    ClearConfirmation(p, 414);
    ShowPointer(PointerOf(p));
  } else {
    CancelChosen(p, run);
  }
  HidePointer(PointerOf(p));
  return goOn;
}

// Checks the file and asks where needed. A save is written here, and a load
// reads the file here, so that a file that cannot be written or read is
// reported while the dialog is still open; nothing else has changed then.
void ConfirmFile(Program& p, DialogRun& run) {
  const FileInfo file = InspectFile(run.name);
  const bool present = file.kind == FileKind::Regular && file.length > 0;
  if (IsSave(run.action)) {
    if (file.kind == FileKind::Directory) return Refuse(p, run, " cannot be written!");
    if (present && !AskOverwrite(p, run)) return;
    const std::string written = run.name;
    if (!WritePattern(p, run.name, run.grid, run.action)) {
      if (present) ClearConfirmation(p, 574);
      Refuse(p, run, " cannot be written!");
    } else if (run.action != kSaveSprite) {
      NoteGridFile(p, run.grid, written);
    }
    return;
  }
  if (file.kind == FileKind::Directory || file.kind == FileKind::Unreachable)
    return Refuse(p, run, " cannot be read!");
  if (!present) return Refuse(p, run, " is not existing!");
  std::string refusal;
  if (!ReadPatternFile(p, run.name, run.fileLines, refusal)) return Refuse(p, run, " cannot be read!");
  if (!refusal.empty() || DecodePattern(p, run.fileLines) == 0) return Refuse(p, run, " is not a pattern!");
  if (run.hasData != 0) AskOverData(p, run);
}

void EnterName(Program& p, DialogRun& run) {
  Display& d = Screen(p);
  DrawButton(p, 12, 65, "   Enter    ", 3);
  do {
    ShowPointer(PointerOf(p));
    PrintAt(d, 12, 8, "File Name :");
    MoveTextCursor(d, 12, 20);
    EditFileName(p, run.name);
    HidePointer(PointerOf(p));
    run.retryName = false;
    if (!run.name.empty()) ConfirmFile(p, run);
  } while (run.retryName);
}

void CloseDialog(Program& p, DialogRun& run) {
  Display& d = Screen(p);
  ClearScreen(d, ClearMode::ViewportAndText);
  DrawPanel(p);
  SetDisplayPages(d, 0, 0);
  if (!run.name.empty()) {
    if (IsSave(run.action)) {
      p.files.SaveName = run.name;
    } else {
      const bool loaded = LoadPattern(p, run.grid, run.action - 3, run.fileLines);
      p.files.LoadName = run.name;
      RedrawCells(p, run.grid, true);
      if (loaded && run.action == kLoadPattern) NoteGridFile(p, run.grid, run.name);
    }
  }
  SetPointerRange(PointerOf(p), 10, 629, 10, 389);
  ShowPointer(PointerOf(p));
}

}  // namespace

void RefuseFile(Program& p, int grid, const std::string& name, const std::string& what) {
  DialogRun run;
  run.grid = grid;
  run.name = name;
  OpenDialog(p, grid);
  Message(p, name, what);
  Beep(p);
  ShowPointer(PointerOf(p));
  AwaitRelease(p);
  WaitForChoice(p, {kCancelChoice});
  CancelChosen(p, run);
  HidePointer(PointerOf(p));
  CloseDialog(p, run);
}

void FileDialog(Program& p, int grid) {
  DialogRun run;
  run.grid = grid;
  OpenDialog(p, grid);
  run.hasData = HasData(p.editor, grid);
  run.action = ChooseAction(p);
  if (run.action == kCancel) {
    Sleep(p.machine, 1.0);
  } else {
    run.name = IsSave(run.action) ? p.files.SaveName : p.files.LoadName;
    EnterName(p, run);
  }
  CloseDialog(p, run);
}
