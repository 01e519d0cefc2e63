#include "fonts/font_install.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "files/text_file.h"

namespace {

bool Absolute(const char* path) { return path != nullptr && path[0] == '/'; }

bool Rescan(const std::function<bool(const std::string&)>& rescan, const std::string& folder, std::string& error) {
  if (!rescan) return error = folder + ": fontconfig is not available here to take the font in", false;
  if (!rescan(folder)) return error = folder + ": fontconfig could not rescan the folder", false;
  return true;
}

}  // namespace

std::string FontFolderOf(const char* xdgDataHome, const char* home) {
  if (Absolute(xdgDataHome)) return std::string(xdgDataHome) + "/fonts/tesserka";
  if (home != nullptr && home[0] != '\0') return std::string(home) + "/.local/share/fonts/tesserka";
  return "";
}

std::string UserFontFolder() { return FontFolderOf(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")); }

std::string InstalledFontPath(const std::string& folder, const std::string& family) {
  std::string name = family;
  for (char& c : name)
    if (c == '/') c = '_';
  return folder + "/" + name + ".ttf";
}

bool InstallTrueType(HostServices& services, const std::string& family, const std::string& bytes, std::string& path,
                     std::string& error) {
  return InstallTrueTypeInto(UserFontFolder(), services.rescanFonts, family, bytes, path, error);
}

bool InstallTrueTypeInto(const std::string& folder, const std::function<bool(const std::string&)>& rescan,
                         const std::string& family, const std::string& bytes, std::string& path, std::string& error) {
  if (folder.empty()) return error = "no font folder: neither XDG_DATA_HOME nor HOME is set", false;
  std::error_code failure;
  std::filesystem::create_directories(folder, failure);
  if (failure) return error = folder + ": cannot be made: " + failure.message(), false;
  path = InstalledFontPath(folder, family);
  if (!WriteFileBytes(path, bytes)) return error = path + ": cannot be written: " + std::strerror(errno), false;
  return Rescan(rescan, folder, error);
}

bool UninstallTrueType(HostServices& services, const std::string& family, std::string& path, std::string& error) {
  const std::string folder = UserFontFolder();
  if (folder.empty()) return error = "no font folder: neither XDG_DATA_HOME nor HOME is set", false;
  path = InstalledFontPath(folder, family);
  if (InspectFile(path).kind != FileKind::Regular) return error = path + ": no such font is installed", false;
  if (std::remove(path.c_str()) != 0) return error = path + ": cannot be removed: " + std::strerror(errno), false;
  return Rescan(services.rescanFonts, folder, error);
}
