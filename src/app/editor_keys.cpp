#include "app/editor_keys.h"

#include <optional>
#include <string>
#include <string_view>

#include "app/file_opening.h"
#include "app/font_opening.h"
#include "app/font_session.h"
#include "app/similar_strip.h"
#include "editor/code_points.h"
#include "editor/dialogs.h"
#include "editor/history.h"
#include "editor/message_line.h"
#include "editor/pattern_store.h"
#include "files/pattern_files.h"
#include "ops/drawing_tools.h"
#include "ops/glyph_cells.h"

const KeyAction kKeyTable[8] = {
    {Keyboard::kCtrlZ, Undo},
    {Keyboard::kCtrlY, Redo},
    {Keyboard::kCtrlC, CopyGrid},
    {Keyboard::kCtrlV, PasteGrid},
    {Keyboard::kCtrlS, SaveCharacterKey},
    {Keyboard::kCtrlO, CharactersKey},
    {"f", NextFontOfPaste},  // a letter like the tools' letters: the pasted glyph from the next font
    {"u", SimilarKey},       // the standard characters most like grid 1's glyph
};

bool HandleKeys(Program& p) {
  const std::string key = TakeWaitingKey(p.machine);
  if (key.empty()) return false;
  ClearMessage(p);  // a key is the next action
  for (const KeyAction& k : kKeyTable) {
    if (k.key == key) {
      k.action(p);
      return true;
    }
  }
  if (const std::optional<Tool> tool = ToolOfKey(key)) p.tools.tool = *tool;
  return true;
}

void CopyGrid(Program& p) {
  std::string text;
  for (const std::string& line : PatternTextLines(p.editor, TargetGrid(p.editor.PointerX, p.editor.PointerY))) text += line + "\n";
  SetClipboardText(p.services, text);
}

namespace {

// The code point of the well-formed UTF-8 sequence at text[i], moving i past
// it; nullopt for a cut sequence, an overlong form, a surrogate or a value
// beyond U+10FFFF.
std::optional<char32_t> DecodeWellFormedUtf8(std::string_view text, size_t& i) {
  const auto lead = static_cast<unsigned char>(text[i++]);
  if (lead < 0x80) return lead;
  const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  if (extra == 0 || lead > 0xF4) return std::nullopt;
  char32_t code = lead & (0x3Fu >> extra);
  for (int k = 0; k < extra; ++k, ++i) {
    if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return std::nullopt;
    code = (code << 6) | (static_cast<unsigned char>(text[i]) & 0x3Fu);
  }
  constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
  if (code < kSmallest[extra] || !IsScalarValue(code)) return std::nullopt;
  return code;
}

bool IsControlCharacter(char32_t code) { return code < 0x20 || (code >= 0x7F && code <= 0x9F); }

// The one character the text holds once white space is trimmed; 0 when it
// holds none, more than one, bytes that are not UTF-8 or a control character.
char32_t SingleCharacter(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r\n\f\v");
  if (first == std::string::npos) return 0;
  const size_t last = text.find_last_not_of(" \t\r\n\f\v");
  const std::string_view body = std::string_view(text).substr(first, last - first + 1);
  size_t i = 0;
  const std::optional<char32_t> code = DecodeWellFormedUtf8(body, i);
  return code && i == body.size() && !IsControlCharacter(*code) ? *code : 0;
}

}  // namespace

// A single character brings its glyph from a font (a one-cell
// pattern text is not worth a paste, a letter's glyph is); "#"/"-" pattern
// text or an X BitMap loads as a file does; anything else beeps.
void PasteGrid(Program& p) {
  const std::string text = ClipboardText(p.services);
  const int grid = TargetGrid(p.editor.PointerX, p.editor.PointerY);
  RecordChange(p, [&] {
    if (const char32_t code = SingleCharacter(text)) {
      if (!LoadGlyph(p, grid, code)) Beep(p);
    } else if (!LoadPatternBytes(p, grid, text)) {
      Beep(p);
    }
  });
}

void NextFontOfPaste(Program& p) {
  RecordChange(p, [&] {
    if (!NextGlyphFont(p)) Beep(p);
  });
}
