#include "app/window_title.h"

#include "app/font_session.h"
#include "editor/code_points.h"
#include "editor/grid_files.h"
#include "editor/tool_table.h"
#include "fonts/code_sets.h"
#include "ops/glyph_cells.h"

namespace {

const char* const kNoFile = "untitled";
const char* const kDash = " \xE2\x80\x94 ";  // an em dash between blanks

// Grid 1 as the open font's character: "gaiji.bdf U+E001*", "(new)" after
// the name of a font not written yet, the code set after the name of a font
// not numbered in Unicode: "k14.bdf (JIS X 0208) U+4E9C".
std::string FontPart(Program& p) {
  std::string part = p.font.path;
  if (p.font.isNew) part += " (new)";
  if (!p.font.font.codeSet.empty()) part += " (" + CodeSetName(p.font.font) + ")";
  if (p.font.picked) {
    part += ' ';
    part += CodePointName(p.font.code);
    if (CharacterChanged(p)) part += '*';
  }
  return part;
}

}  // namespace

std::string WindowTitle(Program& p) {
  std::string title = "TESSERKA";
  for (int grid = 1; grid <= 2; ++grid) {
    const std::string& name = p.gridFiles.names[static_cast<size_t>(grid - 1)];
    title += grid == 1 ? kDash : " | ";
    if (grid == 1 && p.font.open) {
      title += FontPart(p);
      continue;
    }
    title += name.empty() ? kNoFile : name;
    if (GridChanged(p, grid)) title += "*";
  }
  title += kDash + std::string(ToolName(p.tools.tool));
  if (const ReferencePaste* paste = CurrentGlyphPaste(p)) title += kDash + EncodeUtf8(paste->code) + " from " + paste->font;
  return title;
}

void UpdateWindowTitle(Program& p) { SetTitle(p.services, WindowTitle(p)); }
