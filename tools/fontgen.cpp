// Turns a Unifont .hex file ("CODE:HEXBITS" per line, 32 hex digits for an
// 8 x 16 glyph, 64 for a 16 x 16 one) into a C++ source file holding a sorted
// table, so the program carries its font and reads no font file at run time.
// A small index of runs of 64 glyphs comes with it: a lookup searches the
// index, then one run of codes, and reads the glyph's bits, so it touches a
// few pages of the table instead of pages all over it.
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

// Glyphs a run of the index covers (at most 64: one bit each in its mask).
constexpr unsigned kRunLength = 64;
struct FontRunText {
  uint32_t first, offset;
  uint64_t wide;
};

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
  // The index: for each run, its first code, where its glyphs' bits start and
  // which of its glyphs are 16 dots wide.
  std::fprintf(out, "};\nconst unsigned kRunLength = %u;\nconst FontRun kRuns[] = {\n", kRunLength);
  uint32_t offset = 0;
  n = 0;
  FontRunText run{0, 0, 0};
  for (auto& [code, bits] : glyphs) {
    if (n % kRunLength == 0) run = {code, offset, 0};
    if (bits.size() == 64) run.wide |= uint64_t{1} << (n % kRunLength);
    offset += static_cast<uint32_t>(bits.size() / 2);
    if (++n % kRunLength == 0 || n == static_cast<int>(glyphs.size()))
      std::fprintf(out, "{%u,%u,0x%llxu},\n", run.first, run.offset, static_cast<unsigned long long>(run.wide));
  }
  std::fprintf(out, "};\nconst unsigned kRunCount = %zu;\n", (glyphs.size() + kRunLength - 1) / kRunLength);
  std::fprintf(out, "const unsigned char kBits[] =\n\"");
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
