#include "editor/message_line.h"

#include <utility>

#include "editor/text_wrap.h"
#include "platform/display.h"

namespace {

// Inside the screen's frame, from the column of the panel's labels.
constexpr int kFirstColumn = 6, kCells = 72;

// The row's text, ended at a word; the rest of the row blank.
void DrawMessageRow(Display& d, const std::string& text, Colour colour) {
  const std::vector<std::string> rows = WrapAtWords(text, kCells, 1);
  const std::string shown = rows.empty() ? "" : rows.front();
  PrintAt(d, kMessageRow, kFirstColumn, std::string(kCells, ' '));
  SetTextColour(d, colour);
  PrintAt(d, kMessageRow, kFirstColumn, shown);
  SetTextColour(d, Colour::White);
}

}  // namespace

void ShowMessage(Program& p, std::string text, Colour colour) {
  p.message = MessageLine{};
  p.message.text = std::move(text);
  p.message.colour = colour;
  p.message.shown = true;
  DrawMessageRow(Screen(p), p.message.text, p.message.colour);
}

void ClearMessage(Program& p) {
  if (!p.message.shown) return;
  p.message = {};
  DrawMessageRow(Screen(p), "", Colour::White);
}
