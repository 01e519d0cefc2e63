// Operations of a subsystem still being built; this file goes when they land.
#include "files/file_dialog.h"

void FileDialog(Program&, int) {}
