#pragma once
#include <string>

#include "editor/program.h"

void FileDialog(Program& p, int grid);
// The dialog's page with the message "File : NAME" + what for a file that
// was not opened through the dialog; returns to the editor on Cancel.
void RefuseFile(Program& p, int grid, const std::string& name, const std::string& what);
