// PNG files written: the screen's picture (the runner's screenshot) with
// libpng, and pictures of dots (the PNG service's encoder) with zlib alone.
#pragma once
#include <cstdint>
#include <string>

#include "platform/display.h"
#include "platform/png_codec.h"

// Writes a 640 x 400 picture of colour numbers as an RGB PNG; false on failure.
bool WritePng(const std::string& path, const uint8_t* colours);
