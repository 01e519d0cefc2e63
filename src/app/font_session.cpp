#include "app/font_session.h"

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <span>

#include "editor/code_points.h"
#include "editor/dialogs.h"
#include "editor/editor_screen.h"
#include "editor/grid_files.h"
#include "editor/history.h"
#include "editor/message_line.h"
#include "editor/text_wrap.h"
#include "files/file_dialog.h"
#include "files/pattern_files.h"
#include "fonts/font_document.h"
#include "fonts/font_exports.h"

namespace {

// The question's box and its three buttons, over the middle of the screen.
constexpr int kQuestionRow = 12, kButtonRow = 14;
constexpr Rect kQuestionArea{148, 160, 491, 271};  // what the box covers, kept and put back
constexpr int kFirstTextRow = 11, kLastTextRow = 17;
constexpr int kMessageCells = 40;  // inside the box, from column 21 to 60

enum class Answer { Save, Discard, Cancel, Reload, Overwrite, WriteAnew };

struct AnswerButton {
  Answer answer;
  int column;
  const char* label;
};
using AnswerButtons = std::span<const AnswerButton>;
// The changed character's question.
const AnswerButton kAnswerButtons[] = {
    {Answer::Save, 22, "  Save  "},
    {Answer::Discard, 35, " Discard "},
    {Answer::Cancel, 49, " Cancel "},
};
// The font's file changed by another program since it was read or written
// here: read it again and save into it, save over the change, or nothing.
const AnswerButton kChangedFileButtons[] = {
    {Answer::Reload, 22, " Reload "},
    {Answer::Overwrite, 34, " Overwrite "},
    {Answer::Cancel, 49, " Cancel "},
};
// The font's file removed meanwhile: written anew from what was read, or
// nothing.
const AnswerButton kRemovedFileButtons[] = {
    {Answer::WriteAnew, 33, " Write anew "},
    {Answer::Cancel, 49, " Cancel "},
};

Rect ButtonArea(int row, int column, const char* label) {
  return ButtonClickArea(ButtonBox(row, column, TextCells(label)));
}

// What the question covers: the dots of the shown page under the box and the
// text rows it writes on.
struct Covered {
  Image dots;
  std::vector<TextCell> text;
};

Covered Cover(Display& d) {
  Covered c;
  const Rect& a = kQuestionArea;
  c.dots = CaptureImage(d, a.x1, a.y1, a.x2, a.y2);
  const auto first = d.text.begin() + (kFirstTextRow - 1) * kTextColumns;
  c.text.assign(first, first + (kLastTextRow - kFirstTextRow + 1) * kTextColumns);
  return c;
}

void Uncover(Display& d, const Covered& c) {
  PutImage(d, kQuestionArea.x1, kQuestionArea.y1, c.dots);
  std::copy(c.text.begin(), c.text.end(), d.text.begin() + (kFirstTextRow - 1) * kTextColumns);
  ++d.version;
}

// The box with the message in red, each row centred: one row on its middle
// row, a longer message (a failed save's reason) broken at words over the
// rows above the buttons.
void DrawQuestion(Program& p, const std::string& message) {
  Display& d = Screen(p);
  const Rect& a = kQuestionArea;
  FillBox(d, a.x1, a.y1, a.x2, a.y2, Colour::Black);
  DrawBox(d, a.x1 + 2, a.y1 + 2, a.x2 - 2, a.y2 - 2, Colour::Red);
  for (int row = kFirstTextRow; row <= kLastTextRow; ++row) PrintAt(d, row, 20, std::string(42, ' '));
  SetTextColour(d, Colour::Red);
  const std::vector<std::string> rows = WrapAtWords(message, kMessageCells, kButtonRow - kFirstTextRow);
  int row = rows.size() == 1 ? kQuestionRow : kFirstTextRow;
  for (const std::string& text : rows) PrintAt(d, row++, 41 - TextCells(text) / 2, text);
  SetTextColour(d, Colour::White);
}

// Polls until a button is clicked with either mouse button (Escape answers
// Cancel; other keys are dropped).
Answer AwaitAnswer(Program& p, AnswerButtons buttons) {
  const EditorState& e = p.editor;
  AwaitRelease(p);
  for (;;) {
    ReadPointerState(p);
    const std::string key = TakeWaitingKey(p.machine);
    if (key == "\x1b") return Answer::Cancel;
    if (!e.LeftButton && !e.RightButton) continue;
    for (const AnswerButton& b : buttons)
      if (Inside(ButtonArea(kButtonRow, b.column, b.label), e.PointerX, e.PointerY)) return b.answer;
  }
}

// The question with its message and its buttons.
void Ask(Program& p, const std::string& message, AnswerButtons buttons) {
  HidePointer(PointerOf(p));
  DrawQuestion(p, message);
  for (const AnswerButton& b : buttons) DrawButton(p, kButtonRow, b.column, b.label, Colour::Cyan);
  Beep(p);
  ShowPointer(PointerOf(p));
}

// The question over whatever the screen shows, put back after the answer.
Answer AskOverPage(Program& p, const std::string& message, AnswerButtons buttons) {
  Display& d = Screen(p);
  HidePointer(PointerOf(p));
  const Covered covered = Cover(d);
  ShowPointer(PointerOf(p));
  Ask(p, message, buttons);
  const Answer answer = AwaitAnswer(p, buttons);
  AwaitRelease(p);
  HidePointer(PointerOf(p));
  Uncover(d, covered);
  ShowPointer(PointerOf(p));
  return answer;
}

// What a write into the font's file does about another program's change.
enum class FileCheck {
  Write,     // the file is as read or written here, or the user chose to write over it (or anew)
  Reloaded,  // the file was read again: the write goes into it as the other program left it
  Stop,      // nothing is written: Cancel (no reason), or the reading again failed (its reason)
};

// Before a write into the font's file: where another program has changed
// the file since it was read or last written here, asks "gaiji.bdf was
// changed by another program!" (Reload, Overwrite, Cancel), or for a file
// removed meanwhile "gaiji.bdf was removed by another program!" (Write anew,
// Cancel), and reads the file again on Reload.
FileCheck CheckFontFile(Program& p, std::string& error) {
  error.clear();
  const FileChange change = FontFileChange(p.font);
  if (change == FileChange::Unchanged) return FileCheck::Write;
  const bool removed = change == FileChange::Removed;
  const Answer answer =
      AskOverPage(p, FontFileName(p.font) + (removed ? " was removed by another program!" : " was changed by another program!"),
                  removed ? AnswerButtons(kRemovedFileButtons) : AnswerButtons(kChangedFileButtons));
  if (answer == Answer::Cancel) return FileCheck::Stop;
  if (answer != Answer::Reload) return FileCheck::Write;
  return ReloadFontFile(p.font, p.editor.MeshSize, error) ? FileCheck::Reloaded : FileCheck::Stop;
}

// Grid 1 written into the font as the picked character, as it is.
bool WriteCharacter(Program& p, std::string& error, std::string* note) {
  return SaveCharacter(p.font, p.editor.Store.grids[0], p.editor.MeshSize, p.services, p.exports, error, note);
}

// SaveCharacter, telling whether the font was read again first. A save
// refused for nothing picked or a grid at another size is refused before
// anything is asked.
bool SaveCheckedCharacter(Program& p, std::string& error, std::string* note, bool& reloaded) {
  const bool mayWrite = p.font.open && p.font.picked && FontSquare(p.font, p.editor.MeshSize) == p.editor.MeshSize;
  const FileCheck check = mayWrite ? CheckFontFile(p, error) : FileCheck::Write;
  reloaded = check == FileCheck::Reloaded;
  return check != FileCheck::Stop && WriteCharacter(p, error, note);
}

}  // namespace

bool CharacterChanged(const Program& p) {
  return CharacterChanged(p.font, p.editor.Store.grids[0], p.editor.MeshSize);
}

bool SaveCharacter(Program& p, std::string& error, std::string* note) {
  bool reloaded = false;
  return SaveCheckedCharacter(p, error, note, reloaded);
}

bool DeleteCharacter(Program& p, char32_t code, std::string& error) {
  if (GlyphOf(p.font, code) && CheckFontFile(p, error) == FileCheck::Stop) return false;
  return DeleteCharacter(p.font, code, p.services, p.exports, error);
}

void PickCharacter(Program& p, char32_t code, int grid) {
  const std::vector<std::string> rows = CharacterRows(p.font, p.editor.MeshSize, code);
  HidePointer(PointerOf(p));
  LoadPattern(p, grid, LoadMode::Load, rows);
  RedrawCells(p, grid, true);
  ShowPointer(PointerOf(p));
  if (grid == 1) {
    p.font.picked = true;
    p.font.code = code;
    const PatternGlyph* glyph = GlyphOf(p.font, code);
    p.font.record = glyph ? glyph->record : CharacterRecord{};
  } else {
    NoteGridFile(p, grid, "");
  }
}

bool MayLeaveCharacter(Program& p) {
  if (!CharacterChanged(p)) return true;
  Display& d = Screen(p);
  HidePointer(PointerOf(p));
  const Covered covered = Cover(d);
  ShowPointer(PointerOf(p));
  // A save that fails is told with its reason, and the question is asked
  // again: the character is still changed, and only an answer leaves it.
  Answer answer;
  std::string message = "Character " + CodePointName(p.font.code) + " is changed!";
  for (;;) {
    Ask(p, message, kAnswerButtons);
    answer = AwaitAnswer(p, kAnswerButtons);
    std::string error;
    if (answer != Answer::Save || SaveCharacter(p, error)) break;
    // Cancel in the question about another program's change: nothing
    // written, and the character is not left.
    if (error.empty()) {
      answer = Answer::Cancel;
      break;
    }
    message = "File : " + p.font.path + error;
  }
  const bool mayLeave = answer != Answer::Cancel;
  AwaitRelease(p);
  HidePointer(PointerOf(p));
  Uncover(d, covered);
  ShowPointer(PointerOf(p));
  return mayLeave;
}

// Another program's change is never written over unasked: the file is
// read again and the character saved into it. A file removed meanwhile is
// written anew from what was read, so that the drawing is not lost. Either
// is told on errors.
void LeaveCharacterUnasked(Program& p, std::ostream& errors) {
  if (!CharacterChanged(p)) return;
  const std::string code = CodePointName(p.font.code), path = p.font.path;
  const FileChange change = FontFileChange(p.font);
  std::string error;
  if (change == FileChange::Changed && !ReloadFontFile(p.font, p.editor.MeshSize, error)) {
    errors << "tesserka: " << code << " was not saved: " << path
           << " was changed by another program, and reading it again: " << path << error << "\n";
    return;
  }
  if (!WriteCharacter(p, error, nullptr)) {
    errors << "tesserka: " << code << " was not saved: " << path << error << "\n";
    return;
  }
  if (change == FileChange::Changed)
    errors << "tesserka: " << path << " was changed by another program: read again, " << code << " saved into it\n";
  if (change == FileChange::Removed)
    errors << "tesserka: " << path << " was removed by another program: written anew with " << code << "\n";
}

void SaveCharacterKey(Program& p) {
  if (!p.font.open) return Beep(p);
  std::string error, widened;
  bool reloaded = false;
  if (!SaveCheckedCharacter(p, error, &widened, reloaded)) {
    if (!error.empty()) return RefuseFile(p, 1, p.font.path, error);
    return ShowMessage(p, CodePointName(p.font.code) + " not saved: " + FontFileName(p.font) + " left as it is");
  }
  // A glyph its dots have widened says so after the save.
  ShowSaveMessage(p, CodePointName(p.font.code) + " saved into " + FontFileName(p.font) +
                         (reloaded ? " as read again" : "") + (widened.empty() ? "" : "; " + widened));
}

std::string ExportsMessage(const Program& p) { return ExportsInProgress(p.exports); }

void ShowSaveMessage(Program& p, const std::string& saved) {
  const std::string exports = ExportsMessage(p);
  if (saved.empty() && exports.empty()) return;
  ShowMessage(p, saved.empty() ? exports : exports.empty() ? saved : saved + ", " + exports);
  p.message.exportsTold = !exports.empty();
  p.message.whenExportsEnd = saved;
}

void FinishExports(Program& p, bool wait) { FinishExportJobs(p.exports, p.services, wait); }

bool ShowExportFailure(Program& p) {
  const std::optional<ExportFailure> failure = TakeExportFailure(p.exports);
  if (!failure) return false;
  ShowMessage(p, std::filesystem::path(failure->font).filename().string() + failure->error, Colour::Red);
  return true;
}

bool ShowExportsState(Program& p) {
  if (!p.message.exportsTold || !ExportsMessage(p).empty()) return false;
  if (p.message.whenExportsEnd.empty()) {
    ClearMessage(p);
  } else {
    ShowMessage(p, p.message.whenExportsEnd, p.message.colour);
  }
  return true;
}
