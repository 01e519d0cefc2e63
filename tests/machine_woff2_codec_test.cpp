// The WOFF2 service: libwoff2's own bytes, made in a child process, so that
// libwoff2's lines stay off standard error while the program's own lines
// written there from another thread meanwhile all arrive.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <woff2/encode.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <thread>

#include "fonts/truetype_writer.h"
#include "fonts/glyph_dots.h"
#include "platform/woff2_codec.h"

namespace {

// A 16 x 16 font of count glyphs from U+E000, each a different diagonal band.
PatternFont FontOf(int count) {
  PatternFont font{"codec", 16, {}};
  for (int g = 0; g < count; ++g) {
    std::vector<std::string> rows(16, std::string(16, '-'));
    for (int r = 0; r < 16; ++r) rows[static_cast<size_t>(r)][static_cast<size_t>((r + g) % 16)] = '#';
    if (g % 3 == 0) rows[static_cast<size_t>(g % 16)] = std::string(16, '#');
    font.glyphs.push_back({static_cast<char32_t>(0xE000 + g), DotsOfRows(rows)});
  }
  return font;
}

// libwoff2 called in this process, with what it writes on standard error.
bool EncodeInProcess(const std::string& ttf, std::string& woff2, std::string& chatter) {
  const auto* data = reinterpret_cast<const uint8_t*>(ttf.data());
  size_t length = woff2::MaxWOFF2CompressedSize(data, ttf.size());
  woff2.assign(length, '\0');
  testing::internal::CaptureStderr();
  const bool ok = woff2::ConvertTTFToWOFF2(data, ttf.size(), reinterpret_cast<uint8_t*>(woff2.data()), &length);
  chatter = testing::internal::GetCapturedStderr();
  woff2.resize(ok ? length : 0);
  return ok;
}

int OpenDescriptors() {
  int count = 0;
  DIR* dir = opendir("/proc/self/fd");
  while (dir && readdir(dir)) ++count;
  if (dir) closedir(dir);
  return count;
}

TEST(Woff2Codec, LibWoff2sBytesAndRefusalsWithNothingOnStandardError) {
  const std::string normal = TrueTypeFont(FontOf(3));
  const struct {
    const char* what;
    std::string ttf;
    bool encodes;
  } table[] = {
      {"an empty font", TrueTypeFont(FontOf(0)), true},
      {"a normal font", normal, true},
      {"2000 glyphs", TrueTypeFont(FontOf(2000)), true},
      {"no bytes", "", false},
      {"not a font", "garbage", false},
      {"a cut font", normal.substr(0, 100), false},
  };
  const int descriptors = OpenDescriptors();
  for (const auto& t : table) {
    std::string expected, chatter;
    ASSERT_EQ(EncodeInProcess(t.ttf, expected, chatter), t.encodes) << t.what;
    // The library itself speaks on every font, encoded or refused.
    EXPECT_EQ(chatter.rfind(t.encodes ? "Compressed " : "Parsing of the input font failed.", 0), 0u)
        << t.what << ": " << chatter;
    std::string woff2 = "stale";
    testing::internal::CaptureStderr();
    EXPECT_EQ(EncodeWoff2(t.ttf, woff2), t.encodes) << t.what;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << t.what;
    EXPECT_EQ(woff2, expected) << t.what;
  }
  EXPECT_EQ(OpenDescriptors(), descriptors) << "a descriptor left open";
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1) << "a child left unreaped";
  EXPECT_EQ(errno, ECHILD);
}

TEST(Woff2Codec, TheProgramsLinesArriveWhileAnotherThreadEncodes) {
  const std::string ttf = TrueTypeFont(FontOf(2000));
  std::string expected, chatter;
  ASSERT_TRUE(EncodeInProcess(ttf, expected, chatter));
  std::atomic<int> encoded{0}, wrong{0};
  std::atomic<bool> stop{false};
  testing::internal::CaptureStderr();
  std::thread encoder([&] {
    while (!stop) {
      std::string woff2;
      if (!EncodeWoff2(ttf, woff2) || woff2 != expected) ++wrong;
      ++encoded;
    }
  });
  std::string written;
  int lines = 0;
  // Lines written all through the encodings: at least 300, and on until the
  // thread has made five WOFF2s.
  for (; lines < 300 || encoded < 5; ++lines) {
    const std::string text = "line " + std::to_string(lines) + " of the editor\n";
    std::fputs(text.c_str(), stderr);
    written += text;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  stop = true;
  encoder.join();
  const std::string arrived = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(arrived == written) << std::count(arrived.begin(), arrived.end(), '\n') << " of " << lines
                                  << " lines arrived, beginning: " << arrived.substr(0, 200);
  EXPECT_EQ(wrong, 0);
  EXPECT_GE(encoded, 5);
}

}  // namespace
