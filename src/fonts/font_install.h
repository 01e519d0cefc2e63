// The user's own copy of a TrueType font, where fontconfig finds it:
// $XDG_DATA_HOME/fonts/tesserka/ (by default ~/.local/share/fonts/tesserka/).
#pragma once
#include <functional>
#include <string>

#include "platform/host_services.h"

// The folder for the given XDG_DATA_HOME and HOME (either may be null or
// empty; an XDG_DATA_HOME that is not an absolute path is ignored, as the
// XDG rules say); "" when neither gives one.
std::string FontFolderOf(const char* xdgDataHome, const char* home);
// The folder of this user, from the environment.
std::string UserFontFolder();
// The installed file of a family: its name with "/" as "_", then ".ttf".
std::string InstalledFontPath(const std::string& folder, const std::string& family);
// The family of the font installed at the path, read from its name table;
// "" when there is no file or it holds no TrueType family name.
std::string InstalledFamily(const std::string& path);
// Puts the font's bytes into the user's folder as the family's file (by
// temporary file and rename, the folder made when missing) and has the
// host's font service rescan the folder. path is the file written. False
// with the reason: a family that cannot be a font's (FamilyNameProblem), a
// file there of another family whose name gives the same file ("a/b" and
// "a_b"), or the system's; a font that was there stays as it was unless the
// new one is wholly written. A file of another family (or of none) that the
// new one replaces is named in replaced ("the font \"Kiri\"", "a file
// without a font's family"), "" when there was none or it was the family's.
bool InstallTrueType(HostServices& services, const std::string& family, const std::string& bytes, std::string& path,
                     std::string& replaced, std::string& error);
// The same into the given folder with the given rescan (the machine's font
// service, copied): what a worker that must not touch the program calls.
// replaced, when given, is set as above.
bool InstallTrueTypeInto(const std::string& folder, const std::function<bool(const std::string&)>& rescan,
                         const std::string& family, const std::string& bytes, std::string& path, std::string& error,
                         std::string* replaced = nullptr);
// Removes the family's file from the user's folder and rescans it; false
// with the reason (no such font installed, the file there is another
// family's or no font's, or the system's).
bool UninstallTrueType(HostServices& services, const std::string& family, std::string& path, std::string& error);
