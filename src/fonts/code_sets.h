// The code sets of CJK bitmap fonts. A BDF whose CHARSET_REGISTRY and
// CHARSET_ENCODING (or its XLFD name's last two fields) name JIS X 0208,
// JIS X 0212, JIS X 0213 (plane 1 or 2), GB 2312, KS C 5601, Big5 or JIS X
// 0201 numbers its glyphs in that code set: 亜 is ENCODING 0x3021 in a JIS X
// 0208 font. The reader places each glyph at its Unicode code point (U+4E9C)
// through the system's converter (platform/code_converter.h, as EUC-JP,
// EUC-JISX0213, EUC-CN, EUC-KR, JOHAB, BIG5 or SHIFT_JIS bytes), and a save
// writes the glyph back under the font's own code. Every other font's ENCODING is its Unicode code point, as before.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "editor/pattern_font.h"
#include "platform/code_converter.h"

struct CodeSet;

// The code set a registry and encoding name (case and a property's quotes
// aside), or nullptr for Unicode and every set not listed here.
const CodeSet* FindCodeSet(std::string_view registry, std::string_view encoding);
// The code set a font's codeSet field names ("JISX0208.1983-0"); nullptr
// for "" (Unicode) and a name not listed.
const CodeSet* CodeSetNamed(std::string_view codeSet);
// The registry and encoding as a font's codeSet field keeps them.
std::string CodeSetKey(const CodeSet& set);
// What the page, the title and the dump call the code set: "JIS X 0208",
// "JIS X 0213 plane 2", "Big5"; "Unicode" for the rest.
std::string CodeSetTitle(const CodeSet* set);
std::string CodeSetName(const PatternFont& font);

// The system's converters between one code set and Unicode, open for a whole
// font (opened once, as a font of 7,000 glyphs converts 7,000 codes). Not
// shared between threads.
struct CodeMapping {
  const CodeSet* set = nullptr;
  CodeConverter converter;  // between the set's bytes and Unicode
};
// Opens the converters of the set; false with the reason where the system
// has none for it.
bool OpenCodeMapping(const CodeSet& set, CodeMapping& mapping, std::string& error);
// The Unicode code point of a font's code, nothing for a code outside the
// set, one without a single Unicode character, or one whose character the
// converter gives another code of the set (it has none of its own).
std::optional<char32_t> UnicodeOfCode(const CodeMapping& mapping, int64_t code);
// The font's code of a code point, nothing where the set has none: the
// inverse of UnicodeOfCode.
std::optional<int64_t> CodeOfUnicode(const CodeMapping& mapping, char32_t code);

// The ENCODING a glyph of code takes in the font: code itself in a Unicode
// font, else its code in the font's set; nothing where the set has none or
// the system cannot convert it.
std::optional<int64_t> FontEncodingOf(const PatternFont& font, char32_t code);
// Whether a glyph of code can be saved into the font; false with the reason
// ("U+0041 has no code in the font's code set (JIS X 0208)").
bool CanEncode(const PatternFont& font, char32_t code, std::string& error);
