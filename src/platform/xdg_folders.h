// The folders the XDG base directory rules give a program's data and cache.
#pragma once
#include <string>

// The base folder a variable such as XDG_DATA_HOME names: its value when that
// is an absolute path (a relative or empty one is ignored, as the rules say),
// else HOME's default for it (homeDefault under HOME, ".local/share" or
// ".cache"); "" when neither is set. Either may be null.
std::string XdgBaseFolder(const char* value, const char* home, const char* homeDefault);
