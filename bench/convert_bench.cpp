// Speed of the converter: a thousand pattern files into one BDF font.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "files/text_file.h"
#include "hosts/convert_command_line.h"
#include "hosts/desktop_services.h"

namespace {

namespace fs = std::filesystem;

// 1,000 16 x 16 pattern texts of scattered dots in a folder of their own.
struct PatternFolder {
  fs::path path;
  std::vector<std::string> args;
  PatternFolder() {
    path = fs::temp_directory_path() / ("tesserka-convert-bench-" + std::to_string(::getpid()));
    fs::remove_all(path);
    fs::create_directories(path);
    unsigned seed = 1;
    for (int k = 0; k < 1000; ++k) {
      std::vector<std::string> rows(16, std::string(16, '-'));
      for (auto& row : rows)
        for (char& c : row) {
          seed = seed * 1103515245u + 12345u;
          if ((seed >> 16) % 3 == 0) c = '#';
        }
      const std::string name = (path / ("glyph" + std::to_string(k) + ".pat")).string();
      WriteTextFile(name, rows);
      args.push_back(name);
    }
    args.push_back((path / "gaiji.bdf").string());
  }
  ~PatternFolder() { fs::remove_all(path); }
};

// The whole program's work: reading, assigning code points, writing the BDF
// file through its temporary file.
void BM_ConvertThousandPatternsToBdf(benchmark::State& state) {
  static PatternFolder folder;
  auto p = std::make_unique<Program>();
  p->services = DesktopServices(kDefaultReferenceFont);
  for (auto _ : state) {
    std::ostringstream out, err;
    if (ConvertMain(*p, folder.args, out, err) != 0) state.SkipWithError(err.str().c_str());
  }
}
BENCHMARK(BM_ConvertThousandPatternsToBdf)->Unit(benchmark::kMillisecond);

}  // namespace
