// tesserka-convert: pattern files between formats, and into fonts.
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "hosts/convert_command_line.h"
#include "platform/font_folders.h"
#include "platform/woff2_codec.h"

int main(int argc, char** argv) {
  auto program = std::make_unique<Program>();
  program->machine.host.png = LibPngCodec();
  program->machine.host.woff2 = EncodeWoff2;
  program->machine.host.rescanFonts = RescanFontFolder;
  const std::vector<std::string> args(argv + 1, argv + argc);
  return ConvertMain(*program, args, std::cout, std::cerr);
}
