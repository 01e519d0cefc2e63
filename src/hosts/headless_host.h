// The headless host: runs the program with no window, fed by a script, and
// writes screenshots, the text layer and state dumps on the script's request.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "editor/program.h"

struct HeadlessOptions {
  DriverKind driver = DriverKind::Standard;
  LocalTime clock{1996, 4, 29, 12, 0, 0};
  std::string referenceFont = kDefaultReferenceFont;  // the fontconfig pattern the reference glyphs start from
};

// When a script command is carried out. The program polls in two ways:
// reading the pointer (a pointer poll) and looking for a key and finding none
// (a key poll). Output commands run at the head of the script before any
// poll's step; pointer commands take a pointer poll, key commands a key poll,
// a wait one poll of either kind per count.
enum class StepKind { Output, Pointer, Key, Wait };

struct ScriptVerb;  // one row of the command table

struct ScriptCommand {
  const ScriptVerb* verb = nullptr;
  int a = 0, b = 0, c = 0;  // coordinates, button (0 left, 1 right), count, or clock fields
  std::string text;         // typed text, key, or output file
  int line = 0;             // where it stands in the script
};

// Parses a script; on a bad line returns false with a message naming it.
bool ParseScript(const std::string& text, std::vector<ScriptCommand>& out, std::string& error);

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
};

// A fresh program on a machine whose host is the script.
std::unique_ptr<HeadlessSession> StartHeadless(std::vector<ScriptCommand> script, const HeadlessOptions& options);
// Runs the whole program; returns its exit status.
int RunHeadless(HeadlessSession& s);
// Writes "mesh N", "thickness T", the 64 rows of grid 1 and of grid 2, and
// the number of non-zero weight-table entries, and "tool NAME".
std::string DumpState(const Program& p);

// The exit status when an output file cannot be written.
constexpr int kOutputFailed = 1;
// The exit status for a bad command line or script.
constexpr int kUsageError = 2;
// Runs the whole program with the files named at start; returns its exit
// status.
int RunHeadless(HeadlessSession& s, const std::vector<std::string>& files);

int HeadlessMain(int argc, char** argv);
