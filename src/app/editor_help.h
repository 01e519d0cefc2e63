// The editor's help: a page of the panel's buttons and, from its " Keys "
// button, a page of every key and of the Characters page's clicks; the OK
// of either leaves, " Back " shows the first page again.
#pragma once
#include "editor/editor_screen.h"
#include "editor/program.h"

// The button that shows the other help page, at its text row and column.
constexpr int kOtherPageRow = 24, kOtherPageColumn = 66;
constexpr Rect kOtherPageRegion = ButtonClickArea(ButtonBox(kOtherPageRow, kOtherPageColumn, 6));

void ShowEditorHelp(Program& p);
