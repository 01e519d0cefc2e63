#include "fonts/stored_woff2.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/big_endian.h"

namespace {

// The tags a WOFF2 table directory names by their index in this table.
constexpr std::array<std::string_view, 63> kKnownTags = {
    "cmap", "head", "hhea", "hmtx", "maxp", "name", "OS/2", "post", "cvt ", "fpgm", "glyf", "loca", "prep",
    "CFF ", "VORG", "EBDT", "EBLC", "gasp", "hdmx", "kern", "LTSH", "PCLT", "VDMX", "vhea", "vmtx", "BASE",
    "GDEF", "GPOS", "GSUB", "EBSC", "JSTF", "MATH", "CBDT", "CBLC", "COLR", "CPAL", "SVG ", "sbix", "acnt",
    "avar", "bdat", "bloc", "bsln", "cvar", "fdsc", "feat", "fmtx", "fvar", "gvar", "hsty", "just", "lcar",
    "mort", "morx", "opbd", "prop", "trak", "Zapf", "Silf", "Glat", "Gloc", "Feat", "Sill"};
constexpr uint8_t kArbitraryTag = 63;
// Transform version 3 of glyf and loca is their null transform; version 0
// of every other table is.
constexpr uint8_t kNullGlyfLocaTransform = 3 << 6;
constexpr size_t kMaxMetaBlock = size_t{1} << 24;

struct Table {
  std::string tag;
  uint32_t offset = 0, length = 0;
};

// Seven bits a byte, most significant first, the high bit marking that
// more follow; no leading zero groups.
void PutBase128(std::string& out, uint32_t v) {
  int groups = 1;
  while (groups < 5 && (v >> (7 * groups)) != 0) ++groups;
  for (int g = groups - 1; g >= 0; --g)
    out.push_back(static_cast<char>((v >> (7 * g) & 0x7F) | (g > 0 ? 0x80 : 0)));
}

uint32_t Padded4(uint32_t n) { return (n + 3) & ~uint32_t{3}; }

// The table records of an sfnt, or none when the directory or a table lies
// outside the bytes.
bool ReadTables(const std::string& ttf, std::vector<Table>& tables) {
  if (ttf.size() < 12) return false;
  const size_t count = GetU16(ttf, 4);
  if (count == 0 || ttf.size() < 12 + 16 * count) return false;
  for (size_t i = 0; i < count; ++i) {
    const size_t at = 12 + 16 * i;
    Table t{ttf.substr(at, 4), GetU32(ttf, at + 8), GetU32(ttf, at + 12)};
    if (t.offset > ttf.size() || t.length > ttf.size() - t.offset) return false;
    tables.push_back(std::move(t));
  }
  return true;
}

// Bits put into bytes least significant first, as Brotli reads them.
struct BitWriter {
  std::string& out;
  int used = 8;  // bits taken in the last byte
  void Put(uint32_t value, int bits) {
    for (int i = 0; i < bits; ++i) {
      if (used == 8) {
        out.push_back('\0');
        used = 0;
      }
      if (value >> i & 1) out.back() = static_cast<char>(static_cast<uint8_t>(out.back()) | 1u << used);
      ++used;
    }
  }
  void Align() { used = 8; }
};

// A Brotli stream that holds the data as uncompressed meta-blocks of at most
// 2^24 bytes each, closed by an empty last meta-block.
std::string StoredBrotli(std::string_view data) {
  std::string out;
  BitWriter bits{out};
  bits.Put(0, 1);  // a window of 2^16 - 16 bytes: no distances are used
  for (size_t at = 0; at < data.size(); at += kMaxMetaBlock) {
    const size_t length = std::min(kMaxMetaBlock, data.size() - at);
    const uint32_t field = static_cast<uint32_t>(length - 1);
    const int nibbles = field < (1u << 16) ? 4 : field < (1u << 20) ? 5 : 6;
    bits.Put(0, 1);  // not the last
    bits.Put(static_cast<uint32_t>(nibbles - 4), 2);
    bits.Put(field, 4 * nibbles);
    bits.Put(1, 1);  // uncompressed
    bits.Align();
    out.append(data.substr(at, length));
  }
  bits.Put(1, 1);  // the last
  bits.Put(1, 1);  // and empty
  return out;
}

void PutDirectoryEntry(std::string& out, const Table& t) {
  uint8_t flags = kArbitraryTag;
  for (size_t i = 0; i < kKnownTags.size(); ++i)
    if (kKnownTags[i] == t.tag) flags = static_cast<uint8_t>(i);
  if (t.tag == "glyf" || t.tag == "loca") flags |= kNullGlyfLocaTransform;
  out.push_back(static_cast<char>(flags));
  if (flags == kArbitraryTag) out += t.tag;
  PutBase128(out, t.length);
}

}  // namespace

bool StoredWoff2(const std::string& ttf, std::string& woff2) {
  std::vector<Table> tables;
  if (!ReadTables(ttf, tables)) return false;
  uint64_t sfntSize = 12 + 16 * tables.size();
  std::string data;
  for (const Table& t : tables) {
    sfntSize += Padded4(t.length);
    data.append(ttf, t.offset, t.length);
  }
  if (sfntSize > UINT32_MAX) return false;
  std::string out;
  PutU32(out, 0x774F4632);  // "wOF2"
  PutU32(out, GetU32(ttf, 0));
  PutU32(out, 0);  // the file's length, set below
  PutU16(out, static_cast<uint16_t>(tables.size()));
  PutU16(out, 0);
  PutU32(out, static_cast<uint32_t>(sfntSize));
  PutU32(out, 0);  // the Brotli stream's length, set below
  PutU16(out, 1);  // the font's version, 1.0
  PutU16(out, 0);
  for (int i = 0; i < 5; ++i) PutU32(out, 0);  // no metadata, no private data
  for (const Table& t : tables) PutDirectoryEntry(out, t);
  const std::string stream = StoredBrotli(data);
  out += stream;
  out.resize(Padded4(static_cast<uint32_t>(out.size())), '\0');
  if (out.size() > UINT32_MAX) return false;
  SetU32(out, 8, static_cast<uint32_t>(out.size()));
  SetU32(out, 20, static_cast<uint32_t>(stream.size()));
  woff2 = std::move(out);
  return true;
}
