/*
 * Reads the converter's arguments, runs one conversion and reports how it went. The options' table
 * is built around references to the caller's ConvertOptions and named flag, so reading the line
 * fills them directly; TakeOperands then sorts the remaining names into the same options, and a
 * line that passes both goes on to Convert. The usage text is put together at run time from the
 * table of formats. Results go to out; warnings and failures go to err.
 */
#include "hosts/convert_command_line.h"

#include "editor/text_wrap.h"
#include "files/file_kinds.h"
#include "fonts/converter.h"
#include "fonts/family_name.h"
#include "platform/command_line.h"

namespace {

// A whole decimal number from lo to hi.
bool ParseNumber(const std::string& text, int lo, int hi, int& value) {
  // The length test keeps std::stoi within its range, and the digit test refuses signs, blanks and
  // a trailing unit. "064" reads as 64; "1000" is refused for its length, so hi cannot usefully go
  // above 999.
  if (text.empty() || text.size() > 3 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  // Written before the range is checked: "101" for the thickness leaves 101 in the options and
  // returns false, so the caller must not use them after a refusal.
  value = std::stoi(text);
  return value >= lo && value <= hi;
}

// What is wrong with the text as a family's name, "" when nothing is.
std::string NotAFamily(const std::string& text) {
  const std::string problem = FamilyNameProblem(text);
  return problem.empty() ? "" : "not a font name (" + problem + ")";
}

// The usage's lines are at most this long.
constexpr int kAboutWidth = 83;

// What the converter does, the formats named from the table of formats.
std::string AboutText() {
  std::vector<std::string> patterns, fonts;
  for (const FormatRow& format : FileFormats()) {
    std::vector<std::string> extensions;
    // Empty entries in a row's list of extensions are left out, so that ListText gets real ones
    // alone.
    for (std::string_view extension : format.extensions)
      if (!extension.empty()) extensions.emplace_back(extension);
    const std::string phrase = ListText(extensions) + " " + std::string(format.help);
    // A row goes into one list or the other by its output, or into neither.
    if (format.output == ConverterOutput::Pattern) patterns.push_back(phrase);
    if (format.output == ConverterOutput::Font) fonts.push_back(phrase);
  }
  const auto joined = [](const std::vector<std::string>& phrases) {
    std::string text;
    // The separator goes before each phrase but the first: "a" and "b" give "a, b".
    for (const std::string& phrase : phrases) text += (text.empty() ? "" : ", ") + phrase;
    return text;
  };
  const std::string about =
      "Converts a pattern file (" + LoadedFormatNames() + ", known by content) into the format OUT's extension names: " +
      joined(patterns) +
      ". With a FONT, builds a font of all the INs: a file whose name starts with a Private Use Area code point "
      "(E001.pat, uE001.xbm, U+E001.png, F0000.pat) gives that character, the others take the next free code "
      "points from U+E000 in the order given. A FONT ending in / is a bundle's folder (what a .zip holds), one "
      "ending in -images (with or without /) a folder of images. FONT's extension names the kind: " +
      joined(fonts) + ".";
  std::string text;
  // The text is built as one long line and broken here; newlines stand between the lines, with
  // none after the last.
  for (const std::string& line : WrapAtWords(about, kAboutWidth, 1000)) text += (text.empty() ? "" : "\n") + line;
  return text;
}

// The options' table, about being AboutText(); named is set when --name is given.
CommandLineRules ConvertRules(const std::string& about, ConvertOptions& options, bool& named) {
  // A handler returns "" to accept its value and otherwise the message for the user. The handlers
  // keep references to options and named, so both must outlive the returned table; ConvertMain
  // declares them before it.
  return {
      "tesserka-convert",
      "tesserka-convert [--size N] [--thickness T] IN OUT\n"
      "       tesserka-convert [--size N] [--thickness T] [--name NAME] [--install] IN... FONT\n"
      "       tesserka-convert FONT --text IN [--same-as-only] OUT\n"
      "       tesserka-convert --uninstall NAME\n",
      about,
      {
          {"--size", "N", "resample to N x N cells (1..64); a font takes the first IN's size",
           [&options](const std::string& v) {
             // The bound is kRows, while the message and the help write out 64: they have to
             // change together.
             return ParseNumber(v, 1, kRows, options.size) ? "" : "the size is a whole number from 1 to 64";
           }},
          {"--thickness", "T", "thickness of the resampling, 0..100 (default 100)",
           [&options](const std::string& v) {
             return ParseNumber(v, 0, 100, options.thickness) ? "" : "the thickness is a whole number from 0 to 100";
           }},
          {"--name", "NAME", "the font's family name (default: the first font IN's own, else\nFONT's name without extension)",
           [&options, &named](const std::string& v) {
             // Stored before the name is checked; the message returned below is what refuses a bad
             // one. named goes to TakeOperands as a separate argument.
             options.family = v;
             named = true;
             return NotAFamily(v);
           }},
          {"--install", "",
           "also install the font's TrueType for this user's programs, in\n"
           "$XDG_DATA_HOME/fonts/tesserka (default ~/.local/share/fonts/tesserka)",
           [&options](const std::string&) { return options.install = true, ""; }},
          {"--text", "IN",
           "with one FONT and OUT: IN, a UTF-8 text, with the font's characters as\n"
           "their same-as characters or ※［＃「description」、U+E000］; OUT ending in\n"
           ".html: a page showing them through the font's CSS and WOFF2 beside it",
           [&options](const std::string& v) { return options.text = v, ""; }},
          {"--same-as-only", "",
           "with --text: replace only the characters that have a same-as, leave\n"
           "the others as they are (on a page: shown through the font)",
           [&options](const std::string&) { return options.sameAsOnly = true, ""; }},
          {"--uninstall", "NAME", "remove the installed font of family NAME",
           [&options](const std::string& v) {
             options.uninstall = v;
             options.uninstalling = true;
             return NotAFamily(v);
           }},
      },
      "",
  };
}

}  // namespace

int ConvertMain(Program& p, const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  ConvertOptions options;
  bool named = false;
  const std::string about = AboutText();
  const CommandLineRules rules = ConvertRules(about, options, named);
  std::vector<std::string> names;
  // end holds an exit status when the run is already over (help or version answered, a bad line
  // refused). Without one, the handlers have filled options and names holds the operands.
  if (auto end = ReadCommandLine(rules, args, names, out, err)) return *end;
  const std::string wrong = TakeOperands(std::move(names), named, options);
  if (!wrong.empty()) return CommandLineError(rules, wrong, err);
  PrepareConverter(p);
  std::string error, report;
  std::vector<std::string> warnings;
  const bool done = Convert(p, options, error, report, &warnings);
  // Warnings are printed before the outcome is looked at, so a failed conversion shows them too;
  // the report is printed on success alone.
  for (const std::string& warning : warnings) err << "tesserka-convert: warning: " << warning << "\n";
  if (!done) {
    err << "tesserka-convert: " << error << "\n";
    return kStatusFailed;
  }
  out << report;
  return kStatusDone;
}
