// PNG files made with libpng for the PNG tests: any size, colour type, bit
// depth and interlacing, a palette with alphas, a transparent colour.
#pragma once
#include <gtest/gtest.h>
#include <png.h>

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
