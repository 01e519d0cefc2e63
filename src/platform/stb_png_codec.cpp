#include "platform/stb_png_codec.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/big_endian.h"

// Only stb's PNG reader, working on bytes in memory; its writer only for the
// deflate stream.
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#define STBI_WRITE_NO_STDIO
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

// stb_image does not check the chunks' CRCs, inflates every byte of image
// data it is given and reads a palette index past the palette from memory it
// never set. So the file is first taken apart here, with the checks libpng
// makes: every chunk whole and its CRC right (an ancillary chunk with a wrong
// one is dropped, as libpng drops it), the header valid, the image data
// inflated only as far as the rows the header declares need. stb then decodes a clean copy of the picture (the
// header, a palette filled out to 256 entries, a valid tRNS, the rows stored
// uncompressed): unfiltering, interlacing, bit depths and colour types.

namespace {

constexpr std::array<uint32_t, 256> kCrcTable = [] {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}();

// The CRC-32 of PNG chunks (ISO 3309, as zlib's crc32).
uint32_t Crc32(std::string_view bytes) {
  uint32_t c = 0xFFFFFFFFu;
  for (char b : bytes) c = kCrcTable[(c ^ uint8_t(b)) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

// The Adler-32 of a zlib stream.
uint32_t Adler32(const uint8_t* data, size_t size) {
  uint32_t a = 1, b = 0;
  for (size_t k = 0; k < size; ++k) {
    a = (a + data[k]) % 65521u;
    b = (b + a) % 65521u;
  }
  return (b << 16) | a;
}

void AppendChunk(std::string& out, const char* type, std::string_view data) {
  PutU32(out, static_cast<uint32_t>(data.size()));
  const size_t start = out.size();
  out.append(type, 4);
  out.append(data);
  PutU32(out, Crc32(std::string_view(out).substr(start)));
}

enum ColourType : uint8_t { kGrey = 0, kRgb = 2, kPalette = 3, kGreyAlpha = 4, kRgba = 6 };

// What the decoder takes from the chunks.
struct PngParts {
  std::string_view header;        // IHDR's 13 bytes
  uint32_t width = 0, height = 0;
  uint8_t depth = 0, colourType = 0, interlace = 0;
  std::string_view palette;       // PLTE, when one came before the image data
  std::string_view transparency;  // tRNS, likewise
  std::string imageData;          // the IDAT chunks' data, joined
};

int Channels(uint8_t colourType) {
  switch (colourType) {
    case kRgb: return 3;
    case kGreyAlpha: return 2;
    case kRgba: return 4;
    default: return 1;
  }
}

// The bit depths each colour type allows.
bool IsValidDepth(uint8_t colourType, uint8_t depth) {
  switch (colourType) {
    case kGrey: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case kPalette: return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case kRgb:
    case kGreyAlpha:
    case kRgba: return depth == 8 || depth == 16;
    default: return false;
  }
}

bool ReadHeader(std::string_view data, PngParts& parts) {
  if (data.size() != 13) return false;
  parts.header = data;
  parts.width = GetU32(data, 0);
  parts.height = GetU32(data, 4);
  parts.depth = uint8_t(data[8]);
  parts.colourType = uint8_t(data[9]);
  parts.interlace = uint8_t(data[12]);
  return parts.width >= 1 && parts.height >= 1 && parts.width <= 0x7FFFFFFFu && parts.height <= 0x7FFFFFFFu &&
         IsValidDepth(parts.colourType, parts.depth) && data[10] == 0 && data[11] == 0 && parts.interlace <= 1;
}

bool IsChunkType(std::string_view type) {
  for (char c : type)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
  return true;
}

// Walks the chunks from the header to IEND. A critical chunk this decoder
// does not know, a critical chunk with a wrong CRC, a palette or header out
// of place, or a file ending before IEND refuses the file as damaged. A side
// beyond maxSide refuses it as too large where libpng does: at the start of
// the image data, when the chunks before it have been read.
PngDecoding ReadChunks(std::string_view bytes, int maxSide, PngParts& parts) {
  constexpr PngDecoding kDamaged = PngDecoding::Damaged;
  size_t at = 8;
  bool seenHeader = false, seenData = false;
  while (bytes.size() - at >= 8) {
    const uint32_t length = GetU32(bytes, at);
    const std::string_view type = bytes.substr(at + 4, 4);
    if (type == "IDAT" && seenHeader && !seenData &&
        (parts.width > uint32_t(maxSide) || parts.height > uint32_t(maxSide)))
      return PngDecoding::TooLarge;
    if (length > 0x7FFFFFFFu || bytes.size() - at - 12 < length || bytes.size() - at < 12) return kDamaged;
    const std::string_view data = bytes.substr(at + 8, length);
    const bool critical = (type[0] & 0x20) == 0;
    const bool crcRight = Crc32(bytes.substr(at + 4, 4 + size_t{length})) == GetU32(bytes, at + 8 + length);
    at += 12 + size_t{length};
    if (!IsChunkType(type) || (critical && !crcRight) || (!seenHeader && type != "IHDR")) return kDamaged;
    if (!crcRight) continue;
    if (type == "IHDR") {
      if (seenHeader || !ReadHeader(data, parts)) return kDamaged;
      seenHeader = true;
    } else if (type == "PLTE") {
      if (seenData || !parts.palette.empty()) return kDamaged;
      parts.palette = data;
    } else if (type == "IDAT") {
      parts.imageData.append(data);
      seenData = true;
    } else if (type == "IEND") {
      return seenData ? PngDecoding::Decoded : kDamaged;
    } else if (critical) {
      return kDamaged;
    } else if (type == "tRNS" && !seenData) {
      parts.transparency = data;
    }
  }
  return kDamaged;
}

// The bytes the inflated image data holds for the rows: each row, of each
// interlace pass that has dots, with its filter byte in front.
size_t RowDataSize(const PngParts& p) {
  const size_t bitsPerDot = size_t{p.depth} * size_t(Channels(p.colourType));
  auto passSize = [&](uint32_t w, uint32_t h) { return w == 0 || h == 0 ? 0 : h * ((w * bitsPerDot + 7) / 8 + 1); };
  if (p.interlace == 0) return passSize(p.width, p.height);
  // Adam7: first column and row of each pass, and its steps.
  static constexpr uint32_t kX0[7] = {0, 4, 0, 2, 0, 1, 0}, kY0[7] = {0, 0, 4, 0, 2, 0, 1};
  static constexpr uint32_t kDx[7] = {8, 8, 4, 4, 2, 2, 1}, kDy[7] = {8, 8, 8, 4, 4, 2, 2};
  size_t total = 0;
  for (int k = 0; k < 7; ++k) {
    const uint32_t w = p.width > kX0[k] ? (p.width - kX0[k] + kDx[k] - 1) / kDx[k] : 0;
    const uint32_t h = p.height > kY0[k] ? (p.height - kY0[k] + kDy[k] - 1) / kDy[k] : 0;
    total += passSize(w, h);
  }
  return total;
}

// Inflates the image data into rows: exactly their bytes, or false when the
// stream is damaged or ends before them. The stream is read as zlib reads it
// for libpng: up to the first byte of output past the rows, so that what
// follows the rows (gigabytes of compressed zeros, a cut, damage) is not
// read, but a damaged block header or checksum met before then refuses the
// file. stb's inflater is called directly to see how far it came.
bool InflateRows(const PngParts& p, std::vector<uint8_t>& rows) {
  constexpr size_t kMargin = 65536;  // more than the longest stored block, so the rows are written whole
  const size_t needed = RowDataSize(p);
  if (needed + kMargin > size_t{0x7FFFFFFF}) return false;
  rows.assign(needed + kMargin, 0);
  auto zlib = std::make_unique<stbi__zbuf>();
  zlib->zbuffer = reinterpret_cast<stbi_uc*>(const_cast<char*>(p.imageData.data()));
  zlib->zbuffer_end = zlib->zbuffer + p.imageData.size();
  const bool ended = stbi__do_zlib(zlib.get(), reinterpret_cast<char*>(rows.data()), static_cast<int>(rows.size()), 0, 1);
  // Where it ended, or where the block it stopped in began (past the margin:
  // where the write that did not fit began, beyond the rows).
  const auto made = static_cast<size_t>(zlib->zout - zlib->zout_start);
  bool whole = made > needed;
  if (ended && made == needed)  // the stream ends with the rows: its checksum, the last four bytes
    whole = p.imageData.size() >= 6 && Adler32(rows.data(), needed) == GetU32(p.imageData, p.imageData.size() - 4);
  rows.resize(needed);
  return whole;
}

// The palette and tRNS chunks stb is given: a palette needs 1 to 256 whole
// entries and is filled out to 256 with opaque black (what libpng shows for
// an index past the palette); a tRNS libpng ignores (too long for the
// palette, the wrong length for the colour type, beside an alpha channel)
// is left out.
bool CleanPalette(const PngParts& p, std::string& palette, std::string& transparency) {
  palette.clear();
  transparency.clear();
  if (p.colourType == kPalette) {
    if (p.palette.empty() || p.palette.size() % 3 != 0 || p.palette.size() > 768) return false;
    palette = std::string(p.palette);
    palette.resize(768, '\0');
    if (!p.transparency.empty() && p.transparency.size() <= p.palette.size() / 3)
      transparency = std::string(p.transparency);
    return true;
  }
  const size_t keyBytes = p.colourType == kGrey ? 2 : p.colourType == kRgb ? 6 : 0;
  if (keyBytes == 0 || p.transparency.size() != keyBytes) return true;
  // libpng takes a key's samples to the bit depth by their low bits.
  const uint32_t maxSample = (1u << p.depth) - 1;
  for (size_t k = 0; k < keyBytes; k += 2) {
    PutU16(transparency, static_cast<uint16_t>(GetU16(p.transparency, k) & maxSample));
  }
  return true;
}

// A PNG of the same picture that stb reads safely: header, palette, tRNS and
// the rows in stored deflate blocks.
std::string CleanPng(const PngParts& p, const std::vector<uint8_t>& rows, const std::string& palette,
                     const std::string& transparency) {
  std::string out("\x89PNG\r\n\x1a\n", 8);
  AppendChunk(out, "IHDR", p.header);
  if (!palette.empty()) AppendChunk(out, "PLTE", palette);
  if (!transparency.empty()) AppendChunk(out, "tRNS", transparency);
  std::string zlib("\x78\x01", 2);
  size_t at = 0;
  do {
    const size_t n = std::min<size_t>(rows.size() - at, 65535);
    zlib.push_back(at + n == rows.size() ? 1 : 0);  // the last block says so
    zlib.push_back(static_cast<char>(n & 0xFF));
    zlib.push_back(static_cast<char>(n >> 8));
    zlib.push_back(static_cast<char>(~n & 0xFF));
    zlib.push_back(static_cast<char>((~n >> 8) & 0xFF));
    zlib.append(reinterpret_cast<const char*>(rows.data()) + at, n);
    at += n;
  } while (at < rows.size());
  PutU32(zlib, Adler32(rows.data(), rows.size()));
  AppendChunk(out, "IDAT", zlib);
  AppendChunk(out, "IEND", "");
  return out;
}

// A 16-bit sample made 8-bit exactly as libpng's png_set_scale_16 does it
// (the nearest of the 256 levels), so both decoders see the same colours.
uint8_t ScaleSample16(uint16_t v) {
  const int high = v >> 8, low = v & 0xFF;
  return static_cast<uint8_t>(high + (((low - high + 128) * 65535) >> 24));
}

// Decodes the clean copy as 8-bit RGBA dots (16-bit samples scaled).
bool DecodeClean(const std::string& png, bool sixteenBits, std::vector<uint8_t>& rgba) {
  const auto* data = reinterpret_cast<const stbi_uc*>(png.data());
  const int size = static_cast<int>(png.size());
  int w = 0, h = 0, channels = 0;
  if (sixteenBits) {
    stbi_us* samples = stbi_load_16_from_memory(data, size, &w, &h, &channels, 4);
    if (!samples) return false;
    rgba.resize(size_t(w) * size_t(h) * 4);
    for (size_t k = 0; k < rgba.size(); ++k) rgba[k] = ScaleSample16(samples[k]);
    stbi_image_free(samples);
    return true;
  }
  stbi_uc* samples = stbi_load_from_memory(data, size, &w, &h, &channels, 4);
  if (!samples) return false;
  rgba.assign(samples, samples + size_t(w) * size_t(h) * 4);
  stbi_image_free(samples);
  return true;
}

}  // namespace

PngDecoding StbDecodePngDots(std::string_view bytes, int maxSide, DotPicture& picture) {
  if (!HasPngSignature(bytes)) return PngDecoding::Damaged;
  PngParts parts;
  const PngDecoding chunks = ReadChunks(bytes, std::min(maxSide, kPngMaxSide), parts);
  if (chunks != PngDecoding::Decoded) return chunks;
  std::vector<uint8_t> rows, rgba;
  std::string palette, transparency;
  if (!CleanPalette(parts, palette, transparency) || !InflateRows(parts, rows) ||
      !DecodeClean(CleanPng(parts, rows, palette, transparency), parts.depth == 16, rgba))
    return PngDecoding::Damaged;
  DotPicture read;
  read.width = static_cast<int>(parts.width);
  read.height = static_cast<int>(parts.height);
  read.dots.resize(rgba.size() / 4);
  for (size_t k = 0; k < read.dots.size(); ++k) read.dots[k] = IsDarkRgba(&rgba[k * 4]) ? 1 : 0;
  picture = std::move(read);
  return PngDecoding::Decoded;
}

bool StbEncodePngDots(const DotPicture& picture, std::string& bytes) {
  if (picture.width < 1 || picture.height < 1 || picture.width > kPngMaxSide || picture.height > kPngMaxSide ||
      picture.dots.size() != static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height))
    return false;
  // Filter byte 0, then one bit a dot, the leftmost the top bit; 1 is white.
  const auto width = static_cast<size_t>(picture.width);
  const size_t rowBytes = (width + 7) / 8 + 1;
  std::vector<uint8_t> rows(rowBytes * static_cast<size_t>(picture.height), 0);
  for (size_t y = 0; y < static_cast<size_t>(picture.height); ++y)
    for (size_t x = 0; x < width; ++x)
      if (picture.dots[y * width + x] == 0) rows[y * rowBytes + 1 + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
  int zlibSize = 0;
  unsigned char* zlib = stbi_zlib_compress(rows.data(), static_cast<int>(rows.size()), &zlibSize, 8);
  if (!zlib) return false;
  std::string header;
  PutU32(header, static_cast<uint32_t>(picture.width));
  PutU32(header, static_cast<uint32_t>(picture.height));
  header.append("\x01\x00\x00\x00\x00", 5);  // 1 bit, grey, deflate, standard filters, not interlaced
  std::string out("\x89PNG\r\n\x1a\n", 8);
  AppendChunk(out, "IHDR", header);
  AppendChunk(out, "IDAT", std::string_view(reinterpret_cast<const char*>(zlib), static_cast<size_t>(zlibSize)));
  AppendChunk(out, "IEND", "");
  STBIW_FREE(zlib);
  bytes = std::move(out);
  return true;
}

PngCodec StbPngCodec() { return {StbDecodePngDots, StbEncodePngDots}; }
