// Helpers of the benchmarks: a started editor on a headless machine.
#pragma once
#include <memory>
#include <utility>
#include <vector>

#include "app/startup.h"
#include "hosts/headless_runner.h"

// A program on a headless machine fed by script, started as the editor
// starts, with the date and title fixed.
inline std::unique_ptr<HeadlessSession> StartedEditor(std::vector<ScriptCommand> script = {}) {
  auto s = StartHeadless(std::move(script), HeadlessOptions{});
  s->program.editor.DateText = "Apr29/96";
  s->program.editor.TitleText = "TESSERKA";
  StartUp(s->program);
  return s;
}
