// The warnings of an installed gaiji font: each of its characters that an
// installed font of another (not one TESSERKA installed) already has, that
// font, and which of the two `fc-match sans-serif` shows.
#pragma once
#include <string>
#include <vector>

#include "platform/host_services.h"

// One line a claimed character: "U+E000 is also in the installed font
// Unifont CSUR; fc-match sans-serif shows Unifont CSUR" (or "shows this
// font, Gaiji"). None where the host cannot tell which fonts have what.
std::vector<std::string> ClaimWarnings(const HostServices& s, const std::vector<char32_t>& codes,
                                       const std::string& family);
