#include <cstdint>
#include <map>
#include <span>
#include <unordered_map>
#include <vector>

#include "platform/code_converter.h"

// The page's side, in hosts/browser_host_decoder.js.
extern "C" {
// Decodes count byte sequences of width bytes each with the page's
// TextDecoder of the label: out[k] the code point of the k-th, -1 where it is
// not one character; 0 when the page has no such decoder.
int HostDecodeCodes(const char* label, const uint8_t* bytes, int count, int width, int32_t* out);
}

// The browser has decoders of these encodings and no encoder: the converter
// decodes every code of the encoding once, and answers both ways from the
// table. The page's tables are the web's, which differ from iconv's (glibc's)
// at a few codes and hold vendors' extensions the desktop does not read; the
// fixes below bring the table to iconv's, so that a font reads alike in both.

namespace {

constexpr char32_t kNone = 0xFFFFFFFF;

// Codes from first to last (their bytes as one big-endian number) decode to
// unicode and the codes after it, one code point each; kNone: to nothing.
struct CodeFix {
  uint32_t first, last;
  char32_t unicode;
};

struct ByteRange {
  uint8_t first, last;
};

// Sequences of an optional prefix byte, a lead and a trail byte from either
// range (a range of {0, 0}: none; no trail at all: the lead alone).
struct ByteForm {
  uint8_t prefix;
  ByteRange lead, trail, otherTrail;
};

struct WebEncoding {
  const char* system;  // iconv's name
  const char* label;   // TextDecoder's
  std::span<const ByteForm> forms;
  std::span<const CodeFix> fixes;
};

constexpr ByteForm kEucForms[] = {{0, {0xA1, 0xFE}, {0xA1, 0xFE}, {0, 0}}};
// JIS X 0208, then JIS X 0212 after 0x8F.
constexpr ByteForm kEucJpForms[] = {{0, {0xA1, 0xFE}, {0xA1, 0xFE}, {0, 0}}, {0x8F, {0xA1, 0xFE}, {0xA1, 0xFE}, {0, 0}}};
constexpr ByteForm kBig5Forms[] = {{0, {0x81, 0xFE}, {0x40, 0x7E}, {0xA1, 0xFE}}};
// The single bytes only: JIS X 0201 is all a font reads of Shift_JIS.
constexpr ByteForm kSingleForms[] = {{0, {0x00, 0xFF}, {0, 0}, {0, 0}}};

// JIS X 0208 as JIS has it, where the web's table has Microsoft's forms
// (～ ∥ － ￠ ￡ ￢), without NEC's row 13 and IBM's rows 89 to 92.
constexpr CodeFix kEucJpFixes[] = {
    {0xA1C1, 0xA1C1, 0x301C}, {0xA1C2, 0xA1C2, 0x2016}, {0xA1DD, 0xA1DD, 0x2212},
    {0xA1F1, 0xA1F2, 0x00A2}, {0xA2CC, 0xA2CC, 0x00AC}, {0xADA1, 0xAFFE, kNone},
    {0xF9A1, 0xFCFE, kNone},
};
// GB 2312 read with GBK's decoder: GB 2312's ・ and ―, without the codes
// GBK adds in its rows (and its private-use rows).
constexpr CodeFix kEucCnFixes[] = {
    {0xA1A4, 0xA1A4, 0x30FB}, {0xA1AA, 0xA1AA, 0x2015}, {0xA2A1, 0xA2B0, kNone}, {0xA2E3, 0xA2E4, kNone},
    {0xA2EF, 0xA2F0, kNone},  {0xA2FD, 0xA2FE, kNone},  {0xA4F4, 0xA4FE, kNone}, {0xA5F7, 0xA5FE, kNone},
    {0xA6B9, 0xA6C0, kNone},  {0xA6D9, 0xA6FE, kNone},  {0xA7C2, 0xA7D0, kNone}, {0xA7F2, 0xA7FE, kNone},
    {0xA8BB, 0xA8C4, kNone},  {0xA8EA, 0xA9A3, kNone},  {0xA9F0, 0xAFFE, kNone}, {0xD7FA, 0xD7FE, kNone},
    {0xF8A1, 0xFEFE, kNone},
};
// KS X 1001's ㉾, which the web's table lacks.
constexpr CodeFix kEucKrFixes[] = {{0xA2E8, 0xA2E8, 0x327E}};
// Big5 without Hong Kong's additions (rows 0x87 to 0xA0, 0xFA to 0xFE) and
// the control pictures; ETEN's 0xC6A1 to 0xC8FE in the private use area and
// its ▓; the second codes of 兀, 嗀 and the box drawing left to the first.
constexpr CodeFix kBig5Fixes[] = {
    {0x8740, 0xA0FE, kNone}, {0xA2CC, 0xA2CC, kNone},  {0xA2CE, 0xA2CE, kNone},
    {0xA3C0, 0xA3E0, kNone}, {0xC6A1, 0xC8FE, 0xF6B1}, {0xF9E9, 0xF9EB, kNone},
    {0xF9F9, 0xF9FD, kNone}, {0xF9FE, 0xF9FE, 0x2593}, {0xFA40, 0xFEFE, kNone},
};
// JIS X 0201's ¥ and ‾ where ASCII has \ and ~; no 0x80 to 0xA0.
constexpr CodeFix kShiftJisFixes[] = {{0x5C, 0x5C, 0x00A5}, {0x7E, 0x7E, 0x203E}, {0x80, 0xA0, kNone}};

constexpr WebEncoding kWebEncodings[] = {
    {"EUC-JP", "euc-jp", kEucJpForms, kEucJpFixes},      {"EUC-CN", "gbk", kEucForms, kEucCnFixes},
    {"EUC-KR", "euc-kr", kEucForms, kEucKrFixes},        {"BIG5", "big5", kBig5Forms, kBig5Fixes},
    {"SHIFT_JIS", "shift_jis", kSingleForms, kShiftJisFixes},
};

struct CodeTable {
  std::map<std::string, char32_t> toUnicode;
  std::unordered_map<char32_t, std::string> fromUnicode;  // a code point's first code
};

// Every sequence of the form, in order.
std::vector<std::string> Sequences(const ByteForm& form) {
  std::vector<std::string> out;
  for (unsigned lead = form.lead.first; lead <= form.lead.last; ++lead) {
    std::string bytes = form.prefix ? std::string(1, static_cast<char>(form.prefix)) : "";
    bytes += static_cast<char>(lead);
    if (form.trail.last == 0) out.push_back(bytes);
    for (const ByteRange& trail : {form.trail, form.otherTrail})
      for (unsigned t = trail.first; trail.last && t <= trail.last; ++t) out.push_back(bytes + static_cast<char>(t));
  }
  return out;
}

uint32_t NumberOf(const std::string& bytes) {
  uint32_t n = 0;
  for (char c : bytes) n = n << 8 | static_cast<unsigned char>(c);
  return n;
}

// The decoded code points of one form's sequences with the fixes applied,
// kNone where a sequence has none.
bool DecodedForm(const WebEncoding& e, const std::vector<std::string>& sequences, std::vector<char32_t>& codes) {
  const int width = static_cast<int>(sequences.front().size());
  std::string bytes;
  for (const std::string& s : sequences) bytes += s;
  std::vector<int32_t> out(sequences.size());
  if (!HostDecodeCodes(e.label, reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int>(sequences.size()),
                       width, out.data()))
    return false;
  codes.clear();
  for (size_t k = 0; k < sequences.size(); ++k) codes.push_back(out[k] < 0 ? kNone : static_cast<char32_t>(out[k]));
  // The codes of a fix in order, counted from its first.
  size_t fix = 0, inFix = 0;
  for (size_t k = 0; k < sequences.size(); ++k) {
    const uint32_t n = NumberOf(sequences[k]);
    while (fix < e.fixes.size() && e.fixes[fix].last < n) ++fix, inFix = 0;
    if (fix == e.fixes.size() || n < e.fixes[fix].first) continue;
    const char32_t base = e.fixes[fix].unicode;
    codes[k] = base == kNone ? kNone : base + static_cast<char32_t>(inFix);
    ++inFix;
  }
  return true;
}

}  // namespace

bool OpenCodeConverter(const std::string& encoding, CodeConverter& converter) {
  for (const WebEncoding& e : kWebEncodings) {
    if (encoding != e.system) continue;
    auto table = std::make_shared<CodeTable>();
    for (const ByteForm& form : e.forms) {
      const std::vector<std::string> sequences = Sequences(form);
      std::vector<char32_t> codes;
      if (!DecodedForm(e, sequences, codes)) return false;
      for (size_t k = 0; k < sequences.size(); ++k) {
        if (codes[k] == kNone) continue;
        table->toUnicode.emplace(sequences[k], codes[k]);
        table->fromUnicode.emplace(codes[k], sequences[k]);
      }
    }
    converter.state = std::move(table);
    return true;
  }
  return false;
}

std::optional<std::u32string> DecodedBytes(const CodeConverter& converter, const std::string& bytes) {
  const CodeTable& table = *static_cast<const CodeTable*>(converter.state.get());
  const auto at = table.toUnicode.find(bytes);
  if (at == table.toUnicode.end()) return std::nullopt;
  return std::u32string(1, at->second);
}

std::optional<std::string> EncodedCodePoint(const CodeConverter& converter, char32_t code) {
  const CodeTable& table = *static_cast<const CodeTable*>(converter.state.get());
  const auto at = table.fromUnicode.find(code);
  if (at == table.fromUnicode.end()) return std::nullopt;
  return at->second;
}
