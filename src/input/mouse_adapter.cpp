/*
 * Offers one set of pointer operations over two driver conventions that differ in function numbers
 * and in how registers report buttons. MouseDetect settles the convention once and keeps it in the
 * adapter, and the other operations go through RequireDriver before they consult it. Button states
 * come out as -1 or 0 from the standard convention's bit mask, while the other convention's
 * registers are passed on as they are.
 */
#include "input/mouse_adapter.h"

#include <cstdio>

namespace {

Registers Call(Pointer p, int16_t fn, int16_t bx = 0, int16_t cx = 0, int16_t dx = 0) {
  return MouseCall(p.machine.mouse, Registers{fn, bx, cx, dx});
}

bool Standard(Pointer p) { return p.adapter.MouseConvention == -1; }

// Every operation but MouseDetect needs a driver.
void RequireDriver(Pointer p) {
  // DeviceUnavailable throws, so code after this call can rely on a detected driver and a settled
  // convention.
  if (MouseDetect(p) == 0) DeviceUnavailable();
}

// Turns one bit into -1 or 0: with bits 2, bit 0 gives 0 and bit 1 gives -1.
int16_t Bit(int16_t bits, int bit) { return (bits >> bit) & 1 ? -1 : 0; }

ButtonReading ButtonData(Pointer p, int button, int16_t standardFn, int16_t necLeftFn) {
  RequireDriver(p);
  ButtonReading out;
  if (Standard(p)) {
    Registers r = Call(p, standardFn, static_cast<int16_t>(button == 0 ? 0 : 1));
    out = {r.bx, r.cx, r.dx, Bit(r.ax, 0), Bit(r.ax, 1)};
  } else {
    // Without a button argument, the right button has its own function two above the left: 7
    // beside 5 for presses, 8 beside 6 for releases. The button states then take a second call,
    // function 3.
    Registers r = Call(p, static_cast<int16_t>(button == 0 ? necLeftFn : necLeftFn + 2));
    Registers s = Call(p, 3);
    out = {r.bx, r.cx, r.dx, s.ax, s.bx};
  }
  return out;
}

}  // namespace

void DeviceUnavailable() {
  std::fputs("Device unavailable\n", stderr);
  throw ProgramEnd{68};
}

int16_t MouseDetect(Pointer p) {
  // Once found, the driver is not sent function 0 again from here, so later checks cost no call.
  if (p.adapter.DriverFound == -1) return -1;
  Registers r = Call(p, 0);
  if (r.ax == 0) return 0;
  p.adapter.DriverFound = -1;
  if (r.bx > 0) {
    p.adapter.MouseConvention = -1;
    p.adapter.ButtonCount = r.bx;
  } else {
    p.adapter.MouseConvention = 0;
    p.adapter.ButtonCount = 2;
  }
  return -1;
}

void ShowPointer(Pointer p) {
  RequireDriver(p);
  if (!Standard(p)) {
    Call(p, 1);
  } else if (p.adapter.PointerVisible == 0) {
    Call(p, 1);
    p.adapter.PointerVisible = -1;
  }
}

void HidePointer(Pointer p) {
  RequireDriver(p);
  if (!Standard(p)) {
    Call(p, 2);
  } else if (p.adapter.PointerVisible != 0) {
    Call(p, 2);
    p.adapter.PointerVisible = 0;
  }
}

PointerReading ReadPointer(Pointer p) {
  RequireDriver(p);
  PollHost(p.machine, true);
  Registers r = Call(p, 3);
  if (Standard(p)) return {r.cx, r.dx, Bit(r.bx, 0), Bit(r.bx, 1)};
  return {r.cx, r.dx, r.ax, r.bx};
}

void SetPointerPosition(Pointer p, int x, int y) {
  RequireDriver(p);
  Call(p, 4, 0, static_cast<int16_t>(x), static_cast<int16_t>(y));
}

void SetPointerRange(Pointer p, int xMin, int xMax, int yMin, int yMax) {
  RequireDriver(p);
  int16_t fx = Standard(p) ? 7 : 0x10, fy = Standard(p) ? 8 : 0x11;
  Call(p, fx, 0, static_cast<int16_t>(xMin), static_cast<int16_t>(xMax));
  Call(p, fy, 0, static_cast<int16_t>(yMin), static_cast<int16_t>(yMax));
}

void SetPointerRange(Pointer p, const Rect& range) { SetPointerRange(p, range.x1, range.x2, range.y1, range.y2); }

ButtonReading ReadButtonPress(Pointer p, int button) { return ButtonData(p, button, 5, 5); }
ButtonReading ReadButtonRelease(Pointer p, int button) { return ButtonData(p, button, 6, 6); }

void ResetMouse(Pointer p) {
  RequireDriver(p);
  Registers r = Call(p, 0);
  if (Standard(p)) {
    p.adapter.ButtonCount = r.bx;
  } else {
    // This convention's range is set back to the whole screen after the reset.
    Call(p, 0x10, 0, kScreenArea.x1, kScreenArea.x2);
    Call(p, 0x11, 0, kScreenArea.y1, kScreenArea.y2);
  }
}

void SelectPointerMode(Pointer p, bool textFlag) {
  RequireDriver(p);
  if (!Standard(p)) return;
  // Hiding comes before the reset because ResetMouse leaves PointerVisible alone; this way the
  // flag already says hidden.
  HidePointer(p);
  if (textFlag) {
    ClearScreen(p.machine.display, ClearMode::ViewportAndText);
    Call(p, 0x0A, 0, 0x70FF, 0x0500);
  } else {
    ResetMouse(p);
  }
}
