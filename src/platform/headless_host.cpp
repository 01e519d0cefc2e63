/*
 * Turns a text script into a flat list of commands and plays it into the program through the
 * machine's step hook. Control runs inside out: RunHeadless enters the program, and each poll the
 * program makes calls Step, which takes the script forward. The place in the script is kept in
 * HeadlessSession (next and waitLeft), so it lasts from poll to poll. When no command is left,
 * Step throws ProgramEnd to leave the program from inside the poll. The hook holds a plain pointer
 * to the session, so the session must outlive the run.
 */
#include "platform/headless_host.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "platform/png_writer.h"
#include "shell/startup.h"

namespace {

// The commands that use up no poll: Step runs a whole row of them before the next input. Clock and
// Date belong here too, so a new time is in force before the input that follows it. An op named
// neither here nor in ApplyInput would take a poll and do nothing.
bool IsOutput(ScriptOp op) {
  return op == ScriptOp::Clock || op == ScriptOp::Date || op == ScriptOp::Screenshot || op == ScriptOp::Text ||
         op == ScriptOp::Dump;
}

// A file that cannot be opened leaves the stream failed, so the test after the write covers that
// case as well.
bool WriteFile(const std::string& path, const std::string& data) {
  std::ofstream f(path, std::ios::binary);
  f << data;
  return static_cast<bool>(f);
}

// A failed write is only reported on cerr; the script goes on and the exit status stays as it was.
void RunOutput(HeadlessSession& s, const ScriptCommand& c) {
  Machine& m = s.program.machine;
  switch (c.op) {
    case ScriptOp::Clock: {
      // Only the time of day is replaced; the date comes from the running clock. With the clock at
      // 1996-04-29 12:00:00, "clock 23:59:50" gives 1996-04-29 23:59:50.
      LocalTime t = ClockNow(m);
      t.hour = c.a, t.minute = c.b, t.second = c.c;
      SetVirtualClock(m, t);
      break;
    }
    case ScriptOp::Date: {
      // The mirror of Clock: the time of day reached so far, including the seconds already
      // elapsed, is carried over to the new date.
      LocalTime t = ClockNow(m);
      t.year = c.a, t.month = c.b, t.day = c.c;
      SetVirtualClock(m, t);
      break;
    }
    case ScriptOp::Screenshot: {
      std::vector<uint8_t> dots(kScreenWidth * kScreenHeight);
      ComposeShown(m.display, dots.data());
      if (!WritePng(c.text, dots.data())) std::cerr << "tesserka-headless: cannot write " << c.text << "\n";
      break;
    }
    case ScriptOp::Text:
      if (!WriteFile(c.text, TextLayerLines(m.display))) std::cerr << "tesserka-headless: cannot write " << c.text << "\n";
      break;
    case ScriptOp::Dump:
      if (!WriteFile(c.text, DumpState(s.program))) std::cerr << "tesserka-headless: cannot write " << c.text << "\n";
      break;
    default:
      break;
  }
}

// Type queues every character in one poll, past the kTypeAhead limit that holds for a host's
// keyboard. Key must queue its text whole, because Delete, Left and Right are two bytes that
// PushKeys would split into two keys.
void ApplyInput(HeadlessSession& s, const ScriptCommand& c) {
  Machine& m = s.program.machine;
  switch (c.op) {
    case ScriptOp::Move: DriverMoveTo(m.mouse, c.a, c.b); break;
    case ScriptOp::Press: DriverButton(m.mouse, c.a, true); break;
    case ScriptOp::Release: DriverButton(m.mouse, c.a, false); break;
    case ScriptOp::Type: PushKeys(m, c.text); break;
    case ScriptOp::Key: PushKey(m, c.text); break;
    default: break;
  }
}

// One poll: the output and clock commands at the head of the script, then one
// input step; a poll that finds the script used up ends the program.
void Step(HeadlessSession& s) {
  ++s.steps;
  // Polls inside a wait run nothing at all, so outputs written after a wait happen only on the
  // first poll after it.
  if (s.waitLeft > 0) {
    --s.waitLeft;
    return;
  }
  while (s.next < s.script.size() && IsOutput(s.script[s.next].op)) RunOutput(s, s.script[s.next++]);
  // Tested after the outputs, so a screenshot or dump at the end of the script is still made
  // before the program ends.
  if (s.next >= s.script.size()) throw ProgramEnd{0};
  const ScriptCommand& c = s.script[s.next++];
  if (c.op == ScriptOp::Wait) {
    // The poll that reads the wait is the first of its count: "wait 3" leaves 2, and three polls
    // in all pass without input.
    s.waitLeft = c.a - 1;
    return;
  }
  ApplyInput(s, c);
}

// Accepts three numbers with sep between them and nothing but blanks after them. The ranges are
// not checked; the virtual clock carries any excess over, so "25:00:00" set on 29 April reads as
// 01:00:00 on 30 April.
bool ParseNumbers(const std::string& text, char sep, int& a, int& b, int& c) {
  char s1 = 0, s2 = 0;
  std::istringstream in(text);
  return static_cast<bool>(in >> a >> s1 >> b >> s2 >> c) && s1 == sep && s2 == sep && (in >> std::ws).eof();
}

}  // namespace

// Commands are appended to out as the lines are read, so after a failure out still holds those of
// the lines before the bad one.
bool ParseScript(const std::string& text, std::vector<ScriptCommand>& out, std::string& error) {
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    // Scripts with CR LF line ends work too; the CR would otherwise end up in typed text and file
    // names, which are taken as they stand.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') continue;
    std::istringstream in(line.substr(start));
    std::string word;
    in >> word;
    auto fail = [&](const std::string& why) {
      error = "line " + std::to_string(number) + ": " + why + ": " + line;
      return false;
    };
    auto button = [&](int& b) {
      std::string name;
      in >> name;
      if (name == "left") b = 0;
      else if (name == "right") b = 1;
      else return false;
      return true;
    };
    // Drops just the one separator after the command word, so further blanks are part of the text:
    // "type" followed by two spaces and A types a space and then A.
    auto rest = [&]() {
      std::string r;
      std::getline(in, r);
      return r.empty() ? r : r.substr(1);
    };
    ScriptCommand c;
    if (word == "move") {
      c.op = ScriptOp::Move;
      if (!(in >> c.a >> c.b)) return fail("move needs X Y");
      out.push_back(c);
    } else if (word == "press" || word == "release") {
      c.op = word == "press" ? ScriptOp::Press : ScriptOp::Release;
      if (!button(c.a)) return fail("needs left or right");
      out.push_back(c);
    } else if (word == "click") {
      // Becomes three commands and so three polls: the program gets a poll with the button down
      // before the one that lets it go.
      int b = 0, x = 0, y = 0;
      if (!button(b) || !(in >> x >> y)) return fail("click needs left|right X Y");
      out.push_back({ScriptOp::Move, x, y, 0, {}});
      out.push_back({ScriptOp::Press, b, 0, 0, {}});
      out.push_back({ScriptOp::Release, b, 0, 0, {}});
    } else if (word == "drag") {
      // Always the left button. The second move is a poll of its own with the button held, which
      // is what makes it a drag.
      int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
      if (!(in >> x1 >> y1 >> x2 >> y2)) return fail("drag needs X1 Y1 X2 Y2");
      out.push_back({ScriptOp::Move, x1, y1, 0, {}});
      out.push_back({ScriptOp::Press, 0, 0, 0, {}});
      out.push_back({ScriptOp::Move, x2, y2, 0, {}});
      out.push_back({ScriptOp::Release, 0, 0, 0, {}});
    } else if (word == "type") {
      c.op = ScriptOp::Type;
      c.text = rest();
      out.push_back(c);
    } else if (word == "key") {
      std::string name;
      in >> name;
      c.op = ScriptOp::Key;
      if (name == "enter") c.text = "\r";
      else if (name == "backspace") c.text = "\b";
      else if (name == "escape") c.text = "\x1b";
      else if (name == "delete") c.text = Keyboard::kDelete;
      else if (name == "left") c.text = Keyboard::kLeft;
      else if (name == "right") c.text = Keyboard::kRight;
      else return fail("unknown key");
      out.push_back(c);
    } else if (word == "wait") {
      c.op = ScriptOp::Wait;
      if (!(in >> c.a) || c.a < 1) return fail("wait needs a count of at least 1");
      out.push_back(c);
    } else if (word == "clock" || word == "date") {
      c.op = word == "clock" ? ScriptOp::Clock : ScriptOp::Date;
      std::string value;
      in >> value;
      if (!ParseNumbers(value, word == "clock" ? ':' : '-', c.a, c.b, c.c)) return fail("bad " + word);
      out.push_back(c);
    } else if (word == "screenshot" || word == "text" || word == "dump") {
      c.op = word == "screenshot" ? ScriptOp::Screenshot : word == "text" ? ScriptOp::Text : ScriptOp::Dump;
      c.text = rest();
      if (c.text.empty()) return fail(word + " needs a file name");
      out.push_back(c);
    } else {
      return fail("unknown command");
    }
  }
  return true;
}

// Only the step hook is set here. While the tone, sleep and now hooks are empty, Tone and Sleep
// return at once and move the virtual clock instead, so the times the program reads do not depend
// on the real clock.
std::unique_ptr<HeadlessSession> StartHeadless(std::vector<ScriptCommand> script, const HeadlessOptions& options) {
  auto s = std::make_unique<HeadlessSession>();
  s->script = std::move(script);
  Machine& m = s->program.machine;
  InitMachine(m, options.driver);
  SetVirtualClock(m, options.clock);
  // The session lives on the heap, so this pointer stays good when the unique_ptr is moved to the
  // caller.
  HeadlessSession* session = s.get();
  m.host.step = [session](bool) { Step(*session); };
  return s;
}

int RunHeadless(HeadlessSession& s) { return RunProgram(s.program); }

std::string DumpState(const Program& p) {
  const EditorState& e = p.editor;
  std::ostringstream out;
  out << "mesh " << e.MeshSize << "\n";
  // Nine significant digits are enough to tell any two floats apart, so equal text means an equal
  // value; 0.1f prints as 0.100000001.
  char thickness[32];
  std::snprintf(thickness, sizeof thickness, "%.9g", static_cast<double>(e.Thickness));
  out << "thickness " << thickness << "\n";
  for (const auto& grid : e.Store.grids)
    for (const auto& row : grid) out << row << "\n";
  int nonZero = 0;
  for (const auto& row : e.WeightTable)
    for (float w : row) nonZero += w != 0.0f;
  out << "nonzero-weights " << nonZero << "\n";
  return out.str();
}

// Gives 2 for wrong usage and for a script that cannot be read or parsed; otherwise the status is
// the program's own.
int HeadlessMain(int argc, char** argv) {
  HeadlessOptions options;
  std::string scriptPath;
  const char* usage = "usage: tesserka-headless [--driver standard|nec|none] [--clock YYYY-MM-DDTHH:MM:SS] SCRIPT\n";
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // An option given last, without its value, fails this test and falls through to the usage
    // message, since it begins with a dash.
    if (arg == "--driver" && i + 1 < argc) {
      std::string v = argv[++i];
      if (v == "standard") options.driver = DriverKind::Standard;
      else if (v == "nec") options.driver = DriverKind::Nec;
      else if (v == "none") options.driver = DriverKind::None;
      else return std::cerr << usage, 2;
    } else if (arg == "--clock" && i + 1 < argc) {
      LocalTime& t = options.clock;
      // Collects the five separators in order, to be compared in one go: 1996-04-29T12:00:00
      // leaves "--T::" here. The sixth byte stays 0.
      char s[6] = {};
      std::istringstream in(argv[++i]);
      if (!(in >> t.year >> s[0] >> t.month >> s[1] >> t.day >> s[2] >> t.hour >> s[3] >> t.minute >> s[4] >> t.second) ||
          std::string(s, 5) != "--T::")
        return std::cerr << usage, 2;
    } else if (scriptPath.empty() && (arg.empty() || arg[0] != '-' || arg == "-")) {
      // A lone "-" is a script name and means standard input. A second name finds scriptPath
      // filled and ends in the usage message.
      scriptPath = arg;
    } else {
      return std::cerr << usage, 2;
    }
  }
  if (scriptPath.empty()) return std::cerr << usage, 2;
  std::string text;
  if (scriptPath == "-") {
    std::ostringstream all;
    all << std::cin.rdbuf();
    text = all.str();
  } else {
    std::ifstream f(scriptPath, std::ios::binary);
    if (!f) return std::cerr << "tesserka-headless: cannot read " << scriptPath << "\n", 2;
    std::ostringstream all;
    all << f.rdbuf();
    text = all.str();
  }
  std::vector<ScriptCommand> script;
  std::string error;
  // The whole script is parsed before the program starts, so a mistake in its last line stops the
  // run before any output is made.
  if (!ParseScript(text, script, error)) return std::cerr << "tesserka-headless: " << scriptPath << ": " << error << "\n", 2;
  auto session = StartHeadless(std::move(script), options);
  return RunHeadless(*session);
}
