#include "app/font_opening.h"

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

bool OpenFontDocument(Program& p, const std::string& path, std::string& error) {
  error.clear();
  const bool changed = CharacterChanged(p);
  if (!changed && IsOpenFontFile(p.font, path)) return ShowPage(p), true;
  // The file is read before the question only to refuse a bad font without
  // asking; after an answer it is read again, since a Save may have written it.
  OpenFont font;
  if (!ReadFontFile(path, p.editor.MeshSize, font, error)) return false;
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
  RecordChange(p, [&] {
    std::string error;
    if (!OpenFontDocument(p, path, error) && !error.empty()) RefuseFile(p, 1, path, error);
  });
}

void CharactersKey(Program& p) {
  if (!p.font.open) return Beep(p);
  RecordChange(p, [&] { ShowPage(p); });
}
