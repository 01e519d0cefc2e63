// The score table: the three shortest winning times and the three longest
// lost games, kept in "qorscore.dat" across runs.
#pragma once
#include <string>

#include "editor/program.h"

void ReadScores(Program& p);
void WriteScores(Program& p);
void RecordWin(Program& p, float seconds);
void RecordLoss(Program& p, float seconds);
void ShowScores(Program& p);

// A number as messages and the score file show it: a blank (a minus sign when
// negative), then its digits with at most seven significant digits, whole
// numbers without a decimal point. Messages and file items add one blank.
std::string NumberText(float value);
