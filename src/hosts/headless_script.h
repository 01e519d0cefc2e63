// The headless runner's scripts: one command a line, read into the commands
// the runner carries out one poll at a time.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/machine.h"

// When a script command is carried out. The program polls in two ways:
// reading the pointer (a pointer poll) and looking for a key and finding none
// (a key poll). Output commands run at the head of the script before any
// poll's step; pointer commands take a pointer poll, key commands a key poll,
// a wait one poll of either kind per count.
enum class StepKind { Output, Pointer, Key, Wait };

// What a command does; click and drag are read as the moves and button
// changes they are made of.
enum class ScriptAction {
  Move, Press, Release, Type, Compose, Key, Drop, Wait,
  SetClipboard, GetClipboard, SetClock, SetDate, Screenshot, Frame, Text, Dump, Similar,
};

struct ScriptCommand {
  ScriptAction action = ScriptAction::Wait;
  int a = 0, b = 0, c = 0;  // coordinates, button (0 left, 1 right), count, or clock fields
  std::string text;         // typed or composed text, key, or file
  int line = 0;             // where it stands in the script
};

StepKind KindOf(ScriptAction action);

// A bad line is quoted in its message at most this many characters long.
constexpr size_t kQuotedLineLength = 80;

// Parses a script; on a bad line returns false with a message naming it.
bool ParseScript(std::string_view text, std::vector<ScriptCommand>& out, std::string& error);

// "YYYY-MM-DDTHH:MM:SS", a real date and time (the command line's --clock).
bool ParseDateTime(std::string_view text, LocalTime& t);
