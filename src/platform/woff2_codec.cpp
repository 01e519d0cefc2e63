#include "platform/woff2_codec.h"

#include <woff2/encode.h>

#include <cstdint>

bool EncodeWoff2(const std::string& ttf, std::string& woff2) {
  const auto* data = reinterpret_cast<const uint8_t*>(ttf.data());
  size_t length = woff2::MaxWOFF2CompressedSize(data, ttf.size());
  woff2.assign(length, '\0');
  if (!woff2::ConvertTTFToWOFF2(data, ttf.size(), reinterpret_cast<uint8_t*>(woff2.data()), &length)) {
    woff2.clear();
    return false;
  }
  woff2.resize(length);
  return true;
}
