// The installed fonts' ideographs for the similar-character index: the
// fonts fontconfig lists for a pattern's language, and every ideograph (and
// variation sequence) of one of them rendered at a size. Made with
// fontconfig and FreeType (src/platform/ideograph_fonts.cpp); each call sets
// up its own, so the host's worker may run it beside the program.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A face of an installed font file and the file's modification time, which
// together say whether the index built from it is still right.
struct IdeographFont {
  std::string name;
  std::string path;
  int index = 0;
  int64_t modified = 0;  // nanoseconds since the epoch
};

// One rendered glyph: the code point, the variation selector of a sequence
// (0 for the plain character) and the grey coverage of size x size dots
// (0 to 255), the em placed as the reference glyphs place it.
struct RenderedIdeograph {
  char32_t code = 0;
  char32_t selector = 0;
  std::vector<uint8_t> coverage;
};

struct IdeographFonts {
  // The fonts, in the order of their files and faces; none where fontconfig
  // cannot be set up.
  std::function<std::vector<IdeographFont>()> list;
  // Renders the font's ideographs at size x size, handing each to `each`
  // with the share of the font done so far, and stops early where `each`
  // gives false; false when the font cannot be opened.
  std::function<bool(const IdeographFont& font, int size,
                     const std::function<bool(const RenderedIdeograph& glyph, float done)>& each)>
      render;
};

// The ideograph blocks: the unified block, its extensions A to H, the
// compatibility block and its supplement.
struct IdeographRange {
  char32_t first, last;
};
inline constexpr IdeographRange kIdeographRanges[] = {
    {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},   {0xF900, 0xFAFF},   {0x20000, 0x2A6DF}, {0x2A700, 0x2B73F},
    {0x2B740, 0x2B81F}, {0x2B820, 0x2CEAF}, {0x2CEB0, 0x2EBEF}, {0x2F800, 0x2FA1F}, {0x30000, 0x3134F},
    {0x31350, 0x323AF},
};
bool IsIdeograph(char32_t code);

// The fonts of the pattern's language (ja when it names none) that are
// scalable, each file and face once, Unifont left out (its outlines are its
// 16-dot glyphs); where the pattern names a family of its own rather than
// sans-serif, serif or monospace, that family's only.
IdeographFonts InstalledIdeographFonts(const std::string& pattern);
