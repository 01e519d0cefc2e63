// Code points the installed fonts already draw: the first installed font
// (fontconfig's list of every font, in its order) whose character set has a
// code point, so that a gaiji is not put where another font's glyph may win.
// Made with fontconfig (src/platform/claimed_codes.cpp); the list is read
// once, at the first question.
#pragma once
#include <functional>
#include <string>

// The name of the first installed font that has the code point and whose
// file is not in the folder ignored ("" for none: the user's own gaiji
// fonts' folder); "" when no font has it.
using ClaimedCodes = std::function<std::string(char32_t code, const std::string& ignoredFolder)>;

ClaimedCodes InstalledClaimedCodes();

// The family of the font that `fc-match sans-serif` gives for the code
// point (the character in the pattern's charset); "" when fontconfig cannot
// be set up. The configuration is read at the first question.
using SansSerifMatch = std::function<std::string(char32_t code)>;
SansSerifMatch InstalledSansSerifMatch();
