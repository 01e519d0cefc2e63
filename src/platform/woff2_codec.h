// The host's WOFF2 service made with Debian's libwoff2 (the reference
// encoder), run in a child process so that its lines on standard error stay
// out of the terminal: linked by the window, headless and converter programs;
// the browser build has none.
#pragma once
#include <string>

// The WOFF2 of a TrueType font's bytes; false when the encoder refuses them.
// Safe to call beside other threads: nothing of the process changes.
bool EncodeWoff2(const std::string& ttf, std::string& woff2);
