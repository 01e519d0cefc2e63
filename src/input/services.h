// The display and input services the editor draws on: the display with the
// cell widths of its text layer, the keyboard, sound, clock and random
// numbers of the machine, and the host's services beside it (PNG, WOFF2, the
// clipboard, drops, the title, ...). The editor reaches the machine and the
// host only through this header and the mouse adapter.
#pragma once
#include "platform/font.h"
#include "platform/host_services.h"
#include "platform/machine.h"
