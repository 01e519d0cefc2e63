// The headless host: runs the program with no window, fed by a script, and
// writes screenshots, the text layer and state dumps on the script's request.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/program.h"
#include "hosts/headless_script.h"

struct HeadlessSession;
struct WorkerThread;

struct HeadlessOptions {
  DriverKind driver = DriverKind::Standard;
  LocalTime clock{1996, 4, 29, 12, 0, 0};
  std::string referenceFont = kDefaultReferenceFont;  // the fontconfig pattern the reference glyphs start from
  WorkerThread* worker = nullptr;  // runs the slow work (a save's exports); null: the foreground does
  // Called at a poll that finds the script used up, before that poll ends the
  // program: a test that drives the program step by step looks at its state
  // there and appends the next step's commands (appending none ends it).
  std::function<void(HeadlessSession&)> scriptUsedUp = nullptr;
};

// Which kind of poll last passed over the command at the head without taking
// it (a poll of the other kind than the command wants).
enum class PassedOver { None, ByPointerPoll, ByKeyPoll };

struct HeadlessSession {
  Program program;
  std::vector<ScriptCommand> script;
  size_t next = 0;
  int waitLeft = 0;
  uint64_t steps = 0;
  PassedOver passedOver = PassedOver::None;
  std::string name;  // the script's name, which messages start with
  std::function<void(HeadlessSession&)> scriptUsedUp;  // HeadlessOptions::scriptUsedUp
};

// A fresh program on a machine whose host is the script, with the desktop's
// services (DesktopServices).
std::unique_ptr<HeadlessSession> StartHeadless(std::vector<ScriptCommand> script, const HeadlessOptions& options);
// Runs the whole program with the files named at start; returns its exit
// status.
int RunHeadless(HeadlessSession& s, const std::vector<std::string>& files = {});
// Writes "mesh N", "thickness T", the 64 rows of grid 1 and of grid 2, and
// the number of non-zero weight-table entries, "tool NAME", then "font
// PATH" and "char U+E001" (or "char none"), or "font none", and for a font
// numbered in another code set than Unicode "codeset JIS X 0208".
std::string DumpState(const Program& p);

// The whole file's bytes, read with the files' own reader; false, with the
// system's reason (folderReason for a folder), when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& reason, const char* folderReason);

// The exit status when a script's file cannot be read or written.
constexpr int kOutputFailed = 1;
