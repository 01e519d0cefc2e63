// A zip archive of files made in memory with libzip (the converter's
// bundle for another computer); the desktop hosts' zip service.
#pragma once
#include <string>
#include <utility>
#include <vector>

// The archive of the files (each its name inside the archive and its
// bytes), deflated, in the order given; false with libzip's reason.
bool ZipFiles(const std::vector<std::pair<std::string, std::string>>& files, std::string& zip, std::string& why);
