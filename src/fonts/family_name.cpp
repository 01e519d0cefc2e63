#include "fonts/family_name.h"

#include <cstdint>
#include <fstream>

#include "fonts/font_writer.h"
#include "fonts/truetype_writer.h"
#include "platform/big_endian.h"
#include "platform/display.h"

namespace {

// The bytes of a UTF-8 sequence that starts with this byte; 1 for a byte
// that starts none.
size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  return 1;
}

// UTF-16BE as UTF-8; an unpaired surrogate becomes U+FFFD.
std::string FromUtf16(std::string_view text) {
  std::string out;
  for (size_t at = 0; at + 1 < text.size(); at += 2) {
    char32_t code = GetU16(text, at);
    if (code >= 0xD800 && code <= 0xDBFF && at + 3 < text.size()) {
      const char32_t low = GetU16(text, at + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        at += 2;
      }
    }
    out += EncodeUtf8(code >= 0xD800 && code <= 0xDFFF ? 0xFFFD : code);
  }
  return out;
}

// Where the table of the tag lies in the font's bytes; false when the
// bytes hold no such table within them.
bool FindTable(std::string_view font, const char* tag, std::string_view& table) {
  if (font.size() < 12) return false;
  const uint32_t version = GetU32(font, 0);
  if (version != 0x00010000 && version != 0x74727565) return false;  // TrueType outlines, or Apple's "true"
  const size_t count = GetU16(font, 4);
  for (size_t i = 0; i < count && 12 + 16 * i + 16 <= font.size(); ++i) {
    const size_t entry = 12 + 16 * i;
    if (font.substr(entry, 4) != std::string_view(tag, 4)) continue;
    const size_t offset = GetU32(font, entry + 8), length = GetU32(font, entry + 12);
    if (offset > font.size() || length > font.size() - offset) return false;
    table = font.substr(offset, length);
    return true;
  }
  return false;
}

// How well a name record for the family suits: higher is better, 0 unusable.
int Preference(unsigned platform, unsigned encoding, unsigned language) {
  if (platform == 3 && (encoding == 1 || encoding == 10)) return language == 0x0409 ? 4 : 3;
  if (platform == 0) return 2;
  if (platform == 1 && encoding == 0) return 1;
  return 0;
}

// The family a name table holds, by Preference; "" for none.
std::string FamilyOfNameTable(std::string_view name) {
  if (name.size() < 6) return "";
  const size_t count = GetU16(name, 2), storage = GetU16(name, 4);
  int best = 0;
  std::string family;
  for (size_t i = 0; i < count && 6 + 12 * i + 12 <= name.size(); ++i) {
    const size_t record = 6 + 12 * i;
    const unsigned platform = GetU16(name, record), encoding = GetU16(name, record + 2);
    const unsigned language = GetU16(name, record + 4), id = GetU16(name, record + 6);
    const size_t length = GetU16(name, record + 8), offset = storage + GetU16(name, record + 10);
    const int preference = Preference(platform, encoding, language);
    if (id != 1 || preference <= best || offset > name.size() || length > name.size() - offset) continue;
    const std::string_view text = name.substr(offset, length);
    if (platform == 1) {
      // Macintosh Roman: its ASCII half as it is, the rest as U+FFFD.
      family.clear();
      for (char c : text) family += EncodeUtf8(static_cast<unsigned char>(c) < 0x80 ? static_cast<char32_t>(c) : 0xFFFD);
    } else {
      family = FromUtf16(text);
    }
    best = preference;
  }
  return family;
}

}  // namespace

std::string FamilyNameProblem(const std::string& family) {
  if (family.empty()) return "it is empty";
  if (!IsFontFamilyName(family)) return "printable ASCII without - ? * , \"";
  if (family[0] == '.') return "a name starting with \".\" makes a hidden file, which fontconfig never lists";
  if (family.size() > kLongestFamilyName)
    return "longer than the " + std::to_string(kLongestFamilyName) + " characters a TrueType name table holds";
  return "";
}

std::string ValidFamilyName(std::string_view text) {
  std::string family;
  for (size_t at = 0; at < text.size();) {
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    const size_t length = SequenceLength(lead);
    const char c = static_cast<char>(lead);
    family += IsFontFamilyName(std::string(1, c)) ? c : '_';
    at += length;
    // The rest of a sequence: its continuation bytes, as many as there are.
    for (size_t k = 1; k < length && at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80; ++k) ++at;
  }
  return family;
}

std::string FamilyOfFont(std::string_view own, std::string_view stem) {
  const std::string family = ValidFamilyName(own);
  return !family.empty() && FamilyNameProblem(family).empty() ? family : ValidFamilyName(stem);
}

std::string TrueTypeFamilyName(std::string_view bytes) {
  std::string_view name;
  return FindTable(bytes, "name", name) ? FamilyOfNameTable(name) : "";
}

std::string TrueTypeFamilyOfFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::string head(12, '\0');
  if (!file.read(head.data(), 12)) return "";
  const uint32_t version = GetU32(head, 0);
  if (version != 0x00010000 && version != 0x74727565) return "";
  std::string directory(16 * static_cast<size_t>(GetU16(head, 4)), '\0');
  if (!file.read(directory.data(), static_cast<std::streamsize>(directory.size()))) return "";
  for (size_t entry = 0; entry + 16 <= directory.size(); entry += 16) {
    if (std::string_view(directory).substr(entry, 4) != "name") continue;
    const uint32_t length = GetU32(directory, entry + 12);
    // A name table holds at most 64 KB of strings beside its records.
    if (length > (1u << 20)) return "";
    std::string name(length, '\0');
    file.seekg(GetU32(directory, entry + 8));
    if (!file.read(name.data(), length)) return "";
    return FamilyOfNameTable(name);
  }
  return "";
}
