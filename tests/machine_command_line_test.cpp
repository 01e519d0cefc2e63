// The command line every program reads the same way: the shared options,
// bad options and values, and the three real programs agreeing on them.
#include <sys/wait.h>

#include <cstdlib>
#include <sstream>

#include "files_test_support.h"
#include "platform/command_line.h"

namespace {

// Checks the shared option reader against a made-up program, then starts real executables and
// compares what they print. Read turns an argument list into a ReadOutcome holding the returned
// status, the operands, what the option callbacks stored and the text of both streams, so the
// tables can compare plain values. RunTool gathers the same kind of result from a separate
// process, through two files in the working directory.
struct ReadOutcome {
  std::optional<int> status;  // empty: the program goes on
  std::vector<std::string> operands;
  std::string size;  // what --size took
  bool quiet = false;
  std::string out, err;
};

// The callbacks write into o by reference, so they have to run before it is returned. A callback
// answers with an error text, empty when the value is accepted: "bad" gives "not a size" and
// leaves size empty, while "4" is stored.
ReadOutcome Read(const std::vector<std::string>& args) {
  ReadOutcome o;
  const CommandLineRules rules{
      "prog",
      "prog [--size N] [--quiet] FILE...",
      "Does things to files.",
      {
          {"--size", "N", "the size\nin dots",
           [&o](const std::string& v) { return v == "bad" ? "not a size" : (o.size = v, ""); }},
          {"--quiet", "", "says less", [&o](const std::string&) { return o.quiet = true, ""; }},
      },
      "See prog(1).",
  };
  std::ostringstream out, err;
  o.status = ReadCommandLine(rules, args, o.operands, out, err);
  o.out = out.str();
  o.err = err.str();
  return o;
}

const std::string kHint = "Try 'prog --help' for the usage.\n";

}  // namespace

// Options count before or after operands. A lone "-" is an operand, while "--" is dropped and ends
// the options, so the "--quiet" and "-h" behind it come back as operands and quiet stays false.
TEST(CommandLine, OptionsAndOperands) {
  const struct {
    std::vector<std::string> args;
    std::vector<std::string> operands;
    std::string size;
    bool quiet;
  } cases[] = {
      {{"a", "b"}, {"a", "b"}, "", false},
      {{"--size", "4", "a"}, {"a"}, "4", false},
      {{"a", "--size=5", "--quiet"}, {"a"}, "5", true},
      {{"--size="}, {}, "", false},
      {{"-", "--", "--quiet", "-h"}, {"-", "--quiet", "-h"}, "", false},
      {{""}, {""}, "", false},
  };
  for (const auto& c : cases) {
    const ReadOutcome o = Read(c.args);
    EXPECT_FALSE(o.status.has_value()) << o.err;
    EXPECT_EQ(o.operands, c.operands);
    EXPECT_EQ(o.size, c.size);
    EXPECT_EQ(o.quiet, c.quiet);
    EXPECT_EQ(o.out + o.err, "");
  }
}

TEST(CommandLine, BadOptionsNameThemselvesWithStatusTwo) {
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"--frobnicate", "a"}, "unknown option '--frobnicate'"},
      {{"-x"}, "unknown option '-x'"},
      {{"--help=yes"}, "unknown option '--help=yes'"},
      {{"a", "--size"}, "--size needs a value N"},
      {{"--size", "bad", "a"}, "--size 'bad': not a size"},
      {{"--size=bad"}, "--size 'bad': not a size"},
      {{"--quiet=1"}, "--quiet takes no value: '--quiet=1'"},
      {{"--frob", "--other"}, "unknown option '--frob'"},  // the first is named
  };
  for (const auto& c : cases) {
    const ReadOutcome o = Read(c.args);
    // An empty optional never equals a number, so this also fails if the reader lets the program
    // go on.
    EXPECT_EQ(o.status, kStatusUsageError) << c.message;
    EXPECT_EQ(o.err, "prog: " + c.message + "\n" + kHint);
    EXPECT_EQ(o.out, "");
  }
}

// Help and version win over mistakes earlier in the list: neither "--bogus" nor a refused size
// leaves anything on standard error. Descriptions line up two spaces after "-h, --help", the
// longest name, and a line break inside one continues at that column.
TEST(CommandLine, HelpAndVersionAnswerOnStandardOutput) {
  const std::string usage =
      "usage: prog [--size N] [--quiet] FILE...\n"
      "\n"
      "Does things to files.\n"
      "\n"
      "  --size N    the size\n"
      "              in dots\n"
      "  --quiet     says less\n"
      "  -h, --help  print this text and exit\n"
      "  --version   print the version and exit\n"
      "See prog(1).\n";
  const struct {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {{"--help"}, usage},
      {{"-h"}, usage},
      {{"a", "--bogus", "-h"}, usage},
      {{"--version"}, "prog " + std::string(ProgramVersion()) + "\n"},
      {{"--size", "bad", "--version"}, "prog " + std::string(ProgramVersion()) + "\n"},
  };
  for (const auto& c : cases) {
    const ReadOutcome o = Read(c.args);
    EXPECT_EQ(o.status, kStatusDone);
    EXPECT_EQ(o.out, c.out);
    EXPECT_EQ(o.err, "");
  }
  // The table takes the version from the same function it tests, so the number itself is pinned
  // here.
  EXPECT_EQ(ProgramVersion(), "1.0");
}

TEST(CommandLine, FileProblemGivesTheSystemsReason) {
  EXPECT_EQ(FileProblem("a.pat", ENOENT), "a.pat: No such file or directory");
  EXPECT_EQ(FileProblem("x/y", EACCES), "x/y: Permission denied");
}

namespace {

struct ProgramRun {
  int status = -1;
  std::string out, err;
};

// The arguments are left unquoted so that the shell splits them into words. Input comes from
// /dev/null, so a program that reads it meets end of file instead of waiting. Both files are read
// before they are removed, and -1 stands for a run that did not exit normally.
ProgramRun RunTool(const std::string& program, const std::string& arguments) {
  const std::string command = "'" + program + "' " + arguments + " </dev/null >out.txt 2>err.txt";
  const int raw = std::system(command.c_str());
  ProgramRun r{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, FileBytes("out.txt"), FileBytes("err.txt")};
  std::filesystem::remove("out.txt");
  std::filesystem::remove("err.txt");
  return r;
}

}  // namespace

TEST(CommandLine, TheProgramsAgree) {
  ScratchDir dir;
  const struct {
    const char* program;
    const char* name;
  } programs[] = {{TESSERKA_HEADLESS, "tesserka-headless"}, {TESSERKA_CONVERT, "tesserka-convert"}};
  for (const auto& p : programs) {
    const std::string name = p.name;
    for (const char* help : {"-h", "--help"}) {
      const ProgramRun r = RunTool(p.program, help);
      EXPECT_EQ(r.status, 0) << name << " " << help;
      // Searching backwards from position 0 can match only at the start, so this tests for a
      // prefix.
      EXPECT_EQ(r.out.rfind("usage: " + name + " ", 0), 0u) << name << " " << help << ": " << r.out;
      EXPECT_EQ(r.err, "") << name << " " << help;
    }
    const ProgramRun version = RunTool(p.program, "--version");
    EXPECT_EQ(version.status, 0) << name;
    EXPECT_EQ(version.out, name + " 1.0\n");
    const ProgramRun bad = RunTool(p.program, "--bogus in.pat out.pat");
    EXPECT_EQ(bad.status, 2) << name;
    EXPECT_EQ(bad.err, name + ": unknown option '--bogus'\nTry '" + name + " --help' for the usage.\n");
    EXPECT_EQ(bad.out, "") << name;
  }
  // A missing file: named, with the system's reason.
  EXPECT_EQ(RunTool(TESSERKA_HEADLESS, "missing.script").err,
            "tesserka-headless: cannot read missing.script: No such file or directory\n");
  const ProgramRun convert = RunTool(TESSERKA_CONVERT, "missing.pat out.pat");
  EXPECT_EQ(convert.status, 1);
  EXPECT_EQ(convert.err, "tesserka-convert: missing.pat: No such file or directory\n");
}
