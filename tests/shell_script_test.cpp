// Runs every tests/scripts/NAME.script through the real headless runner in a
// scratch directory and compares what it writes with the expected files kept
// in tests/scripts/NAME/. The runner's exit status is compared as the file
// "status" (0 when the folder holds none) and its standard error as "stderr"
// when the folder holds one. NAME.args, when present, holds the runner's
// options, one line per run; every run must give the same files.
#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "test_support.h"

namespace fs = std::filesystem;

namespace {

const fs::path kScripts = fs::path(TESSERKA_SOURCE_DIR) / "tests" / "scripts";

std::string ReadAll(const fs::path& path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream all;
  all << f.rdbuf();
  return all.str();
}

std::vector<std::string> ScriptNames() {
  std::vector<std::string> names;
  if (fs::is_directory(kScripts))
    for (const auto& entry : fs::directory_iterator(kScripts))
      if (entry.path().extension() == ".script") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string Quoted(const std::string& s) { return "'" + s + "'"; }

// Runs the headless runner on the script in the current directory; returns
// its exit status and leaves its standard error in the file "stderr".
int RunRunner(const std::string& options, const fs::path& script) {
  const std::string command =
      Quoted(TESSERKA_HEADLESS) + " " + options + " " + Quoted(script.string()) + " >/dev/null 2>stderr";
  int raw = std::system(command.c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

struct ScriptTest : ::testing::TestWithParam<std::string> {};

TEST_P(ScriptTest, WritesTheExpectedFiles) {
  const std::string name = GetParam();
  const fs::path script = kScripts / (name + ".script");
  const fs::path expected = kScripts / name;
  ASSERT_TRUE(fs::is_directory(expected)) << "no expected files for " << name;
  std::vector<std::string> runs;
  if (fs::exists(kScripts / (name + ".args"))) {
    std::istringstream lines(ReadAll(kScripts / (name + ".args")));
    for (std::string line; std::getline(lines, line);)
      if (!line.empty()) runs.push_back(line);
  } else {
    runs.push_back("");
  }
  for (const std::string& options : runs) {
    ScratchDir dir;
    const int status = RunRunner(options, script);
    std::ofstream(dir.path / "status") << status << "\n";
    if (!fs::exists(expected / "status")) {
      EXPECT_EQ(status, 0) << name << " " << options << ": " << ReadAll(dir.path / "stderr");
    }
    int compared = 0;
    for (const auto& entry : fs::directory_iterator(expected)) {
      const fs::path produced = dir.path / entry.path().filename();
      ASSERT_TRUE(fs::exists(produced)) << name << " " << options << " wrote no " << entry.path().filename();
      EXPECT_EQ(ReadAll(produced), ReadAll(entry.path()))
          << name << " " << options << ": " << entry.path().filename() << " differs";
      ++compared;
    }
    EXPECT_GT(compared, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Scripts, ScriptTest, ::testing::ValuesIn(ScriptNames()),
                         [](const auto& info) { return info.param; });

// The README's picture is made from docs/screenshot.script; it must still be
// what the script makes.
std::vector<uint8_t> ReadRgb(const fs::path& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
  return rgb;
}

TEST(ReadmeScreenshotTest, PictureMatchesItsScript) {
  const fs::path docs = fs::path(TESSERKA_SOURCE_DIR) / "docs";
  ScratchDir dir;
  ASSERT_EQ(RunRunner("", docs / "screenshot.script"), 0) << ReadAll(dir.path / "stderr");
  const std::vector<uint8_t> made = ReadRgb(dir.path / "editor.png");
  ASSERT_EQ(made.size(), 640u * 400u * 3u);
  EXPECT_TRUE(made == ReadRgb(docs / "editor.png")) << "docs/editor.png is stale: run `cd docs && ../build/tesserka-headless screenshot.script`";
}

}  // namespace
