// What a font's characters are, as lists other programs read: the input
// methods' dictionaries (Mozc's import file, an SKK dictionary, Anthy's
// private-dictionary text), one entry per reading, and a catalog (CSV) of
// every character with its record. All UTF-8, made from the glyphs' records.
#pragma once
#include <string>
#include <vector>

#include "editor/pattern_font.h"

// The input methods a dictionary is written for.
enum class InputMethod { Mozc, Skk, Anthy };

// The reading as the input method takes it (katakana as hiragana), "" when
// it takes no such reading: Mozc's importer accepts hiragana, the long
// vowel mark, the voicing marks, 、。「」・ and printable ASCII, at most 300
// bytes; SKK's okuri-nasi readings are hiragana (with the long vowel mark)
// or ASCII without blanks, "/" or ";"; Anthy's are hiragana with the long
// vowel mark.
std::string InputReading(InputMethod method, const std::string& reading);
// The character a glyph gives, as UTF-8.
std::string CharacterText(const PatternGlyph& glyph);
// What a dictionary says of a character beside it: its description and
// code point ("口+世 U+E000", "U+E000" without a description).
std::string CharacterNote(const PatternGlyph& glyph);

// The dictionary files' texts (stem unused, as for every font text).
std::string MozcDictionary(const PatternFont& font, const std::string& stem);
std::string SkkDictionary(const PatternFont& font, const std::string& stem);
std::string AnthyDictionary(const PatternFont& font, const std::string& stem);
// The catalog: a header, then one row per character (code point, the
// character, its readings joined by blanks, its description, same as, its
// SVG's name in the stem's images folder), RFC 4180 quoting, CRLF.
std::string CharacterCatalog(const PatternFont& font, const std::string& stem);

// The folder beside the files of a stem that holds its characters' images
// ("gaiji" → "gaiji-images"), and an image's name in it ("E000.svg").
std::string ImagesFolderOf(const std::string& stem);
std::string ImageName(char32_t code, const char* extension);

// The characters that no entry of the method's dictionary holds (no reading
// it takes), named in one warning ("U+E001, U+E002: no reading Mozc takes,
// left out of gaiji.mozc.txt"), "" when every character has one.
std::string UnreadWarning(const PatternFont& font, InputMethod method, const std::string& file);
