/*
 * Supplies the two fixed parts of a font's bundle: the list of formats to make and the text of its
 * README. Neither function writes a file or checks that one exists; both only return values for
 * the caller to use. They are tied by content alone, since the README spells out the names of the
 * files that the list leads to.
 */
#include "fonts/font_bundle.h"

#include "fonts/character_lists.h"

std::vector<FileFormat> BundledFormats() {
  using enum FileFormat;
  // The README's "Files" section writes these formats' extensions out by hand, so a format added,
  // dropped or given another first extension here needs the same change there.
  return {TrueType, Woff2, Css, Html, MozcDictionary, SkkDictionary, AnthyDictionary, Catalog};
}

std::string BundleReadme(const PatternFont& font, const std::string& stem) {
  // The family and the stem can differ: the family is the name to pick in a program, while the
  // stem only builds file names, so stem "gaiji" gives "gaiji.ttf" and "gaiji.mozc.txt".
  const std::string& f = font.family;
  const std::string n = std::to_string(font.glyphs.size());
  // Every line carries its own CR LF, so the text has to be written as bytes; a text-mode write on
  // Windows would turn each into CR CR LF. Neighbouring literals join before any + applies, so a +
  // is needed only around the inserted strings.
  return "The font \"" + f + "\": " + n + " characters of " + std::to_string(font.size) + " x " +
         std::to_string(font.size) + " dots, made with TESSERKA.\r\n"
         "\r\n"
         "Files\r\n"
         "  " + stem + ".ttf        the font (TrueType)\r\n"
         "  " + stem + ".woff2      the font for web pages, with " + stem + ".css\r\n"
         "  " + stem + ".html       every character with its readings and description\r\n"
         "  " + stem + ".mozc.txt   Mozc's user dictionary (Google Japanese Input too)\r\n"
         "  " + stem + ".skk        an SKK dictionary\r\n"
         "  " + stem + ".anthy      Anthy's private dictionary\r\n"
         "  " + stem + ".csv        the catalog: code point, character, readings, description, same as, image\r\n"
         "  " + ImagesFolderOf(stem) + "/   one SVG and one PNG per character, for e-books and mail\r\n"
         "\r\n"
         "Installing the font\r\n"
         "  Linux:   copy " + stem + ".ttf into ~/.local/share/fonts/ and run fc-cache.\r\n"
         "  Windows: right-click " + stem + ".ttf and choose Install (or Install for all users).\r\n"
         "  macOS:   double-click " + stem + ".ttf and choose Install Font in Font Book.\r\n"
         "  Then pick the font \"" + f + "\" in a program.\r\n"
         "\r\n"
         "Typing the characters by their readings\r\n"
         "  Mozc (Linux; Google Japanese Input on Windows and macOS): open the Dictionary\r\n"
         "    tool, make a new dictionary, then Manage > Import into this dictionary\r\n"
         "    and choose " + stem + ".mozc.txt (format: Mozc, UTF-8).\r\n"
         "  SKK (ibus-skk, fcitx-skk, skkeleton on Linux; AquaSKK or macSKK on macOS;\r\n"
         "    CorvusSKK on Windows): add " + stem + ".skk to the dictionaries in the\r\n"
         "    input method's settings, as a UTF-8 dictionary.\r\n"
         "  Anthy (Linux): mkdir -p ~/.anthy && touch ~/.anthy/private_words_default\r\n"
         "    (anthy-dic-tool registers nothing without that file), then\r\n"
         "    anthy-dic-tool --append --utf8 < " + stem + ".anthy\r\n"
         "  Windows' and macOS's own Japanese input: add the words one by one in the\r\n"
         "    user dictionary tool, from the readings in " + stem + ".csv.\r\n"
         "\r\n"
         "For people without the font, " + stem + ".csv says what each character is, and\r\n"
         + ImagesFolderOf(stem) + "/ shows it.\r\n";
}
