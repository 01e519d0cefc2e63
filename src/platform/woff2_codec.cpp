#include "platform/woff2_codec.h"

#include <fcntl.h>
#include <unistd.h>
#include <woff2/encode.h>

#include <cstdint>
#include <cstdio>

namespace {

// Debian's encoder reports each font's sizes ("Compressed N to M.") on
// standard error; the programs' own messages are the only ones there.
struct QuietStandardError {
  int saved = -1;
  QuietStandardError() {
    std::fflush(stderr);
    saved = ::dup(STDERR_FILENO);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null >= 0) {
      ::dup2(null, STDERR_FILENO);
      ::close(null);
    }
  }
  ~QuietStandardError() {
    std::fflush(stderr);
    if (saved >= 0) {
      ::dup2(saved, STDERR_FILENO);
      ::close(saved);
    }
  }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;
};

}  // namespace

bool EncodeWoff2(const std::string& ttf, std::string& woff2) {
  const auto* data = reinterpret_cast<const uint8_t*>(ttf.data());
  size_t length = woff2::MaxWOFF2CompressedSize(data, ttf.size());
  woff2.assign(length, '\0');
  bool ok;
  {
    QuietStandardError quiet;
    ok = woff2::ConvertTTFToWOFF2(data, ttf.size(), reinterpret_cast<uint8_t*>(woff2.data()), &length);
  }
  if (!ok) {
    woff2.clear();
    return false;
  }
  woff2.resize(length);
  return true;
}
