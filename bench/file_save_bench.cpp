// Speed of a save of a font at the 64 MB limit: replaced by rename, rewritten
// in place (a second hard link makes it so), and the question whether
// another program changed it (its bytes read again and hashed).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "files/file_save.h"
#include "files/file_stamp.h"

namespace {

namespace fs = std::filesystem;

// 63.7 MB of text, as the largest font the editor opens.
const std::string& FontBytes() {
  static const std::string bytes = [] {
    std::string text;
    for (unsigned k = 0; text.size() < (63u << 20) + (7u << 17); ++k)
      text += "STARTCHAR u" + std::to_string(k) + "\nENCODING " + std::to_string(k) + "\nBITMAP\n0F0F3C3C\nENDCHAR\n";
    return text;
  }();
  return bytes;
}

// A folder of its own beside the others' for each benchmark's life.
struct SaveFolder {
  fs::path path;
  explicit SaveFolder(const std::string& name)
      : path(fs::temp_directory_path() / (name + "-" + std::to_string(::getpid()))) {
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~SaveFolder() { fs::remove_all(path); }
  std::string File(const std::string& name) const { return (path / name).string(); }
};

void SaveEachTime(benchmark::State& state, bool linked) {
  SaveFolder folder("tesserka-save-bench");
  const std::string font = folder.File("gaiji.bdf");
  std::string reason;
  SaveFileBytes(font, FontBytes(), reason);
  if (linked) fs::create_hard_link(font, folder.File("also.bdf"));
  for (auto _ : state)
    if (!SaveFileBytes(font, FontBytes(), reason)) state.SkipWithError(reason.c_str());
}

void BM_Save64MBFontByRename(benchmark::State& state) { SaveEachTime(state, false); }
BENCHMARK(BM_Save64MBFontByRename)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Save64MBFontInPlace(benchmark::State& state) { SaveEachTime(state, true); }
BENCHMARK(BM_Save64MBFontInPlace)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_FileChangeSince64MBFont(benchmark::State& state) {
  SaveFolder folder("tesserka-stamp-bench");
  const std::string font = folder.File("gaiji.bdf");
  std::string reason, read;
  SaveFileBytes(font, FontBytes(), reason);
  FileStamp stamp;
  ReadStampedFile(font, SIZE_MAX, read, stamp);
  for (auto _ : state)
    if (FileChangedSince(font, stamp)) state.SkipWithError("the unchanged font is seen as changed");
}
BENCHMARK(BM_FileChangeSince64MBFont)->Unit(benchmark::kMillisecond);

}  // namespace
