// tesserka-headless: the editor run from a script, with no window.
#include <iostream>
#include <sstream>

#include "hosts/headless_runner.h"
#include "platform/command_line.h"
#include "platform/end_signals.h"

namespace {

// The script's text; false, with the reason, when it cannot be read.
bool ReadScript(const std::string& path, std::string& text, std::string& reason) {
  if (path != "-") return ReadWholeFile(path, text, reason, "is a folder, not a script");
  std::ostringstream all;
  // Copying an empty input sets the fail bit on the stream, yet str() still gives an empty string,
  // which ParseScript accepts as a script of no commands.
  all << std::cin.rdbuf();
  text = all.str();
  return true;
}

// The result is the reason for a refusal, empty when the value is taken; a refused value leaves
// options.driver as it was.
std::string TakeDriver(HeadlessOptions& options, const std::string& value) {
  if (value == "standard") options.driver = DriverKind::Standard;
  else if (value == "nec") options.driver = DriverKind::Nec;
  else if (value == "none") options.driver = DriverKind::None;
  else return "not a driver (standard, nec or none)";
  return {};
}

// ParseDateTime writes the clock only once every field has passed, so a refused value such as
// 1996-13-01T12:00:00 leaves the earlier time in place.
std::string TakeClock(HeadlessOptions& options, const std::string& value) {
  return ParseDateTime(value, options.clock) ? "" : "not a date and time YYYY-MM-DDTHH:MM:SS";
}

// The handlers hold a reference to options and write into it when called, so options must outlive
// the returned rules.
CommandLineRules Rules(HeadlessOptions& options) {
  return {
      "tesserka-headless",
      "tesserka-headless [--driver standard|nec|none] [--clock YYYY-MM-DDTHH:MM:SS] [--reference-font PATTERN]\n"
      "                         SCRIPT [FILE1 [FILE2]]",
      "Runs the TESSERKA editor without a window, fed by the commands of SCRIPT\n"
      "(- for standard input), in the current directory; FILE1 and FILE2 are\n"
      "loaded into the two grids at start.",
      {
          {"--driver", "KIND", "the mouse driver: standard (the default), nec, or none",
           [&options](const std::string& v) { return TakeDriver(options, v); }},
          {"--clock", "TIME", "the start time of the clock (default 1996-04-29T12:00:00)",
           [&options](const std::string& v) { return TakeClock(options, v); }},
          ReferenceFontOption(options.referenceFont),
      },
      "See tesserka-headless(1) for the script commands.",
  };
}

}  // namespace

int main(int argc, char** argv) {
  HeadlessOptions options;
  const CommandLineRules rules = Rules(options);
  std::vector<std::string> operands;
  if (auto end = ReadCommandLine(rules, {argv + 1, argv + argc}, operands, std::cout, std::cerr)) return *end;
  if (operands.empty()) return CommandLineError(rules, "no SCRIPT given", std::cerr);
  // The script and two files make three operands; given s a b c, the message names c, which is
  // operands[3].
  if (operands.size() > 3)
    return CommandLineError(rules, "at most two files after SCRIPT: '" + operands[3] + "' is a third", std::cerr);
  const std::string& scriptName = operands[0];
  std::string text, reason;
  if (!ReadScript(scriptName, text, reason)) {
    std::cerr << "tesserka-headless: cannot read " << scriptName << ": " << reason << "\n";
    return kStatusUsageError;
  }
  std::vector<ScriptCommand> script;
  std::string error;
  // The whole script is parsed before the session starts, so a bad last line ends the run before
  // the first command is carried out.
  if (!ParseScript(text, script, error)) {
    std::cerr << "tesserka-headless: " << scriptName << ": " << error << "\n";
    return kStatusUsageError;
  }
  auto session = StartHeadless(std::move(script), options);
  session->name = scriptName;
  CatchEndSignals();
  // Stepping past the script's name is valid because an empty list has already returned above;
  // with a script alone, the file list is empty.
  return RunHeadless(*session, {operands.begin() + 1, operands.end()});
}
