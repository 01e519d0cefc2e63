#include "app/editor_keys.h"

#include <string>

#include "app/file_opening.h"
#include "editor/dialogs.h"
#include "editor/history.h"
#include "editor/pattern_store.h"
#include "files/pattern_files.h"
#include "ops/drawing_tools.h"
#include "ops/glyph_cells.h"

const KeyAction kKeyTable[5] = {
    {"\x1a", Undo},             // Ctrl+Z
    {"\x19", Redo},             // Ctrl+Y
    {"\x03", CopyGrid},         // Ctrl+C
    {"\x16", PasteGrid},        // Ctrl+V
    {"f", NextFontOfPaste},      // the pasted glyph from the next font
};

bool HandleKeys(Program& p) {
  const std::string key = TakeWaitingKey(p.machine);
  if (key.empty()) return false;
  for (const KeyAction& k : kKeyTable) {
    if (k.key == key) {
      k.action(p);
      return true;
    }
  }
  if (const std::optional<Tool> tool = ToolOfKey(key)) p.tools.tool = *tool;
  return true;
}

void CopyGrid(Program& p) {
  std::string text;
  for (const std::string& line : PatternTextLines(p.editor, TargetGrid(p.editor.PointerX, p.editor.PointerY))) text += line + "\n";
  SetClipboardText(p.machine, text);
}

namespace {

// The one character the text holds once white space is trimmed; 0 when it
// holds none or more than one.
char32_t SingleCharacter(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r\n\f\v");
  if (first == std::string::npos) return 0;
  const size_t last = text.find_last_not_of(" \t\r\n\f\v");
  const std::string_view body = std::string_view(text).substr(first, last - first + 1);
  size_t i = 0;
  const char32_t code = DecodeUtf8(body, i);
  return i == body.size() ? code : 0;
}

}  // namespace

// A single character brings its glyph from a font (a one-cell
// pattern text is not worth a paste, a letter's glyph is); pattern text or an
// X BitMap loads as a file does; anything else beeps.
void PasteGrid(Program& p) {
  const std::string text = ClipboardText(p.machine);
  const int grid = TargetGrid(p.editor.PointerX, p.editor.PointerY);
  RecordChange(p, [&] {
    if (const char32_t code = SingleCharacter(text)) {
      if (!LoadGlyph(p, grid, code)) Beep(p);
    } else if (!LoadPatternBytes(p, grid, text)) {
      Beep(p);
    }
  });
}

void NextFontOfPaste(Program& p) {
  RecordChange(p, [&] {
    if (!NextGlyphFont(p)) Beep(p);
  });
}
