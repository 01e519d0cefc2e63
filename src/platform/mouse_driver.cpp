/*
 * Answers mouse-driver calls from a MouseDriver state that the host updates and the calling
 * program queries. DriverMoveTo and DriverButton record motion and button changes; MouseCall logs
 * the function number, then passes the registers to the numbering chosen by kind, which reads or
 * changes the same state. Moves and range changes end in Clamp, so the position stays within the
 * current limits. Press and release counts build up until PressData reads and clears them.
 */
#include "platform/mouse_driver.h"

#include <algorithm>

namespace {

int16_t ButtonBits(const MouseDriver& m) { return static_cast<int16_t>((m.down[0] ? 1 : 0) | (m.down[1] ? 2 : 0)); }
int16_t NecState(bool down) { return down ? -1 : 0; }

// Held buttons and the last press and release positions survive a reset; only the counts are
// cleared. With hidden at 1, a single show call brings the pointer up.
void Reset(MouseDriver& m) {
  m.x = (m.minpos_x = kScreenArea.x1, m.maxpos_x = kScreenArea.x2, 320);
  m.y = (m.minpos_y = kScreenArea.y1, m.maxpos_y = kScreenArea.y2, 200);
  m.hidden = 1;
  m.times_pressed = {};
  m.times_released = {};
}

void Clamp(MouseDriver& m) {
  m.x = std::clamp(m.x, m.minpos_x, m.maxpos_x);
  m.y = std::clamp(m.y, m.minpos_y, m.maxpos_y);
}

// Orders the ends because std::clamp requires lo <= hi: a call with 500 and 100 gives the range
// 100 to 500.
void SetRange(int& lo, int& hi, int a, int b) {
  lo = std::min(a, b);
  hi = std::max(a, b);
}

// Press (or release) data of one button: the count since the last such call,
// then reset, and the position of the last press (release) ever made.
Registers PressData(MouseDriver& m, int button, bool press) {
  Registers out;
  int b = button == 0 ? 0 : 1;
  out.ax = ButtonBits(m);
  if (press) {
    out.bx = static_cast<int16_t>(m.times_pressed[b]);
    out.cx = static_cast<int16_t>(m.last_pressed_x[b]);
    out.dx = static_cast<int16_t>(m.last_pressed_y[b]);
    m.times_pressed[b] = 0;
  } else {
    out.bx = static_cast<int16_t>(m.times_released[b]);
    out.cx = static_cast<int16_t>(m.last_released_x[b]);
    out.dx = static_cast<int16_t>(m.last_released_y[b]);
    m.times_released[b] = 0;
  }
  return out;
}

Registers Standard(MouseDriver& m, Registers in) {
  Registers out = in;
  switch (in.ax) {
    case 0x00: Reset(m); out.ax = -1; out.bx = static_cast<int16_t>(m.buttons); break;
    // Stops at 0, so surplus shows are not saved up against later hides. Two hides from 0 give 2
    // and need two shows.
    case 0x01: m.hidden = std::max(0, m.hidden - 1); break;
    case 0x02: ++m.hidden; break;
    case 0x03: out.bx = ButtonBits(m); out.cx = static_cast<int16_t>(m.x); out.dx = static_cast<int16_t>(m.y); break;
    case 0x04: m.x = in.cx; m.y = in.dx; Clamp(m); break;
    // Replaces all four registers, so ax returns the button bits instead of the function number.
    case 0x05: out = PressData(m, in.bx, true); break;
    case 0x06: out = PressData(m, in.bx, false); break;
    case 0x07: SetRange(m.minpos_x, m.maxpos_x, in.cx, in.dx); Clamp(m); break;
    case 0x08: SetRange(m.minpos_y, m.maxpos_y, in.cx, in.dx); Clamp(m); break;
    case 0x0A: m.textCursorType = in.bx; m.textCursorScreenMask = in.cx; m.textCursorMask = in.dx; break;
    default: break;
  }
  return out;
}

Registers Nec(MouseDriver& m, Registers in) {
  Registers out = in;
  switch (in.ax) {
    case 0x00: Reset(m); out.ax = -1; out.bx = 0; break;
    case 0x01: m.hidden = 0; break;
    // Set, not counted: one show undoes any number of hides.
    case 0x02: m.hidden = 1; break;
    case 0x03:
      out.ax = NecState(m.down[0]); out.bx = NecState(m.down[1]);
      out.cx = static_cast<int16_t>(m.x); out.dx = static_cast<int16_t>(m.y);
      break;
    case 0x04: m.x = in.cx; m.y = in.dx; Clamp(m); break;
    case 0x05: out = PressData(m, 0, true); break;
    case 0x06: out = PressData(m, 0, false); break;
    case 0x07: out = PressData(m, 1, true); break;
    case 0x08: out = PressData(m, 1, false); break;
    case 0x10: SetRange(m.minpos_x, m.maxpos_x, in.cx, in.dx); Clamp(m); break;
    case 0x11: SetRange(m.minpos_y, m.maxpos_y, in.cx, in.dx); Clamp(m); break;
    default: break;
  }
  return out;
}

}  // namespace

Registers MouseCall(MouseDriver& m, Registers in) {
  // Incrementing first puts the newest entry at calls % 16: call 1 goes to slot 1, call 16 to slot
  // 0, and call 17 overwrites slot 1. Calls are logged even when kind is None.
  m.recentCalls[++m.calls % m.recentCalls.size()] = in.ax;
  switch (m.kind) {
    case DriverKind::Standard: return Standard(m, in);
    case DriverKind::Nec: return Nec(m, in);
    case DriverKind::None: break;
  }
  Registers out = in;
  out.ax = 0;
  return out;
}

int RecentCall(const MouseDriver& m, unsigned k) {
  // Rejects slots not yet written as well as overwritten ones: after 3 calls, k = 2 is the oldest
  // and k = 3 gives -1.
  if (k >= m.recentCalls.size() || k >= m.calls) return -1;
  return m.recentCalls[(m.calls - k) % m.recentCalls.size()];
}

void DriverMoveTo(MouseDriver& m, int x, int y) {
  m.x = x;
  m.y = y;
  Clamp(m);
}

void DriverButton(MouseDriver& m, int button, bool down) {
  int b = button == 0 ? 0 : 1;
  // A repeated report of the same state is dropped, so the counts hold real changes and a held
  // button keeps its original press position.
  if (m.down[b] == down) return;
  m.down[b] = down;
  if (down) {
    ++m.times_pressed[b];
    m.last_pressed_x[b] = m.x;
    m.last_pressed_y[b] = m.y;
  } else {
    ++m.times_released[b];
    m.last_released_x[b] = m.x;
    m.last_released_y[b] = m.y;
  }
}

bool PointerShown(const MouseDriver& m) { return m.kind != DriverKind::None && m.hidden == 0; }
