// The PNG service made with stb_image and stb_image_write (Debian's
// libstb-dev, header-only): what the browser build compiles into its
// WebAssembly in place of libpng. It gives the same dots and the same
// refusals as LibPngCodec.
#pragma once
#include <string>
#include <string_view>

#include "platform/png_codec.h"

PngDecoding StbDecodePngDots(std::string_view bytes, int maxSide, DotPicture& picture);
bool StbEncodePngDots(const DotPicture& picture, std::string& bytes);
PngCodec StbPngCodec();
