// The display and input services the editor draws on: the display with the
// cell widths of its text layer, the keyboard, sound, clock and random
// numbers of the machine. The editor reaches the machine only through this
// header and the mouse adapter.
#pragma once
#include "platform/font.h"
#include "platform/machine.h"
