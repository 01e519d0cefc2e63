// Turns a Unifont .hex file ("CODE:HEXBITS" per line, 32 hex digits for an
// 8 x 16 glyph, 64 for a 16 x 16 one) into a C++ source file holding a sorted
// table, so the program carries its font and reads no font file at run time.
// A small index of runs of 64 glyphs comes with it: a lookup searches the
// index, then one run of codes, and reads the glyph's bits, so it touches a
// few pages of the table instead of pages all over it.
//
//   fontgen FONT.hex OUT.cpp [FOLDER RANGES]
//
// With a folder and ranges ("0000-00FF,2500-259F"), only the glyphs in the
// ranges are compiled in; the others go to FOLDER/tesserka-glyphs-HASH.bin
// (HASH: 16 hex digits of its bytes' FNV-1a hash, so a browser may keep it
// for good), which the program loads when it first draws one of them. The
// compiled part names that file and lists the spans of codes it holds, so
// every character's width is known before it arrives. The file's layout
// (little-endian): "TSKG", version 1, glyph count, run length, the codes,
// the runs (first code, bits offset, 64-bit wide mask), the size of the
// bits, the bits.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Glyphs a run of the index covers (at most 64: one bit each in its mask).
constexpr unsigned kRunLength = 64;
constexpr const char* kLaterPrefix = "tesserka-glyphs-";

using Glyphs = std::map<uint32_t, std::string>;  // code -> hex bits

struct Run {
  uint32_t first, offset;
  uint64_t wide;
};

// The index of runs of a table, and its bits as bytes.
std::vector<Run> RunsOf(const Glyphs& glyphs, std::string& bits) {
  std::vector<Run> runs;
  unsigned n = 0;
  for (auto& [code, hex] : glyphs) {
    if (n % kRunLength == 0) runs.push_back({code, static_cast<uint32_t>(bits.size()), 0});
    if (hex.size() == 64) runs.back().wide |= uint64_t{1} << (n % kRunLength);
    for (size_t i = 0; i < hex.size(); i += 2)
      bits += static_cast<char>(std::strtoul(hex.substr(i, 2).c_str(), nullptr, 16));
    ++n;
  }
  return runs;
}

// "0000-00FF,2500-259F": whether a code is in one of the ranges.
std::vector<std::pair<uint32_t, uint32_t>> ParseRanges(const std::string& text) {
  std::vector<std::pair<uint32_t, uint32_t>> ranges;
  std::stringstream in(text);
  for (std::string item; std::getline(in, item, ',');) {
    const size_t dash = item.find('-');
    const uint32_t first = static_cast<uint32_t>(std::strtoul(item.substr(0, dash).c_str(), nullptr, 16));
    const uint32_t last =
        dash == std::string::npos ? first : static_cast<uint32_t>(std::strtoul(item.substr(dash + 1).c_str(), nullptr, 16));
    ranges.push_back({first, last});
  }
  return ranges;
}

void Put32(std::string& out, uint32_t v) {
  for (int k = 0; k < 4; ++k) out += static_cast<char>((v >> (8 * k)) & 0xFF);
}

std::string LaterFile(const Glyphs& glyphs) {
  std::string bits;
  const std::vector<Run> runs = RunsOf(glyphs, bits);
  std::string out = "TSKG";
  Put32(out, 1);
  Put32(out, static_cast<uint32_t>(glyphs.size()));
  Put32(out, kRunLength);
  for (auto& entry : glyphs) Put32(out, entry.first);
  for (const Run& r : runs) {
    Put32(out, r.first);
    Put32(out, r.offset);
    Put32(out, static_cast<uint32_t>(r.wide));
    Put32(out, static_cast<uint32_t>(r.wide >> 32));
  }
  Put32(out, static_cast<uint32_t>(bits.size()));
  return out + bits;
}

std::string HashName(const std::string& bytes) {
  uint64_t h = 14695981039346656037ull;
  for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
  char name[64];
  std::snprintf(name, sizeof name, "%s%016llx.bin", kLaterPrefix, static_cast<unsigned long long>(h));
  return name;
}

// Writes the file into the folder and removes the ones an earlier table left.
bool WriteLater(const std::string& folder, const std::string& name, const std::string& bytes) {
  namespace fs = std::filesystem;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    const std::string other = entry.path().filename().string();
    if (other != name && other.rfind(kLaterPrefix, 0) == 0) fs::remove(entry.path(), error);
  }
  std::ofstream out(fs::path(folder) / name, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out.flush());
}

void WriteTable(std::FILE* out, const Glyphs& glyphs) {
  std::fprintf(out, "const unsigned kGlyphCount = %zu;\n", glyphs.size());
  std::fprintf(out, "const uint32_t kCodes[] = {\n");
  int n = 0;
  for (auto& entry : glyphs) std::fprintf(out, "%u,%s", entry.first, (++n % 16) ? "" : "\n");
  if (glyphs.empty()) std::fprintf(out, "0");
  // The index: for each run, its first code, where its glyphs' bits start and
  // which of its glyphs are 16 dots wide.
  std::string bits;
  const std::vector<Run> runs = RunsOf(glyphs, bits);
  std::fprintf(out, "};\nconst unsigned kRunLength = %u;\nconst FontRun kRuns[] = {\n", kRunLength);
  for (const Run& r : runs)
    std::fprintf(out, "{%u,%u,0x%llxu},\n", r.first, r.offset, static_cast<unsigned long long>(r.wide));
  if (runs.empty()) std::fprintf(out, "{0,0,0}");
  std::fprintf(out, "};\nconst unsigned kRunCount = %zu;\n", runs.size());
  std::fprintf(out, "const unsigned char kBits[] =\n\"");
  for (size_t i = 0; i < bits.size(); ++i) {
    std::fprintf(out, "\\x%02x", static_cast<unsigned char>(bits[i]));
    if ((i + 1) % 32 == 0) std::fprintf(out, "\"\n\"");
  }
  std::fprintf(out, "\";\n");
}

// The spans of consecutive codes of the same width among the glyphs.
void WriteSpans(std::FILE* out, const Glyphs& later) {
  std::fprintf(out, "const FontSpan kLaterSpans[] = {\n");
  size_t count = 0;
  for (auto it = later.begin(); it != later.end();) {
    const uint32_t first = it->first;
    const size_t width = it->second.size();
    uint32_t last = first;
    for (++it; it != later.end() && it->first == last + 1 && it->second.size() == width; ++it) last = it->first;
    std::fprintf(out, "{%u,%u,%d},%s", first, last, width == 64 ? 1 : 0, (++count % 8) ? "" : "\n");
  }
  if (count == 0) std::fprintf(out, "{1,0,0}");
  std::fprintf(out, "};\nconst unsigned kLaterSpanCount = %zu;\n", count);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 5) {
    std::cerr << "usage: fontgen FONT.hex OUT.cpp [FOLDER RANGES]\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::cerr << "fontgen: cannot read " << argv[1] << "\n";
    return 1;
  }
  Glyphs glyphs;
  std::string line;
  while (std::getline(in, line)) {
    auto colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string bits = line.substr(colon + 1);
    while (!bits.empty() && (bits.back() == '\r' || bits.back() == ' ')) bits.pop_back();
    if (bits.size() != 32 && bits.size() != 64) continue;
    glyphs[static_cast<uint32_t>(std::strtoul(line.substr(0, colon).c_str(), nullptr, 16))] = bits;
  }
  Glyphs later;
  std::string laterName;
  if (argc == 5) {
    const auto ranges = ParseRanges(argv[4]);
    for (auto it = glyphs.begin(); it != glyphs.end();) {
      bool first = false;
      for (auto [lo, hi] : ranges) first = first || (it->first >= lo && it->first <= hi);
      if (first) {
        ++it;
      } else {
        later.insert(*it);
        it = glyphs.erase(it);
      }
    }
    const std::string bytes = LaterFile(later);
    laterName = HashName(bytes);
    if (!WriteLater(argv[3], laterName, bytes)) {
      std::cerr << "fontgen: cannot write " << argv[3] << "/" << laterName << "\n";
      return 1;
    }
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
  std::fprintf(out, "namespace font_data {\n");
  WriteTable(out, glyphs);
  std::fprintf(out, "const char kLaterFile[] = \"%s\";\n", laterName.c_str());
  WriteSpans(out, later);
  std::fprintf(out, "}  // namespace font_data\n");
  return std::fclose(out) == 0 ? 0 : 1;
}
