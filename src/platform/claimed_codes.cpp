/*
 * Answers two questions about a code point through fontconfig: which installed font has it, and
 * which family fontconfig picks for sans-serif. Each function handed out holds a ClaimList by
 * shared pointer, so its copies share one configuration, which is loaded at the first call and
 * freed with the last copy.
 */
#include "platform/claimed_codes.h"

#include <fontconfig/fontconfig.h>

#include <memory>
#include <vector>

namespace {

struct ClaimingFont {
  std::string name, path;
  FcCharSet* charset = nullptr;  // owned by the font set
};

// The fonts' list, read at the first question and kept with its font set.
struct ClaimList {
  bool read = false;
  FcConfig* config = nullptr;
  FcFontSet* set = nullptr;
  std::vector<ClaimingFont> fonts;
  // The list owns the configuration and the set; a copy would destroy both a second time.
  ClaimList() = default;
  ClaimList(const ClaimList&) = delete;
  ClaimList& operator=(const ClaimList&) = delete;
  ~ClaimList() {
    if (set) FcFontSetDestroy(set);
    if (config) FcConfigDestroy(config);
  }
};

// Returns a copy, since the text belongs to the pattern and goes with it; "" when the font lacks
// the property.
std::string StringOf(FcPattern* font, const char* object) {
  FcChar8* text = nullptr;
  if (FcPatternGetString(font, object, 0, &text) != FcResultMatch || !text) return {};
  return reinterpret_cast<const char*>(text);
}

void Read(ClaimList& list) {
  // Set before loading, so a failed load is not tried again at each question.
  list.read = true;
  list.config = FcInitLoadConfigAndFonts();
  if (!list.config) return;
  // A pattern without properties matches every font.
  FcPattern* all = FcPatternCreate();
  FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_FULLNAME, FC_FAMILY, FC_CHARSET, nullptr);
  list.set = FcFontList(list.config, all, objects);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(all);
  for (int i = 0; list.set && i < list.set->nfont; ++i) {
    FcPattern* font = list.set->fonts[i];
    ClaimingFont f;
    // A font without a character set cannot claim a code point and is left out.
    if (FcPatternGetCharSet(font, FC_CHARSET, 0, &f.charset) != FcResultMatch) continue;
    f.name = StringOf(font, FC_FULLNAME);
    if (f.name.empty()) f.name = StringOf(font, FC_FAMILY);
    f.path = StringOf(font, FC_FILE);
    list.fonts.push_back(std::move(f));
  }
}

// The slash after the folder must match too: "/a/gaiji" covers "/a/gaiji/x.ttf" but not
// "/a/gaiji2/x.ttf". The folder comes without a slash at its end.
bool InFolder(const std::string& path, const std::string& folder) {
  return !folder.empty() && path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
         path[folder.size()] == '/';
}

}  // namespace

ClaimedCodes InstalledClaimedCodes() {
  auto list = std::make_shared<ClaimList>();
  return [list](char32_t code, const std::string& ignoredFolder) -> std::string {
    if (!list->read) Read(*list);
    for (const ClaimingFont& f : list->fonts)
      if (FcCharSetHasChar(f.charset, code) && !InFolder(f.path, ignoredFolder)) return f.name;
    return "";
  };
}

namespace {

std::string MatchSansSerif(FcConfig* config, char32_t code) {
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
  if (!pattern) return "";
  FcCharSet* wanted = FcCharSetCreate();
  FcCharSetAddChar(wanted, code);
  FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
  FcCharSetDestroy(wanted);
  // fontconfig expects both substitutions to be applied to a pattern before FcFontMatch.
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return "";
  const std::string family = StringOf(match, FC_FAMILY);
  FcPatternDestroy(match);
  return family;
}

}  // namespace

SansSerifMatch InstalledSansSerifMatch() {
  auto list = std::make_shared<ClaimList>();
  return [list](char32_t code) -> std::string {
    // Loads just the configuration; matching needs no list of fonts, so set and fonts stay empty
    // here.
    if (!list->read) list->read = true, list->config = FcInitLoadConfigAndFonts();
    return list->config ? MatchSansSerif(list->config, code) : "";
  };
}
