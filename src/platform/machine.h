// The emulated machine the editor runs on: display, mouse driver, keyboard
// buffer, tone, clock, random generator, and the hooks by which a host (a
// window, a script, a browser page) drives them. The host's other services
// (PNG, WOFF2, the clipboard, drops, ...) are a record of their own beside
// it, in platform/host_services.h.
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
  bool signalled = false;  // ended by a signal from outside, like a confirmed QUIT
};

struct LocalTime {
  int year = 1996, month = 4, day = 29;
  int hour = 12, minute = 0, second = 0;
};

// What a host supplies the machine. Every hook may be empty.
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
  // Fetches the font's glyphs kept out of the program (display.laterGlyphs)
  // and returns once they are there or cannot come; empty where the whole
  // font is compiled in.
  std::function<void()> fetchGlyphs;
};

// A key that is not text: the name scripts give it and the text ReadKey
// returns for it.
struct KeyName {
  std::string_view name;
  std::string_view text;
};

// The keyboard buffer. Printable keys are UTF-8 text; Enter, Backspace and
// Escape are their control characters, Ctrl with a letter the letter's
// control character (Ctrl+Z is 26); Delete, Left, Right, Home and End are a
// 0 byte followed by the key's scan code.
struct Keyboard {
  // Like a PC's keyboard buffer, at most kTypeAhead keys from the host wait;
  // one more is dropped, so keys pressed where nothing reads them (the
  // editor's grids) do not pile up into the next file name.
  static constexpr size_t kTypeAhead = 15;
  static constexpr std::string_view kEnter{"\r"};
  static constexpr std::string_view kBackspace{"\b"};
  static constexpr std::string_view kEscape{"\x1b"};
  static constexpr std::string_view kDelete{"\0\x53", 2};
  static constexpr std::string_view kLeft{"\0\x4b", 2};
  static constexpr std::string_view kRight{"\0\x4d", 2};
  static constexpr std::string_view kHome{"\0\x47", 2};
  static constexpr std::string_view kEnd{"\0\x4f", 2};
  static constexpr std::string_view kCtrlZ{"\x1a"};
  static constexpr std::string_view kCtrlY{"\x19"};
  static constexpr std::string_view kCtrlC{"\x03"};
  static constexpr std::string_view kCtrlV{"\x16"};
  static constexpr std::string_view kCtrlU{"\x15"};
  static constexpr std::string_view kCtrlS{"\x13"};
  static constexpr std::string_view kCtrlO{"\x0f"};
  // Every key above by name: the script's key command, the hosts' key
  // mappings and the usage take their keys from here.
  static constexpr KeyName kNames[] = {
      {"enter", kEnter}, {"backspace", kBackspace}, {"delete", kDelete}, {"left", kLeft},   {"right", kRight},
      {"home", kHome},   {"end", kEnd},             {"escape", kEscape}, {"ctrl+z", kCtrlZ}, {"ctrl+y", kCtrlY},
      {"ctrl+c", kCtrlC}, {"ctrl+v", kCtrlV},       {"ctrl+u", kCtrlU},  {"ctrl+s", kCtrlS}, {"ctrl+o", kCtrlO},
  };
  std::deque<std::string> keys;  // waiting keys, each the text ReadKey returns
  // The text an input method is composing, not yet typed: an entry being
  // edited shows it where it will go; "" while nothing is composed.
  std::string composing;
};

// The key of that name in Keyboard::kNames; nullptr when there is none.
const KeyName* KeyNamed(std::string_view name);

struct Machine {
  Display display;
  MouseDriver mouse;
  Keyboard keyboard;
  Host host;
  // Virtual clock, used when the host has no real one: seconds since the
  // start time, moved only by Sleep, Tone and the host.
  LocalTime clockStart;
  double clockSeconds = 0.0;
  uint32_t randomState = 1;
  // The screen shows the clock's running seconds (a timed game): a host that
  // sleeps while nothing happens wakes at each new second of the clock.
  bool clockShown = false;
};

void InitMachine(Machine& m, DriverKind driver);

// One input step of the host: every pointer read and every key read that
// finds the keyboard buffer empty makes one.
void PollHost(Machine& m, bool pointerPoll);
// For a host that sleeps until its next event: whether the program may change
// something before then, so the host polls at the frame's pace instead. It may
// while a button is held (held actions repeat), a key waits, or for the first
// kSettlePolls empty pointer polls after input (emptyPolls counts them).
// Empty pointer polls that still wait only a frame once input has stopped:
// the program's passes right after an input run as they always have.
constexpr int kSettlePolls = 3;
bool PollsAtFramePace(const Machine& m, int emptyPolls);
// A host's wait for its next event, in milliseconds: one frame while the
// program may change something without input (PollsAtFramePace) or the
// host itself is busy (a tone sounding); else up to the local clock's next
// whole second while the screen shows the clock; else no limit (-1).
constexpr int kFrameMs = 16;
int WaitLimitMs(const Machine& m, int emptyPolls, bool hostBusy);
// Milliseconds until the local clock's next whole second, and one more, so
// that the clock read after the wait shows the new second.
int MsToNextSecond();

// Never waits: the next key's text, or "" when none.
std::string ReadKey(Machine& m);
void PushKey(Machine& m, std::string key);
// The next key already waiting, or "": polls nothing, for a loop whose
// ReadPointer has just given the host its step.
std::string TakeWaitingKey(Machine& m);
// A key pressed on the host's keyboard; dropped when kTypeAhead keys wait.
void PushHostKey(Machine& m, std::string key);
// Text as keys, each UTF-8 character one key, while fewer than limit wait.
void PushKeys(Machine& m, std::string_view text, size_t limit = SIZE_MAX);
// Text typed on the host's keyboard or committed by its input method: every
// character a key, the whole text while the buffer has room for one more
// key (a committed word is never cut), none when it is full; control
// characters are left out. What was being composed is done.
void PushHostText(Machine& m, std::string_view text);
// The text the host's input method composes now ("" when it ends).
void SetComposingText(Machine& m, std::string_view text);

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
