// Replays the fuzz targets' seed corpus and every input that ever broke an
// invariant (fuzz/corpus/<target>/, fuzz/regressions/<target>/) through the
// same target functions libFuzzer calls.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz_targets.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

using Target = std::string (*)(const uint8_t*, size_t);

// The name does double duty: it picks the input folders below fuzz/corpus and fuzz/regressions,
// and it becomes the test's suffix, so it must match the folder and hold only letters, digits and
// underscores.
struct Replay {
  const char* name;
  Target target;
};

std::vector<fs::path> Inputs(const std::string& target) {
  std::vector<fs::path> files;
  for (const char* set : {"corpus", "regressions"}) {
    const fs::path folder = fs::path(TESSERKA_SOURCE_DIR) / "fuzz" / set / target;
    // A target may lack either folder, for example one with no regressions yet; the test itself
    // rejects an empty total.
    if (!fs::is_directory(folder)) continue;
    for (const auto& entry : fs::directory_iterator(folder))
      if (entry.is_regular_file() && entry.path().filename().string()[0] != '.') files.push_back(entry.path());
  }
  // Directory iteration has no fixed order, so sorting makes failures appear in the same order on
  // every run.
  std::sort(files.begin(), files.end());
  return files;
}

void PrintTo(const Replay& r, std::ostream* os) { *os << r.name; }

class FuzzReplay : public ::testing::TestWithParam<Replay> {};

TEST_P(FuzzReplay, EveryKeptInputKeepsTheInvariants) {
  ScratchDir dir;
  const std::vector<fs::path> files = Inputs(GetParam().name);
  // Without this, a misspelt name or missing corpus would leave the loop nothing to do and the
  // test would pass.
  ASSERT_FALSE(files.empty()) << "no corpus for " << GetParam().name;
  for (const fs::path& file : files) {
    const std::string bytes = FileBytes(file);
    // A target returns an empty string when its invariants hold; EXPECT lets the remaining files
    // run after a failure.
    EXPECT_EQ(GetParam().target(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), "")
        << file.lexically_relative(TESSERKA_SOURCE_DIR);
  }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, ::testing::Values(Replay{"loader", LoaderFuzz}, Replay{"name_editor", NameEditorFuzz},
                                           Replay{"scores", ScoresFuzz}, Replay{"png", PngFuzz},
                                           Replay{"bdf_font", BdfFontFuzz}, Replay{"hex_font", HexFontFuzz},
                                           Replay{"font_document", FontDocumentFuzz}),
                         [](const ::testing::TestParamInfo<Replay>& info) { return std::string(info.param.name); });

}  // namespace
