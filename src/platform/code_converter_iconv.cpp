/*
 * Converts through a pair of iconv handles opened together, one for each direction, with code
 * points as four-byte units between them. DecodedBytes and EncodedCodePoint both go through
 * Converted, which resets the handle first, so no call depends on the one before. The pair is
 * closed when the last copy of the CodeConverter goes.
 */
#include "platform/code_converter.h"

#include <iconv.h>

namespace {

// Code points cross the converter as UTF-32, big-endian.
constexpr const char* kUnicode = "UTF-32BE";

struct IconvPair {
  iconv_t toUnicode, fromUnicode;
  IconvPair(iconv_t to, iconv_t from) : toUnicode(to), fromUnicode(from) {}
  IconvPair(const IconvPair&) = delete;
  IconvPair& operator=(const IconvPair&) = delete;
  ~IconvPair() {
    iconv_close(toUnicode);
    iconv_close(fromUnicode);
  }
};

// iconv_open reports failure as -1, not as a null handle.
bool Opened(iconv_t handle) { return handle != reinterpret_cast<iconv_t>(-1); }

// The whole of in through the converter from its first state, the state it
// ends in flushed too; nothing when a byte does not convert.
std::optional<std::string> Converted(iconv_t handle, const std::string& in) {
  // Without input, iconv returns to its first state, dropping whatever a failed conversion left
  // behind.
  iconv(handle, nullptr, nullptr, nullptr, nullptr);
  // Room for 32 bytes, which is eight code points in UTF-32; when the result is longer, iconv
  // fails and the caller gets nothing.
  char out[32];
  char* input = const_cast<char*>(in.data());
  size_t inputLeft = in.size();
  char* output = out;
  size_t outputLeft = sizeof out;
  if (iconv(handle, &input, &inputLeft, &output, &outputLeft) == static_cast<size_t>(-1) || inputLeft != 0)
    return std::nullopt;
  // A converter may hold a character back until it knows the next one.
  if (iconv(handle, nullptr, nullptr, &output, &outputLeft) == static_cast<size_t>(-1)) return std::nullopt;
  return std::string(out, static_cast<size_t>(output - out));
}

// The converter must have been opened. The pair is not const, because converting changes the
// handle's state.
IconvPair& PairOf(const CodeConverter& converter) { return *static_cast<IconvPair*>(converter.state.get()); }

}  // namespace

bool OpenCodeConverter(const std::string& encoding, CodeConverter& converter) {
  const iconv_t to = iconv_open(kUnicode, encoding.c_str());
  const iconv_t from = iconv_open(encoding.c_str(), kUnicode);
  if (!Opened(to) || !Opened(from)) {
    // No IconvPair owns the handles yet, so the one that did open is closed here; converter stays
    // as it was.
    if (Opened(to)) iconv_close(to);
    if (Opened(from)) iconv_close(from);
    return false;
  }
  converter.state = std::make_shared<IconvPair>(to, from);
  return true;
}

std::optional<std::u32string> DecodedBytes(const CodeConverter& converter, const std::string& bytes) {
  const std::optional<std::string> text = Converted(PairOf(converter).toUnicode, bytes);
  if (!text || text->size() % 4 != 0) return std::nullopt;
  std::u32string codes;
  for (size_t k = 0; k < text->size(); k += 4) {
    char32_t value = 0;
    // The bytes 00 00 30 42 become 0x3042. Without the cast a byte from 0x80 up could turn
    // negative and spoil the upper bits.
    for (size_t b = k; b < k + 4; ++b) value = value << 8 | static_cast<unsigned char>((*text)[b]);
    codes.push_back(value);
  }
  return codes;
}

std::optional<std::string> EncodedCodePoint(const CodeConverter& converter, char32_t code) {
  // Built from a list of four chars, not from a C string, so that leading zero bytes are kept.
  const std::string text{static_cast<char>(code >> 24), static_cast<char>(code >> 16 & 0xFF),
                         static_cast<char>(code >> 8 & 0xFF), static_cast<char>(code & 0xFF)};
  return Converted(PairOf(converter).fromUnicode, text);
}
