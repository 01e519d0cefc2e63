/*
 * Takes the first usable source in order: an absolute value, a non-empty HOME, else an empty
 * string.
 */
#include "platform/xdg_folders.h"

std::string XdgBaseFolder(const char* value, const char* home, const char* homeDefault) {
  if (value != nullptr && value[0] == '/') return value;
  if (home != nullptr && home[0] != '\0') return std::string(home) + "/" + homeDefault;
  return "";
}
