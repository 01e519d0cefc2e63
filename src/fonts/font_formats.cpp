#include "fonts/font_formats.h"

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
};

}  // namespace

const FontFormatCode* FontCodeOf(FileFormat format) {
  for (const FontFormatCode& code : kFontFormats)
    if (code.format == format) return &code;
  return nullptr;
}
