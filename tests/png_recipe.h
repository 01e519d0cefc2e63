// PNG files for the PNG tests: made with libpng in any size, colour type,
// bit depth and interlacing, with a palette with alphas or a transparent
// colour; put together from chunks; small files of huge image data.
#pragma once
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <functional>
#include <string>
#include <vector>

struct Rgba {
  unsigned r, g, b, a;  // 16-bit samples
};

// A PNG of the given type made with libpng; pixel gives each dot's colour
// as 16-bit samples (grey types take r), palette types index the palette.
struct PngRecipe {
  int width = 4, height = 4, colourType = PNG_COLOR_TYPE_GRAY, bitDepth = 8;
  bool interlaced = false;
  std::vector<Rgba> palette{};       // with alpha: a tRNS chunk
  std::vector<unsigned> paletteIndex{};  // per dot, row after row
  std::function<Rgba(int, int)> pixel{};
  const Rgba* transparentColour = nullptr;  // a tRNS colour for grey and RGB
};

inline void AppendBytes(png_structp png, png_bytep data, png_size_t n) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<char*>(data), n);
}

inline std::string MakePng(const PngRecipe& s) {
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    ADD_FAILURE() << "libpng could not write the test picture";
    return "";
  }
  png_set_write_fn(png, &out, AppendBytes, nullptr);
  png_set_IHDR(png, info, static_cast<png_uint_32>(s.width), static_cast<png_uint_32>(s.height), s.bitDepth,
               s.colourType, s.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> colours;
  std::vector<png_byte> alphas;
  for (const Rgba& c : s.palette) {
    colours.push_back({static_cast<png_byte>(c.r >> 8), static_cast<png_byte>(c.g >> 8), static_cast<png_byte>(c.b >> 8)});
    alphas.push_back(static_cast<png_byte>(c.a >> 8));
  }
  if (!colours.empty()) {
    png_set_PLTE(png, info, colours.data(), static_cast<int>(colours.size()));
    png_set_tRNS(png, info, alphas.data(), static_cast<int>(alphas.size()), nullptr);
  }
  png_color_16 key{};
  if (s.transparentColour) {
    const unsigned shift = 16 - static_cast<unsigned>(s.bitDepth);
    key.gray = static_cast<png_uint_16>(s.transparentColour->r >> shift);
    key.red = static_cast<png_uint_16>(s.transparentColour->r >> shift);
    key.green = static_cast<png_uint_16>(s.transparentColour->g >> shift);
    key.blue = static_cast<png_uint_16>(s.transparentColour->b >> shift);
    png_set_tRNS(png, info, nullptr, 0, &key);
  }
  png_write_info(png, info);
  const int channels = s.colourType == PNG_COLOR_TYPE_RGB_ALPHA ? 4 : s.colourType == PNG_COLOR_TYPE_RGB ? 3
                       : s.colourType == PNG_COLOR_TYPE_GRAY_ALPHA                                        ? 2
                                                                                                          : 1;
  const int passes = s.interlaced ? png_set_interlace_handling(png) : 1;
  for (int pass = 0; pass < passes; ++pass) {
    for (int y = 0; y < s.height; ++y) {
      std::vector<png_byte> row(static_cast<size_t>(s.width * channels * 2 + 8), 0);
      for (int x = 0; x < s.width; ++x) {
        std::vector<unsigned> samples;
        if (s.colourType == PNG_COLOR_TYPE_PALETTE) {
          samples = {s.paletteIndex[static_cast<size_t>(y * s.width + x)]};
        } else {
          const Rgba c = s.pixel(x, y);
          const unsigned shift = 16 - static_cast<unsigned>(s.bitDepth);
          if (channels == 1) samples = {c.r >> shift};
          if (channels == 2) samples = {c.r >> shift, c.a >> shift};
          if (channels == 3) samples = {c.r >> shift, c.g >> shift, c.b >> shift};
          if (channels == 4) samples = {c.r >> shift, c.g >> shift, c.b >> shift, c.a >> shift};
        }
        for (size_t k = 0; k < samples.size(); ++k) {
          const size_t bit = (static_cast<size_t>(x) * static_cast<size_t>(channels) + k) * static_cast<size_t>(s.bitDepth);
          if (s.bitDepth == 16) {
            row[bit / 8] = static_cast<png_byte>(samples[k] >> 8);
            row[bit / 8 + 1] = static_cast<png_byte>(samples[k]);
          } else {
            row[bit / 8] |= static_cast<png_byte>(samples[k] << (8 - s.bitDepth - bit % 8));
          }
        }
      }
      png_write_row(png, row.data());
    }
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

inline void AppendNumber(std::string& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}

inline void AppendChunk(std::string& out, const char* type, const std::string& data) {
  AppendNumber(out, static_cast<uint32_t>(data.size()));
  const std::string body = type + data;
  out += body;
  AppendNumber(out, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

inline std::string Deflated(z_stream& z, const std::string& in, int flush) {
  std::string out(in.size() / 64 + 1024, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  z.avail_in = static_cast<uInt>(in.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  EXPECT_NE(deflate(&z, flush), Z_STREAM_ERROR);
  EXPECT_EQ(z.avail_in, 0u);
  out.resize(out.size() - z.avail_out);
  return out;
}

// A PNG file of a 1-bit grey picture, its zlib stream of filtered rows given.
inline std::string OneBitGreyPng(int width, int height, const std::string& data) {
  std::string png("\x89PNG\r\n\x1a\n", 8), header;
  AppendNumber(header, static_cast<uint32_t>(width));
  AppendNumber(header, static_cast<uint32_t>(height));
  header += std::string("\x01\x00\x00\x00\x00", 5);  // 1 bit grey, deflate, no filter method, not interlaced
  AppendChunk(png, "IHDR", header);
  for (size_t at = 0; at < data.size(); at += 1u << 16) AppendChunk(png, "IDAT", data.substr(at, 1u << 16));
  AppendChunk(png, "IEND", "");
  return png;
}

// A 64 x 64 1-bit grey PNG with the diagonal set whose image data goes on
// after the 64 rows with extraMiB MiB of zeros, each MiB compressed once and
// its deflate blocks repeated (the compressor starts afresh at each MiB, so
// the copies decode alike): a small file of huge image data, a valid zlib
// stream to its checksum unless it is cut before its last block.
inline std::string PngWithZerosAfterTheRows(int extraMiB, bool cutBeforeItsEnd) {
  std::string rows;
  for (int y = 0; y < 64; ++y) {
    std::string row(9, '\xFF');
    row[0] = 0;  // no filter
    row[static_cast<size_t>(1 + y / 8)] = static_cast<char>(0xFF ^ (0x80 >> (y % 8)));
    rows += row;
  }
  const std::string zeros(1u << 20, '\0');
  z_stream z{};
  EXPECT_EQ(deflateInit(&z, 9), Z_OK);
  std::string data = Deflated(z, rows, Z_FULL_FLUSH);
  const std::string block = Deflated(z, zeros, Z_FULL_FLUSH);
  std::string end = Deflated(z, "", Z_FINISH);
  deflateEnd(&z);
  uLong adler = adler32(1, reinterpret_cast<const Bytef*>(rows.data()), static_cast<uInt>(rows.size()));
  const uLong zerosAdler = adler32(1, reinterpret_cast<const Bytef*>(zeros.data()), static_cast<uInt>(zeros.size()));
  for (int k = 0; k < extraMiB; ++k) {
    data += block;
    adler = adler32_combine(adler, zerosAdler, static_cast<z_off_t>(zeros.size()));
  }
  end.resize(end.size() - 4);
  AppendNumber(end, static_cast<uint32_t>(adler));
  if (!cutBeforeItsEnd) data += end;
  return OneBitGreyPng(64, 64, data);
}

// A 1-bit grey PNG of width x height whose rows are all black: small
// however large its sides.
inline std::string BlackPng(int width, int height) {
  const std::string rows(static_cast<size_t>(height) * static_cast<size_t>(1 + (width + 7) / 8), '\0');
  std::string data(compressBound(static_cast<uLong>(rows.size())), '\0');
  uLongf size = static_cast<uLongf>(data.size());
  EXPECT_EQ(compress2(reinterpret_cast<Bytef*>(data.data()), &size, reinterpret_cast<const Bytef*>(rows.data()),
                      static_cast<uLong>(rows.size()), 9),
            Z_OK);
  data.resize(size);
  return OneBitGreyPng(width, height, data);
}
