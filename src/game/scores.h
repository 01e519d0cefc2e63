#pragma once
#include "shell/program.h"

void ReadScores(Program& p);
void WriteScores(Program& p);
void RecordWin(Program& p, float seconds);
void RecordLoss(Program& p, float seconds);
void ShowScores(Program& p);
