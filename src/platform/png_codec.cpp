#include "platform/png_codec.h"

#include <png.h>

#include <algorithm>
#include <vector>

namespace {

// libpng reports through these: an error unwinds to the setjmp of the call,
// a warning (an ancillary chunk it skips) is not the reader's business.
[[noreturn]] void OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void OnWarning(png_structp, png_const_charp) {}

// What the progressive reader's callbacks fill in: the picture's 8-bit RGBA
// rows, whether the header's size was refused, how many rows of the passes
// are still to come and whether the file's end (IEND) was reached.
struct PictureRead {
  int maxSide = 0;
  bool tooLarge = false, ended = false;
  png_uint_32 width = 0, height = 0;
  size_t rowsToCome = 0;
  std::vector<png_byte> pixels;
  std::vector<png_bytep> rows;
};

PictureRead& ReadOf(png_structp png) { return *static_cast<PictureRead*>(png_get_progressive_ptr(png)); }

// After the header: a side beyond the limit ends the read before any image
// data is decompressed; else the rows are made 8-bit RGBA whatever the depth
// and colour type: palettes and low bit depths expanded, transparency made
// an alpha channel, 16-bit samples scaled, grey copied to the three colours.
void OnInfo(png_structp png, png_infop info) {
  PictureRead& read = ReadOf(png);
  read.width = png_get_image_width(png, info);
  read.height = png_get_image_height(png, info);
  const auto maxSide = static_cast<png_uint_32>(read.maxSide);
  if (read.width > maxSide || read.height > maxSide) {
    read.tooLarge = true;
    png_error(png, "too large");
  }
  png_set_expand(png);
  png_set_scale_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != read.width * 4) png_error(png, "not RGBA");
  read.pixels.assign(static_cast<size_t>(read.width) * read.height * 4, 0);
  // Every row of every pass that has dots: the reader only warns of image
  // data that stops early or is damaged, and the rows not sent stay blank.
  read.rowsToCome = read.height;
  if (png_get_interlace_type(png, info) == PNG_INTERLACE_ADAM7) {
    read.rowsToCome = 0;
    for (int pass = 0; pass < 7; ++pass)
      if (PNG_PASS_COLS(read.width, pass) > 0) read.rowsToCome += PNG_PASS_ROWS(read.height, pass);
  }
  read.rows.resize(read.height);
  for (png_uint_32 y = 0; y < read.height; ++y) read.rows[y] = read.pixels.data() + static_cast<size_t>(y) * read.width * 4;
}

// A row of a pass; an interlaced picture's passes are combined in place.
void OnRow(png_structp png, png_bytep row, png_uint_32 number, int) {
  PictureRead& read = ReadOf(png);
  if (!row || number >= read.height) return;
  png_progressive_combine_row(png, read.rows[number], row);
  if (read.rowsToCome > 0) --read.rowsToCome;
}

void OnEnd(png_structp png, png_infop) { ReadOf(png).ended = true; }

// The progressive reader takes the whole file; once it has the rows the
// header declares it decompresses nothing more (compressed data left over is
// only skipped to the chunks after it), where the sequential reader would
// inflate whatever the image data still holds. False on an error, when the
// file stops before its end or when rows are missing.
bool ReadPicture(png_structp png, png_infop info, std::string_view bytes, PictureRead& read) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
  png_set_progressive_read_fn(png, &read, OnInfo, OnRow, OnEnd);
  png_process_data(png, info, reinterpret_cast<png_bytep>(const_cast<char*>(bytes.data())), bytes.size());
  return read.ended && read.rowsToCome == 0;
}

}  // namespace

PngDecoding DecodePngDots(std::string_view bytes, int maxSide, DotPicture& picture) {
  if (!HasPngSignature(bytes)) return PngDecoding::Damaged;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  PictureRead read;
  read.maxSide = std::min(maxSide, kPngMaxSide);
  const bool ok = png && info && ReadPicture(png, info, bytes, read);
  png_destroy_read_struct(&png, &info, nullptr);
  if (read.tooLarge) return PngDecoding::TooLarge;
  if (!ok) return PngDecoding::Damaged;
  picture.width = static_cast<int>(read.width);
  picture.height = static_cast<int>(read.height);
  picture.dots.resize(static_cast<size_t>(read.width) * read.height);
  for (size_t k = 0; k < picture.dots.size(); ++k) picture.dots[k] = IsDarkRgba(&read.pixels[k * 4]) ? 1 : 0;
  return PngDecoding::Decoded;
}

PngCodec LibPngCodec() { return {DecodePngDots, EncodePngDots}; }
