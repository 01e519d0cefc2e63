#include "hosts/headless_script.h"

#include <charconv>
#include <climits>
#include <cstdio>
#include <initializer_list>

namespace {

// ---- Reading arguments ----

std::vector<std::string_view> Words(std::string_view text) {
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
  for (int* target : targets)
    if (!Integer(words[k++], *target)) return false;
  return true;
}

bool ButtonNamed(std::string_view name, int& button) {
  if (name == "left") button = 0;
  else if (name == "right") button = 1;
  else return false;
  return true;
}

// Three whole numbers joined by sep ("12:00:00", "1996-04-29").
bool Triple(std::string_view text, char sep, int& a, int& b, int& c) {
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
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) return false;
  const LocalTime t{year, month, day, 12, 0, 0};
  const LocalTime same = AddSeconds(t, 0.0);
  return same.year == year && same.month == month && same.day == day;
}

// The text after the word and the one blank that separates them.
std::string Rest(std::string_view arguments) {
  return std::string(arguments.empty() ? arguments : arguments.substr(1));
}

// The first run of digits in the text whose number an int cannot hold ("" when
// none): a line refused for it says so rather than what the command needs.
std::string_view TooLargeNumber(std::string_view text) {
  size_t i = 0;
  while ((i = text.find_first_of("0123456789", i)) != std::string_view::npos) {
    const size_t end = std::min(text.find_first_not_of("0123456789", i), text.size());
    long long value = 0;
    const std::string_view digits = text.substr(i, end - i);
    auto [stop, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error == std::errc::result_out_of_range || value > INT_MAX) return digits;
    i = end;
  }
  return {};
}

// ---- The commands ----

ScriptCommand Command(ScriptAction action, int a = 0, int b = 0, int c = 0, std::string text = {}) {
  return {action, a, b, c, std::move(text), 0};
}

// One row of the command table: the word that starts a script line, the
// arguments it takes (as a bad line's message names them), the action it
// reads into and how its arguments become commands (false when they do not
// fit the form).
struct ScriptVerb {
  std::string_view word;
  std::string_view form;
  ScriptAction action;
  bool (*parse)(const ScriptVerb& verb, std::string_view arguments, std::vector<ScriptCommand>& out);
};

bool ParseMove(const ScriptVerb&, std::string_view arguments, std::vector<ScriptCommand>& out) {
  int x = 0, y = 0;
  if (!Integers(arguments, {&x, &y})) return false;
  out.push_back(Command(ScriptAction::Move, x, y));
  return true;
}

bool ParseButton(const ScriptVerb& verb, std::string_view arguments, std::vector<ScriptCommand>& out) {
  const std::vector<std::string_view> words = Words(arguments);
  int button = 0;
  if (words.size() != 1 || !ButtonNamed(words[0], button)) return false;
  out.push_back(Command(verb.action, button));
  return true;
}

bool ParseClick(const ScriptVerb&, std::string_view arguments, std::vector<ScriptCommand>& out) {
  const std::vector<std::string_view> words = Words(arguments);
  int button = 0, x = 0, y = 0;
  if (words.size() != 3 || !ButtonNamed(words[0], button) || !Integer(words[1], x) || !Integer(words[2], y))
    return false;
  out.push_back(Command(ScriptAction::Move, x, y));
  out.push_back(Command(ScriptAction::Press, button));
  out.push_back(Command(ScriptAction::Release, button));
  return true;
}

bool ParseDrag(const ScriptVerb&, std::string_view arguments, std::vector<ScriptCommand>& out) {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  if (!Integers(arguments, {&x1, &y1, &x2, &y2})) return false;
  out.push_back(Command(ScriptAction::Move, x1, y1));
  out.push_back(Command(ScriptAction::Press, 0));
  out.push_back(Command(ScriptAction::Move, x2, y2));
  out.push_back(Command(ScriptAction::Release, 0));
  return true;
}

bool ParseType(const ScriptVerb&, std::string_view arguments, std::vector<ScriptCommand>& out) {
  out.push_back(Command(ScriptAction::Type, 0, 0, 0, Rest(arguments)));
  return true;
}

// An input method's text being composed: shown by the entry, not typed;
// nothing ends the composition.
bool ParseCompose(const ScriptVerb&, std::string_view arguments, std::vector<ScriptCommand>& out) {
  out.push_back(Command(ScriptAction::Compose, 0, 0, 0, Rest(arguments)));
  return true;
}

bool ParseKey(const ScriptVerb&, std::string_view arguments, std::vector<ScriptCommand>& out) {
  const std::vector<std::string_view> words = Words(arguments);
  if (words.size() != 1) return false;
  const KeyName* key = KeyNamed(words[0]);
  if (key == nullptr) return false;
  out.push_back(Command(ScriptAction::Key, 0, 0, 0, std::string(key->text)));
  return true;
}

// drop X Y FILE: a file dropped on the screen at dot (X, Y).
bool ParseDrop(const ScriptVerb&, std::string_view arguments, std::vector<ScriptCommand>& out) {
  const std::vector<std::string_view> words = Words(arguments);
  int x = 0, y = 0;
  if (words.size() < 3 || !Integer(words[0], x) || !Integer(words[1], y)) return false;
  // The file's name is the rest of the line from its first character.
  const size_t name = static_cast<size_t>(words[2].data() - arguments.data());
  out.push_back(Command(ScriptAction::Drop, x, y, 0, std::string(arguments.substr(name))));
  return true;
}

// clipboard set FILE / clipboard get FILE.
bool ParseClipboard(const ScriptVerb&, std::string_view arguments, std::vector<ScriptCommand>& out) {
  const std::vector<std::string_view> words = Words(arguments);
  if (words.size() < 2 || (words[0] != "set" && words[0] != "get")) return false;
  const size_t name = static_cast<size_t>(words[1].data() - arguments.data());
  const ScriptAction action = words[0] == "set" ? ScriptAction::SetClipboard : ScriptAction::GetClipboard;
  out.push_back(Command(action, 0, 0, 0, std::string(arguments.substr(name))));
  return true;
}

bool ParseWait(const ScriptVerb&, std::string_view arguments, std::vector<ScriptCommand>& out) {
  int count = 0;
  if (!Integers(arguments, {&count}) || count < 1) return false;
  out.push_back(Command(ScriptAction::Wait, count));
  return true;
}

// clock HH:MM:SS and date YYYY-MM-DD: three numbers that make a time of day
// or a day of the calendar.
bool ParseClockSetting(const ScriptVerb& verb, std::string_view arguments, std::vector<ScriptCommand>& out) {
  const std::vector<std::string_view> words = Words(arguments);
  const bool time = verb.action == ScriptAction::SetClock;
  int a = 0, b = 0, c = 0;
  if (words.size() != 1 || !Triple(words[0], time ? ':' : '-', a, b, c)) return false;
  if (!(time ? ValidTime(a, b, c) : ValidDate(a, b, c))) return false;
  out.push_back(Command(verb.action, a, b, c));
  return true;
}

bool ParseFileName(const ScriptVerb& verb, std::string_view arguments, std::vector<ScriptCommand>& out) {
  std::string name = Rest(arguments);
  if (name.empty()) return false;
  out.push_back(Command(verb.action, 0, 0, 0, std::move(name)));
  return true;
}

// The key names of the machine's table, as the key command's form lists them.
std::string KeyNamesForm() {
  std::string form;
  for (const KeyName& k : Keyboard::kNames) form.append(form.empty() ? "" : "|").append(k.name);
  return form;
}

const ScriptVerb kVerbs[] = {
    {"move", "X Y", ScriptAction::Move, ParseMove},
    {"press", "left|right", ScriptAction::Press, ParseButton},
    {"release", "left|right", ScriptAction::Release, ParseButton},
    {"click", "left|right X Y", ScriptAction::Move, ParseClick},
    {"drag", "X1 Y1 X2 Y2", ScriptAction::Move, ParseDrag},
    {"type", "TEXT", ScriptAction::Type, ParseType},
    {"compose", "[TEXT]", ScriptAction::Compose, ParseCompose},
    {"key", "", ScriptAction::Key, ParseKey},  // the form is the key table's names
    {"drop", "X Y FILE", ScriptAction::Drop, ParseDrop},
    {"clipboard", "set|get FILE", ScriptAction::SetClipboard, ParseClipboard},
    {"wait", "a count of at least 1", ScriptAction::Wait, ParseWait},
    {"clock", "HH:MM:SS, from 00:00:00 to 23:59:59", ScriptAction::SetClock, ParseClockSetting},
    {"date", "YYYY-MM-DD, a day of the calendar", ScriptAction::SetDate, ParseClockSetting},
    {"screenshot", "a file name", ScriptAction::Screenshot, ParseFileName},
    {"frame", "a file name", ScriptAction::Frame, ParseFileName},
    {"text", "a file name", ScriptAction::Text, ParseFileName},
    {"dump", "a file name", ScriptAction::Dump, ParseFileName},
    {"similar", "a file name", ScriptAction::Similar, ParseFileName},
};

const ScriptVerb* FindVerb(std::string_view word) {
  for (const ScriptVerb& v : kVerbs)
    if (v.word == word) return &v;
  return nullptr;
}

// The line as a message quotes it: at most kQuotedLineLength characters
// (UTF-8 sequences kept whole, "..." after a cut) with control bytes other
// than a tab shown as \xNN.
std::string QuotedLine(std::string_view line) {
  std::string quoted;
  size_t characters = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    const auto byte = static_cast<unsigned char>(line[i]);
    const bool continuation = (byte & 0xC0) == 0x80;
    if (!continuation && characters++ == kQuotedLineLength) return quoted + "...";
    if (byte < 0x20 && byte != '\t') {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
      quoted += escaped;
    } else {
      quoted += line[i];
    }
  }
  return quoted;
}

// Why a line is refused: "" when it reads into commands (added to out).
std::string ReadLine(std::string_view body, std::vector<ScriptCommand>& out) {
  const size_t wordEnd = std::min(body.find_first_of(" \t"), body.size());
  const ScriptVerb* verb = FindVerb(body.substr(0, wordEnd));
  if (verb == nullptr) return "unknown command";
  const std::string_view arguments = body.substr(wordEnd);
  if (verb->parse(*verb, arguments, out)) return {};
  const std::string_view large = TooLargeNumber(arguments);
  if (!large.empty()) return std::string(verb->word) + ": " + std::string(large) + " is too large (at most " +
                             std::to_string(INT_MAX) + ")";
  const std::string form = verb->form.empty() ? KeyNamesForm() : std::string(verb->form);
  return std::string(verb->word) + " needs " + form;
}

}  // namespace

StepKind KindOf(ScriptAction action) {
  switch (action) {
    case ScriptAction::Move:
    case ScriptAction::Press:
    case ScriptAction::Release:
    case ScriptAction::Drop: return StepKind::Pointer;
    case ScriptAction::Type:
    case ScriptAction::Compose:
    case ScriptAction::Key: return StepKind::Key;
    case ScriptAction::Wait: return StepKind::Wait;
    default: return StepKind::Output;
  }
}

bool ParseScript(std::string_view text, std::vector<ScriptCommand>& out, std::string& error) {
  int number = 0;
  for (size_t start = 0; start < text.size();) {
    const size_t end = std::min(text.find('\n', start), text.size());
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const size_t first = line.find_first_not_of(" \t");
    const bool nul = line.find('\0') != std::string_view::npos;
    if (!nul && (first == std::string_view::npos || line[first] == '#')) continue;
    const size_t before = out.size();
    const std::string why = nul ? "a NUL byte in the line" : ReadLine(line.substr(first), out);
    if (!why.empty()) {
      out.resize(before);
      error = "line " + std::to_string(number) + ": " + why + ": " + QuotedLine(line);
      return false;
    }
    for (size_t i = before; i < out.size(); ++i) out[i].line = number;
  }
  return true;
}

bool ParseDateTime(std::string_view text, LocalTime& t) {
  const size_t at = text.find('T');
  if (at == std::string_view::npos) return false;
  LocalTime v;
  return Triple(text.substr(0, at), '-', v.year, v.month, v.day) &&
         Triple(text.substr(at + 1), ':', v.hour, v.minute, v.second) && ValidDate(v.year, v.month, v.day) &&
         ValidTime(v.hour, v.minute, v.second) && (t = v, true);
}
