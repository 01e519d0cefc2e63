// Runs every tests/scripts/NAME.script that keeps its expected files in the
// folder tests/scripts/NAME/ through the real headless runner, in an empty
// scratch directory, and compares each file there with the file of the same
// name the script wrote. Two names are not files the script writes: "status"
// holds the runner's exit status (0 is expected when it is absent) and
// "stderr" what it printed on standard error, where the script's path reads
// as its bare name NAME.script. NAME.args, when present, holds
// the runner's options, one line per run; every run must give the same
// files. Files in the folder NAME.before/, when present, are put into the
// scratch directory before the script runs.
#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <sys/wait.h>

#include "test_support.h"

namespace fs = std::filesystem;

namespace {

const fs::path kScripts = fs::path(TESSERKA_SOURCE_DIR) / "tests" / "scripts";

std::vector<std::string> ScriptNames() {
  std::vector<std::string> names;
  if (fs::is_directory(kScripts))
    for (const auto& entry : fs::directory_iterator(kScripts))
      if (entry.path().extension() == ".script") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string Quoted(const std::string& s) { return "'" + s + "'"; }

struct RunResult {
  int status = -1;
  std::string stderrText;
};

// Runs the headless runner on the script in the current directory, leaving
// nothing there but what the script writes; the files after the script are
// opened at start.
RunResult RunRunner(const std::string& options, const fs::path& script, const std::vector<fs::path>& files = {}) {
  const fs::path errors = fs::current_path().string() + ".stderr";
  std::string command = Quoted(TESSERKA_HEADLESS);
  command.append(" ").append(options).append(" ").append(Quoted(script.string()));
  for (const fs::path& file : files) command.append(" ").append(Quoted(file.string()));
  command.append(" >/dev/null 2>").append(Quoted(errors.string()));
  const int raw = std::system(command.c_str());
  RunResult result{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, FileBytes(errors)};
  fs::remove(errors);
  const std::string path = script.string(), name = script.filename().string();
  for (size_t at = 0; (at = result.stderrText.find(path, at)) != std::string::npos; at += name.size())
    result.stderrText.replace(at, path.size(), name);
  return result;
}

struct ScriptTest : ::testing::TestWithParam<std::string> {};

TEST_P(ScriptTest, WritesTheExpectedFiles) {
  const std::string name = GetParam();
  const fs::path expected = kScripts / name;
  ASSERT_TRUE(fs::is_directory(expected)) << "no expected files for " << name << ".script";
  std::vector<std::string> runs;
  if (fs::exists(kScripts / (name + ".args"))) {
    std::istringstream lines(FileBytes(kScripts / (name + ".args")));
    for (std::string line; std::getline(lines, line);)
      if (!line.empty()) runs.push_back(line);
  } else {
    runs.push_back("");
  }
  const fs::path script = kScripts / (name + ".script");
  for (const std::string& options : runs) {
    ScratchDir dir;
    if (fs::is_directory(kScripts / (name + ".before")))
      fs::copy(kScripts / (name + ".before"), dir.path, fs::copy_options::recursive);
    const RunResult result = RunRunner(options, script);
    if (!fs::exists(expected / "status")) {
      EXPECT_EQ(result.status, 0) << name << " " << options << ": " << result.stderrText;
    }
    int compared = 0;
    for (const auto& entry : fs::directory_iterator(expected)) {
      const std::string file = entry.path().filename().string();
      std::string got;
      if (file == "status") {
        got = std::to_string(result.status) + "\n";
      } else if (file == "stderr") {
        got = result.stderrText;
      } else {
        ASSERT_TRUE(fs::exists(dir.path / file)) << name << " " << options << " wrote no " << file;
        got = FileBytes(dir.path / file);
      }
      EXPECT_EQ(got, FileBytes(entry.path())) << name << " " << options << ": " << file << " differs";
      ++compared;
    }
    EXPECT_GT(compared, 0) << "the folder " << expected << " is empty";
  }
}

INSTANTIATE_TEST_SUITE_P(Scripts, ScriptTest, ::testing::ValuesIn(ScriptNames()),
                         [](const auto& info) { return info.param; });

// The README's pictures are made by scripts in docs/; each must still be
// what its script makes.
std::vector<uint8_t> ReadRgb(const fs::path& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
  return rgb;
}

TEST(ReadmeScreenshotTest, PicturesMatchTheirScripts) {
  const fs::path docs = fs::path(TESSERKA_SOURCE_DIR) / "docs";
  const struct {
    const char* script;
    const char* picture;
    std::vector<fs::path> files;  // opened at start
    const char* remake;
  } pictures[] = {
      {"screenshot.script", "editor.png", {}, "cd docs && ../build/tesserka-headless screenshot.script"},
      {"characters.script", "characters.png", {docs / "characters.bdf"},
       "cd docs && FONTCONFIG_FILE=$PWD/../tests/data/no-fonts.conf ../build/tesserka-headless characters.script "
       "characters.bdf"},
  };
  // No installed font: the Characters page marks no code point as claimed.
  const std::string noFonts = (fs::path(TESSERKA_SOURCE_DIR) / "tests/data/no-fonts.conf").string();
  setenv("FONTCONFIG_FILE", noFonts.c_str(), 1);
  for (const auto& picture : pictures) {
    ScratchDir dir;
    const RunResult result = RunRunner("", docs / picture.script, picture.files);
    ASSERT_EQ(result.status, 0) << picture.script << ": " << result.stderrText;
    const std::vector<uint8_t> made = ReadRgb(dir.path / picture.picture);
    ASSERT_EQ(made.size(), 640u * 400u * 3u) << picture.script;
    EXPECT_TRUE(made == ReadRgb(docs / picture.picture))
        << "docs/" << picture.picture << " is stale: run `" << picture.remake << "`";
  }
  unsetenv("FONTCONFIG_FILE");
}

// `frame` writes what a window shows: the screen of `screenshot` with the
// pointer's arrow drawn over it where the pointer is (the browser page paints
// the first one before its program runs), and nothing else changed.
TEST(FrameCommandTest, IsTheScreenshotWithThePointersArrow) {
  ScratchDir dir;
  std::ofstream(dir.path / "frames.script") << "frame start.png\nscreenshot start-shot.png\nmove 100 60\nwait 2\n"
                                               "frame moved.png\nscreenshot moved-shot.png\n";
  const RunResult result = RunRunner("", dir.path / "frames.script");
  ASSERT_EQ(result.status, 0) << result.stderrText;
  // The box around the dots where the frame differs from the screenshot.
  const auto changed = [&dir](const char* frameName, const char* shotName) {
    const std::vector<uint8_t> frame = ReadRgb(dir.path / frameName), shot = ReadRgb(dir.path / shotName);
    int left = 640, top = 400, right = -1, bottom = -1;
    if (frame.size() != 640u * 400u * 3u || shot.size() != frame.size()) return std::vector<int>{};
    for (int y = 0; y < 400; ++y)
      for (int x = 0; x < 640; ++x) {
        const size_t at = static_cast<size_t>(y * 640 + x) * 3;
        if (std::equal(&frame[at], &frame[at] + 3, &shot[at])) continue;
        left = std::min(left, x), top = std::min(top, y), right = std::max(right, x), bottom = std::max(bottom, y);
      }
    return std::vector<int>{left, top, right, bottom};
  };
  // The arrow, its tip at the pointer (320, 200 at the start): within a few
  // dots of it, reaching to the right and below.
  for (const auto& [frame, shot, x, y] : {std::tuple{"start.png", "start-shot.png", 320, 200},
                                          std::tuple{"moved.png", "moved-shot.png", 100, 60}}) {
    const std::vector<int> box = changed(frame, shot);
    ASSERT_EQ(box.size(), 4u) << frame;
    EXPECT_GE(box[0], x) << frame;
    EXPECT_LE(box[0], x + 2) << frame;
    EXPECT_GE(box[1], y) << frame;
    EXPECT_LE(box[1], y + 2) << frame;
    EXPECT_GT(box[2], x + 4) << frame;
    EXPECT_LT(box[2], x + 16) << frame;
    EXPECT_GT(box[3], y + 8) << frame;
    EXPECT_LT(box[3], y + 24) << frame;
  }
}

}  // namespace
