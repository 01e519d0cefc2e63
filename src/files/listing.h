// The directory browser of the file dialog: the listing of the working
// directory in text rows 1 to 10, its scroll arrows, and picking a name from
// it.
#pragma once
#include <string>
#include <vector>

#include "editor/dialogs.h"
#include "editor/program.h"

// The up and the down arrow of the listing; their click rectangles react also
// when the arrows are not drawn.
extern const Arrow kListingArrows[2];

// Names in the listing's order: the regular files of the directory, sorted.
std::vector<std::string> DirectoryFileNames(const std::string& directory);
// The listing text of the names: four header lines, entries in 12-cell
// fields 13 cells apart, five to a line, two trailer lines, 64 lines at most.
// names receives, per line, the full name behind each field.
std::vector<std::string> ListingText(const std::vector<std::string>& files, const std::string& heading,
                                     std::vector<std::vector<std::string>>& names);
// A name as its field shows it: exactly 12 cells, shortened with "~" when
// it is longer.
std::string ShownField(const std::string& name);

void ReadListing(Program& p);
void ShowListing(Program& p);
void DrawListingArrows(Program& p);
// One line up or down for the arrow under the pointer, when there is more
// to see there.
void ScrollListing(Program& p);
// For a left click on the listing area: the name becomes the picked file's
// full name, which flies into the name field; false when the click is on no
// entry.
bool PickListingEntry(Program& p, std::string& name);
