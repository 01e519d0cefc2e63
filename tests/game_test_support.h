// Helpers of the game tests: the boards a visit to the game lays, clicks on
// board cells, the hidden gesture, and reading back the text layer.
#pragma once
#include <array>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/mine_field.h"
#include "test_support.h"

using Board = std::array<std::array<float, kBoardSize>, kBoardSize>;  // [row - 1][column - 1]

// A right click on the date text, then a left click on the title: the game
// starts on the press of the second click.
inline const std::string kGesture = "click right 450 375\nclick left 180 375\n";

// The boards of the first games of a visit entered at the given time: the
// game seeds from the clock once and lays every board from the same sequence.
inline std::vector<Board> BoardsOfVisit(const LocalTime& clock, int games) {
  Program p;
  InitMachine(p.machine, DriverKind::Standard);
  SetVirtualClock(p.machine, clock);
  SeedFromClock(p);
  std::vector<Board> boards;
  for (int g = 0; g < games; ++g) {
    p.game.MinesLeft = 0;
    PlaceMines(p, kMineThreshold, kMinimumMines);
    Board b{};
    for (int r = 1; r <= kBoardSize; ++r)
      for (int c = 1; c <= kBoardSize; ++c) b[r - 1][c - 1] = BoardCell(p, r, c);
    boards.push_back(b);
    ClearBoard(p);
  }
  return boards;
}

struct CellRef {
  int row, column;
};

inline std::vector<CellRef> CellsWhere(const Board& b, bool (*test)(float)) {
  std::vector<CellRef> cells;
  for (int r = 1; r <= kBoardSize; ++r)
    for (int c = 1; c <= kBoardSize; ++c)
      if (test(b[r - 1][c - 1])) cells.push_back({r, c});
  return cells;
}
inline std::vector<CellRef> Mines(const Board& b) {
  return CellsWhere(b, [](float v) { return v >= 100.0f; });
}
// Safe cells next to a mine: a left click opens only them.
inline std::vector<CellRef> NumberedCells(const Board& b) {
  return CellsWhere(b, [](float v) { return v > 0.0f && v < 100.0f; });
}

// A click of the button at the middle of a board cell.
inline std::string ClickCell(const char* button, CellRef cell) {
  return "click " + std::string(button) + " " + std::to_string(16 * cell.column + 12) + " " +
         std::to_string(16 * cell.row + 12) + "\n";
}

// Text of row (1..25) from column (1..80), length characters.
inline std::string TextAt(const Program& p, int row, int column, int length) {
  std::string line;
  for (int c = column; c < column + length; ++c) {
    const char32_t code = CellOf(p.machine.display, row, c).code;
    line += code ? static_cast<char>(code) : ' ';
  }
  return line;
}

// Line row (1..25) of a text-layer file written by the script's "text" command.
inline std::string TextFileRow(const std::string& name, int row) {
  std::istringstream lines(FileBytes(name));
  std::string line;
  for (int r = 1; r <= row; ++r) std::getline(lines, line);
  return line;
}

// True when the inside of board cell (row, column) on page 0 is the image.
inline bool CellShows(const Program& p, int row, int column, const Image& image) {
  for (int y = 0; y < 15; ++y)
    for (int x = 0; x < 15; ++x)
      if (DotAt(p.machine.display, 0, 16 * column + 5 + x, 16 * row + 5 + y) !=
          image.dots[static_cast<size_t>(y * 15 + x)])
        return false;
  return true;
}
inline bool CellShowsGlyph(const Program& p, int row, int column, int glyph) {
  return CellShows(p, row, column, p.game.GlyphImages[static_cast<size_t>(glyph - 1)]);
}
inline bool CellIsBlack(const Program& p, int row, int column) {
  return CellShows(p, row, column, Image{15, 15, std::vector<Colour>(225, Colour::Black)});
}
