/*
 * Sorts the arguments in one pass into operands, the built-in options and those of the program's
 * table, and decides after the pass whether the program goes on. Problems travel as text: an
 * option's take returns its complaint, TakeOption puts the option's name before it, and
 * ReadCommandLine reports the first one through CommandLineError. UsageText is laid out from the
 * same table, so a new entry is both read and described.
 */
#include "platform/command_line.h"

#include <algorithm>
#include <cstring>
#include <ostream>


namespace {

constexpr std::string_view kHelpOption = "--help";
constexpr std::string_view kHelpLetter = "-h";
constexpr std::string_view kVersionOption = "--version";

// The usage's left column for an option: "--size N".
std::string OptionLabel(const CommandOption& o) {
  std::string label(o.name);
  if (!o.value.empty()) label.append(" ").append(o.value);
  return label;
}

const CommandOption* OptionNamed(const CommandLineRules& rules, std::string_view name) {
  for (const CommandOption& o : rules.options)
    if (o.name == name) return &o;
  return nullptr;
}

std::string Quoted(std::string_view text) {
  std::string quoted = "'";
  quoted.append(text);
  return quoted += "'";
}

// Takes the option at args[i] (moving i past its value when that is the next
// argument); "" when it was sound, else what is wrong.
std::string TakeOption(const CommandLineRules& rules, const std::vector<std::string>& args, size_t& i) {
  const std::string& arg = args[i];
  const size_t equals = arg.find('=');
  // Splits at the first '=', so a value may hold more of them. Without one, equals is npos and
  // substr returns the whole argument.
  const std::string name = arg.substr(0, equals);
  const CommandOption* option = OptionNamed(rules, name);
  if (option == nullptr) return "unknown option " + Quoted(arg);
  std::string value;
  if (option->value.empty()) {
    if (equals != std::string::npos) return name + " takes no value: " + Quoted(arg);
  } else if (equals != std::string::npos) {
    // "--size=" passes an empty value on; judging it is left to take.
    value = arg.substr(equals + 1);
  } else if (i + 1 < args.size()) {
    // The next argument is the value whatever it looks like: "--size -3" passes "-3". Moving i
    // makes the caller's loop skip it.
    value = args[++i];
  } else {
    return name + " needs a value " + std::string(option->value);
  }
  // take acts at once, so options before a wrong one have already had their effect.
  const std::string wrong = option->take(value);
  return wrong.empty() ? "" : name + " " + Quoted(value) + ": " + wrong;
}

}  // namespace

std::string UsageText(const CommandLineRules& rules) {
  std::string text = "usage: " + std::string(rules.synopsis);
  if (!text.empty() && text.back() != '\n') text += '\n';
  if (!rules.about.empty()) text.append("\n").append(rules.about) += rules.about.back() == '\n' ? "" : "\n";
  text += "\n";
  std::vector<std::pair<std::string, std::string_view>> rows;
  for (const CommandOption& o : rules.options) rows.emplace_back(OptionLabel(o), o.help);
  rows.emplace_back(std::string(kHelpLetter).append(", ").append(kHelpOption), "print this text and exit");
  rows.emplace_back(std::string(kVersionOption), "print the version and exit");
  size_t width = 0;
  for (const auto& row : rows) width = std::max(width, row.first.size());
  // A help of several lines continues under its first line.
  const std::string indent(width + 4, ' ');
  for (const auto& [label, help] : rows) {
    text += "  " + label + std::string(width + 2 - label.size(), ' ');
    // The <= lets an empty help pass once, which still ends its row with a line end.
    for (size_t at = 0, end; at <= help.size(); at = end + 1) {
      end = std::min(help.find('\n', at), help.size());
      text.append(at == 0 ? "" : indent).append(help.substr(at, end - at)) += '\n';
    }
  }
  if (!rules.footer.empty()) text += std::string(rules.footer) + (rules.footer.back() == '\n' ? "" : "\n");
  return text;
}

std::optional<int> ReadCommandLine(const CommandLineRules& rules, const std::vector<std::string>& args,
                                   std::vector<std::string>& operands, std::ostream& out, std::ostream& err) {
  bool optionsEnd = false, help = false, version = false;
  // Holds the first problem only. After it no further option is taken, so the value of a later one
  // may land in operands; the call then ends in an error anyway, unless help or the version was
  // asked for.
  std::string wrong;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // The empty test comes before arg[0] is looked at; an empty argument counts as an operand.
    if (optionsEnd || arg.empty() || arg[0] != '-' || arg == "-") operands.push_back(arg);
    else if (arg == "--") optionsEnd = true;
    else if (arg == kHelpOption || arg == kHelpLetter) help = true;
    else if (arg == kVersionOption) version = true;
    else if (wrong.empty()) wrong = TakeOption(rules, args, i);
  }
  // Asked for the usage or the version, the program answers whatever else
  // the line holds.
  if (help) return out << UsageText(rules), kStatusDone;
  if (version) return out << rules.program << " " << ProgramVersion() << "\n", kStatusDone;
  if (!wrong.empty()) return CommandLineError(rules, wrong, err);
  return std::nullopt;
}

int CommandLineError(const CommandLineRules& rules, std::string_view what, std::ostream& err) {
  err << rules.program << ": " << what << "\n"
      << "Try '" << rules.program << " --help' for the usage.\n";
  return kStatusUsageError;
}

std::string FileProblem(std::string_view name, int errorNumber) {
  return std::string(name) + ": " + std::strerror(errorNumber);
}

std::string_view ProgramVersion() { return TESSERKA_VERSION; }
