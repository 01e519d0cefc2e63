/*
 * Makes fontconfig scan a folder, then its parent if that succeeded, under a configuration loaded
 * for the call and destroyed before returning.
 */
#include "platform/font_folders.h"

#include <fontconfig/fontconfig.h>

namespace {

bool Rescan(const std::string& folder, FcConfig* config) {
  FcCache* cache = FcDirCacheRead(reinterpret_cast<const FcChar8*>(folder.c_str()), FcTrue, config);
  if (cache == nullptr) return false;
  FcDirCacheUnload(cache);
  return true;
}

}  // namespace

bool RescanFontFolder(const std::string& folder) {
  FcConfig* config = FcInitLoadConfig();
  if (config == nullptr) return false;
  const size_t slash = folder.find_last_of('/');
  bool ok = Rescan(folder, config);
  // A folder directly under the root, such as /fonts, has its slash at 0 and gets no parent scan.
  if (ok && slash != std::string::npos && slash > 0) ok = Rescan(folder.substr(0, slash), config);
  FcConfigDestroy(config);
  return ok;
}
