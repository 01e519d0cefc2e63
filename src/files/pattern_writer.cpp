#include <string>

#include "files/file_kinds.h"
#include "files/pattern_files.h"
#include "files/text_file.h"

bool WritePattern(Program& p, std::string& name, int grid, FileAction action) {
  const FormatRow* format = SavedFormat(action, name);
  std::string bytes;
  if (format == nullptr || !format->write(p, grid, name, bytes) || !WriteFileBytes(name, bytes)) return false;
  // A saved X BitMap leaves its identifier as the name the dialog offers next.
  if (format->format == FileFormat::XBitMap) name = XBitMapName(name);
  return true;
}
