#include "app/font_opening.h"

#include <memory>
#include <utility>

#include "app/characters_page.h"
#include "app/font_session.h"
#include "editor/dialogs.h"
#include "editor/history.h"
#include "files/file_dialog.h"
#include "fonts/font_document.h"

namespace {

void ShowPage(Program& p) {
  RunModal(p, [&] { ShowCharactersPage(p); });
}

}  // namespace

bool OpenFontDocument(Program& p, const std::string& path, std::string& error, OpenFont* read) {
  error.clear();
  const bool changed = CharacterChanged(p);
  if (!changed && IsOpenFontFile(p.font, path)) return ShowPage(p), true;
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
  ShowPage(p);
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
