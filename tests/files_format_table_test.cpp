// The table of formats: names to formats, the dialog's saves, the fonts'
// readers and texts beside each font format, and the converter's usage, its
// messages, the README's table and tesserka-convert(1) read against it, so
// that a format added to one of them and not to the table fails.
#include <regex>
#include <set>

#include "files/file_kinds.h"
#include "fonts/glyph_dots.h"
#include "fonts/converter.h"
#include "fonts/font_formats.h"
#include "files/text_file.h"
#include "hosts/convert_command_line.h"
#include "hosts/desktop_services.h"
#include "platform/png_codec.h"
#include "platform/woff2_codec.h"
#include "test_support.h"

namespace {

std::vector<std::string> ExtensionsOf(const FormatRow& format) {
  std::vector<std::string> extensions;
  for (std::string_view e : format.extensions)
    if (!e.empty()) extensions.emplace_back(e);
  return extensions;
}

// Every ".ext" in the text, in order, and every "-images" (a folder's
// ending) that starts a word or a quoted name.
std::vector<std::string> ExtensionsIn(const std::string& text) {
  static const std::regex extension(R"(\.[a-z0-9]+(?:\.[a-z0-9]+)*\b|(?:^|[ `(])(-[a-z]+)\b)");
  std::vector<std::string> found;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), extension); it != std::sregex_iterator(); ++it)
    found.push_back((*it)[1].matched ? (*it)[1].str() : it->str());
  return found;
}

bool HasWord(const std::string& text, const std::string& word) {
  return std::regex_search(text, std::regex("\\b" + word + "\\b"));
}

struct ConverterRun {
  int status;
  std::string out, err;
};

ConverterRun Converter(const std::vector<std::string>& args) {
  auto p = std::make_unique<Program>();
  p->services = DesktopServices(kDefaultReferenceFont);
  std::ostringstream out, err;
  const int status = ConvertMain(*p, args, out, err);
  return {status, out.str(), err.str()};
}

// The text between the first start and the end after it, "" when absent.
std::string Between(const std::string& text, const std::string& start, const std::string& end) {
  const size_t from = text.find(start);
  if (from == std::string::npos) return "";
  const size_t to = text.find(end, from + start.size());
  return to == std::string::npos ? "" : text.substr(from + start.size(), to - from - start.size());
}

// ".pat or .txt pattern text, .xbm X BitMap" as its items: each the
// extensions it starts with and the words after them.
std::vector<std::pair<std::vector<std::string>, std::string>> UsageItems(const std::string& list) {
  static const std::regex item(R"(([.-][a-z0-9.]+(?: or [.-][a-z0-9.]+)*) ((?:[^,]|, [^.\-])*)(?:, |$))");
  std::vector<std::pair<std::vector<std::string>, std::string>> items;
  for (auto it = std::sregex_iterator(list.begin(), list.end(), item); it != std::sregex_iterator(); ++it)
    items.emplace_back(ExtensionsIn((*it)[1].str()), (*it)[2].str());
  return items;
}

std::string SourceFile(const std::string& name) { return FileBytes(std::string(TESSERKA_SOURCE_DIR) + "/" + name); }

// The cells of the README table that starts with the header line.
std::vector<std::vector<std::string>> MarkdownTable(const std::string& text, const std::string& header) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream in(text.substr(std::min(text.find(header), text.size())));
  std::string line;
  std::getline(in, line);  // the header
  std::getline(in, line);  // |---|
  while (std::getline(in, line) && line.rfind("|", 0) == 0) {
    std::vector<std::string> cells;
    std::string cell;
    for (size_t i = 1; i < line.size(); ++i) {
      if (line[i] != '|') {
        cell += line[i];
        continue;
      }
      const size_t first = cell.find_first_not_of(' '), last = cell.find_last_not_of(' ');
      cells.push_back(first == std::string::npos ? "" : cell.substr(first, last - first + 1));
      cell.clear();
    }
    rows.push_back(cells);
  }
  return rows;
}

}  // namespace

TEST(FormatTable, NamesFindTheirFormatsAndTheSavesTheirs) {
  const struct {
    const char* name;
    std::optional<FileFormat> format;
  } names[] = {
      {"A.PAT", FileFormat::PatternText}, {"b.Txt", FileFormat::PatternText}, {"x.bdf.txt", FileFormat::PatternText},
      {"dir/u.Hex", FileFormat::Hex},     {".png", FileFormat::Png},          {"a.WOFF2", FileFormat::Woff2},
      {"dir.png/x", std::nullopt},        {"glyph", std::nullopt},            {"a.woff", std::nullopt},
      {"a.htm", std::nullopt},            {"a.", std::nullopt},               {"bdf", std::nullopt},
  };
  for (const auto& n : names) {
    const FormatRow* row = FormatOfName(n.name);
    EXPECT_EQ(row ? std::optional(row->format) : std::nullopt, n.format) << n.name;
  }
  // Every extension of the table leads back to its own row, in any case.
  for (const FormatRow& format : FileFormats())
    for (const std::string& extension : ExtensionsOf(format)) {
      std::string upper = extension;
      for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      for (const std::string& name : {"d/x" + extension, "y" + upper})
        EXPECT_EQ(FormatOfName(name), &format) << name;
    }
  EXPECT_TRUE(IsFontFileName("A.BDF"));
  EXPECT_FALSE(IsFontFileName("a.ttf"));
  const struct {
    FileAction action;
    const char* name;
    std::optional<FileFormat> format;
  } saves[] = {
      {FileAction::SavePattern, "a.PNG", FileFormat::Png},       {FileAction::SavePattern, "a.png.txt", FileFormat::PatternText},
      {FileAction::SavePattern, "a.xbm", FileFormat::PatternText}, {FileAction::SaveXBitMap, "d.png", FileFormat::XBitMap},
      {FileAction::SaveSprite, "e.png", FileFormat::Sprite},      {FileAction::LoadPattern, "a.pat", std::nullopt},
      {FileAction::MergePattern, "a.png", std::nullopt},          {FileAction::Cancel, "a.pat", std::nullopt},
  };
  for (const auto& s : saves) {
    const FormatRow* row = SavedFormat(s.action, s.name);
    EXPECT_EQ(row ? std::optional(row->format) : std::nullopt, s.format) << s.name;
  }
}

// A font format has its reader and text in fonts/, a pattern format its
// writer; each font the editor opens reads back the text its row makes.
TEST(FormatTable, EveryFormatHasItsFunctions) {
  PatternFont font;
  font.family = "t";
  font.size = 16;
  std::vector<std::string> rows(16, std::string(16, '-'));
  rows[3] = "---####---#-----";
  rows[12] = "#--------------#";
  PatternGlyph glyph{0xE001, DotsOfRows(rows)};
  font.glyphs.push_back(glyph);
  for (const FormatRow& format : FileFormats()) {
    const FontFormatCode* code = FontCodeOf(format.format);
    const bool font_ = format.opened || format.output == ConverterOutput::Font;
    EXPECT_EQ(code != nullptr, font_) << format.name;
    EXPECT_EQ(format.write != nullptr, format.output == ConverterOutput::Pattern || format.save != FileAction::Cancel)
        << format.name;
    if (code == nullptr) continue;
    const bool outlines = format.format == FileFormat::TrueType || format.format == FileFormat::Woff2 ||
                          format.format == FileFormat::Images;
    EXPECT_EQ(code->text != nullptr, !outlines) << format.name;
    for (int i = 0; i < format.besides; ++i) EXPECT_NE(FontCodeOf(format.beside[static_cast<size_t>(i)]), nullptr);
    if (!format.opened) continue;
    ASSERT_TRUE(code->read && code->text) << format.name;
    PatternFont read;
    std::string why;
    ASSERT_TRUE(code->read(code->text(font, "t"), read, why)) << format.name << ": " << why;
    ASSERT_EQ(read.glyphs.size(), 1u) << format.name;
    EXPECT_EQ(read.glyphs[0].code, glyph.code) << format.name;
    EXPECT_EQ(RowsOfDots(read.glyphs[0].dots), RowsOfDots(glyph.dots)) << format.name;
  }
}

// Every output of the table, its extension in capitals: OUT is written under
// the name given, the files it writes beside it at OUT's stem, nothing else.
TEST(FormatTable, EachOutputWritesOutAndTheFilesBesideIt) {
  for (const FormatRow& format : FileFormats()) {
    if (format.output == ConverterOutput::None) continue;
    ScratchDir dir;
    WriteTextFile("E000.pat", std::vector<std::string>(16, "#--------------#"));
    std::string out = "Out" + std::string(format.extensions[0]);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const ConverterRun run = Converter({"E000.pat", out});
    ASSERT_EQ(run.status, 0) << out << ": " << run.err;
    std::set<std::string> expected = {"E000.pat", out}, written;
    for (int i = 0; i < format.besides; ++i)
      expected.insert("OUT" + std::string(FormatOf(format.beside[static_cast<size_t>(i)]).extensions[0]));
    for (const auto& entry : std::filesystem::directory_iterator("."))
      if (entry.is_regular_file() || entry.is_directory()) written.insert(entry.path().filename().string());
    EXPECT_EQ(written, expected) << out;
  }
}

// The usage names the formats the loader reads, then each pattern output and
// each font output with its extensions, in the table's order; the message
// for an unknown output lists the same extensions.
TEST(FormatTable, TheConvertersUsageAndMessagesNameTheTablesFormats) {
  const ConverterRun help = Converter({"--help"});
  ASSERT_EQ(help.status, 0);
  std::string about = Between(help.out, "\n\n", "\n\n");
  std::replace(about.begin(), about.end(), '\n', ' ');
  std::vector<std::string> loaded;
  std::vector<std::pair<std::vector<std::string>, std::string>> patterns, fonts;
  for (const FormatRow& format : FileFormats()) {
    if (format.loaded) loaded.emplace_back(format.name);
    if (format.output == ConverterOutput::Pattern) patterns.emplace_back(ExtensionsOf(format), format.help);
    if (format.output == ConverterOutput::Font) fonts.emplace_back(ExtensionsOf(format), format.help);
  }
  EXPECT_EQ(Between(about, "Converts a pattern file (", ", known by content)"), ListText(loaded)) << about;
  const auto usagePatterns = UsageItems(Between(about, "OUT's extension names: ", ". With a FONT"));
  const auto usageFonts = UsageItems(Between(about + "\n", "FONT's extension names the kind: ", ".\n"));
  std::vector<std::string> all;
  EXPECT_EQ(usagePatterns, patterns) << about;
  EXPECT_EQ(usageFonts, fonts) << about;
  std::vector<std::string> fontExtensions;
  for (const auto& [extensions, words] : usagePatterns) all.insert(all.end(), extensions.begin(), extensions.end());
  for (const auto& [extensions, words] : usageFonts) {
    all.insert(all.end(), extensions.begin(), extensions.end());
    fontExtensions.insert(fontExtensions.end(), extensions.begin(), extensions.end());
  }
  const ConverterRun unknown = Converter({"a.pat", "b.gif"});
  EXPECT_EQ(unknown.status, 2);
  EXPECT_EQ(Between(unknown.err, "unknown output format (", ")\n"), ListText(all)) << unknown.err;
  const ConverterRun many = Converter({"a.pat", "b.pat", "c.png"});
  EXPECT_EQ(Between(many.err, "many inputs make a font only (", ")\n"), ListText(fontExtensions)) << many.err;
}

// The README's table of formats row by row, the font list of its command
// lines and the extensions tesserka-convert(1) names.
TEST(FormatTable, TheReadmeAndTheManualPageAgreeWithTheTable) {
  const std::string readme = SourceFile("README.md");
  const auto rows = MarkdownTable(readme, "| Extensions | Format | In the editor | In `tesserka-convert` |");
  const std::span<const FormatRow> formats = FileFormats();
  ASSERT_EQ(rows.size(), formats.size());
  std::set<std::string> all;
  for (size_t i = 0; i < rows.size(); ++i) {
    const FormatRow& format = formats[i];
    const std::vector<std::string>& cells = rows[i];
    ASSERT_EQ(cells.size(), 4u) << i;
    const std::string& editor = cells[2];
    const std::string& converter = cells[3];
    EXPECT_EQ(ExtensionsIn(cells[0]), ExtensionsOf(format)) << cells[0];
    EXPECT_EQ(cells[1], format.name);
    EXPECT_EQ(editor.find("Load and Merge") != std::string::npos, format.loaded) << format.name;
    EXPECT_EQ(editor.find("opened as the font") != std::string::npos, format.opened) << format.name;
    const FormatRow* save = format.save == FileAction::Cancel ? nullptr : SavedFormat(format.save, "");
    if (save != nullptr) {
      EXPECT_NE(editor.find('"' + std::string(save->saveButton.label) + '"'), std::string::npos) << editor;
    }
    EXPECT_EQ(editor.find("\"Save") != std::string::npos || editor.find("\"4 ") != std::string::npos, save != nullptr)
        << editor;
    EXPECT_EQ(HasWord(converter, "IN"), format.loaded || format.opened) << format.name;
    EXPECT_EQ(HasWord(converter, "OUT"), format.output == ConverterOutput::Pattern) << format.name;
    EXPECT_EQ(HasWord(converter, "FONT"), format.output == ConverterOutput::Font) << format.name;
    std::vector<std::string> beside;
    for (int b = 0; b < format.besides; ++b) beside.emplace_back(FormatOf(format.beside[static_cast<size_t>(b)]).extensions[0]);
    EXPECT_EQ(ExtensionsIn(converter), beside) << converter;
    const std::string sized = std::to_string(format.glyphSize) + " x " + std::to_string(format.glyphSize) + " only";
    EXPECT_EQ(converter.find(" x ") != std::string::npos, format.glyphSize != 0) << converter;
    if (format.glyphSize != 0) {
      EXPECT_NE(converter.find(sized), std::string::npos) << converter;
    }
    for (const std::string& extension : ExtensionsOf(format)) all.insert(extension);
  }
  std::string fontLine = Between(readme, "IN... FONT` | builds a font of the patterns and fonts (FONT: ", ") |");
  fontLine.erase(std::remove(fontLine.begin(), fontLine.end(), '`'), fontLine.end());
  EXPECT_EQ(fontLine, ConverterExtensions(ConverterOutput::Font));
  // "Making a font" lists the pattern outputs.
  std::string flat = readme;
  std::replace(flat.begin(), flat.end(), '\n', ' ');
  std::vector<std::string> patternOutputs;
  for (const FormatRow& format : formats)
    if (format.output == ConverterOutput::Pattern)
      for (const std::string& extension : ExtensionsOf(format)) patternOutputs.push_back(extension);
  EXPECT_EQ(ExtensionsIn(Between(flat, "pattern's format: `tesserka-convert glyph.xbm glyph.png` (", "). When")),
            patternOutputs);
  // The manual page names each extension on a line of its own.
  std::set<std::string> manual;
  std::istringstream page(SourceFile("data/tesserka-convert.1"));
  static const std::regex bold(R"(\.B (\.[a-z0-9.]+|\\-[a-z]+))");
  for (std::string line; std::getline(page, line);)
    if (std::smatch m; std::regex_match(line, m, bold)) manual.insert(m[1].str()[0] == '\\' ? m[1].str().substr(1) : m[1].str());
  EXPECT_EQ(manual, all);
}
