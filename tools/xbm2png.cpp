// Turns an X BitMap file into a PNG picture (set bits black on white), used at
// build time to make the desktop icon from the bitmap drawn with the editor.
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

int NumberAfter(const std::string& text, const std::string& key) {
  size_t at = text.find(key);
  return at == std::string::npos ? 0 : std::atoi(text.c_str() + at + key.size());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: xbm2png IN.xbm OUT.png\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  std::string text = all.str();
  int width = NumberAfter(text, "_width"), height = NumberAfter(text, "_height");
  size_t brace = text.find('{');
  if (width <= 0 || height <= 0 || brace == std::string::npos) {
    std::cerr << "xbm2png: " << argv[1] << " is not an X BitMap file\n";
    return 1;
  }
  std::vector<unsigned> bytes;
  for (size_t at = text.find("0x", brace); at != std::string::npos; at = text.find("0x", at + 2))
    bytes.push_back(static_cast<unsigned>(std::strtoul(text.c_str() + at + 2, nullptr, 16)));
  const int rowBytes = (width + 7) / 8;
  if (bytes.size() < static_cast<size_t>(rowBytes * height)) {
    std::cerr << "xbm2png: " << argv[1] << " has too few bytes\n";
    return 1;
  }
  std::FILE* f = std::fopen(argv[2], "wb");
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (!f || !png || !info || setjmp(png_jmpbuf(png))) {
    std::cerr << "xbm2png: cannot write " << argv[2] << "\n";
    return 1;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_GRAY,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<png_byte> row(static_cast<size_t>(width));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      bool set = (bytes[static_cast<size_t>(y * rowBytes + x / 8)] >> (x % 8)) & 1;
      row[static_cast<size_t>(x)] = set ? 0 : 255;
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return std::fclose(f) == 0 ? 0 : 1;
}
