// The screen's picture written as a PNG file (the runner's screenshot).
#pragma once
#include <cstdint>
#include <string>

#include "platform/display.h"

// Writes a 640 x 400 picture of colour numbers as an RGB PNG; false on failure.
bool WritePng(const std::string& path, const uint8_t* colours);
