/*
 * Draws the pointer over the composed screen and stamps what a frame was made from, so that equal
 * stamps mean the same display version and pointer. Both take visibility from PointerShown.
 */
#include "platform/pointer_arrow.h"

#include "platform/display.h"

namespace {

// 'X' black edge, 'o' white inside, blank left as it is.
const char* const kArrow[] = {
    "X",          "XX",         "XoX",        "XooX",       "XoooX",      "XooooX",      "XoooooX",
    "XooooooX",   "XoooooooX",  "XooooooooX", "XoooooXXXXX", "XooXooX",   "XoX XooX",    "XX  XooX",
    "X    XooX",  "     XooX",  "      XX",
};

}  // namespace

void DrawPointerArrow(uint8_t* dots, int x, int y) {
  for (int ay = 0; ay < static_cast<int>(sizeof kArrow / sizeof kArrow[0]); ++ay) {
    for (int ax = 0; kArrow[ay][ax]; ++ax) {
      int px = x + ax, py = y + ay;
      char c = kArrow[ay][ax];
      // Clips each dot separately, so an arrow at x = 639 still shows its left column and never
      // wraps into the next row.
      if (c == ' ' || px < 0 || py < 0 || px >= kScreenWidth || py >= kScreenHeight) continue;
      dots[py * kScreenWidth + px] = ColourNumber(c == 'X' ? Colour::Black : Colour::White);
    }
  }
}

FrameStamp FrameStampOf(const Display& d, const MouseDriver& mouse) {
  bool shown = PointerShown(mouse);
  // A hidden pointer's position is fixed at -1, so moving it leaves the stamp unchanged.
  return {d.version, shown, shown ? mouse.x : -1, shown ? mouse.y : -1};
}

void ComposeFrame(const Display& d, const MouseDriver& mouse, uint8_t* dots) {
  ComposeShown(d, dots);
  if (PointerShown(mouse)) DrawPointerArrow(dots, mouse.x, mouse.y);
}
