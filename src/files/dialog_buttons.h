// The buttons of the file dialog and its name editor: the text row, column
// and label each is drawn at, and from these the dots a click on it takes
// and the dot its highlight is filled from.
#pragma once
#include <cstdint>
#include <string_view>

#include "editor/editor_screen.h"
#include "editor/program.h"

// The labels are ASCII, a text cell per character. Every button answers the
// left mouse button and is framed in cyan.
struct DialogButton {
  int row, column;
  std::string_view label;
};

constexpr Rect DialogButtonBox(const DialogButton& b) {
  return ButtonBox(b.row, b.column, static_cast<int>(b.label.size()));
}
constexpr Rect DialogButtonArea(const DialogButton& b) { return ButtonClickArea(DialogButtonBox(b)); }
// The marking dot: 2 dots right of the box's left edge, 4 below its top.
constexpr Dot DialogButtonMark(const DialogButton& b) {
  const Rect box = DialogButtonBox(b);
  return {static_cast<int16_t>(box.x1 + 2), static_cast<int16_t>(box.y1 + 4)};
}

inline void DrawDialogButton(Program& p, const DialogButton& b) {
  DrawButton(p, b.row, b.column, b.label, Colour::Cyan);
}

// The dialog's Cancel, under the actions on the right; the name editor
// answers it too.
inline constexpr DialogButton kCancelButton{18, 65, "   Cancel   "};
// The name editor's Enter, right of the name.
inline constexpr DialogButton kEnterButton{12, 65, "   Enter    "};
// The confirmations' buttons on text row 16: "Another File" (or
// " Overwrite! " when it is the only choice besides Cancel) on the left,
// " Overwrite! " beside it on a save.
inline constexpr DialogButton kAnotherFileButton{16, 20, "Another File"};
inline constexpr DialogButton kGoOnButton{16, 20, " Overwrite! "};
inline constexpr DialogButton kOverwriteButton{16, 40, " Overwrite! "};
