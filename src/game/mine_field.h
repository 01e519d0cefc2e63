// The mine field of the hidden game: a 16 x 16 board held in WeightTable, one
// real per cell encoding its whole state.
//   0 .. 8          unopened safe cell, the number of neighbouring mines
//   101 .. 109      unopened, unmarked mine: 100 + 1 + neighbouring mines
//   -1              opened cell without neighbouring mines (glyph 1)
//   -2 .. -9        opened cell with k neighbouring mines, -(k + 1) (glyph k + 1)
//   -109 .. -101    marked mine, the unmarked value negated (glyph 12)
//   -1090 .. -1010  the mine stepped on, its unmarked value times -10 (glyph 11)
#pragma once
#include "editor/program.h"

constexpr int kBoardSize = 16;
constexpr float kMineThreshold = 0.9f;
constexpr int16_t kMinimumMines = 25;

// The board entry of cell (row, column), both 1..16.
float& BoardCell(Program& p, int row, int column);

void SeedFromClock(Program& p);
// Places the mines on an all-zero board, then forms the neighbour counts;
// MinesLeft grows by one per mine placed.
void PlaceMines(Program& p, float threshold, int16_t minimum);
// Adds every mine (a value of 100 or more) to the counts of its 3 x 3 square.
void CountNeighbours(Program& p);
void RightClickCell(Program& p, int row, int column);
void LeftClickCell(Program& p, int row, int column);
void OpenArea(Program& p, int row, int column);
void RevealBoard(Program& p);
void ClearBoard(Program& p);
