// One set of pointer operations over both mouse-driver conventions.
#pragma once
#include <cstdint>

#include "input/services.h"

struct MouseAdapter {
  int16_t DriverFound = 0;      // -1 once a driver has been found
  int16_t MouseConvention = 0;  // -1 standard, 0 NEC
  int16_t ButtonCount = 0;
  int16_t PointerVisible = 0;   // standard convention: -1 after ShowPointer
};

struct PointerReading {
  int16_t x = 0, y = 0, left = 0, right = 0;  // buttons -1 down, 0 up
};

struct ButtonReading {
  int16_t count = 0, x = 0, y = 0, left = 0, right = 0;
};

// The adapter works on the machine's driver; Pointer bundles both.
struct Pointer {
  Machine& machine;
  MouseAdapter& adapter;
};

int16_t MouseDetect(Pointer p);
void ShowPointer(Pointer p);
void HidePointer(Pointer p);
PointerReading ReadPointer(Pointer p);
void SetPointerPosition(Pointer p, int x, int y);
void SetPointerRange(Pointer p, int xMin, int xMax, int yMin, int yMax);
void SetPointerRange(Pointer p, const Rect& range);
ButtonReading ReadButtonPress(Pointer p, int button);
ButtonReading ReadButtonRelease(Pointer p, int button);
void ResetMouse(Pointer p);
void SelectPointerMode(Pointer p, bool textFlag);

// Stops the program as the run-time error for an unavailable device does.
[[noreturn]] void DeviceUnavailable();
