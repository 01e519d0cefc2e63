// tesserka-convert: pattern files between formats, and into fonts.
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "files/converter.h"

int main(int argc, char** argv) {
  auto program = std::make_unique<Program>();
  program->machine.host.png = LibPngCodec();
  const std::vector<std::string> args(argv + 1, argv + argc);
  return ConvertMain(*program, args, std::cout, std::cerr);
}
