#include "platform/png_writer.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <vector>

#include "platform/display.h"

namespace {

void AppendBe32(std::string& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

// A chunk: its length, type, data and the CRC of type and data.
void AppendChunk(std::string& out, const char (&type)[5], const std::string& data) {
  AppendBe32(out, static_cast<uint32_t>(data.size()));
  const size_t typeAt = out.size();
  out.append(type, 4);
  out += data;
  const auto* crcd = reinterpret_cast<const Bytef*>(out.data() + typeAt);
  AppendBe32(out, static_cast<uint32_t>(crc32(0, crcd, static_cast<uInt>(data.size() + 4))));
}

// The rows as PNG keeps 1-bit grey without filtering: a 0 byte, then the
// dots eight to a byte from the top bit, a 1 bit white.
std::string FilteredRows(const DotPicture& picture) {
  const size_t width = static_cast<size_t>(picture.width), rowBytes = (width + 7) / 8;
  std::string rows(static_cast<size_t>(picture.height) * (rowBytes + 1), '\0');
  for (size_t y = 0; y < static_cast<size_t>(picture.height); ++y) {
    char* row = &rows[y * (rowBytes + 1) + 1];
    const uint8_t* dots = &picture.dots[y * width];
    for (size_t x = 0; x < width; x += 8) {
      const size_t n = std::min<size_t>(8, width - x);
      unsigned byte = 0;
      for (size_t k = 0; k < n; ++k) byte |= (dots[x + k] == 0 ? 0x80u : 0u) >> k;
      row[x / 8] = static_cast<char>(byte);
    }
  }
  return rows;
}

// The zlib stream of the rows. Its window and hash are no larger than the
// rows need: zlib's full ones cost far more to set up than a glyph's few
// hundred bytes take to compress.
bool Deflated(const std::string& rows, std::string& out) {
  if (rows.size() > std::numeric_limits<uInt>::max() / 2) return false;
  int windowBits = 9;
  while (windowBits < 15 && (size_t{1} << windowBits) < rows.size()) ++windowBits;
  z_stream z{};
  if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, windowBits, std::max(1, windowBits - 7), Z_DEFAULT_STRATEGY) != Z_OK)
    return false;
  out.resize(deflateBound(&z, static_cast<uLong>(rows.size())));
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(rows.data()));
  z.avail_in = static_cast<uInt>(rows.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  const bool ended = deflate(&z, Z_FINISH) == Z_STREAM_END;
  out.resize(z.total_out);
  deflateEnd(&z);
  return ended;
}

}  // namespace

bool EncodePngDots(const DotPicture& picture, std::string& bytes) {
  if (picture.width < 1 || picture.height < 1 ||
      picture.dots.size() != static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height))
    return false;
  std::string header, data;
  AppendBe32(header, static_cast<uint32_t>(picture.width));
  AppendBe32(header, static_cast<uint32_t>(picture.height));
  header += std::string("\x01\x00\x00\x00\x00", 5);  // 1 bit, grey, deflate, no filter, not interlaced
  if (!Deflated(FilteredRows(picture), data)) return false;
  std::string out("\x89PNG\r\n\x1a\n", 8);
  AppendChunk(out, "IHDR", header);
  AppendChunk(out, "IDAT", data);
  AppendChunk(out, "IEND", "");
  bytes = std::move(out);
  return true;
}

bool WritePng(const std::string& path, const uint8_t* colours) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, kScreenWidth, kScreenHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<uint8_t> row(kScreenWidth * 3);
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x)
      for (int k = 0; k < 3; ++k) row[static_cast<size_t>(x * 3 + k)] = kPalette[colours[y * kScreenWidth + x] & 7][k];
    png_write_row(png, row.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return std::fclose(f) == 0;
}
