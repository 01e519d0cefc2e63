// The system's converter between the bytes of a legacy encoding of Chinese,
// Japanese or Korean text ("EUC-JP", "EUC-CN", "EUC-KR", "BIG5",
// "SHIFT_JIS", "EUC-JISX0213", "JOHAB") and Unicode code points. The desktop
// programs convert with the C library's iconv (code_converter_iconv.cpp);
// the browser program with the page's TextDecoder, whose tables are brought
// to give what iconv gives (code_converter_browser.cpp).
#pragma once
#include <memory>
#include <optional>
#include <string>

// One open converter, both ways. Not shared between threads.
struct CodeConverter {
  std::shared_ptr<void> state;  // the implementation's
};

// Opens the converter of the encoding; false where the system has none.
bool OpenCodeConverter(const std::string& encoding, CodeConverter& converter);
// The code points the bytes stand for, read whole from the converter's first
// state; nothing when they do not convert.
std::optional<std::u32string> DecodedBytes(const CodeConverter& converter, const std::string& bytes);
// The bytes of one code point; nothing where the encoding has none.
std::optional<std::string> EncodedCodePoint(const CodeConverter& converter, char32_t code);
