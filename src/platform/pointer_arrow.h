// The pointer picture the hosts draw over the shown screen while the driver
// shows the pointer, and the frame a host shows: page, text layer, pointer.
#pragma once
#include <cstdint>

#include "platform/display.h"
#include "platform/mouse_driver.h"

// Draws a white arrow with a black edge, its hot spot at the tip (x, y), into
// a 640 x 400 picture of colour numbers; dots past the screen's edge are left out.
void DrawPointerArrow(uint8_t* dots, int x, int y);

// What a shown frame was made from: the display's version and the pointer.
struct FrameStamp {
  uint64_t version = ~0ull;
  bool pointerShown = false;
  int x = -1, y = -1;
  bool operator==(const FrameStamp&) const = default;
};
FrameStamp FrameStampOf(const Display& d, const MouseDriver& mouse);

// The frame a window shows, as 640 x 400 colour numbers: the shown page with
// the text layer over it, and the pointer's arrow while the driver shows it.
void ComposeFrame(const Display& d, const MouseDriver& mouse, uint8_t* dots);
