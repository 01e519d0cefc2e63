#include "files/file_dialog.h"

#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "editor/dialogs.h"
#include "editor/editor_screen.h"
#include "editor/grid_files.h"
#include "editor/pattern_store.h"
#include "editor/previews.h"
#include "editor/text_wrap.h"
#include "files/dialog_buttons.h"
#include "files/file_kinds.h"
#include "files/listing.h"
#include "files/name_editor.h"
#include "files/pattern_files.h"
#include "files/text_file.h"

namespace {

// The actions the dialog offers, each a button; the one clicked is marked.
struct ActionButton {
  FileAction action;
  DialogButton button;
};

// The actions that are not a format's save: they follow the saves.
const ActionButton kReadButtons[] = {
    {FileAction::LoadPattern, {18, 35, "Load Pat/Map"}},
    {FileAction::MergePattern, {18, 50, "Merge Pt/Map"}},
    {FileAction::Cancel, kCancelButton},
};

// The dialog's buttons: the save of each format that has a button of its
// own (the table of formats), then the reads and Cancel.
std::vector<ActionButton> ActionButtons() {
  std::vector<ActionButton> buttons;
  for (const FormatRow& format : FileFormats())
    if (!format.saveButton.label.empty()) buttons.push_back({format.save, format.saveButton});
  buttons.insert(buttons.end(), std::begin(kReadButtons), std::end(kReadButtons));
  return buttons;
}

void Highlight(Program& p, const DialogButton& b) {
  const Dot mark = DialogButtonMark(b);
  PaintArea(Screen(p), mark.x, mark.y, Colour::Yellow, Colour::Cyan);
}

struct DialogRun {
  int grid = 1;
  FileAction action = FileAction::Cancel;
  std::string name;
  bool retryName = false;
  bool hasData = false;  // the grid has a set cell
  std::vector<std::string> fileLines;  // the file read for a load or merge
  bool font = false;                   // the load is of a font, which the editor opens
  std::shared_ptr<OpenFont> fontRead;  // the font as the check read it
};

// Whether the action writes a format of the table.
bool IsSave(FileAction action) { return SavedFormat(action, "") != nullptr; }

LoadMode LoadModeOf(FileAction action) {
  return action == FileAction::MergePattern ? LoadMode::Merge : LoadMode::Load;
}

// Whether a cell of the grid's visible square is set.
bool GridHasSetCell(const EditorState& e, int grid) {
  for (int r = 1; r <= e.MeshSize; ++r)
    if (RowHasSetCell(GridRow(e, grid, r), e.MeshSize)) return true;
  return false;
}

void OpenDialog(Program& p, int grid) {
  Display& d = Screen(p);
  EnterSecondPage(p, ClearMode::ViewportAndText);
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
  for (const ActionButton& b : ActionButtons()) DrawDialogButton(p, b.button);
}

FileAction ChooseAction(Program& p) {
  EditorState& e = p.editor;
  ShowPointer(PointerOf(p));
  // The click on "FILE" lies on "4 sprite.sty": it must not choose it.
  AwaitRelease(p);
  ArrowRepeat held;
  const std::vector<ActionButton> buttons = ActionButtons();
  for (;;) {
    ReadPointerState(p);
    const int arrow = ArrowToAct(held, kListingArrows, e);
    if (!e.LeftButton) continue;
    for (const ActionButton& b : buttons) {
      if (!Inside(DialogButtonArea(b.button), e.PointerX, e.PointerY)) continue;
      HidePointer(PointerOf(p));
      Highlight(p, b.button);
      return b.action;
    }
    if (arrow >= 0) ScrollListing(p);
  }
}

// Removes a confirmation's text rows 14 to 16 and its buttons up to x2.
void ClearConfirmation(Program& p, int x2) {
  Display& d = Screen(p);
  SetViewport(d, 144, 236, x2, 260);
  SetTextWindow(d, 14, 16);
  ClearScreen(d, ClearMode::ViewportAndText);
  SetViewport(d, kEditorViewport);
  SetTextWindow(d, 1, kTextRows);
}

// The red line: from row 14, column 8, going on at row 15 (row 16 holds the
// buttons), broken at words.
constexpr int kRedLineRow = 14, kRedLineColumn = 8, kRedLineRows = 2;

void Message(Program& p, const std::string& name, const std::string& what) {
  Display& d = Screen(p);
  SetTextColour(d, Colour::Red);
  int row = kRedLineRow;
  for (const std::string& line : WrapAtWords("File : " + name + what, kTextColumns + 1 - kRedLineColumn, kRedLineRows))
    PrintAt(d, row++, kRedLineColumn, line);
  SetTextColour(d, Colour::White);
}

void CancelChosen(Program& p, DialogRun& run) {
  run.name.clear();
  HidePointer(PointerOf(p));
  Highlight(p, kCancelButton);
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
  DrawDialogButton(p, kAnotherFileButton);
  Beep(p);
  ShowPointer(PointerOf(p));
  if (WaitForClick(p, {DialogButtonArea(kAnotherFileButton), DialogButtonArea(kCancelButton)}) == 0) {
    AnotherFileChosen(p, run, 414);
  } else {
    CancelChosen(p, run);
  }
  HidePointer(PointerOf(p));
}

// "... is already existing!": true when the user chose to overwrite.
bool AskOverwrite(Program& p, DialogRun& run) {
  Message(p, run.name, " is already existing!");
  DrawDialogButton(p, kAnotherFileButton);
  DrawDialogButton(p, kOverwriteButton);
  Beep(p);
  ShowPointer(PointerOf(p));
  const int choice = WaitForClick(
      p, {DialogButtonArea(kAnotherFileButton), DialogButtonArea(kOverwriteButton), DialogButtonArea(kCancelButton)});
  if (choice == 0) AnotherFileChosen(p, run, 574);
  if (choice == 2) CancelChosen(p, run);
  HidePointer(PointerOf(p));
  return choice == 1;
}

// "Some data is existing on the map!": true when the user chose to go on.
bool AskOverData(Program& p, DialogRun& run) {
  Display& d = Screen(p);
  MoveTextCursor(d, 14, 8);
  if (run.action == FileAction::MergePattern) {
    SetTextColour(d, Colour::Yellow);
    Print(d, "Yes, I know you're merging a file. But just in case...");
    MoveTextCursor(d, 15, 10);
  }
  SetTextColour(d, Colour::Red);
  Print(d, "Some data is existing on the map!");
  SetTextColour(d, Colour::White);
  DrawDialogButton(p, kGoOnButton);
  Beep(p);
  ShowPointer(PointerOf(p));
  const bool goOn = WaitForClick(p, {DialogButtonArea(kGoOnButton), DialogButtonArea(kCancelButton)}) == 0;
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
  if (run.action == FileAction::LoadPattern && IsFontFileName(run.name)) {
    std::string failure;
    if (p.files.ReadFont) run.fontRead = std::make_shared<OpenFont>();
    run.font = !run.fontRead || p.files.ReadFont(run.name, p.editor.MeshSize, *run.fontRead, failure);
    if (!run.font) Refuse(p, run, failure);
    return;
  }
  if (!IsSave(run.action)) {
    if (const std::string failure = ReadLoadableFile(p, run.name, run.fileLines); !failure.empty())
      return Refuse(p, run, failure);
    if (run.hasData) AskOverData(p, run);
    return;
  }
  const FileInfo file = InspectFile(run.name);
  const bool present = file.kind == FileKind::Regular && file.length > 0;
  if (file.kind == FileKind::Directory) return Refuse(p, run, " cannot be written!");
  if (present && !AskOverwrite(p, run)) return;
  const std::string written = run.name;
  if (!WritePattern(p, run.name, run.grid, run.action)) {
    if (present) ClearConfirmation(p, 574);
    Refuse(p, run, " cannot be written!");
  } else if (run.action != FileAction::SaveSprite) {
    NoteGridFile(p, run.grid, written);
  }
}

void EnterName(Program& p, DialogRun& run) {
  Display& d = Screen(p);
  DrawDialogButton(p, kEnterButton);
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
  LeaveSecondPage(p, ClearMode::ViewportAndText);
  if (run.name.empty()) return;
  if (IsSave(run.action)) {
    p.files.SaveName = run.name;
  } else if (run.font) {
    p.files.LoadName = run.name;
    p.files.FontToOpen = run.name;
    p.files.FontRead = std::move(run.fontRead);
  } else {
    const bool loaded = LoadPattern(p, run.grid, LoadModeOf(run.action), run.fileLines);
    p.files.LoadName = run.name;
    RedrawCells(p, run.grid, true);
    if (loaded && run.action == FileAction::LoadPattern) NoteGridFile(p, run.grid, run.name);
  }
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
  WaitForClick(p, {DialogButtonArea(kCancelButton)});
  CancelChosen(p, run);
  HidePointer(PointerOf(p));
  CloseDialog(p, run);
}

void FileDialog(Program& p, int grid) {
  DialogRun run;
  run.grid = grid;
  OpenDialog(p, grid);
  run.hasData = GridHasSetCell(p.editor, grid);
  run.action = ChooseAction(p);
  if (run.action == FileAction::Cancel) {
    Sleep(p.machine, 1.0);
  } else {
    run.name = IsSave(run.action) ? p.files.SaveName : p.files.LoadName;
    EnterName(p, run);
  }
  CloseDialog(p, run);
}
