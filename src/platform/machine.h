// The whole machine the editor runs on: display, mouse driver, keyboard
// buffer, clock, random generator and the host that connects them to the
// outside (a window, a script, a browser page).
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "platform/display.h"
#include "platform/mouse_driver.h"

// Ends the program from anywhere inside it; program entry catches it and
// returns the status.
struct ProgramEnd {
  int status = 0;
};

struct LocalTime {
  int year = 1996, month = 4, day = 29;
  int hour = 12, minute = 0, second = 0;
};

// What a host supplies. Every hook may be empty.
struct Host {
  // One input step: called by every ReadPointer and by every ReadKey that
  // finds the keyboard buffer empty. pointerPoll tells which.
  std::function<void(bool pointerPoll)> step;
  // Plays a square wave; returns after the given seconds.
  std::function<void(int hz, double seconds)> tone;
  // Waits the given seconds, keeping the host responsive.
  std::function<void(double seconds)> sleep;
  // The local time; when empty the machine's own virtual clock is used.
  std::function<LocalTime()> now;
};

struct Machine {
  Display display;
  MouseDriver mouse;
  std::deque<std::string> keys;  // pending keys, each the text ReadKey returns
  Host host;
  // Virtual clock, used when the host has no real one: seconds since the
  // start time, moved only by Sleep, Tone and the host.
  LocalTime clockStart;
  double clockSeconds = 0.0;
  uint32_t randomState = 1;
  int closeRequests = 0;  // the host's window was asked to close this often
  // The screen shows the clock's running seconds (a timed game): a host that
  // sleeps while nothing happens wakes at each new second of the clock.
  bool clockShown = false;
};

void InitMachine(Machine& m, DriverKind driver);

// Never waits: the next key's text, or "" when none. Printable keys are UTF-8
// text; Delete, Left and Right are a 0 byte followed by the key code.
std::string ReadKey(Machine& m);
void PushKey(Machine& m, std::string key);
// A key pressed on the host's keyboard. Like a PC's keyboard buffer, at most
// kTypeAhead keys wait; one more is dropped, so keys pressed where nothing
// reads them (the editor's grids) do not pile up into the next file name.
constexpr size_t kTypeAhead = 15;
void PushHostKey(Machine& m, std::string key);
// Text as keys, each UTF-8 character one key, while fewer than limit wait.
void PushKeys(Machine& m, std::string_view text, size_t limit = SIZE_MAX);

void Tone(Machine& m, int hz, double ticks);  // ticks of 1/18.2 s
void Sleep(Machine& m, double seconds);
LocalTime ClockNow(Machine& m);
void SetVirtualClock(Machine& m, const LocalTime& t);

// The random generator: a 32-bit xorshift generator whose state is derived
// from the 16-bit seed; RandomReal takes its top 24 bits, so every value is
// a single-precision real in [0, 1).
void SeedRandom(Machine& m, int16_t seed);
float RandomReal(Machine& m);

// Calendar helpers of the virtual clock.
LocalTime AddSeconds(const LocalTime& t, double seconds);
