// Helpers of the benchmarks: a started editor on a headless machine, and a
// scratch folder holding a font made for a benchmark.
#pragma once
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/startup.h"
#include "files/text_file.h"
#include "fonts/font_writer.h"
#include "hosts/headless_runner.h"

// A folder of its own under the temporary folder holding the font as a BDF
// file of that name; removed with everything in it at the end.
struct BenchFontFolder {
  std::filesystem::path path, font;
  BenchFontFolder(const std::string& folder, const std::string& file, const PatternFont& f) {
    path = std::filesystem::temp_directory_path() / (folder + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    font = path / file;
    WriteFileBytes(font.string(), BdfText(f));
  }
  BenchFontFolder(const BenchFontFolder&) = delete;
  BenchFontFolder& operator=(const BenchFontFolder&) = delete;
  ~BenchFontFolder() { std::filesystem::remove_all(path); }
};

// A program on a headless machine fed by script, started as the editor
// starts, with the date and title fixed; its slow work runs on worker when
// one is given (which must outlive the session).
inline std::unique_ptr<HeadlessSession> StartedEditor(std::vector<ScriptCommand> script = {},
                                                      WorkerThread* worker = nullptr) {
  HeadlessOptions options;
  options.worker = worker;
  auto s = StartHeadless(std::move(script), options);
  s->program.editor.DateText = "Apr29/96";
  s->program.editor.TitleText = "TESSERKA";
  StartUp(s->program);
  return s;
}
