// The command line of the three programs (tesserka, tesserka-headless,
// tesserka-convert), read one way: each program lists its options in a
// table, and -h/--help, --version, a bad option and a file that cannot be
// used are answered alike.
#pragma once
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Exit statuses every program shares.
constexpr int kStatusDone = 0;
constexpr int kStatusFailed = 1;       // the work could not be done (a file, a window)
constexpr int kStatusUsageError = 2;   // a bad option, value or number of operands

// One option: "--name VALUE" or "--name=VALUE" when it takes a value,
// "--name" alone when not.
struct CommandOption {
  std::string_view name;   // "--size"
  std::string_view value;  // the value's name in the usage ("N"); empty for an option without one
  std::string_view help;   // its line in the usage; further lines after a line end are indented alike
  // Takes the option with its value ("" for one without); returns what is
  // wrong with the value, "" when nothing.
  std::function<std::string(const std::string& value)> take;
};

struct CommandLineRules {
  std::string_view program;   // "tesserka-convert": the usage, the messages and --version name it
  std::string_view synopsis;  // the usage lines after "usage: ", each starting with the program's name
  std::string_view about;     // what the program does, before the options
  std::vector<CommandOption> options;  // besides -h/--help and --version, which every program has
  std::string_view footer;    // after the options ("" for none)
};

// The usage text: the synopsis, a blank line and the description, then
// every option with its help, -h/--help and --version last.
std::string UsageText(const CommandLineRules& rules);

// Reads the arguments after the program's name into operands, giving each
// option to its take. "--" ends the options; "-" and every argument not
// starting with "-" are operands. Returns a status when the program ends
// here: 0 after -h/--help (the usage on out) or --version (the program's
// name and version on out), kStatusUsageError after a bad option or value
// (named on err, with a pointer to --help). An empty result: go on.
std::optional<int> ReadCommandLine(const CommandLineRules& rules, const std::vector<std::string>& args,
                                   std::vector<std::string>& operands, std::ostream& out, std::ostream& err);

// Reports a bad command line found after reading it (too few or too many
// operands, options that do not go together): "PROGRAM: WHAT" and the
// pointer to --help on err; returns kStatusUsageError.
int CommandLineError(const CommandLineRules& rules, std::string_view what, std::ostream& err);

// "NAME: REASON" for a file that cannot be used: REASON is the system's
// description of the error number (errno's value when the call failed).
std::string FileProblem(std::string_view name, int errorNumber);

// The programs' version, "1.0".
std::string_view ProgramVersion();
