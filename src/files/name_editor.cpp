/*
 * Runs the file name field as a loop: show the name, wait for input, apply it, until Enter or
 * Cancel. WaitForInput turns keys and clicks into one kind of result, and a click on the Enter
 * button becomes the Enter key. A NameField carries the name, cursor and shown width between
 * rounds. The cursor counts characters, so Offset converts it to bytes before an edit and
 * CursorCell to a screen position after it.
 */
#include "files/name_editor.h"

#include <algorithm>
#include <string>
#include <vector>

#include "editor/dialogs.h"
#include "editor/editor_screen.h"
#include "files/dialog_buttons.h"
#include "files/listing.h"
#include "files/name_cells.h"

namespace {

constexpr std::string_view kClearKey = Keyboard::kCtrlU;
const std::string kFullWidthBlank = "\xE3\x80\x80";


struct NameField {
  std::string name;
  int cursor = 1;       // character index, 1 .. length + 1
  TextPosition origin;  // first cell of the field
  int shownCells = 0;   // cells of the name shown last
};

int Length(const std::string& name) { return static_cast<int>(SplitCharacters(name).size()); }

// Loops because both kinds of blank may alternate at the end. The full-width one is removed with
// all its bytes, so no broken UTF-8 character is left.
void TrimTrailingBlanks(std::string& name) {
  for (;;) {
    if (!name.empty() && name.back() == ' ') {
      name.pop_back();
    } else if (name.size() >= kFullWidthBlank.size() &&
               name.compare(name.size() - kFullWidthBlank.size(), kFullWidthBlank.size(), kFullWidthBlank) == 0) {
      name.erase(name.size() - kFullWidthBlank.size());
    } else {
      return;
    }
  }
}

// The cell of the cursor: the first cell of the character at the cursor, or
// the cell just after the name. Cells are counted along the row as the text
// layer places them: a two-cell character that would start in column 80
// starts the next row, and a position past column 80 continues there.
TextPosition CursorCell(const NameField& f) {
  const std::vector<NameChar> chars = SplitCharacters(f.name);
  int row = f.origin.row, column = f.origin.column;
  for (int k = 1; k <= f.cursor && k <= static_cast<int>(chars.size()); ++k) {
    const int width = chars[static_cast<size_t>(k - 1)].width;
    if (width == 2 && column == kTextColumns) {
      ++row;
      column = 1;
    }
    // The break comes after the wrap test, so a two-cell character at the cursor counts from the
    // row it really starts in, and before its own width is added. From column 79, "ab" with the
    // cursor at 3 gives column 1 of the next row.
    if (k == f.cursor) break;
    column += width;
    if (column > kTextColumns) {
      ++row;
      column -= kTextColumns;
    }
  }
  return {std::min(row, kTextRows), column};
}

void Redisplay(Program& p, NameField& f) {
  Display& d = Screen(p);
  const int cells = TextCells(f.name);
  // Blanks cover the wider of the old name and the new one plus 4 cells. Clearing a name of 20
  // cells prints 20 blanks; without shownCells the old text would stay visible.
  PrintAt(d, f.origin.row, f.origin.column, std::string(static_cast<size_t>(std::max(f.shownCells, cells + 4)), ' '));
  PrintAt(d, f.origin.row, f.origin.column, f.name);
  f.shownCells = cells;
  TextPosition c = CursorCell(f);
  MoveTextCursor(d, c.row, c.column);
}

// Marks the button yellow during the wait and then black again. No input is read meanwhile.
void FlashButton(Program& p, const DialogButton& b) {
  const Dot mark = DialogButtonMark(b);
  HidePointer(PointerOf(p));
  PaintArea(Screen(p), mark.x, mark.y, Colour::Yellow, Colour::Cyan);
  Sleep(p.machine, 1.0);
  PaintArea(Screen(p), mark.x, mark.y, Colour::Black, Colour::Cyan);
  ShowPointer(PointerOf(p));
}

// Byte offset of character index k (1-based; length + 1 is the end).
size_t Offset(const std::string& name, int k) {
  const std::vector<NameChar> chars = SplitCharacters(name);
  // An index past the last character gives the end of the name, so insertion there appends, and
  // RemoveCharacter can ask for k + 1 on the last character.
  return k <= static_cast<int>(chars.size()) ? chars[static_cast<size_t>(k - 1)].start : name.size();
}

void RemoveCharacter(std::string& name, int k) {
  size_t from = Offset(name, k);
  name.erase(from, Offset(name, k + 1) - from);
}

// Keeps the cursor between 1 and length + 1. Keys that match no branch leave the field unchanged.
void ApplyKey(NameField& f, const std::string& key) {
  const int length = Length(f.name);
  if (key == Keyboard::kBackspace) {
    if (f.cursor > 1) {
      RemoveCharacter(f.name, f.cursor - 1);
      --f.cursor;
    }
  } else if (key == Keyboard::kLeft) {
    if (f.cursor > 1) --f.cursor;
  } else if (key == Keyboard::kDelete) {
    if (!f.name.empty() && f.cursor <= length) RemoveCharacter(f.name, f.cursor);
  } else if (key == Keyboard::kRight) {
    if (f.cursor <= length) ++f.cursor;
  } else if (key == Keyboard::kHome) {
    f.cursor = 1;
  } else if (key == Keyboard::kEnd) {
    f.cursor = length + 1;
  } else if (key == kClearKey) {
    f.name.clear();
    // An empty name has a single cursor position, so the old one must not be kept.
    f.cursor = 1;
  } else if (key >= " ") {
    f.name.insert(Offset(f.name, f.cursor), key);
    // Counts characters, not bytes, and allows for several in one key string. "ab" with the cursor
    // at 2 and "x" typed gives "axb" and cursor 3.
    f.cursor += Length(key);
  }
}

enum class Input { Key, Picked, Cancelled };

// Waits for a key, a pick from the listing, Enter or Cancel; the listing
// scrolls meanwhile.
Input WaitForInput(Program& p, NameField& f, std::string& key) {
  EditorState& e = p.editor;
  ArrowRepeat held;
  for (;;) {
    key = ReadKey(p.machine);
    if (key == Keyboard::kEscape) {
      FlashButton(p, kCancelButton);
      return Input::Cancelled;
    }
    // A waiting key is handled before the pointer is looked at.
    if (!key.empty()) return Input::Key;
    ReadPointerState(p);
    // Called before the button test, so held is also passed on in rounds where the button is up.
    const int arrow = ArrowToAct(held, kListingArrows, e);
    if (!e.LeftButton) continue;
    const int x = e.PointerX, y = e.PointerY;
    if (x >= kListingArrows[0].area.x1 && x <= kListingArrows[0].area.x2) {  // the arrows' column
      if (arrow >= 0) ScrollListing(p);
      // Scrolling prints the listing and moves the text cursor, so it is put back into the name.
      TextPosition c = CursorCell(f);
      MoveTextCursor(Screen(p), c.row, c.column);
    } else if (x < 608 && y >= 0 && y <= 159) {
      if (PickListingEntry(p, f.name)) {
        f.cursor = Length(f.name) + 1;
        return Input::Picked;
      }
    } else if (Inside(DialogButtonArea(kEnterButton), x, y)) {
      key = std::string(Keyboard::kEnter);
      FlashButton(p, kEnterButton);
      return Input::Key;
    } else if (Inside(DialogButtonArea(kCancelButton), x, y)) {
      FlashButton(p, kCancelButton);
      return Input::Cancelled;
    }
  }
}

}  // namespace

// The text cursor must already stand where the field begins, because its position becomes the
// origin. The caller's name changes only on leaving. Cancel and Enter on an empty field both
// return an empty name.
void EditFileName(Program& p, std::string& name) {
  Display& d = Screen(p);
  NameField f;
  f.name = name;
  TrimTrailingBlanks(f.name);
  f.origin = CursorPosition(d);
  f.cursor = Length(f.name) + 1;
  SetTextCursor(d, true);
  for (;;) {
    Redisplay(p, f);
    std::string key;
    Input input = WaitForInput(p, f, key);
    if (input == Input::Cancelled) {
      name.clear();
      SetTextCursor(d, false);
      return;
    }
    // A picked name stays open for editing and still needs Enter.
    if (input == Input::Picked) continue;
    ApplyKey(f, key);
    if (key == Keyboard::kEnter) {
      name = f.name;
      SetTextCursor(d, false);
      return;
    }
  }
}
