// Turns a Unifont .hex file ("CODE:HEXBITS" per line, 32 hex digits for an
// 8 x 16 glyph, 64 for a 16 x 16 one) into a C++ source file holding a sorted
// table, so the program carries its font and reads no font file at run time.
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: fontgen FONT.hex OUT.cpp\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::cerr << "fontgen: cannot read " << argv[1] << "\n";
    return 1;
  }
  std::map<uint32_t, std::string> glyphs;
  std::string line;
  while (std::getline(in, line)) {
    auto colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string bits = line.substr(colon + 1);
    while (!bits.empty() && (bits.back() == '\r' || bits.back() == ' ')) bits.pop_back();
    if (bits.size() != 32 && bits.size() != 64) continue;
    glyphs[static_cast<uint32_t>(std::strtoul(line.substr(0, colon).c_str(), nullptr, 16))] = bits;
  }
  std::FILE* out = std::fopen(argv[2], "w");
  if (!out) {
    std::cerr << "fontgen: cannot write " << argv[2] << "\n";
    return 1;
  }
  std::fprintf(out, "// Generated from %s by fontgen; do not edit.\n#include \"platform/font.h\"\n\n", argv[1]);
  // The glyph bits are one long string literal, well past the length the
  // standard asks compilers to support; both GCC and clang take it.
  std::fprintf(out, "#pragma GCC diagnostic ignored \"-Woverlength-strings\"\n\n");
  std::fprintf(out, "namespace font_data {\nconst unsigned kGlyphCount = %zu;\n", glyphs.size());
  std::fprintf(out, "const uint32_t kCodes[] = {\n");
  int n = 0;
  for (auto& [code, bits] : glyphs) std::fprintf(out, "%u,%s", code, (++n % 16) ? "" : "\n");
  std::fprintf(out, "};\nconst uint32_t kOffsets[] = {\n");
  uint32_t offset = 0;
  n = 0;
  for (auto& [code, bits] : glyphs) {
    std::fprintf(out, "%u,%s", offset, (++n % 16) ? "" : "\n");
    offset += static_cast<uint32_t>(bits.size() / 2);
  }
  std::fprintf(out, "%u};\nconst unsigned char kBits[] =\n\"", offset);
  n = 0;
  for (auto& [code, bits] : glyphs) {
    for (size_t i = 0; i < bits.size(); i += 2) {
      std::fprintf(out, "\\x%c%c", bits[i], bits[i + 1]);
      if (++n % 32 == 0) std::fprintf(out, "\"\n\"");
    }
  }
  std::fprintf(out, "\";\n}  // namespace font_data\n");
  std::fclose(out);
  return 0;
}
