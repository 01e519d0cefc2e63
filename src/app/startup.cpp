#include "app/startup.h"

#include <iostream>

#include "app/editor_loop.h"
#include "app/file_opening.h"
#include "app/font_session.h"
#include "editor/dialogs.h"
#include "editor/editor_screen.h"
#include "editor/grid_files.h"
#include "editor/history.h"
#include "editor/pattern_store.h"
#include "files/pattern_files.h"
#include "fonts/font_document.h"
#include "fonts/font_exports.h"
#include "game/glyphs.h"
#include "game/scores.h"

namespace {

[[noreturn]] void NoMouseScreen(Program& p) {
  Display& d = Screen(p);
  PrintAt(d, 5, 10, "Mouse Driver is NOT Ready.");
  DrawButton(p, 10, 20, "tesserka.exe", Colour::Green);
  PrintAt(d, 10, 33, "does NOT operate w/o mouse.");
  PrintAt(d, 15, 30, "Please hit any key...");
  Beep(p);
  // Closing the window answers like a key: there is nothing to lose here.
  while (ReadKey(p.machine).empty() && !TakeCloseRequest(p.services)) {
  }
  MoveTextCursor(d, 18, 1);
  SetViewport(d, kScreenArea);
  ClearScreen(d, ClearMode::Viewport);
  throw ProgramEnd{0};
}

}  // namespace

void StartUp(Program& p) {
  EditorState& e = p.editor;
  Display& d = Screen(p);
  // The file dialog refuses a bad font itself, with the font reader it cannot
  // reach from below.
  p.files.ReadFont = ReadFontFile;
  e.CellColours = {Colour::White, Colour::Black};
  e.CellSymbols = {"#", "-"};
  for (int r = 1; r <= kRows; ++r) {
    GridRow(e, 1, r) = std::string(kRows, '-');
    GridRow(e, 2, r) = std::string(kRows, '-');
    e.RotateRows[static_cast<size_t>(r - 1)] = std::string(kRows, '-');
    e.WeightTable[static_cast<size_t>(r - 1)].fill(0.0f);
  }
  FillNibblePatterns(e);
  SetDisplayPages(d, 0, 0);
  SetViewport(d, kScreenArea);
  ClearScreen(d, ClearMode::All);
  SetDisplayPages(d, 0, 1);
  PrintAt(d, 12, 35, "Please wait....");
  CaptureGlyphs(p);
  SetDisplayPages(d, 0, 0);
  ClearScreen(d, ClearMode::All);
  SetViewport(d, kScreenArea, Colour::Cyan);
  SetViewport(d, kEditorViewport, Colour::Black, Colour::Green);
  e.PointerX = 320;
  e.PointerY = 200;
  if (MouseDetect(PointerOf(p)) == 0) NoMouseScreen(p);
  ResetMouse(PointerOf(p));
  SelectPointerMode(PointerOf(p), false);
  SetPointerRange(PointerOf(p), kEditorPointerRange);
  SetPointerPosition(PointerOf(p), 320, 200);
  e.MeshSize = 16;
  e.Thickness = 100.0f;
  e.ThickWeight = 100.0f;
  e.ThinWeight = 0.0f;
  DrawEditorScreen(p);
  NoteGridFile(p, 1, "");
  NoteGridFile(p, 2, "");
}

void ShutDown(Program& p) {
  if (p.editor.GamePlayed) WriteScores(p);
  HidePointer(PointerOf(p));
  ResetMouse(PointerOf(p));
  ClearScreen(Screen(p), ClearMode::All);
  MoveTextCursor(Screen(p), 1, 1);
  SetFunctionKeyLine(Screen(p), true);
}

namespace {

// The program ends with no export half made: the exports still running on
// the host's worker are waited for, and a failure, with no screen left to
// show it, goes to standard error.
void WaitForExports(Program& p, std::ostream& err) {
  FinishExports(p, true);
  while (const std::optional<ExportFailure> failure = TakeExportFailure(p.exports))
    err << "tesserka: " << failure->font << failure->error << "\n";
}

}  // namespace

int RunProgram(Program& p, const std::vector<std::string>& files) {
  int status = 0;
  try {
    p.editor.DateText = "Apr29/96";
    p.editor.TitleText = "TESSERKA";
    SetFunctionKeyLine(Screen(p), false);
    StartUp(p);
    OpenStartFiles(p, files, std::cerr);
    try {
      RunEditor(p);
    } catch (const QuitRequest&) {
      ShutDown(p);
    }
  } catch (const ProgramEnd& end) {
    // A signal ends the program as a confirmed QUIT does, scores kept; with
    // nobody to ask, a changed character is saved rather than lost.
    if (end.signalled) LeaveCharacterUnasked(p, std::cerr);
    if (end.signalled && p.editor.GamePlayed) WriteScores(p);
    status = end.status;
  }
  WaitForExports(p, std::cerr);
  return status;
}
