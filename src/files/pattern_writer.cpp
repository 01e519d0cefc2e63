/*
 * Saves a grid by building the whole file content for the chosen format first and then writing it
 * in one call.
 */
#include <string>
#include <vector>

#include "files/pattern_files.h"
#include "files/text_file.h"

bool WritePattern(Program& p, std::string& name, int grid, FileAction action) {
  std::vector<std::string> lines;
  std::string identifier;
  // PNG is binary, so it bypasses the text lines. The file is written only if encoding succeeded.
  if (action == FileAction::SavePattern && IsPngName(name)) {
    std::string bytes;
    return PngPatternBytes(p.services.png, p.editor, grid, bytes) && WriteFileBytes(name, bytes);
  }
  switch (action) {
    case FileAction::SavePattern: lines = PatternTextLines(p.editor, grid); break;
    case FileAction::SaveXBitMap:
      identifier = XBitMapName(name);
      lines = XBitMapLines(p.editor, grid, identifier);
      break;
    case FileAction::SaveSprite: lines = SpriteTextLines(p.editor, grid); break;
    // The load, merge and Cancel actions have nothing to write.
    default: return false;
  }
  if (!WriteTextFile(name, lines)) return false;
  // The file is written under the given name; the caller's name becomes the identifier only after
  // that succeeded.
  if (action == FileAction::SaveXBitMap) name = identifier;
  return true;
}
