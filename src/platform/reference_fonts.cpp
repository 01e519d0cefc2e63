#include "platform/reference_fonts.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/glyph_placement.h"

namespace {

// One face of an installed font file (a collection holds several).
struct FontFace {
  std::string path;
  int index = 0;
  std::string name;
};

// The service's state, shared by the hook's copies: fontconfig's
// configuration and FreeType, loaded at the first glyph asked for, the fonts
// found for each character and the faces opened so far.
struct FontService {
  std::string pattern;
  bool started = false;
  FcConfig* config = nullptr;
  FT_Library library = nullptr;
  std::map<char32_t, std::vector<FontFace>> fontsOf;
  std::map<std::pair<std::string, int>, FT_Face> faces;

  FontService() = default;
  FontService(const FontService&) = delete;
  FontService& operator=(const FontService&) = delete;
  ~FontService() {
    for (auto& [key, face] : faces)
      if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
    if (config) FcConfigDestroy(config);
  }
};

bool Start(FontService& s) {
  if (!s.started) {
    s.started = true;
    s.config = FcInitLoadConfigAndFonts();
    if (FT_Init_FreeType(&s.library) != 0) s.library = nullptr;
  }
  return s.config && s.library;
}

std::string StringOf(FcPattern* font, const char* object) {
  FcChar8* text = nullptr;
  if (FcPatternGetString(font, object, 0, &text) != FcResultMatch || !text) return {};
  return reinterpret_cast<const char*>(text);
}

// Unifont's outline version draws its 16-dot glyphs as squares: at any size
// it is the built-in font enlarged, which the editor has already.
bool IsUnifont(FcPattern* font) { return StringOf(font, FC_FAMILY).rfind("Unifont", 0) == 0; }

// The fonts of the pattern's sorted list that are scalable and truly have
// the character, each file and face once (a file may be installed under two
// names, as Debian's fonts-japanese-gothic.ttf is).
std::vector<FontFace> FindFonts(FontService& s, char32_t code) {
  std::vector<FontFace> found;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(s.pattern.c_str()));
  if (!pattern) return found;
  FcCharSet* wanted = FcCharSetCreate();
  FcCharSetAddChar(wanted, code);
  FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
  FcCharSetDestroy(wanted);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(s.config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcFontSet* sorted = FcFontSort(s.config, pattern, FcFalse, nullptr, &result);
  FcPatternDestroy(pattern);
  if (!sorted) return found;
  std::vector<std::pair<std::string, int>> seen;
  for (int i = 0; i < sorted->nfont; ++i) {
    FcPattern* font = sorted->fonts[i];
    FcBool scalable = FcFalse;
    FcCharSet* charset = nullptr;
    int index = 0;
    if (FcPatternGetBool(font, FC_SCALABLE, 0, &scalable) != FcResultMatch || !scalable) continue;
    if (FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) != FcResultMatch || !FcCharSetHasChar(charset, code))
      continue;
    if (IsUnifont(font)) continue;
    FcPatternGetInteger(font, FC_INDEX, 0, &index);
    const std::string path = StringOf(font, FC_FILE);
    std::error_code error;
    const std::string real = std::filesystem::canonical(path, error).string();
    const std::pair<std::string, int> key{error ? path : real, index};
    if (path.empty() || std::find(seen.begin(), seen.end(), key) != seen.end()) continue;
    seen.push_back(key);
    std::string name = StringOf(font, FC_FULLNAME);
    if (name.empty()) name = StringOf(font, FC_FAMILY);
    found.push_back({path, index, name});
  }
  FcFontSetDestroy(sorted);
  return found;
}

FT_Face FaceOf(FontService& s, const FontFace& font) {
  const std::pair<std::string, int> key{font.path, font.index};
  auto known = s.faces.find(key);
  if (known != s.faces.end()) return known->second;
  FT_Face face = nullptr;
  if (FT_New_Face(s.library, font.path.c_str(), font.index, &face) != 0) face = nullptr;
  s.faces[key] = face;
  return face;
}

// The glyph rendered monochrome with an em of size dots, its baseline
// descent rows above the bottom and its advance centred. False when the face
// cannot draw it at that size or draws no dot.
bool Render(FT_Face face, char32_t code, int size, int descent, DotPicture& out) {
  const FT_UInt glyphIndex = FT_Get_Char_Index(face, code);
  if (glyphIndex == 0 || FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size)) != 0) return false;
  if (FT_Load_Glyph(face, glyphIndex, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) return false;
  const FT_GlyphSlot slot = face->glyph;
  const FT_Bitmap& bitmap = slot->bitmap;
  if (bitmap.pixel_mode != FT_PIXEL_MODE_MONO) return false;
  DotPicture picture{size, size, std::vector<uint8_t>(static_cast<size_t>(size * size), 0)};
  const bool any = PutInSquare(*slot, PlaceInSquare(*slot, size, descent), size,
                               [](const unsigned char* row, int c) {
                                 return static_cast<uint8_t>((row[c / 8] & (0x80 >> (c % 8))) != 0 ? 1 : 0);
                               },
                               picture.dots);
  if (!any) return false;
  out = std::move(picture);
  return true;
}

bool Draw(FontService& s, char32_t code, int size, int descent, int choice, ReferenceGlyph& glyph) {
  if (size < 1 || descent < 0 || descent > size || choice < 0 || !Start(s)) return false;
  auto known = s.fontsOf.find(code);
  if (known == s.fontsOf.end()) known = s.fontsOf.emplace(code, FindFonts(s, code)).first;
  std::vector<FontFace>& fonts = known->second;
  // A font that cannot draw the character after all leaves the list, so
  // that the places after it stay a step apart.
  while (static_cast<size_t>(choice) < fonts.size()) {
    const FontFace& font = fonts[static_cast<size_t>(choice)];
    const FT_Face face = FaceOf(s, font);
    if (face && Render(face, code, size, descent, glyph.dots)) {
      glyph.font = font.name;
      return true;
    }
    fonts.erase(fonts.begin() + choice);
  }
  return false;
}

}  // namespace

ReferenceFonts InstalledReferenceFonts(const std::string& pattern) {
  auto service = std::make_shared<FontService>();
  service->pattern = pattern;
  return {[service](char32_t code, int size, int descent, int choice, ReferenceGlyph& glyph) {
    return Draw(*service, code, size, descent, choice, glyph);
  }, InstalledIdeographFonts(pattern), InstalledClaimedCodes(), InstalledSansSerifMatch()};
}

bool IsFontPattern(const std::string& pattern) {
  FcPattern* parsed = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
  if (!parsed) return false;
  FcPatternDestroy(parsed);
  return true;
}

CommandOption ReferenceFontOption(std::string& pattern) {
  return {"--reference-font", "PATTERN",
          "the fontconfig pattern a pasted character's glyph is drawn\nfrom (default sans-serif:lang=ja)",
          [&pattern](const std::string& value) -> std::string {
            if (!IsFontPattern(value)) return "not a fontconfig pattern";
            pattern = value;
            return {};
          }};
}
