#include "fonts/font_formats.h"

#include "fonts/character_lists.h"
#include "fonts/font_bundle.h"
#include "fonts/font_reader.h"
#include "fonts/font_writer.h"
#include "fonts/web_font.h"

namespace {

bool ReadBdf(std::string_view text, PatternFont& font, std::string& why) {
  return ReadBdfFont(text, font, nullptr, why);
}

bool ReadHex(std::string_view text, PatternFont& font, std::string& why) { return ReadHexFont(text, font, why); }

std::string Bdf(const PatternFont& font, const std::string&) { return BdfText(font); }
std::string Hex(const PatternFont& font, const std::string&) { return HexText(font); }

// To add a font format: its row here, beside its row in files/file_kinds.cpp.
constexpr FontFormatCode kFontFormats[] = {
    {FileFormat::TrueType, nullptr, nullptr},
    {FileFormat::Woff2, nullptr, nullptr},
    {FileFormat::Css, nullptr, FontFaceCss},
    {FileFormat::Html, nullptr, SpecimenHtml},
    {FileFormat::Bdf, ReadBdf, Bdf},
    {FileFormat::Hex, ReadHex, Hex},
    {FileFormat::MozcDictionary, nullptr, MozcDictionary},
    {FileFormat::SkkDictionary, nullptr, SkkDictionary},
    {FileFormat::AnthyDictionary, nullptr, AnthyDictionary},
    {FileFormat::Catalog, nullptr, CharacterCatalog},
    {FileFormat::Images, nullptr, nullptr},
    // A bundle's own text is its README.txt; its other files are the formats it bundles.
    {FileFormat::Bundle, nullptr, BundleReadme},
};

}  // namespace

const FontFormatCode* FontCodeOf(FileFormat format) {
  for (const FontFormatCode& code : kFontFormats)
    if (code.format == format) return &code;
  return nullptr;
}
