/*
 * Runs the editor from a script instead of a window. ParseScript turns lines into commands, each
 * pointing at its row of kVerbs, and StartHeadless installs Step as the machine's poll hook. From
 * then on the program sets the pace: each time it polls, Step runs the output commands that are
 * due and hands over at most one pointer or key command. The session keeps the place in the
 * script, the polls left to wait and the kind of poll that last passed a command over. The run
 * ends with a ProgramEnd thrown out of a poll.
 */
#include "hosts/headless_host.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string_view>

#include "app/startup.h"
#include "ops/drawing_tools.h"
#include "platform/end_signals.h"
#include "platform/font_folders.h"
#include "platform/png_codec.h"
#include "platform/woff2_codec.h"
#include "platform/png_writer.h"

#ifndef TESSERKA_VERSION
// The build may define it; it must be a string literal, since the --version line joins it to its
// neighbours at compile time.
#define TESSERKA_VERSION "unknown"
#endif

// One row of the command table: the word that starts a script line, the
// arguments it takes (as a bad line's message names them), when it is
// carried out, how its arguments become commands and what it does.
struct ScriptVerb {
  // The word may hold a blank ("clipboard set"). ParseScript cuts a line's word at the first
  // blank, so such a row is reached through Command alone.
  std::string_view word;
  std::string_view form;
  // Tells Step when to act: output commands run between polls, the other kinds take up a poll.
  StepKind kind;
  // Reads the arguments (the line after the word) into commands; false when
  // they do not fit the form.
  bool (*parse)(const ScriptVerb& verb, std::string_view arguments, std::vector<ScriptCommand>& out);
  // Carries the command out; for an output command, why it failed ("" when
  // it did not).
  std::string (*run)(HeadlessSession& s, const ScriptCommand& c);
};

namespace {

// ---- Reading arguments ----

std::vector<std::string_view> Words(std::string_view text) {
  // The words are views into text, not copies; ParseDrop and ParseClipboard rely on this to work
  // out where in the line a word begins.
  std::vector<std::string_view> words;
  size_t i = 0;
  while ((i = text.find_first_not_of(" \t", i)) != std::string_view::npos) {
    size_t end = text.find_first_of(" \t", i);
    if (end == std::string_view::npos) end = text.size();
    words.push_back(text.substr(i, end - i));
    i = end;
  }
  return words;
}

// The whole word must be one number that fits an int: "-5" passes, while "", "+5" and "5x" fail.
// The stop == end test is what refuses "5x".
bool Integer(std::string_view word, int& value) {
  const char* end = word.data() + word.size();
  auto [stop, error] = std::from_chars(word.data(), end, value);
  return error == std::errc() && stop == end;
}

// Exactly as many whole numbers as there are targets, nothing after them.
bool Integers(std::string_view arguments, std::initializer_list<int*> targets) {
  const std::vector<std::string_view> words = Words(arguments);
  if (words.size() != targets.size()) return false;
  size_t k = 0;
  // Targets ahead of a bad word are already written when this returns false.
  for (int* target : targets)
    if (!Integer(words[k++], *target)) return false;
  return true;
}

// Button numbers as the driver calls get them: 0 for left, 1 for right. Another name leaves button
// as it was.
bool ButtonNamed(std::string_view name, int& button) {
  if (name == "left") button = 0;
  else if (name == "right") button = 1;
  else return false;
  return true;
}

// Three whole numbers joined by sep ("12:00:00", "1996-04-29").
bool Triple(std::string_view text, char sep, int& a, int& b, int& c) {
  // In "12:00:00" the separators are at 2 and 5, which gives "12", "00" and "00". A fourth part
  // stays in the last piece ("3:4") and Integer refuses it. Digits are not counted, so "9:5:0"
  // passes.
  const size_t first = text.find(sep);
  const size_t second = first == std::string_view::npos ? first : text.find(sep, first + 1);
  if (second == std::string_view::npos) return false;
  return Integer(text.substr(0, first), a) && Integer(text.substr(first + 1, second - first - 1), b) &&
         Integer(text.substr(second + 1), c);
}

bool ValidTime(int hour, int minute, int second) {
  return hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
}

// A day of the calendar, years 1 to 9999: one the calendar does not move
// when it normalises it.
bool ValidDate(int year, int month, int day) {
  // The rough ranges come first; they still let through days such as 31 April, which the round
  // trip below finds.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) return false;
  const LocalTime t{year, month, day, 12, 0, 0};
  // Adding nothing makes the calendar normalise the date: 1995-02-29 comes back as 1 March and is
  // refused, 1996-02-29 comes back unchanged.
  const LocalTime same = AddSeconds(t, 0.0);
  return same.year == year && same.month == month && same.day == day;
}

// "YYYY-MM-DDTHH:MM:SS", a real date and time.
bool ParseDateTime(std::string_view text, LocalTime& t) {
  const size_t at = text.find('T');
  if (at == std::string_view::npos) return false;
  LocalTime v;
  // t is assigned last, once each check has passed, so a refused text leaves the caller's time
  // untouched.
  return Triple(text.substr(0, at), '-', v.year, v.month, v.day) &&
         Triple(text.substr(at + 1), ':', v.hour, v.minute, v.second) && ValidDate(v.year, v.month, v.day) &&
         ValidTime(v.hour, v.minute, v.second) && (t = v, true);
}

// The text after the word and the one blank that separates them.
std::string Rest(std::string_view arguments) {
  // Just one blank goes, so "type  a" types a blank and an "a", and blanks at the end stay. The
  // empty case is handled apart because substr(1) would throw on it.
  return std::string(arguments.empty() ? arguments : arguments.substr(1));
}

// ---- The commands ----

const ScriptVerb& VerbNamed(std::string_view word);

// The word must be in kVerbs, as VerbNamed does not check. The line number stays 0 until
// ParseScript fills it in.
ScriptCommand Command(std::string_view word, int a = 0, int b = 0, int c = 0, std::string text = {}) {
  return {&VerbNamed(word), a, b, c, std::move(text), 0};
}

bool ParseMove(const ScriptVerb&, std::string_view arguments, std::vector<ScriptCommand>& out) {
  int x = 0, y = 0;
  if (!Integers(arguments, {&x, &y})) return false;
  out.push_back(Command("move", x, y));
  return true;
}

// Serves both press and release: the row's own word picks the command.
bool ParseButton(const ScriptVerb& verb, std::string_view arguments, std::vector<ScriptCommand>& out) {
  const std::vector<std::string_view> words = Words(arguments);
  int button = 0;
  if (words.size() != 1 || !ButtonNamed(words[0], button)) return false;
  out.push_back(Command(verb.word, button));
  return true;
}

// A click becomes three commands, each taking a poll of its own, so the program can see the button
// down before it is up again. The words are checked before the first command is added.
bool ParseClick(const ScriptVerb&, std::string_view arguments, std::vector<ScriptCommand>& out) {
  const std::vector<std::string_view> words = Words(arguments);
  int button = 0, x = 0, y = 0;
  if (words.size() != 3 || !ButtonNamed(words[0], button) || !Integer(words[1], x) || !Integer(words[2], y))
    return false;
  out.push_back(Command("move", x, y));
  out.push_back(Command("press", button));
  out.push_back(Command("release", button));
  return true;
}

// Drags with the left button (0): move to the start, press, move to the end, release, over four
// polls.
bool ParseDrag(const ScriptVerb&, std::string_view arguments, std::vector<ScriptCommand>& out) {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  if (!Integers(arguments, {&x1, &y1, &x2, &y2})) return false;
  out.push_back(Command("move", x1, y1));
  out.push_back(Command("press", 0));
  out.push_back(Command("move", x2, y2));
  out.push_back(Command("release", 0));
  return true;
}

// Takes whatever follows, so it cannot fail; a bare "type" gives an empty text.
bool ParseType(const ScriptVerb&, std::string_view arguments, std::vector<ScriptCommand>& out) {
  out.push_back(Command("type", 0, 0, 0, Rest(arguments)));
  return true;
}

// The keys a script names, each as the text ReadKey returns for it.
struct KeyName {
  std::string_view name;
  std::string_view text;
};
// A control key's text is the letter's place in the alphabet: z is the 26th, 0x1a, and c the 3rd,
// 0x03. A key added here also belongs in the form of the "key" row in kVerbs, which a bad line's
// message shows.
const KeyName kKeyNames[] = {
    {"enter", "\r"},
    {"backspace", "\b"},
    {"escape", "\x1b"},
    {"delete", Keyboard::kDelete},
    {"left", Keyboard::kLeft},
    {"right", Keyboard::kRight},
    {"home", Keyboard::kHome},
    {"end", Keyboard::kEnd},
    {"ctrl+z", "\x1a"},
    {"ctrl+y", "\x19"},
    {"ctrl+c", "\x03"},
    {"ctrl+v", "\x16"},
    {"ctrl+u", "\x15"},
};

bool ParseKey(const ScriptVerb&, std::string_view arguments, std::vector<ScriptCommand>& out) {
  const std::vector<std::string_view> words = Words(arguments);
  if (words.size() != 1) return false;
  for (const KeyName& k : kKeyNames) {
    if (k.name != words[0]) continue;
    out.push_back(Command("key", 0, 0, 0, std::string(k.text)));
    return true;
  }
  return false;
}

// drop X Y FILE: a file dropped on the screen at dot (X, Y).
bool ParseDrop(const ScriptVerb& verb, std::string_view arguments, std::vector<ScriptCommand>& out) {
  const std::vector<std::string_view> words = Words(arguments);
  int x = 0, y = 0;
  // More than three words are fine, since a file name may hold blanks: "drop 10 20 my file.png"
  // names "my file.png".
  if (words.size() < 3 || !Integer(words[0], x) || !Integer(words[1], y)) return false;
  // The file's name is the rest of the line from its first character.
  const size_t name = static_cast<size_t>(words[2].data() - arguments.data());
  out.push_back(Command(verb.word, x, y, 0, std::string(arguments.substr(name))));
  return true;
}

// clipboard set FILE / clipboard get FILE.
bool ParseClipboard(const ScriptVerb&, std::string_view arguments, std::vector<ScriptCommand>& out) {
  const std::vector<std::string_view> words = Words(arguments);
  if (words.size() < 2 || (words[0] != "set" && words[0] != "get")) return false;
  const size_t name = static_cast<size_t>(words[1].data() - arguments.data());
  // The command points at one of the two-word rows, which have the run functions that the plain
  // "clipboard" row lacks.
  out.push_back(Command(words[0] == "set" ? "clipboard set" : "clipboard get", 0, 0, 0, std::string(arguments.substr(name))));
  return true;
}

bool ParseWait(const ScriptVerb&, std::string_view arguments, std::vector<ScriptCommand>& out) {
  int count = 0;
  // A wait uses up the poll that reads it, so a count below 1 has no meaning.
  if (!Integers(arguments, {&count}) || count < 1) return false;
  out.push_back(Command("wait", count));
  return true;
}

// clock HH:MM:SS and date YYYY-MM-DD: three numbers that make a time of day
// or a day of the calendar.
bool ParseClockSetting(const ScriptVerb& verb, std::string_view arguments, std::vector<ScriptCommand>& out) {
  const std::vector<std::string_view> words = Words(arguments);
  // One parser for two rows: the word decides the separator, the check and, below, the command.
  const bool time = verb.word == "clock";
  int a = 0, b = 0, c = 0;
  if (words.size() != 1 || !Triple(words[0], time ? ':' : '-', a, b, c)) return false;
  if (!(time ? ValidTime(a, b, c) : ValidDate(a, b, c))) return false;
  out.push_back(Command(verb.word, a, b, c));
  return true;
}

bool ParseFileName(const ScriptVerb& verb, std::string_view arguments, std::vector<ScriptCommand>& out) {
  // The name is the rest of the line, blanks included; it is empty when nothing follows the word,
  // or just the one blank.
  std::string name = Rest(arguments);
  if (name.empty()) return false;
  out.push_back(Command(verb.word, 0, 0, 0, std::move(name)));
  return true;
}

std::string Move(HeadlessSession& s, const ScriptCommand& c) {
  DriverMoveTo(s.program.machine.mouse, c.a, c.b);
  return {};
}

std::string Press(HeadlessSession& s, const ScriptCommand& c) {
  DriverButton(s.program.machine.mouse, c.a, true);
  return {};
}

std::string Release(HeadlessSession& s, const ScriptCommand& c) {
  DriverButton(s.program.machine.mouse, c.a, false);
  return {};
}

std::string Type(HeadlessSession& s, const ScriptCommand& c) {
  PushKeys(s.program.machine, c.text);
  return {};
}

std::string Key(HeadlessSession& s, const ScriptCommand& c) {
  PushKey(s.program.machine, c.text);
  return {};
}

std::string Drop(HeadlessSession& s, const ScriptCommand& c) {
  PushDrop(s.program.machine, {c.a, c.b, c.text});
  return {};
}

std::string SetClock(HeadlessSession& s, const ScriptCommand& c) {
  // Starts from the clock's present value so that the date is kept; SetDate does the same for the
  // time of day. A script can therefore give the two in either order.
  LocalTime t = ClockNow(s.program.machine);
  t.hour = c.a, t.minute = c.b, t.second = c.c;
  SetVirtualClock(s.program.machine, t);
  return {};
}

std::string SetDate(HeadlessSession& s, const ScriptCommand& c) {
  LocalTime t = ClockNow(s.program.machine);
  t.year = c.a, t.month = c.b, t.day = c.c;
  SetVirtualClock(s.program.machine, t);
  return {};
}

// Why the last system call failed, for a message.
std::string SystemReason() { return errno != 0 ? std::strerror(errno) : "write failed"; }

std::string WriteBytes(const std::string& path, const std::string& data) {
  // Cleared first so that a failure which sets no errno is reported as "write failed" and not with
  // the reason of some earlier call.
  errno = 0;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return SystemReason();
  const bool written = std::fwrite(data.data(), 1, data.size(), f) == data.size();
  // Taken at once, since fclose below may change errno.
  std::string reason = written ? "" : SystemReason();
  // Buffered bytes may reach the disk only at fclose, so a full disk can show up here for the
  // first time. The file is closed in either case, and an earlier reason is kept.
  if (std::fclose(f) != 0 && reason.empty()) reason = SystemReason();
  return reason;
}

// The whole file's bytes; false, with the system's reason (or folderReason
// for a folder), when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& reason, const char* folderReason) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return reason = std::strerror(errno), false;
  struct stat st {};
  // Opening a folder for reading succeeds, so it is recognised here to give the caller's own
  // wording instead of the error from read.
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    reason = folderReason;
    return false;
  }
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    // A signal that interrupts the read is no failure; the read is tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // Saved before close, which may set errno itself.
      reason = std::strerror(errno);
      ::close(fd);
      return false;
    }
    // Reading up to the end instead of asking for a size also works for pipes.
    if (n == 0) break;
    // Appends, so callers pass an empty string; after a failure it may hold part of the file.
    bytes.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return true;
}

std::string Screenshot(HeadlessSession& s, const ScriptCommand& c) {
  // One byte for each dot of the screen.
  std::vector<uint8_t> dots(kScreenWidth * kScreenHeight);
  ComposeShown(s.program.machine.display, dots.data());
  errno = 0;
  return WritePng(c.text, dots.data()) ? "" : SystemReason();
}

std::string Text(HeadlessSession& s, const ScriptCommand& c) {
  return WriteBytes(c.text, TextLayerLines(s.program.machine.display));
}

std::string Dump(HeadlessSession& s, const ScriptCommand& c) { return WriteBytes(c.text, DumpState(s.program)); }

std::string SetClipboard(HeadlessSession& s, const ScriptCommand& c) {
  std::string bytes, reason;
  // On a failure the clipboard keeps what it had.
  if (!ReadWholeFile(c.text, bytes, reason, "is a folder")) return reason;
  SetClipboardText(s.program.machine, bytes);
  return {};
}

std::string GetClipboard(HeadlessSession& s, const ScriptCommand& c) {
  return WriteBytes(c.text, ClipboardText(s.program.machine));
}

// Composite commands (click, drag) never run themselves: they parse into
// commands of the rows they are made of.
constexpr auto kMadeOfOthers = nullptr;

// Rows without a run function must not get to the place where Step calls it: click, drag and
// clipboard parse into other rows' commands, and Step handles wait itself. Rows without a parse
// function have a blank in their word, so no script line finds them. Commands keep pointers to
// these rows.
const ScriptVerb kVerbs[] = {
    {"move", "X Y", StepKind::Pointer, ParseMove, Move},
    {"press", "left|right", StepKind::Pointer, ParseButton, Press},
    {"release", "left|right", StepKind::Pointer, ParseButton, Release},
    {"click", "left|right X Y", StepKind::Pointer, ParseClick, kMadeOfOthers},
    {"drag", "X1 Y1 X2 Y2", StepKind::Pointer, ParseDrag, kMadeOfOthers},
    {"type", "TEXT", StepKind::Key, ParseType, Type},
    {"key", "enter|backspace|delete|left|right|home|end|escape|ctrl+z|ctrl+y|ctrl+c|ctrl+v|ctrl+u", StepKind::Key,
     ParseKey, Key},
    {"drop", "X Y FILE", StepKind::Pointer, ParseDrop, Drop},
    {"clipboard", "set|get FILE", StepKind::Output, ParseClipboard, kMadeOfOthers},
    {"clipboard set", "", StepKind::Output, nullptr, SetClipboard},
    {"clipboard get", "", StepKind::Output, nullptr, GetClipboard},
    {"wait", "a count of at least 1", StepKind::Wait, ParseWait, nullptr},
    {"clock", "HH:MM:SS, from 00:00:00 to 23:59:59", StepKind::Output, ParseClockSetting, SetClock},
    {"date", "YYYY-MM-DD, a day of the calendar", StepKind::Output, ParseClockSetting, SetDate},
    {"screenshot", "a file name", StepKind::Output, ParseFileName, Screenshot},
    {"text", "a file name", StepKind::Output, ParseFileName, Text},
    {"dump", "a file name", StepKind::Output, ParseFileName, Dump},
};

const ScriptVerb* FindVerb(std::string_view word) {
  for (const ScriptVerb& v : kVerbs)
    if (v.word == word) return &v;
  return nullptr;
}

// For words known to be in the table; another word would dereference null. Declared further up
// because the parse functions use it through Command, while the table needs those functions first.
const ScriptVerb& VerbNamed(std::string_view word) { return *FindVerb(word); }

// ---- Running ----

// The output commands at the head of the script; one that fails ends the run.
void RunOutputs(HeadlessSession& s) {
  while (s.next < s.script.size() && s.script[s.next].verb->kind == StepKind::Output) {
    // The place moves on before the command runs, so a command is carried out once even if it ends
    // the run.
    const ScriptCommand& c = s.script[s.next++];
    const std::string failure = c.verb->run(s, c);
    if (failure.empty()) continue;
    // SetClipboard is the one output command that fails on reading its file; the others that can
    // fail write theirs.
    const char* what = c.verb->run == SetClipboard ? "cannot read " : "cannot write ";
    std::cerr << "tesserka-headless: " << (s.name.empty() ? "" : s.name + ": ") << "line " << c.line << ": " << what
              << c.text << ": " << failure << "\n";
    // Leaves through the program's own poll, so the rest of the script does not run.
    throw ProgramEnd{kOutputFailed};
  }
}

// One poll of the program. The output commands at the head run first; then
// a pointer command advances at a pointer poll, a key command at a key poll
// and a wait at either, so a pass of a loop that reads both the keyboard and
// the pointer sees each click and each key exactly once. A loop that reads
// only one of the two passes the other kind over twice in a row: the second
// such poll takes the command (a key goes into the keyboard buffer, a pointer
// command changes what the next pointer reading sees). A poll that finds the
// script used up ends the program.
void Step(HeadlessSession& s, bool pointerPoll) {
  // Looked at first, so that neither a long wait nor pending output commands delay the end.
  if (EndSignalled()) throw ProgramEnd{0, true};
  ++s.steps;
  // The mark is taken and cleared on each poll, so it counts for the very next poll and no later
  // one.
  const PassedOver before = s.passedOver;
  s.passedOver = PassedOver::None;
  if (s.waitLeft > 0) {
    --s.waitLeft;
    return;
  }
  // Before the test for the script's end, so a last screenshot or dump is still made. These
  // commands see the state the program has reached by this poll.
  RunOutputs(s);
  if (s.next >= s.script.size()) throw ProgramEnd{0};
  const ScriptCommand& c = s.script[s.next];
  if (c.verb->kind == StepKind::Wait) {
    ++s.next;
    // This poll counts as the first: "wait 3" leaves 2, the next two polls bring it to 0, and the
    // fourth goes on to the following command.
    s.waitLeft = c.a - 1;
    return;
  }
  const PassedOver thisPoll = pointerPoll ? PassedOver::ByPointerPoll : PassedOver::ByKeyPoll;
  // The first half is true when the command's kind does not fit the poll. With a "move" next and a
  // loop that reads keys alone, the first key poll marks ByKeyPoll and returns; the second finds
  // that mark in before and runs the move. If a pointer poll comes in between, it takes the move
  // itself.
  if ((c.verb->kind == StepKind::Pointer) != pointerPoll && before != thisPoll) {
    s.passedOver = thisPoll;
    return;
  }
  ++s.next;
  // The result is dropped because the pointer and key commands return "" in each case.
  c.verb->run(s, c);
}

}  // namespace

bool ParseScript(const std::string& text, std::vector<ScriptCommand>& out, std::string& error) {
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    // Counts blank and comment lines too, so the number in a message is the one an editor shows.
    ++number;
    // Takes off the carriage return of a script with CRLF line ends, which would otherwise become
    // part of a file name or typed text.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t start = line.find_first_not_of(" \t");
    // A # starts a comment only as the line's first character after blanks; further on it belongs
    // to the arguments.
    if (start == std::string::npos || line[start] == '#') continue;
    const std::string_view body = std::string_view(line).substr(start);
    // With no blank after the word, find_first_of gives npos and the minimum makes the arguments
    // empty.
    const size_t wordEnd = std::min(body.find_first_of(" \t"), body.size());
    const ScriptVerb* verb = FindVerb(body.substr(0, wordEnd));
    const size_t before = out.size();
    if (verb == nullptr || !verb->parse(*verb, body.substr(wordEnd), out)) {
      // Drops anything the bad line may have added; commands from earlier lines stay in out.
      out.resize(before);
      const std::string why =
          verb == nullptr ? "unknown command" : std::string(verb->word) + " needs " + std::string(verb->form);
      error = "line " + std::to_string(number) + ": " + why + ": " + line;
      return false;
    }
    // A click's three commands all get the number of their one line.
    for (size_t i = before; i < out.size(); ++i) out[i].line = number;
  }
  return true;
}

std::unique_ptr<HeadlessSession> StartHeadless(std::vector<ScriptCommand> script, const HeadlessOptions& options) {
  // On the heap so that its address holds: the poll hook below keeps a plain pointer to the
  // session. The returned pointer may be moved, but the session must live for as long as the
  // program polls.
  auto s = std::make_unique<HeadlessSession>();
  s->script = std::move(script);
  Machine& m = s->program.machine;
  InitMachine(m, options.driver);
  // The run begins at the time from the options, not at the computer's own.
  SetVirtualClock(m, options.clock);
  HeadlessSession* session = s.get();
  m.host.step = [session](bool pointerPoll) { Step(*session, pointerPoll); };
  m.host.png = LibPngCodec();
  m.host.woff2 = EncodeWoff2;
  m.host.rescanFonts = RescanFontFolder;
  m.host.reference = InstalledReferenceFonts(options.referenceFont);
  return s;
}

int RunHeadless(HeadlessSession& s) { return RunProgram(s.program); }

int RunHeadless(HeadlessSession& s, const std::vector<std::string>& files) { return RunProgram(s.program, files); }

std::string DumpState(const Program& p) {
  const EditorState& e = p.editor;
  std::ostringstream out;
  out << "mesh " << e.MeshSize << "\n";
  char thickness[32];
  // Nine significant digits tell any two floats apart, so dumps can be compared exactly; 0.1f
  // prints as 0.100000001.
  std::snprintf(thickness, sizeof thickness, "%.9g", static_cast<double>(e.Thickness));
  out << "thickness " << thickness << "\n";
  // The grids follow each other with no line between them, one line for each row.
  for (const auto& grid : e.Store.grids)
    for (const auto& row : grid) out << row << "\n";
  int nonZero = 0;
  // Each comparison adds 0 or 1; the test is exact, so even a tiny weight counts.
  for (const auto& row : e.WeightTable)
    for (float w : row) nonZero += w != 0.0f;
  out << "nonzero-weights " << nonZero << "\n";
  out << "tool " << ToolName(p.tools.tool) << "\n";
  return out.str();
}

// ---- The command line ----

namespace {

// The defaults are written out by hand here, so a change to those in HeadlessOptions needs a
// change in this text.
constexpr const char* kUsage =
    "usage: tesserka-headless [--driver standard|nec|none] [--clock YYYY-MM-DDTHH:MM:SS] [--reference-font PATTERN]\n"
    "                         SCRIPT [FILE1 [FILE2]]\n"
    "Runs the TESSERKA editor without a window, fed by the commands of SCRIPT\n"
    "(- for standard input), in the current directory; FILE1 and FILE2 are\n"
    "loaded into the two grids at start.\n"
    "  --driver KIND  the mouse driver: standard (the default), nec, or none\n"
    "  --clock TIME   the start time of the clock (default 1996-04-29T12:00:00)\n"
    "  --reference-font PATTERN\n"
    "                 the fontconfig pattern a pasted character's glyph is drawn\n"
    "                 from (default sans-serif:lang=ja)\n"
    "  --help         prints this text and exits\n"
    "  --version      prints the version and exits\n"
    "See tesserka-headless(1) for the script commands.\n";

// Returns the status, so that the caller can report and leave in one statement.
int CommandLineError(const std::string& what) {
  std::cerr << "tesserka-headless: " << what << "\n"
            << "Try 'tesserka-headless --help' for the usage.\n";
  return kUsageError;
}

struct CommandLine {
  HeadlessOptions options;
  std::string script;
  std::vector<std::string> files;  // loaded into the grids at start
  bool help = false, version = false;
};

// An option's value: the text after "=" in "--name=value", or the next
// argument.
bool OptionValue(int argc, char** argv, int& i, const std::string& name, std::string& value) {
  const std::string arg = argv[i];
  // name is arg cut at its "=", so a longer arg has a value attached: "--driver=nec" gives "nec".
  // "--clock=" gives an empty value and does not reach for the next argument.
  if (arg.size() > name.size()) {
    value = arg.substr(name.size() + 1);
    return true;
  }
  if (i + 1 >= argc) return false;
  // Moves the caller's index on, so its loop does not read the value as an argument; a value may
  // therefore begin with "-".
  value = argv[++i];
  return true;
}

// "" when the arguments are sound, else what is wrong with them.
std::string ReadCommandLine(int argc, char** argv, CommandLine& line) {
  bool optionsEnd = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Without an "=", find gives npos and name is the whole argument.
    const std::string name = arg.substr(0, arg.find('='));
    std::string value;
    // A lone "-" is an operand, the script on standard input. After "--" everything is one, so
    // files whose names begin with "-" can be given; until then options may also stand after
    // operands.
    if (optionsEnd || arg == "-" || arg.empty() || arg[0] != '-') {
      if (line.script.empty()) line.script = arg;
      else if (line.files.size() < 2) line.files.push_back(arg);
      else return "at most two files after SCRIPT: '" + arg + "' is a third";
    } else if (arg == "--") {
      optionsEnd = true;
    } else if (arg == "--help" || arg == "-h") {
      line.help = true;
    } else if (arg == "--version") {
      line.version = true;
    } else if (name == "--driver") {
      if (!OptionValue(argc, argv, i, name, value)) return "--driver needs a value: standard, nec or none";
      if (value == "standard") line.options.driver = DriverKind::Standard;
      else if (value == "nec") line.options.driver = DriverKind::Nec;
      else if (value == "none") line.options.driver = DriverKind::None;
      else return "--driver '" + value + "': not a driver (standard, nec or none)";
    } else if (name == "--clock") {
      if (!OptionValue(argc, argv, i, name, value)) return "--clock needs a value YYYY-MM-DDTHH:MM:SS";
      if (!ParseDateTime(value, line.options.clock))
        return "--clock '" + value + "': not a date and time YYYY-MM-DDTHH:MM:SS";
    } else if (name == "--reference-font") {
      if (!OptionValue(argc, argv, i, name, value)) return "--reference-font needs a fontconfig pattern";
      // Checked while reading the line, so that a bad pattern is refused before the editor starts.
      if (!IsFontPattern(value)) return "--reference-font '" + value + "': not a fontconfig pattern";
      line.options.referenceFont = value;
    } else {
      return "unknown option '" + arg + "'";
    }
  }
  // Help and version need no script.
  if (line.script.empty() && !line.help && !line.version) return "no SCRIPT given";
  return {};
}

// The script's text; false, with the reason, when it cannot be read.
bool ReadScript(const std::string& path, std::string& text, std::string& reason) {
  // Standard input is read to its end before the run starts. An empty script is allowed: the first
  // poll finds nothing left and ends the program with status 0.
  if (path == "-") {
    std::ostringstream all;
    all << std::cin.rdbuf();
    text = all.str();
    return true;
  }
  return ReadWholeFile(path, text, reason, "is a folder, not a script");
}

}  // namespace

int HeadlessMain(int argc, char** argv) {
  CommandLine line;
  const std::string wrong = ReadCommandLine(argc, argv, line);
  // Asked before wrong is: "--help --bogus" prints the usage and exits with 0. In "--bogus --help"
  // reading stops at the bad option, help is never set and the error is reported.
  if (line.help) return std::cout << kUsage, 0;
  if (line.version) return std::cout << "tesserka-headless " TESSERKA_VERSION "\n", 0;
  if (!wrong.empty()) return CommandLineError(wrong);
  std::string text, reason;
  if (!ReadScript(line.script, text, reason)) {
    std::cerr << "tesserka-headless: cannot read " << line.script << ": " << reason << "\n";
    return kUsageError;
  }
  std::vector<ScriptCommand> script;
  std::string error;
  // The whole script is parsed before a session exists, so a mistake in its last line means that
  // no command runs at all.
  if (!ParseScript(text, script, error)) {
    std::cerr << "tesserka-headless: " << line.script << ": " << error << "\n";
    return kUsageError;
  }
  auto session = StartHeadless(std::move(script), line.options);
  // Put in front of the line number when an output command fails.
  session->name = line.script;
  // From here on Step finds a caught signal at the program's next poll and ends the run from
  // there.
  CatchEndSignals();
  return RunHeadless(*session, line.files);
}
