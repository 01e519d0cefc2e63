// The program-wide state: created once at program entry and passed to every
// operation, so each run (and each test) starts from a fresh Program.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "input/mouse_adapter.h"
#include "input/services.h"

constexpr int kRows = 64;  // rows and columns held per grid, whatever the mesh size

// Two grids of 64 rows of exactly 64 cell symbols: "#" set, "-" reset.
struct PatternStore {
  std::array<std::array<std::string, kRows>, 2> grids;
};

struct Dot {
  int16_t x = 0, y = 0;
};

struct EditorState {
  PatternStore Store;
  int16_t MeshSize = 0;
  float CellSize = 0.0f;
  int16_t TargetMesh = 0;
  std::array<std::string, 2> CellSymbols;  // indexed by EditMode - 1
  std::array<int, 2> CellColours{};
  std::array<std::string, kRows> ScratchRows;
  std::array<std::string, kRows> RotateRows;
  std::array<std::array<float, kRows>, kRows> WeightTable{};  // [row - 1][column - 1]
  std::array<std::string, 16> NibblePatterns;
  float Thickness = 0.0f, ThickWeight = 0.0f, ThinWeight = 0.0f;
  int16_t PointerX = 0, PointerY = 0, LeftButton = 0, RightButton = 0;
  Dot DragStart, DragEnd;
  int16_t GamePlayed = 0, GameArmed = 0, LeaveEditor = 0;
  int16_t ConfirmAnswer = 0;
  std::string DateText, TitleText;
};

// The directory listing of the file dialog and the names it offers again.
struct FileState {
  std::string SaveName, LoadName;
  std::vector<std::string> ListingLines;         // as shown, at most 64
  std::vector<std::vector<std::string>> ListingNames;  // per line, the full name behind each field
  int LastEntryLine = 0, FirstShown = 5, LastShown = 14;
  std::array<std::string, kRows> XBitMapRows;
};

// How a game ended: not yet, a left click on a mine, or a right click on an
// unopened safe cell.
enum class Outcome : int16_t { Playing = 0, SteppedOnMine = 1, WrongMark = 2 };

struct GameState {
  std::array<float, 4> SucceededTimes{}, FailedTimes{};
  std::array<std::string, 3> RankLabels;
  std::array<Image, 12> GlyphImages;
  int16_t MinesLeft = 0;
  Outcome GameOutcome = Outcome::Playing;
  int16_t TimerStarted = 0;
  float StartSecond = 0.0f, NowSecond = 0.0f, ElapsedSeconds = 0.0f;
  float BoardDrawnSecond = 0.0f;  // when the current board was drawn
};

struct Program {
  Machine machine;
  MouseAdapter adapter;
  EditorState editor;
  FileState files;
  GameState game;
};

inline Pointer PointerOf(Program& p) { return Pointer{p.machine, p.adapter}; }
inline Display& Screen(Program& p) { return p.machine.display; }
