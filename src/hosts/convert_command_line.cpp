#include "hosts/convert_command_line.h"

#include "fonts/converter.h"
#include "fonts/font_writer.h"
#include "platform/command_line.h"

namespace {

// A whole decimal number from lo to hi.
bool ParseNumber(const std::string& text, int lo, int hi, int& value) {
  if (text.empty() || text.size() > 3 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  value = std::stoi(text);
  return value >= lo && value <= hi;
}

// The options' table; named is set when --name is given.
CommandLineRules ConvertRules(ConvertOptions& options, bool& named) {
  return {
      "tesserka-convert",
      "tesserka-convert [--size N] [--thickness T] IN OUT\n"
      "       tesserka-convert [--size N] [--thickness T] [--name NAME] [--install] IN... FONT\n"
      "       tesserka-convert --uninstall NAME\n",
      "Converts a pattern file (pattern text, X BitMap or PNG, known by content) into the\n"
      "format OUT's extension names: .pat or .txt pattern text, .xbm X BitMap, .sty\n"
      "sprite.sty picture, .png PNG. With a FONT, builds a font of all the INs: a file\n"
      "whose name starts with a Private Use Area code point (E001.pat, uE001.xbm,\n"
      "U+E001.png, F0000.pat) gives that character, the others take the next free code\n"
      "points from U+E000 in the order given. FONT's extension names the kind: .ttf\n"
      "TrueType, .woff2 WOFF2, .css a web font (the CSS with the .woff2 and .ttf of the\n"
      "same name beside it), .html its specimen page (with the CSS and fonts), .bdf X11\n"
      "BDF, .hex GNU Unifont hex (16 x 16 only).",
      {
          {"--size", "N", "resample to N x N cells (1..64); a font takes the first IN's size",
           [&options](const std::string& v) {
             return ParseNumber(v, 1, kRows, options.size) ? "" : "the size is a whole number from 1 to 64";
           }},
          {"--thickness", "T", "thickness of the resampling, 0..100 (default 100)",
           [&options](const std::string& v) {
             return ParseNumber(v, 0, 100, options.thickness) ? "" : "the thickness is a whole number from 0 to 100";
           }},
          {"--name", "NAME", "the font's family name (default: FONT's name without extension)",
           [&options, &named](const std::string& v) {
             options.family = v;
             named = true;
             return IsFontFamilyName(v) ? "" : "not a font name (printable ASCII without - ? * , \")";
           }},
          {"--install", "",
           "also install the font's TrueType for this user's programs, in\n"
           "$XDG_DATA_HOME/fonts/tesserka (default ~/.local/share/fonts/tesserka)",
           [&options](const std::string&) { return options.install = true, ""; }},
          {"--uninstall", "NAME", "remove the installed font of family NAME",
           [&options](const std::string& v) {
             options.uninstall = v;
             options.uninstalling = true;
             return IsFontFamilyName(v) ? "" : "not a font name (printable ASCII without - ? * , \")";
           }},
      },
      "",
  };
}

}  // namespace

int ConvertMain(Program& p, const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  ConvertOptions options;
  bool named = false;
  const CommandLineRules rules = ConvertRules(options, named);
  std::vector<std::string> names;
  if (auto end = ReadCommandLine(rules, args, names, out, err)) return *end;
  const std::string wrong = TakeOperands(std::move(names), named, options);
  if (!wrong.empty()) return CommandLineError(rules, wrong, err);
  PrepareConverter(p);
  std::string error, report;
  std::vector<std::string> warnings;
  const bool done = Convert(p, options, error, report, &warnings);
  for (const std::string& warning : warnings) err << "tesserka-convert: warning: " << warning << "\n";
  if (!done) {
    err << "tesserka-convert: " << error << "\n";
    return kStatusFailed;
  }
  out << report;
  return kStatusDone;
}
