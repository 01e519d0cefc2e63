#include "app/font_opening.h"

#include <utility>

#include "app/characters_page.h"
#include "app/font_session.h"
#include "editor/dialogs.h"
#include "editor/history.h"
#include "files/file_dialog.h"
#include "files/font_document.h"

bool OpenFontDocument(Program& p, const std::string& path, std::string& error) {
  OpenFont font;
  if (!ReadFontFile(path, p.editor.MeshSize, font, error)) return false;
  error.clear();
  if (!MayLeaveCharacter(p)) return false;
  font.opening = p.font.opening + 1;
  p.font = std::move(font);
  RunModal(p, [&] { ShowCharactersPage(p); });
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
  RecordChange(p, [&] { RunModal(p, [&] { ShowCharactersPage(p); }); });
}
