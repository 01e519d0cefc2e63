// The converter program's command line: its options' table and usage, and
// the whole program (read the line, convert, report).
#pragma once
#include <ostream>
#include <string>
#include <vector>

#include "editor/program.h"

// Reads the command line (-h/--help and --version answered, a bad one
// refused with status 2), converts, reports (status 1 when the conversion
// fails); returns the exit status.
int ConvertMain(Program& p, const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
