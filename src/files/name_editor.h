// The file dialog's name field: typing, editing and picking a file name.
#pragma once
#include <string>

#include "editor/program.h"

// The one-line name editor of the file dialog, starting at the text cursor:
// returns with the name confirmed by Enter, or emptied by Cancel.
void EditFileName(Program& p, std::string& name);
