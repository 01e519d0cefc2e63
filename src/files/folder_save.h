// A folder of many new files written whole or not at all (the converter's
// images and bundles): far quicker than replacing each file by itself.
#pragma once
#include <string>
#include <utility>
#include <vector>

// Writes a folder that is not there yet: every file (each named within the
// folder) into a fresh folder beside it (".NAME.tesserka-PID.tmp"), synced
// in one go, then renamed into place. Such folders that earlier writes of
// the same folder left, killed before their rename, are removed first when
// their process no longer runs. False with the file or folder that failed
// and the reason; nothing is then left.
bool WriteNewFolder(const std::string& folder, const std::vector<std::pair<std::string, std::string>>& files,
                    std::string& failed, std::string& why);
