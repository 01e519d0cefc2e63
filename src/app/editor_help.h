// The editor's help: a page of the panel's buttons; from its " Keys "
// button a page of every key of the editor screen, from that page's
// " More " one of the Characters page's clicks, keys and entries, whose
// " Back " shows the first page again; the OK of any page leaves.
#pragma once
#include "editor/editor_screen.h"
#include "editor/program.h"

// The button that shows the next help page, at its text row and column.
constexpr int kOtherPageRow = 24, kOtherPageColumn = 66;
constexpr Rect kOtherPageRegion = ButtonClickArea(ButtonBox(kOtherPageRow, kOtherPageColumn, 6));

void ShowEditorHelp(Program& p);
