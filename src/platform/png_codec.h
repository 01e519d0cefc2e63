// The host's PNG service: pictures of dots read from and written as PNG
// files. The hooks are filled by the hosts: with libpng (LibPngCodec) by the
// window, headless and converter programs, with stb (StbPngCodec) by the
// browser; where they are empty the host has no PNG support.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// A picture of width x height dots, row after row, 1 where a dot is set.
struct DotPicture {
  int width = 0, height = 0;
  std::vector<uint8_t> dots;
};

// How a PNG file was read: its picture, refused by its header's size before
// any image data was decompressed, or not a complete, undamaged PNG.
enum class PngDecoding { Decoded, TooLarge, Damaged };

struct PngCodec {
  // Decodes a PNG file whose sides are at most maxSide: a dot is set where it
  // is darker than half and not transparent (alpha below half is
  // background). The image data is read only as far as the rows the header
  // declares.
  std::function<PngDecoding(std::string_view bytes, int maxSide, DotPicture& picture)> decode;
  // Encodes the picture as a 1-bit greyscale PNG, set dots black on white.
  std::function<bool(const DotPicture& picture, std::string& bytes)> encode;
};

// True when the bytes begin with the eight bytes every PNG file begins with.
inline bool HasPngSignature(std::string_view bytes) {
  return bytes.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8);
}

// The rule both decoders apply to a dot of 8-bit RGBA: set where the
// luminance (ITU-R BT.601 weights) is below half and the dot is at least half
// opaque, 2 * (299 r + 587 g + 114 b) / 1000 < 255 and alpha >= 128.
inline bool IsDarkRgba(const uint8_t* rgba) {
  const unsigned luminance = 299u * rgba[0] + 587u * rgba[1] + 114u * rgba[2];
  return rgba[3] >= 128 && 2u * luminance < 255000u;
}

// The service of the window, headless and converter programs: read with
// libpng (src/platform/png_codec.cpp), written with zlib alone
// (src/platform/png_writer.cpp).
// Sides beyond kPngMaxSide are refused, whatever maxSide asks, before the
// rows take any memory.
constexpr int kPngMaxSide = 4096;
PngDecoding DecodePngDots(std::string_view bytes, int maxSide, DotPicture& picture);
bool EncodePngDots(const DotPicture& picture, std::string& bytes);
PngCodec LibPngCodec();
