// The pointer picture the hosts draw over the shown screen while the driver
// shows the pointer.
#pragma once
#include <cstdint>

// Draws a white arrow with a black edge, its hot spot at the tip (x, y), into
// a 640 x 400 picture of colour numbers; dots past the screen's edge are left out.
void DrawPointerArrow(uint8_t* dots, int x, int y);
