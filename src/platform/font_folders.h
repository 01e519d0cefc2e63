// The machine's font-folder service made with libfontconfig: linked by the
// window, headless and converter programs; the browser build has none.
#pragma once
#include <string>

// Rescans the folder and the folder that holds it, writing fontconfig's
// caches of both, so that a program started from now on lists the fonts
// the folder holds now. False when fontconfig cannot be set up or the
// folder not scanned.
bool RescanFontFolder(const std::string& folder);
