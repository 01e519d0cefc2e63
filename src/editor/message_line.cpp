#include "editor/message_line.h"

#include <utility>

#include "platform/display.h"

namespace {

// The row's text: at most 78 cells from column 2, the rest of the row blank.
void DrawMessageRow(Display& d, const std::string& text, Colour colour) {
  constexpr int kCells = kTextColumns - 2;
  std::string shown;
  for (size_t i = 0; i < text.size();) {
    const size_t start = i;
    DecodeUtf8(text, i);
    if (TextCells(shown + text.substr(start, i - start)) > kCells) break;
    shown += text.substr(start, i - start);
  }
  PrintAt(d, kMessageRow, 1, std::string(kTextColumns, ' '));
  SetTextColour(d, colour);
  PrintAt(d, kMessageRow, 2, shown);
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
