#include "hosts/headless_runner.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <iterator>
#include <sstream>

#include "app/similar_characters.h"
#include "app/startup.h"
#include "editor/code_points.h"
#include "files/text_file.h"
#include "fonts/code_sets.h"
#include "fonts/font_document.h"
#include "ops/drawing_tools.h"
#include "hosts/desktop_services.h"
#include "platform/png_writer.h"
#include "platform/pointer_arrow.h"

namespace {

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

// Typed text is committed: what was being composed is done.
std::string Type(HeadlessSession& s, const ScriptCommand& c) {
  SetComposingText(s.program.machine, "");
  PushKeys(s.program.machine, c.text);
  return {};
}

std::string Compose(HeadlessSession& s, const ScriptCommand& c) {
  SetComposingText(s.program.machine, c.text);
  return {};
}

std::string Key(HeadlessSession& s, const ScriptCommand& c) {
  PushKey(s.program.machine, c.text);
  return {};
}

std::string Drop(HeadlessSession& s, const ScriptCommand& c) {
  PushDrop(s.program.services, {c.a, c.b, c.text});
  return {};
}

std::string SetClock(HeadlessSession& s, const ScriptCommand& c) {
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
std::string SystemReason() { return errno != 0 ? std::strerror(errno) : "failed"; }

std::string WriteBytes(const std::string& path, const std::string& data) {
  errno = 0;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return SystemReason();
  const bool written = std::fwrite(data.data(), 1, data.size(), f) == data.size();
  std::string reason = written ? "" : SystemReason();
  if (std::fclose(f) != 0 && reason.empty()) reason = SystemReason();
  return reason;
}

std::string Screenshot(HeadlessSession& s, const ScriptCommand& c) {
  std::vector<uint8_t> dots(kScreenWidth * kScreenHeight);
  ComposeShown(s.program.machine.display, dots.data());
  errno = 0;
  return WritePng(c.text, dots.data()) ? "" : SystemReason();
}

// The frame a window shows: the screen with the pointer's arrow while the
// driver shows it (the browser page paints this one before its program runs).
std::string Frame(HeadlessSession& s, const ScriptCommand& c) {
  std::vector<uint8_t> dots(kScreenWidth * kScreenHeight);
  ComposeFrame(s.program.machine.display, s.program.machine.mouse, dots.data());
  errno = 0;
  return WritePng(c.text, dots.data()) ? "" : SystemReason();
}

std::string Text(HeadlessSession& s, const ScriptCommand& c) {
  return WriteBytes(c.text, TextLayerLines(s.program.machine.display));
}

std::string Dump(HeadlessSession& s, const ScriptCommand& c) { return WriteBytes(c.text, DumpState(s.program)); }

// The closest standard characters to grid 1, one line each, best first; the
// runner waits for the index. A signal to end the program during the index's
// build stops it: the run ends as at a poll, the file not written.
std::string Similar(HeadlessSession& s, const ScriptCommand& c) {
  if (!SimilarIndexReady(s.program, true) || SignalledToEnd(s.program.services)) throw ProgramEnd{0, true};
  std::string lines;
  for (const SimilarMatch& m : SimilarToGrid(s.program, 1)) lines += SimilarLine(*ReadySimilarIndex(s.program), m) + "\n";
  return WriteBytes(c.text, lines);
}

std::string SetClipboard(HeadlessSession& s, const ScriptCommand& c) {
  std::string bytes, reason;
  if (!ReadWholeFile(c.text, bytes, reason, "is a folder")) return reason;
  SetClipboardText(s.program.services, bytes);
  return {};
}

std::string GetClipboard(HeadlessSession& s, const ScriptCommand& c) {
  return WriteBytes(c.text, ClipboardText(s.program.services));
}

// What each action does, and for the output commands what a failure is
// called; one row per ScriptAction, in its order.
struct ActionRow {
  ScriptAction action;
  std::string (*run)(HeadlessSession& s, const ScriptCommand& c);  // why an output failed, "" when it did not
  const char* failure;
};

constexpr ActionRow kActions[] = {
    {ScriptAction::Move, Move, ""},
    {ScriptAction::Press, Press, ""},
    {ScriptAction::Release, Release, ""},
    {ScriptAction::Type, Type, ""},
    {ScriptAction::Compose, Compose, ""},
    {ScriptAction::Key, Key, ""},
    {ScriptAction::Drop, Drop, ""},
    {ScriptAction::Wait, nullptr, ""},
    {ScriptAction::SetClipboard, SetClipboard, "cannot read "},
    {ScriptAction::GetClipboard, GetClipboard, "cannot write "},
    {ScriptAction::SetClock, SetClock, ""},
    {ScriptAction::SetDate, SetDate, ""},
    {ScriptAction::Screenshot, Screenshot, "cannot write "},
    {ScriptAction::Frame, Frame, "cannot write "},
    {ScriptAction::Text, Text, "cannot write "},
    {ScriptAction::Dump, Dump, "cannot write "},
    {ScriptAction::Similar, Similar, "cannot write "},
};

constexpr bool InActionOrder() {
  for (size_t i = 0; i < std::size(kActions); ++i)
    if (static_cast<size_t>(kActions[i].action) != i) return false;
  return std::size(kActions) == static_cast<size_t>(ScriptAction::Similar) + 1;
}
static_assert(InActionOrder(), "kActions holds one row per ScriptAction, in its order");

const ActionRow& RowOf(ScriptAction action) { return kActions[static_cast<size_t>(action)]; }

// ---- Running ----

// The output commands at the head of the script; one that fails ends the run.
void RunOutputs(HeadlessSession& s) {
  while (s.next < s.script.size() && KindOf(s.script[s.next].action) == StepKind::Output) {
    const ScriptCommand& c = s.script[s.next++];
    const ActionRow& row = RowOf(c.action);
    const std::string failure = row.run(s, c);
    if (failure.empty()) continue;
    const char* what = row.failure;
    std::cerr << "tesserka-headless: " << (s.name.empty() ? "" : s.name + ": ") << "line " << c.line << ": " << what
              << c.text << ": " << failure << "\n";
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
  if (SignalledToEnd(s.program.services)) throw ProgramEnd{0, true};
  ++s.steps;
  const PassedOver before = s.passedOver;
  s.passedOver = PassedOver::None;
  if (s.waitLeft > 0) {
    --s.waitLeft;
    return;
  }
  RunOutputs(s);
  if (s.next >= s.script.size() && s.scriptUsedUp) {
    s.scriptUsedUp(s);
    RunOutputs(s);
  }
  if (s.next >= s.script.size()) throw ProgramEnd{0};
  const ScriptCommand& c = s.script[s.next];
  const StepKind kind = KindOf(c.action);
  if (kind == StepKind::Wait) {
    ++s.next;
    s.waitLeft = c.a - 1;
    return;
  }
  const PassedOver thisPoll = pointerPoll ? PassedOver::ByPointerPoll : PassedOver::ByKeyPoll;
  if ((kind == StepKind::Pointer) != pointerPoll && before != thisPoll) {
    s.passedOver = thisPoll;
    return;
  }
  ++s.next;
  RowOf(c.action).run(s, c);
}

}  // namespace

std::unique_ptr<HeadlessSession> StartHeadless(std::vector<ScriptCommand> script, const HeadlessOptions& options) {
  auto s = std::make_unique<HeadlessSession>();
  s->script = std::move(script);
  s->scriptUsedUp = options.scriptUsedUp;
  Machine& m = s->program.machine;
  InitMachine(m, options.driver);
  SetVirtualClock(m, options.clock);
  HeadlessSession* session = s.get();
  m.host.step = [session](bool pointerPoll) { Step(*session, pointerPoll); };
  s->program.services = DesktopServices(options.referenceFont, options.worker);
  return s;
}

int RunHeadless(HeadlessSession& s, const std::vector<std::string>& files) { return RunProgram(s.program, files); }

bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& reason, const char* folderReason) {
  if (InspectFile(path).kind == FileKind::Directory) return reason = folderReason, false;
  errno = 0;
  if (ReadFileBytes(path, SIZE_MAX, bytes)) return true;
  reason = SystemReason();
  return false;
}

std::string DumpState(const Program& p) {
  const EditorState& e = p.editor;
  std::ostringstream out;
  out << "mesh " << e.MeshSize << "\n";
  char thickness[32];
  std::snprintf(thickness, sizeof thickness, "%.9g", static_cast<double>(e.Thickness));
  out << "thickness " << thickness << "\n";
  for (const auto& grid : e.Store.grids)
    for (const auto& row : grid) out << row << "\n";
  int nonZero = 0;
  for (const auto& row : e.WeightTable)
    for (float w : row) nonZero += w != 0.0f;
  out << "nonzero-weights " << nonZero << "\n";
  out << "tool " << ToolName(p.tools.tool) << "\n";
  if (!p.font.open) {
    out << "font none\n";
  } else {
    out << "font " << p.font.path << "\n";
    out << "char " << (p.font.picked ? CodePointName(p.font.code) : "none") << "\n";
    if (!p.font.font.codeSet.empty()) out << "codeset " << CodeSetName(p.font.font) << "\n";
  }
  return out.str();
}

