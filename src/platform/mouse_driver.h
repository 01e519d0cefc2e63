// A virtual mouse driver answering interrupt-33h calls. The standard
// convention follows the Microsoft mouse driver interface (function 0 reset,
// 1/2 show/hide with the driver's counter, 3 status, 4 position, 5/6 press and
// release data per button, 7/8 range, 0Ah text cursor); the NEC convention
// follows the PC-9801 driver's numbering (5/6 left and 7/8 right press and
// release, 10h/11h range, buttons reported as -1 / 0, and a plain shown or
// hidden state instead of a counter). "None" has no driver.
#pragma once
#include <array>
#include <cstdint>

#include "platform/display.h"

enum class DriverKind { Standard, Nec, None };

struct Registers {
  int16_t ax = 0, bx = 0, cx = 0, dx = 0;
};

struct MouseDriver {
  DriverKind kind = DriverKind::Standard;
  int x = 320, y = 200;
  std::array<bool, 2> down{};                  // [0] left, [1] right
  std::array<int, 2> times_pressed{}, times_released{};
  std::array<int, 2> last_pressed_x{}, last_pressed_y{};
  std::array<int, 2> last_released_x{}, last_released_y{};
  int minpos_x = kScreenArea.x1, maxpos_x = kScreenArea.x2, minpos_y = kScreenArea.y1, maxpos_y = kScreenArea.y2;
  int hidden = 1;  // the pointer is shown while this counter is 0
  int buttons = 2;  // what the standard reset reports
  int textCursorType = 0, textCursorScreenMask = 0, textCursorMask = 0;
  // The function numbers of the latest calls, newest at calls % 16.
  std::array<int16_t, 16> recentCalls{};
  uint32_t calls = 0;
};

// The one entry point of the driver: fn in AX, the result left in the registers.
Registers MouseCall(MouseDriver& m, Registers in);
// The function number of the k-th latest call (k = 0 the latest), -1 if none.
int RecentCall(const MouseDriver& m, unsigned k);

// What the host reports: pointer motion (clamped to the range) and button changes.
void DriverMoveTo(MouseDriver& m, int x, int y);
void DriverButton(MouseDriver& m, int button, bool down);
bool PointerShown(const MouseDriver& m);
