#include "editor/message_line.h"

#include <utility>

#include "editor/text_wrap.h"
#include "platform/display.h"

namespace {

// The row's text: at most 78 cells from column 2, ended at a word, the rest
// of the row blank.
void DrawMessageRow(Display& d, const std::string& text, Colour colour) {
  const std::vector<std::string> rows = WrapAtWords(text, kTextColumns - 2, 1);
  const std::string shown = rows.empty() ? "" : rows.front();
  PrintAt(d, kMessageRow, 1, std::string(kTextColumns, ' '));
  SetTextColour(d, colour);
  PrintAt(d, kMessageRow, 2, shown);
  SetTextColour(d, Colour::White);
}

}  // namespace

void ShowMessage(Program& p, std::string text, Colour colour) {
  p.message = {std::move(text), colour, true};
  DrawMessageRow(Screen(p), p.message.text, p.message.colour);
}

void ClearMessage(Program& p) {
  if (!p.message.shown) return;
  p.message = {};
  DrawMessageRow(Screen(p), "", Colour::White);
}
