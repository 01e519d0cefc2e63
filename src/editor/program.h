// The program-wide state: created once at program entry and passed to every
// operation, so each run (and each test) starts from a fresh Program.
#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/code_points.h"
#include "editor/file_stamp.h"
#include "editor/pattern_font.h"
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

// What a click does to a cell: the left button sets it, the right one resets
// it. CellSymbols and CellColours are indexed by ModeIndex.
enum class EditMode { Set = 1, Reset = 2 };
constexpr size_t ModeIndex(EditMode mode) { return mode == EditMode::Set ? 0 : 1; }

struct EditorState {
  PatternStore Store;
  int16_t MeshSize = 0;
  float CellSize = 0.0f;
  int16_t TargetMesh = 0;
  std::array<std::string, 2> CellSymbols;  // indexed by ModeIndex
  std::array<Colour, 2> CellColours{};
  std::array<std::string, kRows> ScratchRows;
  std::array<std::string, kRows> RotateRows;
  std::array<std::array<float, kRows>, kRows> WeightTable{};  // [row - 1][column - 1]
  std::array<std::string, 16> NibblePatterns;
  float Thickness = 0.0f, ThickWeight = 0.0f, ThinWeight = 0.0f;
  int16_t PointerX = 0, PointerY = 0;
  bool LeftButton = false, RightButton = false;  // held down at the last reading
  Dot DragStart, DragEnd;
  bool GamePlayed = false;   // the game was entered in this run: Quit saves the scores
  bool GameArmed = false;    // the first click of the hidden gesture was made
  bool LeaveEditor = false;  // the second one: the editor loop ends
  int16_t ConfirmAnswer = 0;  // -1 while the confirmation asks, then 1 "Do it!", 0 "Cancel"
  std::string DateText, TitleText;
};

struct OpenFont;

// The directory listing of the file dialog and the names it offers again.
struct FileState {
  std::string SaveName, LoadName;
  std::vector<std::string> ListingLines;         // as shown, at most 64
  std::vector<std::vector<std::string>> ListingNames;  // per line, the full name behind each field
  int LastEntryLine = 0, FirstShown = 5, LastShown = 14;
  std::array<std::string, kRows> XBitMapRows;
  std::string FontToOpen;  // a font the dialog's Load or a drop names, opened by the editor loop the one way in
  // FontToOpen as the dialog's Load read it (null for a drop): opened
  // without reading the file again.
  std::shared_ptr<OpenFont> FontRead;
  // Reads a font file into the record, false with the reason: the check the
  // dialog's Load makes before it hands a font over, so that a bad one is
  // refused while the dialog is open. Set at start-up by the editor, which
  // knows the font readers; without it the font is handed over unchecked.
  bool (*ReadFont)(const std::string& path, int meshSize, OpenFont& font, std::string& error) = nullptr;
};

// How a game ended: not yet, a left click on a mine, or a right click on an
// unopened safe cell.
enum class Outcome : int16_t { Playing = 0, SteppedOnMine = 1, WrongMark = 2 };

struct GameState {
  std::array<float, 4> SucceededTimes{}, FailedTimes{};
  std::array<std::string, 3> RankLabels{"1st", "2nd", "3rd"};
  std::array<Image, 12> GlyphImages;
  int16_t MinesLeft = 0;
  Outcome GameOutcome = Outcome::Playing;
  bool TimerStarted = false;  // the first left click of the game started its clock
  float StartSecond = 0.0f, NowSecond = 0.0f, ElapsedSeconds = 0.0f;
  float BoardDrawnSecond = 0.0f;  // when the current board was drawn
};

// The drawing tool of the two grids, and what the pen and a dragged shape
// remember between passes of the editor loop.
enum class Tool { Pen, Line, Rectangle, FilledRectangle, Ellipse, FilledEllipse, Fill };

struct ToolState {
  Tool tool = Tool::Pen;
  uint64_t pass = 0;      // passes of the editor loop so far
  uint64_t penPass = 0;   // the pass that last painted with the pen
  int penGrid = 0, penRow = 0, penColumn = 0;
};

// A character's record held by a step of history: shared between steps
// (most steps leave it alone), compared by what it holds; null is empty.
struct KeptRecord {
  std::shared_ptr<const CharacterRecord> record;
  const CharacterRecord& get() const {
    static const CharacterRecord kEmpty;
    return record ? *record : kEmpty;
  }
  bool operator==(const KeptRecord& other) const { return get() == other.get(); }
};

// Everything a change can alter: both grids whole, the mesh size and the
// thickness with its two weights. Cells are kept as bytes, grid 1 first,
// row by row, so any symbol a loaded file put there comes back as it was.
struct Snapshot {
  std::array<char, 2 * kRows * kRows> cells{};
  int16_t meshSize = 0;
  float thickness = 0.0f, thickWeight = 0.0f, thinWeight = 0.0f;
  // The character picked from the open font into grid 1, and which opening
  // of a font it belongs to.
  bool picked = false;
  char32_t pickedCode = 0;
  unsigned fontOpening = 0;
  KeptRecord record{};  // the picked character's record as edited
  bool operator==(const Snapshot&) const = default;
};

// Undo and redo steps, newest last; the snapshot taken when a press began,
// kept until the release shows whether it changed anything.
constexpr size_t kHistorySteps = 256;
struct History {
  std::deque<Snapshot> undo, redo;
  std::optional<Snapshot> pending;
};

// A glyph pasted from a font: the grid it went into, its character, the
// font it came from (kBuiltInFont or a place in the reference service's list)
// and that font's name, and the state right after it, which tells whether
// anything changed since. The newest kReferencePastes are kept, so that the
// key that steps to the next font works again after an undo.
constexpr int kBuiltInFont = -1;
constexpr size_t kReferencePastes = 16;
struct ReferencePaste {
  int grid = 0;
  char32_t code = 0;
  int choice = kBuiltInFont;
  std::string font;
  Snapshot after;
};

// The file each grid was last loaded from or saved to ("" for none) and the
// state then, to tell whether the grid changed since; the window title last
// handed to the host.
struct GridFiles {
  std::array<std::string, 2> names;
  std::array<Snapshot, 2> saved;
  std::string shownTitle;
};

// Where one glyph's block stands in a BDF file's bytes: from the start of its
// STARTCHAR line to just past the end of its ENDCHAR line.
struct GlyphSpan {
  size_t start = 0, end = 0;
};

// The font open as the document: its file, its glyphs in code order, the
// character picked into grid 1 and the glyph it was picked with.
struct OpenFont {
  bool open = false;
  std::string path;               // the file as named; its stem names the TrueType, WOFF2 and CSS beside it
  bool isNew = false;             // no file yet: written at the first save, at the mesh size then
  bool hex = false;               // a GNU Unifont .hex file rather than BDF
  PatternFont font;               // the glyphs as saved, in code order
  std::string text;               // the file's bytes as last read or written
  std::vector<GlyphSpan> spans;   // per glyph of font.glyphs (BDF): its block in text
  bool picked = false;            // a character is picked into grid 1
  char32_t code = 0;              // the picked code point
  CharacterRecord record;         // the picked character's record as edited (a BDF's; saved with its dots)
  unsigned opening = 0;           // fonts opened in this run: tells an undo step of another font
  unsigned revision = 0;          // writes of the file (saves, deletes, readings again) since this opening
  FileStamp stamp;                // the file as last read or written here, to see another program's change
};

// What an export job on the host's worker shares with the program: whether
// a newer save of the same font has superseded it (set by the program, read
// by the work between its files) and the reason it failed ("" for none;
// written by the work, read once the job is taken).
struct ExportOutcome {
  std::atomic<bool> superseded{false};
  std::string error;
};

// An export running on the host's worker.
struct ExportJob {
  int job = 0;
  std::string font;   // the font file whose save it follows
  std::string doing;  // what the message line tells while it runs: "writing gaiji.ttf ..."
  std::shared_ptr<ExportOutcome> outcome;
};

// An export that failed after its save returned: the font's name and the
// reason read after it.
struct ExportFailure {
  std::string font;
  std::string error;
};

// The exports of the fonts' saves that run on the host's worker, and the
// failures of those that ended, kept for the message line.
struct FontExports {
  std::vector<ExportJob> jobs;  // running or not yet taken, oldest first
  std::deque<ExportFailure> failures;  // oldest first
};

// The editor screen's message line (text row 23, under the panel): what the
// last action wants the user to know, shown until the next action. Empty
// means the row is blank, as the screen is without a font.
struct MessageLine {
  std::string text;
  Colour colour = Colour::White;
  bool shown = false;  // the text is on the screen now
  // The text tells of exports still running: what it shows once they have
  // finished ("" for a blank row).
  bool exportsTold = false;
  std::string whenExportsEnd;
};

// The Characters page while it is shown: the first code point of its table,
// the text typed into its "Code :" entry, the line that tells what went
// wrong, and whether an action has left the page; the entry being typed
// into, the readings' entry as typed (the record holds them split) and the
// input method's text last drawn in it.
struct CharactersPage {
  char32_t first = kPrivateUseArea.first;
  std::string entry;
  std::string message;
  bool left = false;
  int field = 0;  // 0 "Code :", 1 "Reading :", 2 "Same as :", 3 "About :"
  std::string readings;
  std::string composingShown;
};

// The similar-character index of the run (app/similar_characters.h).
struct SimilarJob;

struct Program {
  Machine machine;
  HostServices services;  // the host's services beside the machine
  MouseAdapter adapter;
  EditorState editor;
  FileState files;
  GameState game;
  ToolState tools;
  History history;
  GridFiles gridFiles;
  OpenFont font;
  FontExports exports;  // of the saves of the fonts opened in this run
  CharactersPage charactersPage;
  MessageLine message;
  std::deque<ReferencePaste> references;  // newest last
  std::shared_ptr<SimilarJob> similar;  // null until the first search
};

inline Pointer PointerOf(Program& p) { return Pointer{p.machine, p.adapter}; }
inline Display& Screen(Program& p) { return p.machine.display; }
