#pragma once
#include <cstdint>
#include <string>

// The RGB value of each of the eight colours.
extern const uint8_t kPalette[8][3];

// Writes a 640 x 400 picture of colour numbers as an RGB PNG; false on failure.
bool WritePng(const std::string& path, const uint8_t* colours);
