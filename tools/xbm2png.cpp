// Turns an X BitMap file into a PNG picture (set bits black on white), used at
// build time to make the desktop icon from the bitmap drawn with the editor.
// It reads with the editor's X BitMap reader and writes with the machine's
// PNG service.
#include <cstdint>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "files/pattern_files.h"
#include "files/text_file.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: xbm2png IN.xbm OUT.png\n";
    return 2;
  }
  auto program = std::make_unique<Program>();
  Program& p = *program;
  FillNibblePatterns(p.editor);
  std::vector<std::string> lines;
  if (!ReadTextFile(argv[1], SIZE_MAX, lines)) {
    std::cerr << "xbm2png: cannot read " << argv[1] << "\n";
    return 1;
  }
  const int size = XBitMapSize(lines);
  if (size == 0 || !DecodeXBitMap(p, lines, size)) {
    std::cerr << "xbm2png: " << argv[1] << " is not a square X BitMap of 1 to 64 dots a side\n";
    return 1;
  }
  DotPicture picture;
  picture.width = picture.height = size;
  for (int r = 0; r < size; ++r) {
    const std::string& row = p.files.XBitMapRows[static_cast<size_t>(r)];
    for (int c = 0; c < size; ++c) picture.dots.push_back(static_cast<size_t>(c) < row.size() && row[static_cast<size_t>(c)] == '#');
  }
  std::string bytes;
  if (!EncodePngDots(picture, bytes) || !WriteFileBytes(argv[2], bytes)) {
    std::cerr << "xbm2png: cannot write " << argv[2] << "\n";
    return 1;
  }
  return 0;
}
