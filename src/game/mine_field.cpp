/*
 * Places the mines, forms the neighbour counts and carries out clicks on the board. A cell's
 * number alone decides what a click does, and values below zero are finished cells that clicks and
 * RevealBoard pass over. A game needs a cleared board first, then PlaceMines, then clicks; results
 * go to GameOutcome and MinesLeft.
 */
#include "game/mine_field.h"

#include <cmath>

#include "game/glyphs.h"

namespace {

// A random coordinate 1..16 from one draw.
int RandomCoordinate(Program& p) {
  // A draw below 1 gives a floor of 0 to 15, so the result stays on the board: 0.5 gives 8 + 1 =
  // 9.
  return static_cast<int>(std::floor(static_cast<float>(kBoardSize) * RandomReal(p.machine))) + 1;
}

// The k-th (0-based) index of the walk start, start + 1, ..., 16, 1, ..., start - 1.
int Wrapped(int start, int k) { return (start - 1 + k) % kBoardSize + 1; }

bool HasOpenBlankNeighbour(Program& p, int row, int column) {
  for (int k = row - 1; k <= row + 1; ++k)
    for (int l = column - 1; l <= column + 1; ++l)
      if (k >= 1 && k <= kBoardSize && l >= 1 && l <= kBoardSize && !(k == row && l == column) &&
          BoardCell(p, k, l) == -1.0f)
        return true;
  return false;
}

// Opens an unopened safe cell: its count's glyph, and the value -1 - count.
void OpenCell(Program& p, int row, int column) {
  float& v = BoardCell(p, row, column);
  // The glyph must be drawn before the value changes: a count of 3 draws glyph 4 and then becomes
  // -4.
  DrawGlyph(p, row, column, static_cast<int>(v) + 1);
  v = -1.0f - v;
}

}  // namespace

float& BoardCell(Program& p, int row, int column) {
  return p.editor.WeightTable[static_cast<size_t>(row - 1)][static_cast<size_t>(column - 1)];
}

// The sequence comes from the machine's generator (SeedRandom, RandomReal:
// xorshift, uniform in [0, 1)); it is seeded only here, so later games of the
// same visit continue it.
void SeedFromClock(Program& p) {
  const LocalTime now = ClockNow(p.machine);
  const int v = now.month * 30 + now.day;
  const int s = now.second;
  // The product is largest at 2 * 391 * 59 = 46138 on 31 December, so taking off 20000 keeps the
  // seed within 16 bits.
  SeedRandom(p.machine, static_cast<int16_t>(2 * v * s - 20000));
}

void PlaceMines(Program& p, float threshold, int16_t minimum) {
  int16_t& mines = p.game.MinesLeft;
  const int r0 = RandomCoordinate(p);
  const int c0 = RandomCoordinate(p);
  // First pass: every cell once, each with its own draw.
  for (int i = 0; i < kBoardSize; ++i)
    for (int j = 0; j < kBoardSize; ++j)
      if (RandomReal(p.machine) > threshold) {
        BoardCell(p, Wrapped(r0, i), Wrapped(c0, j)) = 100.0f;
        ++mines;
      }
  // Top-up: a draw that lands on a mine is discarded.
  while (mines < minimum) {
    const int row = RandomCoordinate(p);
    const int column = RandomCoordinate(p);
    float& v = BoardCell(p, row, column);
    // Zero means free only because the counts are not formed until all mines are placed.
    if (v == 0.0f) {
      v = 100.0f;
      ++mines;
    }
  }
  CountNeighbours(p);
}

void CountNeighbours(Program& p) {
  for (int row = 1; row <= kBoardSize; ++row)
    for (int column = 1; column <= kBoardSize; ++column) {
      // Counting in place works because a safe cell gets at most 8 and never reaches 100. A mine
      // also counts itself, so with two neighbouring mines it becomes 103. A second call would add
      // everything again.
      if (BoardCell(p, row, column) < 100.0f) continue;
      for (int k = row - 1; k <= row + 1; ++k)
        for (int l = column - 1; l <= column + 1; ++l)
          if (k >= 1 && k <= kBoardSize && l >= 1 && l <= kBoardSize) BoardCell(p, k, l) += 1.0f;
    }
}

void RightClickCell(Program& p, int row, int column) {
  float& v = BoardCell(p, row, column);
  if (v >= 100.0f) {
    DrawGlyph(p, row, column, 12);
    // Negating 103 to -103 makes further clicks on the cell do nothing, so a mark cannot be taken
    // back.
    v = -v;
    --p.game.MinesLeft;
  } else if (v >= 0.0f) {
    p.game.GameOutcome = Outcome::WrongMark;
  }
}

void LeftClickCell(Program& p, int row, int column) {
  float& v = BoardCell(p, row, column);
  if (v > 0.0f && v < 100.0f) {
    OpenCell(p, row, column);
  } else if (v == 0.0f) {
    OpenArea(p, row, column);
  } else if (v >= 100.0f) {
    p.game.GameOutcome = Outcome::SteppedOnMine;
    DrawGlyph(p, row, column, 11);
    // 103 becomes -1030, which keeps RevealBoard from drawing the plain mine over glyph 11.
    v = v * -10.0f;
  }
}

void OpenArea(Program& p, int row, int column) {
  DrawGlyph(p, row, column, 1);
  BoardCell(p, row, column) = -1.0f;
  // Sweeps the whole board until a pass opens nothing. Blank cells opened on the way spread the
  // area further, while numbered cells end it.
  for (bool opened = true; opened;) {
    opened = false;
    for (int i = 0; i < kBoardSize; ++i)
      for (int j = 0; j < kBoardSize; ++j) {
        const int k = Wrapped(row, i), l = Wrapped(column, j);
        const float v = BoardCell(p, k, l);
        if (v > -1.0f && v < 100.0f && HasOpenBlankNeighbour(p, k, l)) {
          OpenCell(p, k, l);
          opened = true;
        }
      }
  }
}

void RevealBoard(Program& p) {
  for (int row = 1; row <= kBoardSize; ++row)
    for (int column = 1; column <= kBoardSize; ++column) {
      const float v = BoardCell(p, row, column);
      // Opened, marked and stepped-on cells keep the glyph they already show.
      if (v < 0.0f) continue;
      DrawGlyph(p, row, column, v < 100.0f ? static_cast<int>(v) + 1 : 10);
    }
}

// Leaves MinesLeft as it is.
void ClearBoard(Program& p) {
  for (int row = 1; row <= kBoardSize; ++row)
    for (int column = 1; column <= kBoardSize; ++column) BoardCell(p, row, column) = 0.0f;
}
