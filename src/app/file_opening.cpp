#include "app/file_opening.h"

#include <algorithm>
#include <cerrno>
#include <ostream>

#include "app/font_opening.h"
#include "editor/dialogs.h"
#include "editor/editor_screen.h"
#include "editor/grid_files.h"
#include "editor/history.h"
#include "editor/pattern_store.h"
#include "files/file_dialog.h"
#include "files/pattern_files.h"
#include "files/text_file.h"
#include "fonts/font_document.h"
#include "platform/command_line.h"

namespace {

bool LoadLines(Program& p, int grid, const std::vector<std::string>& lines) {
  HidePointer(PointerOf(p));
  const bool loaded = LoadPattern(p, grid, LoadMode::Load, lines);
  if (loaded) RedrawCells(p, grid, true);
  ShowPointer(PointerOf(p));
  return loaded;
}

// Text is a picture only when each of its cells is "#" or "-": letters or
// white space in a square are not one.
bool HoldsOnlyCellSymbols(const std::vector<std::string>& lines) {
  return std::all_of(lines.begin(), lines.end(), [](const std::string& line) {
    return line.find_first_not_of("#-") == std::string::npos;
  });
}

}  // namespace

std::string OpenPatternFile(Program& p, int grid, const std::string& name) {
  std::vector<std::string> lines;
  if (std::string failure = ReadLoadableFile(p, name, lines); !failure.empty()) return failure;
  if (!LoadLines(p, grid, lines)) return " is not a pattern!";
  NoteGridFile(p, grid, name);
  return "";
}

bool LoadPatternBytes(Program& p, int grid, std::string_view bytes) {
  std::vector<std::string> lines = SplitTextLines(bytes, kRows);
  if (ReadsOnPastRow64(lines)) lines = SplitTextLines(bytes, SIZE_MAX);
  if (!IsXBitMap(lines) && !HoldsOnlyCellSymbols(lines)) return false;
  return LoadLines(p, grid, lines);
}

namespace {

// Why a file named at start was not loaded: the system's reason when the
// file cannot be read at all, else the editor's own message.
std::string StartFileProblem(const std::string& name, const std::string& failure) {
  std::string probe;
  errno = 0;
  if (!ReadFileBytes(name, 1, probe) && errno != 0) return FileProblem(name, errno);
  return name + failure;
}

}  // namespace

void OpenStartFiles(Program& p, const std::vector<std::string>& names, std::ostream& errors) {
  std::vector<std::string> fonts;
  for (size_t k = 0; k < names.size() && k < 2; ++k) {
    if (IsFontFileName(names[k])) {
      fonts.push_back(names[k]);
    } else if (const std::string failure = OpenPatternFile(p, static_cast<int>(k) + 1, names[k]); !failure.empty()) {
      errors << "tesserka: " << StartFileProblem(names[k], failure) << "\n";
    }
  }
  // The patterns are in their grids before the font's page lets a pick
  // put a character into one.
  for (const std::string& font : fonts)
    RecordChange(p, [&] {
      std::string failure;
      if (!OpenFontDocument(p, font, failure, nullptr, &errors) && !failure.empty())
        errors << "tesserka: " << StartFileProblem(font, failure) << "\n";
    });
}

bool HandleDrops(Program& p) {
  const std::optional<DroppedFile> drop = TakeDrop(p.services);
  if (!drop) return false;
  // A font is opened by the editor loop, the one way a font comes in.
  if (IsFontFileName(drop->name)) {
    p.files.FontToOpen = drop->name;
    p.files.FontRead = nullptr;
    return true;
  }
  const int grid = TargetGrid(drop->x, drop->y);
  RecordChange(p, [&] {
    if (const std::string failure = OpenPatternFile(p, grid, drop->name); !failure.empty())
      RefuseFile(p, grid, drop->name, failure);
  });
  return true;
}
