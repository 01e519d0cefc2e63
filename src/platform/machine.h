// The whole machine the editor runs on: display, mouse driver, keyboard
// buffer, clock, random generator and the host that connects them to the
// outside (a window, a script, a browser page).
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display.h"
#include "platform/mouse_driver.h"
#include "platform/png_codec.h"
#include "platform/reference_fonts.h"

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
  // Reading and writing PNG files; empty where the host has no PNG library.
  PngCodec png;
  // Characters drawn from the installed fonts; empty where the host has none.
  ReferenceFonts reference;
  // The window's title text.
  std::function<void(const std::string& text)> title;
  // The system clipboard's text; when either is empty the machine keeps an
  // in-memory clipboard of its own.
  std::function<void(const std::string& text)> setClipboard;
  std::function<std::string()> getClipboard;
  // The WOFF2 of a TrueType font's bytes; empty where the host has no WOFF2
  // encoder.
  std::function<bool(const std::string& ttf, std::string& woff2)> woff2;
  // A worker of the host that runs slow work while the program answers:
  // startWork queues the work and gives its job's number (jobs run one at a
  // time, in the order started); takeWork tells that the job has finished
  // (false while it waits or runs, unless wait, which waits for it). Both
  // empty where the host has no worker: work then runs in the foreground.
  // The work touches nothing of the program's.
  std::function<int(std::function<void()> work)> startWork;
  std::function<bool(int job, bool wait)> takeWork;
  // Makes the system's font lists take in what a font folder holds now;
  // empty where the host has no font system.
  std::function<bool(const std::string& folder)> rescanFonts;
};

// What an export job on the host's worker shares with the program: whether
// a newer save of the same font has superseded it (set by the program, read
// by the work between its files) and the reason it failed ("" for none;
// written by the work, read once the job is taken).
struct ExportOutcome {
  std::atomic<bool> superseded{false};
  std::string error;
};

// The files that follow a font's save, made and written: false with the
// reason read after the font's name. Superseded, it stops at its next file,
// and what it wrote is written again by the newer job.
using ExportWork = std::function<bool(const std::atomic<bool>& superseded, std::string& error)>;

// An export running on the host's worker.
struct ExportJob {
  int job = 0;
  std::string font;   // the font file whose save it follows
  std::string doing;  // what the message line tells while it runs: "writing gaiji.ttf ..."
  std::shared_ptr<ExportOutcome> outcome;
};

// An export that failed after its save returned: the font's name and the
// reason read after it.
struct ExportFailure {
  std::string font;
  std::string error;
};

// A file dropped on the screen at dot (x, y).
struct DroppedFile {
  int x = 0, y = 0;
  std::string name;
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
  int closeRequests = 0;  // the host's window was asked to close this often
  std::string title;      // the title last set
  std::string clipboard;  // the in-memory clipboard
  std::deque<DroppedFile> drops;
  // The screen shows the clock's running seconds (a timed game): a host that
  // sleeps while nothing happens wakes at each new second of the clock.
  bool clockShown = false;
  std::vector<ExportJob> exportJobs;  // running on the host's worker, oldest first
  std::deque<ExportFailure> exportFailures;
};

void InitMachine(Machine& m, DriverKind driver);

// One input step of the host: every pointer read and every key read that
// finds the keyboard buffer empty makes one.
void PollHost(Machine& m, bool pointerPoll);
// True, once, when the host's window was asked to close since the last look.
bool TakeCloseRequest(Machine& m);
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

// The title service: hands the text to the host when it differs from the
// title last set.
void SetTitle(Machine& m, const std::string& text);
void SetClipboardText(Machine& m, const std::string& text);
// The WOFF2 service: false when the host has none or its encoder refuses
// the font.
bool HasWoff2(const Machine& m);
bool CompressWoff2(Machine& m, const std::string& ttf, std::string& woff2);
// The export service: whether the host runs exports on its worker;
// starting one for a font, which supersedes the font's older jobs (their
// files are written again by this one, the newest save's exports win): on
// the worker it returns at once, true; without one it runs now, false with
// its reason. Finishing the jobs that are done (each poll of the host does;
// wait waits for every one, as the program's end must) keeps the failure of
// each that was not superseded for the editor. ExportsInProgress tells what
// the newest running job does, "" when none runs.
bool HasBackgroundExports(const Machine& m);
bool StartExport(Machine& m, const std::string& font, std::string doing, ExportWork work, std::string& error);
void FinishExportJobs(Machine& m, bool wait);
std::string ExportsInProgress(const Machine& m);
std::optional<ExportFailure> TakeExportFailure(Machine& m);
// The font-folder service: false when the host has none or the rescan
// failed.
bool HasFontRescan(const Machine& m);
bool RescanFonts(Machine& m, const std::string& folder);
std::string ClipboardText(Machine& m);
// Files dropped by the host wait here, oldest first.
void PushDrop(Machine& m, DroppedFile drop);
std::optional<DroppedFile> TakeDrop(Machine& m);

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
