/*
 * Lists the installed fonts for a fontconfig pattern and renders the ideographs of one of them
 * with FreeType. InstalledIdeographFonts hands both jobs out as functions: ListFonts gives the
 * path and face index by which RenderFont later opens the face. RenderFont first collects the
 * glyphs to draw with GlyphsOf, then renders them one by one into a single reused buffer. Each
 * call makes and frees its own fontconfig or FreeType objects, so no library handle is kept
 * between calls.
 */
#include "platform/ideograph_fonts.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <tuple>

#include "platform/glyph_placement.h"

namespace {

// The text fontconfig gives belongs to the pattern, so it is copied into the result before the
// pattern can be destroyed.
std::string StringOf(FcPattern* font, const char* object) {
  FcChar8* text = nullptr;
  if (FcPatternGetString(font, object, 0, &text) != FcResultMatch || !text) return {};
  return reinterpret_cast<const char*>(text);
}

bool IsGeneric(const std::string& family) {
  static const std::set<std::string> kGeneric = {"sans-serif", "serif", "monospace", "sans", "mono"};
  std::string lower = family;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return kGeneric.count(lower) != 0;
}

// The list pattern: the pattern's language (ja by default), scalable, and its
// family where it names one of its own.
FcPattern* ListPattern(const std::string& text) {
  FcPattern* parsed = FcNameParse(reinterpret_cast<const FcChar8*>(text.c_str()));
  FcPattern* list = FcPatternCreate();
  FcLangSet* langs = nullptr;
  FcLangSet* kept = nullptr;
  // The set obtained here belongs to parsed, which is destroyed below, so a copy is kept. Adding
  // it to the list pattern copies it once more, and kept can then be freed in either case.
  if (parsed && FcPatternGetLangSet(parsed, FC_LANG, 0, &langs) == FcResultMatch) kept = FcLangSetCopy(langs);
  if (!kept) {
    kept = FcLangSetCreate();
    FcLangSetAdd(kept, reinterpret_cast<const FcChar8*>("ja"));
  }
  FcPatternAddLangSet(list, FC_LANG, kept);
  FcLangSetDestroy(kept);
  FcPatternAddBool(list, FC_SCALABLE, FcTrue);
  if (parsed) {
    const std::string family = StringOf(parsed, FC_FAMILY);
    // FcFontList compares names and makes no substitutions, so a generic name such as "serif"
    // would filter out nearly every font instead of choosing a default one.
    if (!family.empty() && !IsGeneric(family))
      FcPatternAddString(list, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternDestroy(parsed);
  }
  return list;
}

std::vector<IdeographFont> ListFonts(const std::string& pattern) {
  std::vector<IdeographFont> fonts;
  // A configuration of its own, not the process's current one: it reads the fonts as they are now,
  // and must be destroyed here.
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return fonts;
  FcPattern* list = ListPattern(pattern);
  FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_FULLNAME, FC_FAMILY, nullptr);
  FcFontSet* set = FcFontList(config, list, objects);
  std::set<std::pair<std::string, int>> seen;
  for (int i = 0; set && i < set->nfont; ++i) {
    FcPattern* font = set->fonts[i];
    if (StringOf(font, FC_FAMILY).rfind("Unifont", 0) == 0) continue;
    int index = 0;
    FcPatternGetInteger(font, FC_INDEX, 0, &index);
    std::error_code error;
    const std::string path = std::filesystem::canonical(StringOf(font, FC_FILE), error).string();
    // The canonical path makes a file reached through several links count once, while the index
    // keeps the faces of one collection apart. A file whose path cannot be resolved is left out.
    if (error || !seen.insert({path, index}).second) continue;
    // A time that cannot be read does not drop the font; it is listed with 0.
    const auto time = std::filesystem::last_write_time(path, error);
    std::string name = StringOf(font, FC_FULLNAME);
    if (name.empty()) name = StringOf(font, FC_FAMILY);
    fonts.push_back({name, path, index,
                     error ? 0 : static_cast<int64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                                          time.time_since_epoch())
                                                          .count())});
  }
  if (set) FcFontSetDestroy(set);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(list);
  FcConfigDestroy(config);
  // Fontconfig promises no order for its list, so sorting keeps the result the same from call to
  // call.
  std::sort(fonts.begin(), fonts.end(),
            [](const IdeographFont& a, const IdeographFont& b) { return std::tie(a.path, a.index) < std::tie(b.path, b.index); });
  return fonts;
}

// The glyph rendered in grey with an em of size dots, placed as the
// reference glyphs are: the baseline an eighth of the size above the bottom,
// the advance centred. False when it draws nothing.
bool RenderGlyph(FT_Face face, FT_UInt glyphIndex, int size, std::vector<uint8_t>& out) {
  // Bitmaps embedded in the font are passed over, so that the glyph is always drawn from its
  // outline.
  if (FT_Load_Glyph(face, glyphIndex, FT_LOAD_RENDER | FT_LOAD_NO_BITMAP) != 0) return false;
  const FT_GlyphSlot slot = face->glyph;
  const FT_Bitmap& bitmap = slot->bitmap;
  // The reader given to PutInSquare takes one byte per dot, which fits only the grey format.
  if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return false;
  // The buffer is reused from glyph to glyph, so it must be blanked or dots of the previous glyph
  // would remain.
  out.assign(static_cast<size_t>(size * size), 0);
  return PutInSquare(*slot, PlaceInSquare(*slot, size), size,
                     [](const unsigned char* row, int c) { return static_cast<uint8_t>(row[c]); }, out);
}

// The face's ideographs in code order, each with its default glyph, and the
// variation sequences whose glyph is not the default one.
struct FaceGlyph {
  char32_t code, selector;
  FT_UInt glyph;
};

std::vector<FaceGlyph> GlyphsOf(FT_Face face) {
  std::vector<FaceGlyph> glyphs;
  FT_UInt glyph = 0;
  // FreeType reports the end of the character map by a glyph index of 0, not by the code.
  for (FT_ULong code = FT_Get_First_Char(face, &glyph); glyph != 0; code = FT_Get_Next_Char(face, code, &glyph))
    if (IsIdeograph(static_cast<char32_t>(code))) glyphs.push_back({static_cast<char32_t>(code), 0, glyph});
  // The arrays FreeType gives belong to the face and are overwritten by its
  // next call: each is copied before another is asked for.
  const auto copied = [](const FT_UInt32* list) {
    // The lists end with a 0, and a null pointer stands for a face without variation sequences.
    std::vector<FT_UInt32> out;
    for (; list && *list != 0; ++list) out.push_back(*list);
    return out;
  };
  for (const FT_UInt32 selector : copied(FT_Face_GetVariantSelectors(face)))
    for (const FT_UInt32 code : copied(FT_Face_GetCharsOfVariant(face, selector))) {
      if (!IsIdeograph(code)) continue;
      const FT_UInt variant = FT_Face_GetCharVariantIndex(face, code, selector);
      // A sequence drawn with the default glyph would only repeat the entry made by the first
      // loop; 0 means that the face has no glyph for it.
      if (variant != 0 && variant != FT_Get_Char_Index(face, code))
        glyphs.push_back({static_cast<char32_t>(code), static_cast<char32_t>(selector), variant});
    }
  return glyphs;
}

// The result tells whether the face could be opened and sized, not whether every glyph was drawn:
// a stop asked for by each still gives true. The coverage passed to each is overwritten by the
// next glyph, so a caller that keeps it must copy it.
bool RenderFont(const IdeographFont& font, int size,
                const std::function<bool(const RenderedIdeograph& glyph, float done)>& each) {
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) return false;
  FT_Face face = nullptr;
  bool opened = FT_New_Face(library, font.path.c_str(), font.index, &face) == 0 &&
                FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size)) == 0;
  if (opened) {
    const std::vector<FaceGlyph> glyphs = GlyphsOf(face);
    RenderedIdeograph rendered;
    for (size_t i = 0; i < glyphs.size(); ++i) {
      if (!RenderGlyph(face, glyphs[i].glyph, size, rendered.coverage)) continue;
      rendered.code = glyphs[i].code, rendered.selector = glyphs[i].selector;
      // The share counts glyphs skipped for drawing nothing as well: the 50th of 200 reports 0.25.
      if (!each(rendered, static_cast<float>(i + 1) / static_cast<float>(glyphs.size()))) break;
    }
  }
  // Tests face, not opened, because a face that opened but refused the size must be closed too. It
  // goes before the library, which frees the faces it still holds.
  if (face) FT_Done_Face(face);
  FT_Done_FreeType(library);
  return opened;
}

}  // namespace

bool IsIdeograph(char32_t code) {
  // Both ends belong to a range: 0x9FFF is an ideograph, 0xA000 is not.
  for (const IdeographRange& range : kIdeographRanges)
    if (code >= range.first && code <= range.last) return true;
  return false;
}

IdeographFonts InstalledIdeographFonts(const std::string& pattern) {
  // The pattern is captured by value, since the function may be called long after the argument is
  // gone.
  return {[pattern] { return ListFonts(pattern); }, RenderFont};
}
