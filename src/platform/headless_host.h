// The headless host: runs the program with no window, fed by a script, and
// writes screenshots, the text layer and state dumps on the script's request.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "shell/program.h"

struct HeadlessOptions {
  DriverKind driver = DriverKind::Standard;
  LocalTime clock{1996, 4, 29, 12, 0, 0};
};

enum class ScriptOp { Move, Press, Release, Type, Key, Wait, Clock, Date, Screenshot, Text, Dump, Drop, ClipboardSet, ClipboardGet };

struct ScriptCommand {
  ScriptOp op = ScriptOp::Wait;
  int a = 0, b = 0, c = 0;  // coordinates, button (0 left, 1 right), count, or clock fields
  std::string text;         // typed text, key, or output file
};

// Parses a script; on a bad line returns false with a message naming it.
bool ParseScript(const std::string& text, std::vector<ScriptCommand>& out, std::string& error);

struct HeadlessSession {
  Program program;
  std::vector<ScriptCommand> script;
  size_t next = 0;
  int waitLeft = 0;
  uint64_t steps = 0;
};

// A fresh program on a machine whose host is the script.
std::unique_ptr<HeadlessSession> StartHeadless(std::vector<ScriptCommand> script, const HeadlessOptions& options);
// Runs the whole program; returns its exit status.
int RunHeadless(HeadlessSession& s);
// Writes "mesh N", "thickness T", the 64 rows of grid 1 and of grid 2, and
// the number of non-zero weight-table entries, and "tool NAME".
std::string DumpState(const Program& p);

// Runs the whole program with the files named at start; returns its exit
// status.
int RunHeadless(HeadlessSession& s, const std::vector<std::string>& files);

int HeadlessMain(int argc, char** argv);
