/*
 * Asks the host about each code point in turn, with the user's font folder passed as the one to
 * ignore, and words each hit as a warning.
 */
#include "fonts/claim_warnings.h"

#include "editor/code_points.h"
#include "fonts/font_install.h"

// The family must equal the host's answer exactly to read "this font"; with no answer, the line
// ends at the claiming font.
std::vector<std::string> ClaimWarnings(const HostServices& s, const std::vector<char32_t>& codes,
                                       const std::string& family) {
  // Returned empty without claimedBy too, so empty does not prove the codes unclaimed.
  std::vector<std::string> lines;
  const ReferenceFonts& fonts = s.reference;
  if (!fonts.claimedBy) return lines;
  const std::string ignored = UserFontFolder();
  for (char32_t code : codes) {
    const std::string claiming = fonts.claimedBy(code, ignored);
    if (claiming.empty()) continue;
    std::string line = CodePointName(code) + " is also in the installed font " + claiming;
    const std::string shown = fonts.sansSerifShows ? fonts.sansSerifShows(code) : "";
    if (!shown.empty()) line += "; fc-match sans-serif shows " + (shown == family ? "this font, " + family : shown);
    lines.push_back(line);
  }
  return lines;
}
