// A font's bundle for another computer: the TrueType, WOFF2, CSS, specimen,
// the three input-method dictionaries, the catalog, the images and a
// README.txt saying how to install and import them, in a folder or a zip.
#pragma once
#include <string>
#include <vector>

#include "editor/pattern_font.h"
#include "files/file_kinds.h"

// The formats of the files a bundle holds beside its images, each named
// stem plus the format's first extension.
std::vector<FileFormat> BundledFormats();
// The README.txt of a bundle of the files of that stem: installing the font
// and importing each dictionary on Linux, Windows and macOS.
std::string BundleReadme(const PatternFont& font, const std::string& stem);
