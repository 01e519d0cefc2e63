// Helpers shared by the tests: a fresh program driven by a headless script,
// and a scratch directory that the test works in.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "app/font_opening.h"
#include "app/startup.h"
#include "hosts/headless_runner.h"

// A program fed by the script text (script commands, one a line).
inline std::unique_ptr<HeadlessSession> Session(const std::string& script, HeadlessOptions options = {}) {
  std::vector<ScriptCommand> commands;
  std::string error;
  EXPECT_TRUE(ParseScript(script, commands, error)) << error;
  return StartHeadless(std::move(commands), options);
}

// A program that has run its start-up; the script then feeds whatever the
// test calls next. Operations that poll past the script's end throw
// ProgramEnd, which RunUntilEnd catches.
inline std::unique_ptr<HeadlessSession> StartedSession(const std::string& script = "", HeadlessOptions options = {}) {
  auto s = Session(script, options);
  s->program.editor.DateText = "Apr29/96";
  s->program.editor.TitleText = "TESSERKA";
  StartUp(s->program);
  return s;
}

// Runs f, returning the exit status when it ends the program, -1 otherwise.
template <typename F>
int RunUntilEnd(F&& f) {
  try {
    f();
  } catch (const ProgramEnd& end) {
    return end.status;
  }
  return -1;
}

// Runs the whole program on the script; returns its exit status.
inline int RunScript(HeadlessSession& s) { return RunHeadless(s); }

// Colour number of a dot of the shown screen (text layer included).
inline int ShownDot(const Program& p, int x, int y) {
  static std::vector<uint8_t> dots(kScreenWidth * kScreenHeight);
  ComposeShown(p.machine.display, dots.data());
  return dots[static_cast<size_t>(y * kScreenWidth + x)];
}

// The whole content of a file ("" when it cannot be read).
inline std::string FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

// A fresh empty directory that is the working directory for the test's life.
struct ScratchDir {
  std::filesystem::path old, path;
  ScratchDir() {
    old = std::filesystem::current_path();
    path = std::filesystem::temp_directory_path() /
           ("tesserka-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    std::filesystem::current_path(path);
  }
  ~ScratchDir() {
    std::filesystem::current_path(old);
    std::filesystem::remove_all(path);
  }
  static int& counter() {
    static int n = 0;
    return n;
  }
};

// Opens the font as the document the one way the editor does, its
// Characters page left at once with Escape (the key goes ahead of the rest
// of the script, and is taken out again when no page was shown).
inline bool OpenFontLeavingPage(HeadlessSession& s, const std::string& name, std::string& error) {
  std::vector<ScriptCommand> escape;
  std::string why;
  EXPECT_TRUE(ParseScript("key escape\n", escape, why)) << why;
  const size_t at = s.next;
  s.script.insert(s.script.begin() + static_cast<std::ptrdiff_t>(at), escape.begin(), escape.end());
  const bool opened = OpenFontDocument(s.program, name, error);
  if (s.next <= at) s.script.erase(s.script.begin() + static_cast<std::ptrdiff_t>(at));
  return opened;
}
