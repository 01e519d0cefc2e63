// The host's services of the programs that run on the desktop (the window,
// the headless runner, the converter, the benchmarks), filled in one place
// from Debian's libraries: PNG with libpng, WOFF2 with libwoff2, the font
// folders' rescan with fontconfig, reference glyphs with fontconfig and
// FreeType, the end signals' record, and a worker thread where one is given.
#pragma once
#include <string>

#include "hosts/worker_thread.h"
#include "platform/host_services.h"

// The services with the reference glyphs chosen from referencePattern (a
// fontconfig pattern); slow work runs on worker, or in the foreground when
// it is null. The window adds its title and clipboard to them.
HostServices DesktopServices(const std::string& referencePattern, WorkerThread* worker = nullptr);
