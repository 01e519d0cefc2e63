/*
 * Installs and removes TrueType files in the user's font folder, one file for each family-derived
 * name, and asks for a rescan after each change. Since two families can map to one file name, both
 * directions first read the family out of the file already there and compare it with the one asked
 * for. Functions that can fail return false with the reason in error, set by a comma expression in
 * the return itself.
 */
#include "fonts/font_install.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "files/text_file.h"
#include "fonts/family_name.h"
#include "platform/xdg_folders.h"

namespace {

// A TrueType font larger than this is not read for its family (a whole
// Private Use Area of 64 x 64 glyphs is about 3 MB).
constexpr size_t kLargestInstalledFont = 256u << 20;

// The family's file name in the folder: "/" becomes "_".
std::string FileNameOf(const std::string& family) {
  // A "/" left in the name would make it a path into a subfolder.
  std::string name = family;
  for (char& c : name)
    if (c == '/') c = '_';
  return name + ".ttf";
}

// Runs last, when the file is already written or removed: a false from here reports the missing
// rescan and does not undo that change.
bool Rescan(const std::function<bool(const std::string&)>& rescan, const std::string& folder, std::string& error) {
  if (!rescan) return error = folder + ": fontconfig is not available here to take the font in", false;
  if (!rescan(folder)) return error = folder + ": fontconfig could not rescan the folder", false;
  return true;
}

}  // namespace

std::string FontFolderOf(const char* xdgDataHome, const char* home) {
  const std::string base = XdgBaseFolder(xdgDataHome, home, ".local/share");
  // An empty base stays empty, so that callers can refuse it instead of using "/fonts/tesserka" at
  // the root.
  return base.empty() ? "" : base + "/fonts/tesserka";
}

std::string UserFontFolder() { return FontFolderOf(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")); }

std::string InstalledFontPath(const std::string& folder, const std::string& family) {
  return folder + "/" + FileNameOf(family);
}

std::string InstalledFamily(const std::string& path) {
  std::string bytes;
  // The kind is checked first, so only a regular file is opened; one that cannot be read within
  // the limit gives "" just like one without a family name.
  if (InspectFile(path).kind != FileKind::Regular || !ReadFileBytes(path, kLargestInstalledFont, bytes)) return "";
  return TrueTypeFamilyName(bytes);
}

bool InstallTrueType(HostServices& services, const std::string& family, const std::string& bytes, std::string& path,
                     std::string& replaced, std::string& error) {
  return InstallTrueTypeInto(UserFontFolder(), services.rescanFonts, family, bytes, path, error, &replaced);
}

bool InstallTrueTypeInto(const std::string& folder, const std::function<bool(const std::string&)>& rescan,
                         const std::string& family, const std::string& bytes, std::string& path, std::string& error,
                         std::string* replaced) {
  if (folder.empty()) return error = "no font folder: neither XDG_DATA_HOME nor HOME is set", false;
  const std::string problem = FamilyNameProblem(family);
  if (!problem.empty()) return error = "\"" + family + "\" cannot be installed: " + problem, false;
  path = InstalledFontPath(folder, family);
  // One file a family: another family whose name gives this file keeps it.
  const bool there = InspectFile(path).kind != FileKind::Absent;
  // Read before the write below, which overwrites the only record of what was installed.
  const std::string held = there ? InstalledFamily(path) : "";
  // With "a/b" installed and "a_b" asked for, both names give "a_b.ttf" and the install is
  // refused. A "Kiri" found in a_b.ttf belongs in Kiri.ttf, so it does not block the install and
  // is replaced.
  if (!held.empty() && held != family && FileNameOf(held) == FileNameOf(family))
    return error = path + ": is the installed font \"" + held + "\", whose file \"" + family +
                   "\" would take (\"/\" in a name becomes \"_\"): choose another name",
           false;
  std::error_code failure;
  std::filesystem::create_directories(folder, failure);
  if (failure) return error = folder + ": cannot be made: " + failure.message(), false;
  if (!WriteFileBytes(path, bytes)) return error = path + ": cannot be written: " + std::strerror(errno), false;
  // Set only once the write has succeeded; the earlier returns leave replaced as the caller passed
  // it.
  if (replaced && there && held != family)
    *replaced = held.empty() ? "a file without a font's family" : "the font \"" + held + "\"";
  else if (replaced)
    replaced->clear();
  return Rescan(rescan, folder, error);
}

bool UninstallTrueType(HostServices& services, const std::string& family, std::string& path, std::string& error) {
  const std::string folder = UserFontFolder();
  if (folder.empty()) return error = "no font folder: neither XDG_DATA_HOME nor HOME is set", false;
  path = InstalledFontPath(folder, family);
  if (InspectFile(path).kind != FileKind::Regular) return error = path + ": no such font is installed", false;
  // Only the family named goes: the file may be another's ("a_b" for "a/b").
  const std::string held = InstalledFamily(path);
  // A file whose family cannot be read gives "", which differs from the named family too, so it
  // stays.
  if (held != family)
    return error = path + (held.empty() ? ": holds no font's family" : ": is the installed font \"" + held + "\"") +
                   ", not \"" + family + "\": nothing removed",
           false;
  if (std::remove(path.c_str()) != 0) return error = path + ": cannot be removed: " + std::strerror(errno), false;
  return Rescan(services.rescanFonts, folder, error);
}
