// The host's reference-glyph service: a character drawn at the grid's own
// size from one of the installed outline fonts, as a starting point for a
// pattern. The window and headless hosts fill it with fontconfig and
// FreeType (InstalledReferenceFonts), the browser page from its canvas;
// where the hook is empty only the built-in font gives glyphs.
#pragma once
#include <functional>
#include <string>

#include "platform/claimed_codes.h"
#include "platform/command_line.h"
#include "platform/ideograph_fonts.h"
#include "platform/png_codec.h"

struct ReferenceGlyph {
  std::string font;  // the name of the font it came from, as the title shows it
  DotPicture dots;   // size x size dots, 1 where set
};

struct ReferenceFonts {
  // The character at size x size dots, its baseline descent rows above the
  // bottom (the open font's), from the installed font at place `choice` (0
  // the best match) of the fonts that have it, in the order of preference;
  // false when fewer fonts than choice + 1 have it.
  std::function<bool(char32_t code, int size, int descent, int choice, ReferenceGlyph& glyph)> draw;
  // The fonts' ideographs for the similar-character index; empty hooks where
  // the host has none.
  IdeographFonts ideographs;
  // Which installed font already has a code point; empty where the host
  // cannot tell.
  ClaimedCodes claimedBy;
  // The family `fc-match sans-serif` shows a code point in; empty where the
  // host cannot tell.
  SansSerifMatch sansSerifShows;
};

// The fonts the chooser starts from when none is named.
inline constexpr const char* kDefaultReferenceFont = "sans-serif:lang=ja";

// The service made with fontconfig and FreeType (src/platform/reference_fonts.cpp,
// linked by the window and headless programs). The fonts for a character are
// those of fontconfig's sorted list for the pattern, with the character
// added to its charset and scalable required, that truly have it; the list
// is kept per character.
ReferenceFonts InstalledReferenceFonts(const std::string& pattern);
// True when fontconfig reads the text as a font pattern.
bool IsFontPattern(const std::string& pattern);
// The programs' "--reference-font PATTERN" option, which sets pattern to a
// value fontconfig reads as a font pattern and refuses any other.
CommandOption ReferenceFontOption(std::string& pattern);
