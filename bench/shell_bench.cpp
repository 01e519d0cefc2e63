// Headless polling speed: the whole program fed a script of 100,000 clicks
// spread over both grids (left clicks set, right clicks reset), counted in
// ReadPointer polls per second. Goal: at least 100,000 polls/s.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "hosts/headless_runner.h"

namespace {

std::vector<ScriptCommand> ClickScript(int clicks) {
  std::string text;
  for (int k = 0; k < clicks; ++k) {
    const int grid = k % 2, row = (k / 2) % 16, column = (k / 32) % 16;
    const int x = (grid == 0 ? 20 : 363) + 16 * column + 8, y = 20 + 16 * row + 8;
    text += std::string("click ") + ((k / 512) % 2 ? "right " : "left ") + std::to_string(x) + " " +
            std::to_string(y) + "\n";
  }
  std::vector<ScriptCommand> script;
  std::string error;
  ParseScript(text, script, error);
  return script;
}

void BM_HeadlessClicks(benchmark::State& state) {
  const std::vector<ScriptCommand> script = ClickScript(static_cast<int>(state.range(0)));
  uint64_t polls = 0;
  for (auto _ : state) {
    auto session = StartHeadless(script, HeadlessOptions{});
    benchmark::DoNotOptimize(RunHeadless(*session));
    polls += session->steps;
  }
  state.counters["polls"] = benchmark::Counter(static_cast<double>(polls), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessClicks)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
