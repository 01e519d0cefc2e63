/*
 * Looks a code point up through the host's claimedBy callback, handing it the user's font folder
 * to ignore; without a callback, only the open font's glyphs count as taken.
 */
#include "app/claimed_code_points.h"

#include "editor/code_points.h"
#include "fonts/font_document.h"
#include "fonts/font_install.h"

namespace {

constexpr CodeRange kPrivateRanges[] = {{0xE000, 0xF8FF}, {0xF0000, 0xFFFFD}, {0x100000, 0x10FFFD}};

}  // namespace

std::string ClaimingFont(const Program& p, char32_t code) {
  const ClaimedCodes& claimedBy = p.services.reference.claimedBy;
  return claimedBy ? claimedBy(code, UserFontFolder()) : "";
}

std::optional<char32_t> FirstFreeCode(const Program& p) {
  const ClaimedCodes& claimedBy = p.services.reference.claimedBy;
  const std::string ignored = UserFontFolder();
  // The open font is looked at first, so the host is asked only about codes it lacks.
  for (const CodeRange& range : kPrivateRanges)
    for (char32_t code = range.first; code <= range.last; ++code)
      if (!GlyphOf(p.font, code) && !(claimedBy && !claimedBy(code, ignored).empty())) return code;
  return std::nullopt;
}
