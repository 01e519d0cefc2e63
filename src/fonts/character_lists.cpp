#include "fonts/character_lists.h"

#include <algorithm>
#include <map>

#include "editor/code_points.h"
#include "platform/display.h"

namespace {

constexpr const char* kMethodNames[] = {"Mozc", "SKK", "Anthy"};

// Mozc's importer refuses a reading, word or comment longer than this, in bytes.
constexpr size_t kMozcLongestField = 300;

bool IsHiragana(char32_t c) { return (c >= 0x3041 && c <= 0x3096) || c == 0x30FC; }

// The characters beside hiragana each method's readings may hold.
bool TakenBeside(InputMethod method, char32_t c) {
  switch (method) {
    case InputMethod::Mozc:
      return (c >= 0x21 && c <= 0x7E) || c == 0x309B || c == 0x309C || c == 0x3001 || c == 0x3002 || c == 0x300C ||
             c == 0x300D || c == 0x30FB;
    case InputMethod::Skk: return c >= 0x21 && c <= 0x7E && c != '/' && c != ';';
    case InputMethod::Anthy: return false;
  }
  return false;
}

// Text cut to at most limit bytes, at a character's start.
std::string CutAt(std::string text, size_t limit) {
  if (text.size() <= limit) return text;
  size_t end = limit;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

// Tabs, line ends and other control characters as blanks: a field of a
// line-based file stays on its line.
std::string OneLine(std::string text) {
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  return text;
}

// Each glyph's readings the method takes, in the font's order, duplicates dropped.
std::vector<std::string> ReadingsFor(InputMethod method, const PatternGlyph& glyph) {
  std::vector<std::string> readings;
  for (const std::string& reading : glyph.record.readings) {
    std::string taken = InputReading(method, reading);
    if (!taken.empty() && std::find(readings.begin(), readings.end(), taken) == readings.end())
      readings.push_back(std::move(taken));
  }
  return readings;
}

// SKK's own escape for a candidate or annotation that holds "/" or ";":
// (concat "...") with those characters, quotes and backslashes in octal.
std::string SkkText(const std::string& text) {
  if (text.find_first_of("/;\"\\[]") == std::string::npos) return text;
  std::string out = "(concat \"";
  for (char c : text) {
    if (c == '/' || c == ';' || c == '"' || c == '\\' || c == '[' || c == ']') {
      const auto u = static_cast<unsigned char>(c);
      out += '\\';
      out += static_cast<char>('0' + (u >> 6));
      out += static_cast<char>('0' + ((u >> 3) & 7));
      out += static_cast<char>('0' + (u & 7));
    } else {
      out += c;
    }
  }
  return out + "\")";
}

// A CSV field, quoted where it holds a comma, a quote or a line end.
std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

}  // namespace

std::string InputReading(InputMethod method, const std::string& reading) {
  std::string out;
  for (size_t i = 0; i < reading.size();) {
    char32_t c = DecodeUtf8(reading, i);
    if (c >= 0x30A1 && c <= 0x30F6) c -= 0x60;  // katakana as hiragana
    if (!IsHiragana(c) && !TakenBeside(method, c)) return "";
    out += EncodeUtf8(c);
  }
  if (method == InputMethod::Mozc && out.size() > kMozcLongestField) return "";
  return out;
}

std::string CharacterText(const PatternGlyph& glyph) { return EncodeUtf8(glyph.code); }

std::string CharacterNote(const PatternGlyph& glyph) {
  const std::string about = OneLine(glyph.record.about);
  return (about.empty() ? "" : about + " ") + CodePointName(glyph.code);
}

std::string MozcDictionary(const PatternFont& font, const std::string&) {
  std::string out;
  for (const PatternGlyph& glyph : font.glyphs) {
    const std::string note = CutAt(CharacterNote(glyph), kMozcLongestField);
    for (const std::string& reading : ReadingsFor(InputMethod::Mozc, glyph))
      out += reading + "\t" + CharacterText(glyph) + "\t名詞\t" + note + "\n";
  }
  return out;
}

// Okuri-nasi entries go in ascending order of their readings' bytes, as
// SKK's tools sort them; a reading's candidates in the font's order.
std::string SkkDictionary(const PatternFont& font, const std::string&) {
  std::map<std::string, std::string> entries;
  for (const PatternGlyph& glyph : font.glyphs)
    for (const std::string& reading : ReadingsFor(InputMethod::Skk, glyph))
      entries[reading] += SkkText(CharacterText(glyph)) + ";" + SkkText(CharacterNote(glyph)) + "/";
  std::string out = ";; -*- coding: utf-8 -*-\n;; okuri-ari entries.\n;; okuri-nasi entries.\n";
  for (const auto& [reading, candidates] : entries) out += reading + " /" + candidates + "\n";
  return out;
}

// Each word a noun that stands alone as a phrase and takes case particles.
std::string AnthyDictionary(const PatternFont& font, const std::string&) {
  std::string out;
  for (const PatternGlyph& glyph : font.glyphs)
    for (const std::string& reading : ReadingsFor(InputMethod::Anthy, glyph))
      out += reading + " 1 " + CharacterText(glyph) +
             "\n品詞 = 名詞\nな接続 = n\nさ接続 = n\nする接続 = n\n語幹のみで文節 = y\n格助詞接続 = y\n\n";
  return out;
}

std::string CharacterCatalog(const PatternFont& font, const std::string& stem) {
  std::string out = "code point,character,readings,description,same as,image\r\n";
  const std::string folder = ImagesFolderOf(stem) + "/";
  for (const PatternGlyph& glyph : font.glyphs) {
    std::string readings;
    for (const std::string& reading : glyph.record.readings) {
      if (!readings.empty()) readings += ' ';
      readings += reading;
    }
    const std::string fields[] = {CodePointName(glyph.code), CharacterText(glyph), readings, glyph.record.about,
                                  glyph.record.sameAs, folder + ImageName(glyph.code, ".svg")};
    for (size_t i = 0; i < std::size(fields); ++i) {
      if (i > 0) out += ',';
      out += CsvField(fields[i]);
    }
    out += "\r\n";
  }
  return out;
}

std::string ImagesFolderOf(const std::string& stem) { return stem + "-images"; }

std::string ImageName(char32_t code, const char* extension) { return HexDigits(code) + extension; }

std::string UnreadWarning(const PatternFont& font, InputMethod method, const std::string& file) {
  std::string names;
  for (const PatternGlyph& glyph : font.glyphs)
    if (ReadingsFor(method, glyph).empty()) {
      if (!names.empty()) names += ", ";
      names += CodePointName(glyph.code);
    }
  if (names.empty()) return "";
  return names + ": no reading " + kMethodNames[static_cast<int>(method)] + " takes, left out of " + file;
}
