#include "app/font_session.h"

#include <algorithm>
#include <filesystem>
#include <ostream>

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

enum class Answer { Save, Discard, Cancel };

struct AnswerButton {
  Answer answer;
  int column;
  const char* label;
};
const AnswerButton kAnswerButtons[] = {
    {Answer::Save, 22, "  Save  "},
    {Answer::Discard, 35, " Discard "},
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
Answer AwaitAnswer(Program& p) {
  const EditorState& e = p.editor;
  AwaitRelease(p);
  for (;;) {
    ReadPointerState(p);
    const std::string key = TakeWaitingKey(p.machine);
    if (key == "\x1b") return Answer::Cancel;
    if (!e.LeftButton && !e.RightButton) continue;
    for (const AnswerButton& b : kAnswerButtons)
      if (Inside(ButtonArea(kButtonRow, b.column, b.label), e.PointerX, e.PointerY)) return b.answer;
  }
}

// The question with its message and its three buttons.
void Ask(Program& p, const std::string& message) {
  HidePointer(PointerOf(p));
  DrawQuestion(p, message);
  for (const AnswerButton& b : kAnswerButtons) DrawButton(p, kButtonRow, b.column, b.label, Colour::Cyan);
  Beep(p);
  ShowPointer(PointerOf(p));
}

}  // namespace

bool CharacterChanged(const Program& p) {
  return CharacterChanged(p.font, p.editor.Store.grids[0], p.editor.MeshSize);
}

bool SaveCharacter(Program& p, std::string& error, std::string* note) {
  return SaveCharacter(p.font, p.editor.Store.grids[0], p.editor.MeshSize, p.services, p.exports, error, note);
}

bool DeleteCharacter(Program& p, char32_t code, std::string& error) {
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
    Ask(p, message);
    answer = AwaitAnswer(p);
    std::string error;
    if (answer != Answer::Save || SaveCharacter(p, error)) break;
    message = "File : " + p.font.path + error;
  }
  const bool mayLeave = answer != Answer::Cancel;
  AwaitRelease(p);
  HidePointer(PointerOf(p));
  Uncover(d, covered);
  ShowPointer(PointerOf(p));
  return mayLeave;
}

void LeaveCharacterUnasked(Program& p, std::ostream& errors) {
  if (!CharacterChanged(p)) return;
  std::string error;
  if (SaveCharacter(p, error)) return;
  errors << "tesserka: " << CodePointName(p.font.code) << " was not saved: " << p.font.path << error << "\n";
}

void SaveCharacterKey(Program& p) {
  if (!p.font.open) return Beep(p);
  std::string error, widened;
  if (!SaveCharacter(p, error, &widened)) return RefuseFile(p, 1, p.font.path, error);
  // A glyph its dots have widened says so after the save.
  ShowSaveMessage(p, CodePointName(p.font.code) + " saved into " + FontFileName(p.font) +
                         (widened.empty() ? "" : "; " + widened));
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
