#include "platform/png_codec.h"

#include <png.h>

#include <algorithm>
#include <cstring>

namespace {

// libpng reports through these: an error unwinds to the setjmp of the call,
// a warning (an ancillary chunk it skips) is not the reader's business.
[[noreturn]] void OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void OnWarning(png_structp, png_const_charp) {}

struct ByteSource {
  std::string_view bytes;
  size_t at = 0;
};

void ReadBytes(png_structp png, png_bytep out, png_size_t length) {
  auto* source = static_cast<ByteSource*>(png_get_io_ptr(png));
  if (source->bytes.size() - source->at < length) png_error(png, "truncated");
  std::memcpy(out, source->bytes.data() + source->at, length);
  source->at += length;
}

void WriteBytes(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

void FlushNothing(png_structp) {}

// Reads the image as 8-bit RGBA rows whatever its depth and colour type:
// palettes and low bit depths expanded, transparency made an alpha channel,
// 16-bit samples scaled, grey copied to the three colours.
bool ReadPicture(png_structp png, png_infop info, DotPicture& picture, std::vector<png_byte>& pixels,
                 std::vector<png_bytep>& rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_user_limits(png, kPngMaxSide, kPngMaxSide);
  png_read_info(png, info);
  png_set_expand(png);
  png_set_scale_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
  if (png_get_rowbytes(png, info) != width * 4) return false;
  pixels.resize(static_cast<size_t>(width) * height * 4);
  rows.resize(height);
  for (png_uint_32 y = 0; y < height; ++y) rows[y] = pixels.data() + static_cast<size_t>(y) * width * 4;
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  picture.width = static_cast<int>(width);
  picture.height = static_cast<int>(height);
  picture.dots.resize(static_cast<size_t>(width) * height);
  for (size_t k = 0; k < picture.dots.size(); ++k) picture.dots[k] = IsDarkRgba(&pixels[k * 4]) ? 1 : 0;
  return true;
}

bool WritePicture(png_structp png, png_infop info, const DotPicture& picture, std::vector<png_byte>& row) {
  if (setjmp(png_jmpbuf(png))) return false;
  const auto width = static_cast<png_uint_32>(picture.width);
  png_set_IHDR(png, info, width, static_cast<png_uint_32>(picture.height), 1, PNG_COLOR_TYPE_GRAY,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  row.resize((width + 7) / 8);
  for (int y = 0; y < picture.height; ++y) {
    // A 1 bit is white; the leftmost dot is the top bit.
    std::fill(row.begin(), row.end(), png_byte{0});
    for (int x = 0; x < picture.width; ++x)
      if (picture.dots[static_cast<size_t>(y) * width + static_cast<size_t>(x)] == 0)
        row[static_cast<size_t>(x / 8)] |= static_cast<png_byte>(0x80 >> (x % 8));
    png_write_row(png, row.data());
  }
  png_write_end(png, info);
  return true;
}

}  // namespace

bool DecodePngDots(std::string_view bytes, DotPicture& picture) {
  if (!HasPngSignature(bytes)) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  ByteSource source{bytes};
  std::vector<png_byte> pixels;
  std::vector<png_bytep> rows;
  DotPicture read;
  bool ok = false;
  if (png && info) {
    png_set_read_fn(png, &source, ReadBytes);
    ok = ReadPicture(png, info, read, pixels, rows);
  }
  png_destroy_read_struct(&png, &info, nullptr);
  if (ok) picture = std::move(read);
  return ok;
}

bool EncodePngDots(const DotPicture& picture, std::string& bytes) {
  if (picture.width < 1 || picture.height < 1 ||
      picture.dots.size() != static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height))
    return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  std::string out;
  std::vector<png_byte> row;
  bool ok = false;
  if (png && info) {
    png_set_write_fn(png, &out, WriteBytes, FlushNothing);
    ok = WritePicture(png, info, picture, row);
  }
  png_destroy_write_struct(&png, &info);
  if (ok) bytes = std::move(out);
  return ok;
}

PngCodec LibPngCodec() { return {DecodePngDots, EncodePngDots}; }
