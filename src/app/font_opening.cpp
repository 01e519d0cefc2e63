#include "app/font_opening.h"

#include <memory>
#include <ostream>
#include <string>
#include <utility>

#include "app/characters_page.h"
#include "app/font_session.h"
#include "editor/dialogs.h"
#include "editor/history.h"
#include "editor/text_wrap.h"
#include "files/file_dialog.h"
#include "fonts/font_document.h"

namespace {

void ShowPage(Program& p, const std::string& message = "") {
  RunModal(p, [&] { ShowCharactersPage(p, message); });
}

// The font's warnings on one row of the page: the first, cut to leave room
// for how many more there are.
std::string WarningsLine(const OpenFont& font) {
  const std::vector<std::string>& warnings = font.font.warnings;
  if (warnings.empty()) return "";
  const std::string more =
      warnings.size() == 1 ? "" : " (and " + std::to_string(warnings.size() - 1) + " more)";
  const std::string first = FontFileName(font) + ": " + warnings.front();
  const std::vector<std::string> rows = WrapAtWords(first, kTextColumns - 2 - TextCells(more), 1);
  return (rows.empty() ? first : rows.front()) + more;
}

}  // namespace

bool OpenFontDocument(Program& p, const std::string& path, std::string& error, OpenFont* read,
                      std::ostream* warnings) {
  error.clear();
  const bool changed = CharacterChanged(p);
  if (!changed && IsOpenFontFile(p.font, path) && FontFileChange(p.font) == FileChange::Unchanged)
    return ShowPage(p), true;
  // The file is read before the question only to refuse a bad font without
  // asking (unless the caller has just read it); after an answer it is read
  // again, since a Save may have written it.
  OpenFont font;
  if (read && read->open && read->path == path) {
    font = std::move(*read);
  } else if (!ReadFontFile(path, p.editor.MeshSize, font, error)) {
    return false;
  }
  if (changed) {
    if (!MayLeaveCharacter(p)) return false;
    if (!ReadFontFile(path, p.editor.MeshSize, font, error)) return false;
  }
  font.opening = p.font.opening + 1;
  p.font = std::move(font);
  if (warnings)
    for (const std::string& warning : p.font.font.warnings) *warnings << "tesserka: " << path << ": " << warning << "\n";
  ShowPage(p, WarningsLine(p.font));
  return true;
}

void OpenWaitingFont(Program& p) {
  if (p.files.FontToOpen.empty()) return;
  const std::string path = std::exchange(p.files.FontToOpen, "");
  const std::shared_ptr<OpenFont> read = std::exchange(p.files.FontRead, nullptr);
  RecordChange(p, [&] {
    std::string error;
    if (!OpenFontDocument(p, path, error, read.get()) && !error.empty()) RefuseFile(p, 1, path, error);
  });
}

void CharactersKey(Program& p) {
  if (!p.font.open) return Beep(p);
  RecordChange(p, [&] { ShowPage(p); });
}
