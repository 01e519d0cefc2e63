/*
 * Turns waiting keys into editor actions. HandleKeys takes one key per call, looks it up in the
 * control-key table and otherwise tries it as a tool's key. Copy and paste pass the pointed grid
 * as text through the machine's clipboard.
 */
#include "shell/editor_keys.h"

#include <string>

#include "files/pattern_files.h"
#include "ops/drawing_tools.h"
#include "shell/dialogs.h"
#include "shell/file_opening.h"
#include "shell/history.h"
#include "shell/pattern_store.h"

const KeyAction kKeyTable[4] = {
    {"\x1a", Undo},      // Ctrl+Z
    {"\x19", Redo},      // Ctrl+Y
    {"\x03", CopyGrid},  // Ctrl+C
    {"\x16", PasteGrid}, // Ctrl+V
};

// Anywhere outside grid 2 counts as grid 1, so there is always a target.
int GridUnderPointer(const Program& p) { return InGrid(2, p.editor.PointerX, p.editor.PointerY) ? 2 : 1; }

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
  // True even for a key that matches nothing: it was taken, and the editor loop then refreshes the
  // title.
  return true;
}

void CopyGrid(Program& p) {
  std::string text;
  for (const std::string& line : PatternTextLines(p.editor, GridUnderPointer(p))) text += line + "\n";
  SetClipboardText(p.machine, text);
}

void PasteGrid(Program& p) {
  const std::string text = ClipboardText(p.machine);
  RecordChange(p, [&] {
    if (!LoadPatternBytes(p, GridUnderPointer(p), text)) Beep(p);
  });
}
