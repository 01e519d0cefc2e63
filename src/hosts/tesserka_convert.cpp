// tesserka-convert: pattern files between formats, and into fonts.
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "hosts/convert_command_line.h"
#include "hosts/desktop_services.h"

// Gives a heap-allocated Program the desktop's services, then hands ConvertMain the arguments
// after the program's name; its result is the exit status.
int main(int argc, char** argv) {
  auto program = std::make_unique<Program>();
  program->services = DesktopServices(kDefaultReferenceFont);
  const std::vector<std::string> args(argv + 1, argv + argc);
  return ConvertMain(*program, args, std::cout, std::cerr);
}
