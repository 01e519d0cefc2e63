// Family names of fonts: which text can be one, the one a file's name
// gives, and the one a TrueType font holds.
#pragma once
#include <string>
#include <string_view>

// Why the text cannot be a font's family name, "" when it can: it is
// empty; it holds a character other than printable ASCII or one of
// - ? * , " (which the BDF's XLFD name, fontconfig's and CSS's lists and
// the quoted properties cannot hold: IsFontFamilyName); it starts with "."
// (its installed file would be hidden, and fontconfig lists no hidden file:
// "." and ".." among them); it is longer than a TrueType name table holds
// (kLongestFamilyName). The reason is a clause, as in "not a font name
// (REASON)".
std::string FamilyNameProblem(const std::string& family);
// A family name from a file's stem or a font's own name: every character a
// family name cannot hold (a UTF-8 sequence counting as one character)
// becomes "_", so "K14-2004-1" gives "K14_2004_1". The result may still
// have a problem (empty, a leading ".", too long): check it.
std::string ValidFamilyName(std::string_view text);
// The family of a font no name was given for: its own name (a BDF's
// FAMILY_NAME) made valid, when that leaves a family without a problem,
// else the file's stem made valid (which may be "" or have a problem).
std::string FamilyOfFont(std::string_view own, std::string_view stem);
// The family name a TrueType font holds (name 1 for Windows in Unicode,
// English (United States) first, else in any language, else the Unicode
// platform's, else the Macintosh's in ASCII), as UTF-8; "" when the bytes
// are no TrueType font or hold no family name.
std::string TrueTypeFamilyName(std::string_view bytes);
// The same from a TrueType file, reading its table directory and name table
// alone (a large font's outlines are not read); "" when the file cannot be
// read or holds no family name.
std::string TrueTypeFamilyOfFile(const std::string& path);
