#include "fonts/code_sets.h"

#include <cctype>
#include <iterator>

#include "editor/code_points.h"
#include "platform/code_converter.h"

// How a font's code becomes the bytes the system's converter reads.
enum class CodeBytes {
  Euc,       // a 94 x 94 code (0x2121..0x7E7E, or with the top bits set): two bytes with the top bits set
  EucPlane,  // the same after 0x8F: the second plane of EUC-JP (JIS X 0212) or of EUC-JISX0213
  Direct,    // the code's two bytes as they are (Big5, Johab)
  Single,    // the code's one byte (JIS X 0201, whose bytes Shift_JIS holds as they are)
};

struct CodeSet {
  const char* registry;  // as CHARSET_REGISTRY names it
  const char* encoding;  // as CHARSET_ENCODING names it
  const char* title;     // as the page and the title name it
  const char* system;    // the converter's name for its bytes
  CodeBytes bytes;
  bool highBits;  // the font writes its codes with the top bits set (an EUC font, "-1")
};

namespace {

constexpr CodeSet kCodeSets[] = {
    {"JISX0208.1983", "0", "JIS X 0208", "EUC-JP", CodeBytes::Euc, false},
    {"JISX0208.1990", "0", "JIS X 0208", "EUC-JP", CodeBytes::Euc, false},
    {"JISX0208.1978", "0", "JIS X 0208", "EUC-JP", CodeBytes::Euc, false},
    {"JISX0212.1990", "0", "JIS X 0212", "EUC-JP", CodeBytes::EucPlane, false},
    {"JISX0213.2000", "1", "JIS X 0213 plane 1", "EUC-JISX0213", CodeBytes::Euc, false},
    {"JISX0213.2004", "1", "JIS X 0213 plane 1", "EUC-JISX0213", CodeBytes::Euc, false},
    {"JISX0213.2000", "2", "JIS X 0213 plane 2", "EUC-JISX0213", CodeBytes::EucPlane, false},
    {"GB2312.1980", "0", "GB 2312", "EUC-CN", CodeBytes::Euc, false},
    {"GB2312.1980", "1", "GB 2312", "EUC-CN", CodeBytes::Euc, true},
    {"KSC5601.1987", "0", "KS C 5601", "EUC-KR", CodeBytes::Euc, false},
    {"KSC5601.1987", "1", "KS C 5601", "EUC-KR", CodeBytes::Euc, true},
    {"KSC5601.1992", "0", "KS C 5601", "EUC-KR", CodeBytes::Euc, false},
    {"KSC5601.1992", "3", "KS C 5601 (Johab)", "JOHAB", CodeBytes::Direct, false},
    {"BIG5", "0", "Big5", "BIG5", CodeBytes::Direct, false},
    {"JISX0201.1976", "0", "JIS X 0201", "SHIFT_JIS", CodeBytes::Single, false},
};

std::string_view Unquoted(std::string_view text) {
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
  return text;
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t k = 0; k < a.size(); ++k)
    if (std::toupper(static_cast<unsigned char>(a[k])) != std::toupper(static_cast<unsigned char>(b[k]))) return false;
  return true;
}

bool IsRowOrCell(unsigned byte) { return byte >= 0x21 && byte <= 0x7E; }

// The bytes of a font's code for the converter; nothing for a code outside
// the set's form.
std::optional<std::string> CodeBytesOf(const CodeSet& set, int64_t code) {
  if (code < 0 || code > 0xFFFF) return std::nullopt;
  if (set.bytes == CodeBytes::Single) return code > 0xFF ? std::nullopt : std::optional(std::string(1, static_cast<char>(code)));
  const unsigned first = static_cast<unsigned>(code) >> 8, second = static_cast<unsigned>(code) & 0xFF;
  if (set.bytes == CodeBytes::Direct) {
    if (first < 0x81 || first > 0xFE || second < 0x40) return std::nullopt;
    return std::string{static_cast<char>(first), static_cast<char>(second)};
  }
  // A 94 x 94 code in the font's form: without the top bits (0x3021) or,
  // in an EUC font, with them (0xB0A1).
  const unsigned top = set.highBits ? 0x80 : 0;
  if ((first & 0x80) != top || (second & 0x80) != top || !IsRowOrCell(first & 0x7F) || !IsRowOrCell(second & 0x7F))
    return std::nullopt;
  std::string bytes{static_cast<char>(first | 0x80), static_cast<char>(second | 0x80)};
  if (set.bytes == CodeBytes::EucPlane) bytes.insert(bytes.begin(), '\x8F');
  return bytes;
}

// The font's code of the converter's bytes; nothing for bytes of another
// part of the converter's code set (ASCII, another plane, half-width kana).
std::optional<int64_t> CodeOfBytes(const CodeSet& set, const std::string& bytes) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(bytes[k]); };
  if (set.bytes == CodeBytes::Single) return bytes.size() == 1 ? std::optional<int64_t>(byte(0)) : std::nullopt;
  if (set.bytes == CodeBytes::Direct) {
    if (bytes.size() != 2 || byte(0) < 0x81) return std::nullopt;
    return byte(0) << 8 | byte(1);
  }
  const size_t lead = set.bytes == CodeBytes::EucPlane ? 1 : 0;
  if (bytes.size() != lead + 2 || (lead == 1 && byte(0) != 0x8F)) return std::nullopt;
  const unsigned first = byte(lead), second = byte(lead + 1);
  if (first < 0xA1 || first > 0xFE || second < 0xA1 || second > 0xFE) return std::nullopt;
  const unsigned code = (first & 0x7F) << 8 | (second & 0x7F);
  return set.highBits ? code | 0x8080 : code;
}

}  // namespace

const CodeSet* FindCodeSet(std::string_view registry, std::string_view encoding) {
  registry = Unquoted(registry);
  encoding = Unquoted(encoding);
  for (const CodeSet& set : kCodeSets)
    if (SameName(registry, set.registry) && SameName(encoding, set.encoding)) return &set;
  return nullptr;
}

std::string CodeSetKey(const CodeSet& set) { return std::string(set.registry) + "-" + set.encoding; }

const CodeSet* CodeSetNamed(std::string_view codeSet) {
  for (const CodeSet& set : kCodeSets)
    if (codeSet == CodeSetKey(set)) return &set;
  return nullptr;
}

std::string CodeSetTitle(const CodeSet* set) { return set ? set->title : "Unicode"; }

std::string CodeSetName(const PatternFont& font) { return CodeSetTitle(CodeSetNamed(font.codeSet)); }

bool OpenCodeMapping(const CodeSet& set, CodeMapping& mapping, std::string& error) {
  CodeMapping opened{&set, {}};
  if (!OpenCodeConverter(set.system, opened.converter)) {
    error = "the font's code set " + std::string(set.title) + " (" + CodeSetKey(set) +
            ") cannot be converted to Unicode here (no " + set.system + " converter)";
    return false;
  }
  mapping = std::move(opened);
  return true;
}

namespace {

// The code point the converter gives a code, whether or not it is the
// code's own.
std::optional<char32_t> CodePointFromConverter(const CodeMapping& mapping, int64_t code) {
  const std::optional<std::string> bytes = CodeBytesOf(*mapping.set, code);
  if (!bytes) return std::nullopt;
  const std::optional<std::u32string> text = DecodedBytes(mapping.converter, *bytes);
  // One character, not a sequence of a base and a combining mark.
  if (!text || text->size() != 1 || (*text)[0] > kLastCodePoint) return std::nullopt;
  return (*text)[0];
}

// The font's code the converter gives a code point.
std::optional<int64_t> CodeFromConverter(const CodeMapping& mapping, char32_t code) {
  const std::optional<std::string> bytes = EncodedCodePoint(mapping.converter, code);
  if (!bytes) return std::nullopt;
  return CodeOfBytes(*mapping.set, *bytes);
}

}  // namespace

// A code and a code point belong together when each converts to the other:
// a code the converter gives a code point that another code of the set
// also has (Big5's two codes of 兀) has none of its own, so no two glyphs of
// a font meet at one code point and a saved glyph reads back as itself.
std::optional<char32_t> UnicodeOfCode(const CodeMapping& mapping, int64_t code) {
  const std::optional<char32_t> unicode = CodePointFromConverter(mapping, code);
  if (!unicode || CodeFromConverter(mapping, *unicode) != code) return std::nullopt;
  return unicode;
}

std::optional<int64_t> CodeOfUnicode(const CodeMapping& mapping, char32_t code) {
  const std::optional<int64_t> fontCode = CodeFromConverter(mapping, code);
  if (!fontCode || CodePointFromConverter(mapping, *fontCode) != code) return std::nullopt;
  return fontCode;
}

std::optional<int64_t> FontEncodingOf(const PatternFont& font, char32_t code) {
  const CodeSet* set = CodeSetNamed(font.codeSet);
  if (!set) return code;
  CodeMapping mapping;
  std::string why;
  if (!OpenCodeMapping(*set, mapping, why)) return std::nullopt;
  return CodeOfUnicode(mapping, code);
}

bool CanEncode(const PatternFont& font, char32_t code, std::string& error) {
  if (FontEncodingOf(font, code)) return true;
  error = CodePointName(code) + " has no code in the font's code set (" + CodeSetName(font) + ")";
  return false;
}
