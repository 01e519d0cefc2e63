#include "app/characters_page.h"

#include <algorithm>
#include <string>

#include "app/font_session.h"
#include "editor/code_points.h"
#include "editor/editor_screen.h"
#include "editor/text_wrap.h"
#include "files/pattern_files.h"
#include "fonts/code_sets.h"
#include "fonts/font_document.h"

namespace {

// The table: 16 columns x 8 rows of cells 34 dots square (a frame round a
// 32 x 32 miniature), one every 36 dots.
constexpr int kColumns = 16, kTableRows = 8, kPageSize = kColumns * kTableRows;
constexpr int kTableX = 52, kTableY = 50, kPitch = 36, kCellSide = 34;
constexpr Rect kTableArea{kTableX, kTableY, kTableX + (kColumns - 1) * kPitch + kCellSide - 1,
                          kTableY + (kTableRows - 1) * kPitch + kCellSide - 1};
constexpr Colour kFrameColour = Colour::Cyan, kPickedFrameColour = Colour::Yellow, kDotColour = Colour::White;

// The bottom lines: what the mouse and the keys do, what went wrong, and the
// controls.
constexpr int kHintRow = 22, kMessageRow = 23, kControlRow = 24;
constexpr const char* kHints = "Left click: edit in grid 1   Right click: into grid 2   Delete: the picked one";
constexpr int kRangeColumn = 10, kCodeLabelColumn = 29, kEntryColumn = 36, kEntryCells = 10, kBackColumn = 70;
constexpr size_t kEntryCharacters = 8;  // "U+10FFFF"
constexpr Colour kMessageColour = Colour::Red;
constexpr const char* kBackLabel = " Back ";
constexpr Rect kBackRegion = ButtonClickArea(ButtonBox(kControlRow, kBackColumn, 6));

// The previous and the next page.
const Arrow kPageArrows[2] = {
    {{16, 365, 36, 385}, {{36, 370}, {26, 370}, {26, 365}, {16, 375}, {26, 385}, {26, 380}, {36, 380}, {36, 370}}, {26, 375}},
    {{44, 365, 64, 385}, {{44, 370}, {54, 370}, {54, 365}, {64, 375}, {54, 385}, {54, 380}, {44, 380}, {44, 370}}, {54, 375}},
};

// The digits a code shows on the page: four in the Basic Multilingual Plane,
// six beyond.
int CodeDigits(char32_t code) { return code > 0xFFFF ? 6 : 4; }

int CellX(int column) { return kTableX + column * kPitch; }
int CellY(int row) { return kTableY + row * kPitch; }
// The text column over a table column's middle, the text row beside a table
// row's middle.
int DigitColumn(int column) { return (CellX(column) + kCellSide / 2) / 8 + 1; }
int LabelRow(int row) { return (CellY(row) + kCellSide / 2) / 16 + 1; }

// "gaiji.bdf   24 x 24   12 characters", the name shortened to fit a line,
// with the code set of a font not numbered in Unicode: "k14.bdf   14 x 14
// JIS X 0208   12 characters". A new font has no size until its first save
// fixes it to the mesh then: "gaiji.bdf   new, no characters".
std::string HeadLine(const Program& p) {
  const size_t count = p.font.font.glyphs.size();
  const std::string size = std::to_string(FontSquare(p.font, p.editor.MeshSize));
  const std::string codeSet = p.font.font.codeSet.empty() ? "" : "   " + CodeSetName(p.font.font);
  const std::string facts = p.font.isNew ? "   new, no characters"
                                         : "   " + size + " x " + size + codeSet + "   " + std::to_string(count) +
                                               (count == 1 ? " character" : " characters");
  std::string name = FontFileName(p.font);
  const int room = kTextColumns - 2 - TextCells(facts);
  if (TextCells(name) > room) {
    std::string shortened;
    for (size_t i = 0; i < name.size();) {
      const size_t start = i;
      DecodeUtf8(name, i);
      if (TextCells(shortened + name.substr(start, i - start)) > room - 1) break;
      shortened += name.substr(start, i - start);
    }
    name = shortened + "~";
  }
  return name + facts;
}

void DrawMiniature(Display& d, const Miniature& m, int x, int y) {
  const int offset = (kMiniatureSide - m.side) / 2;
  for (int r = 0; r < m.side; ++r)
    for (int c = 0; c < m.side; ++c)
      if (m.dots[static_cast<size_t>(r * m.side + c)] != 0) PlotDot(d, x + offset + c, y + offset + r, kDotColour);
}

bool IsPicked(const OpenFont& font, char32_t code) { return font.picked && font.code == code; }

void DrawCell(Program& p, int index) {
  Display& d = Screen(p);
  const char32_t code = p.charactersPage.first + static_cast<char32_t>(index);
  const int x = CellX(index % kColumns), y = CellY(index / kColumns);
  DrawBox(d, x, y, x + kCellSide - 1, y + kCellSide - 1, IsPicked(p.font, code) ? kPickedFrameColour : kFrameColour);
  if (const PatternGlyph* glyph = GlyphOf(p.font, code))
    DrawMiniature(d, MiniatureOf(*glyph), x + 1, y + 1);
}

std::string RangeText(char32_t first) {
  const char32_t last = first + kPageSize - 1;
  const int digits = CodeDigits(last);
  return CodePointName(first, digits) + ".." + CodePointName(last, digits);
}

// The entry's text and the text cursor after it.
void DrawEntry(Program& p) {
  Display& d = Screen(p);
  const std::string& entry = p.charactersPage.entry;
  PrintAt(d, kControlRow, kEntryColumn, std::string(kEntryCells, ' '));
  PrintAt(d, kControlRow, kEntryColumn, entry);
  MoveTextCursor(d, kControlRow, kEntryColumn + TextCells(entry));
  SetTextCursor(d, true);
}

void DrawMessage(Program& p) {
  Display& d = Screen(p);
  PrintAt(d, kMessageRow, 1, std::string(kTextColumns, ' '));
  SetTextColour(d, kMessageColour);
  for (const std::string& row : WrapAtWords(p.charactersPage.message, kTextColumns - 2, 1)) PrintAt(d, kMessageRow, 2, row);
  SetTextColour(d, Colour::White);
}

void RedrawPage(Program& p) {
  HidePointer(PointerOf(p));
  ClearScreen(Screen(p), ClearMode::All);
  DrawCharactersPage(p);
  ShowPointer(PointerOf(p));
}

void Tell(Program& p, std::string message) {
  p.charactersPage.message = std::move(message);
  HidePointer(PointerOf(p));
  DrawMessage(p);
  DrawEntry(p);
  ShowPointer(PointerOf(p));
}

// ---- Actions ------------------------------------------------------------------

void LeavePage(Program& p) {
  SetTextCursor(Screen(p), false);
  LeaveSecondPage(p, ClearMode::All);
  p.charactersPage.left = true;
}

// Grid 1 first asks, on the page, when its character has an unsaved change;
// the page stays on Cancel. The character is put into the grid back in the
// editor, whose page it draws on.
void PickInto(Program& p, char32_t code, int grid) {
  if (grid == 1 && !MayLeaveCharacter(p)) return;
  LeavePage(p);
  PickCharacter(p, code, grid);
}

char32_t CodeUnderPointer(const Program& p) {
  const int column = std::clamp((p.editor.PointerX - kTableX) / kPitch, 0, kColumns - 1);
  const int row = std::clamp((p.editor.PointerY - kTableY) / kPitch, 0, kTableRows - 1);
  return p.charactersPage.first + static_cast<char32_t>(row * kColumns + column);
}

void PickClicked(Program& p, int grid) { PickInto(p, CodeUnderPointer(p), grid); }

void PickEntered(Program& p) {
  const std::optional<char32_t> code = CodeOfEntry(p.charactersPage.entry);
  if (!code) {
    Beep(p);
    return Tell(p, p.charactersPage.entry.empty() ? "Type a code point (E001, U+E001) or a character, then Enter."
                                                  : "\"" + p.charactersPage.entry + "\" is not a code point!");
  }
  PickInto(p, *code, 1);
}

void StepPage(Program& p, int step) {
  const std::vector<char32_t> starts = CharacterPageStarts(p.font);
  const auto at = std::find(starts.begin(), starts.end(), p.charactersPage.first);
  const ptrdiff_t index = at - starts.begin() + step;
  if (at == starts.end() || index < 0 || index >= static_cast<ptrdiff_t>(starts.size())) return;
  p.charactersPage.first = starts[static_cast<size_t>(index)];
  RedrawPage(p);
}

void AskDelete(Program& p) {
  const OpenFont& font = p.font;
  if (!font.picked || !GlyphOf(font, font.code)) {
    Beep(p);
    return Tell(p, font.picked ? CodePointName(font.code) + " holds no character to delete!"
                               : "No character is picked: pick one, then Delete removes it.");
  }
  Tell(p, "Delete " + CodePointName(font.code) + " from the font?");
  // The answer's click is over the table: it ends before the page reads
  // clicks again.
  const bool confirmed = ConfirmDialog(p) == 1;
  AwaitRelease(p);
  std::string error;
  if (confirmed && !DeleteCharacter(p, font.code, error)) Beep(p);
  p.charactersPage.message = error.empty() ? "" : FontFileName(font) + error;
  RedrawPage(p);
}

void EditEntry(Program& p, const std::string& key) {
  std::string& entry = p.charactersPage.entry;
  if (key == "\b") {
    size_t i = 0, last = 0;
    while (i < entry.size()) {
      last = i;
      DecodeUtf8(entry, i);
    }
    entry.erase(last);
  } else if (key == "\x15") {
    entry.clear();
  } else if (static_cast<unsigned char>(key[0]) >= 0x20 && key[0] != 0x7F && key.find('\0') == std::string::npos) {
    size_t characters = 0;
    for (size_t i = 0; i < entry.size(); ++characters) DecodeUtf8(entry, i);
    if (characters >= kEntryCharacters || TextCells(entry + key) > kEntryCells) return Beep(p);
    entry += key;
  } else {
    return;
  }
  HidePointer(PointerOf(p));
  DrawEntry(p);
  ShowPointer(PointerOf(p));
}

// The keys of the page; any other text key goes into the entry, and any
// other key is dropped.
const KeyAction kPageKeys[] = {
    {"\r", PickEntered},
    {"\x1b", LeavePage},
    {Keyboard::kDelete, AskDelete},
    {Keyboard::kLeft, [](Program& p) { StepPage(p, -1); }},
    {Keyboard::kRight, [](Program& p) { StepPage(p, 1); }},
};

void HandleKey(Program& p, const std::string& key) {
  for (const KeyAction& k : kPageKeys)
    if (k.key == key) return k.action(p);
  EditEntry(p, key);
}

// Every key waiting, until one leaves the page.
void HandlePageKeys(Program& p) {
  for (std::string key; !p.charactersPage.left && !(key = TakeWaitingKey(p.machine)).empty();) HandleKey(p, key);
}

// The page shown first: the picked character's, else the one shown last,
// else the first.
char32_t FirstPageShown(const Program& p) {
  const std::vector<char32_t> starts = CharacterPageStarts(p.font);
  auto listed = [&](char32_t first) { return std::find(starts.begin(), starts.end(), first) != starts.end(); };
  const char32_t picked = p.font.code / kPageSize * kPageSize;
  if (p.font.picked && listed(picked)) return picked;
  return listed(p.charactersPage.first) ? p.charactersPage.first : kPrivateUseArea.first;
}

}  // namespace

const HitRegion kCharactersLeftTable[2] = {
    {kTableArea, [](Program& p) { PickClicked(p, 1); }},
    {kBackRegion, LeavePage},
};
const HitRegion kCharactersRightTable[1] = {
    {kTableArea, [](Program& p) { PickClicked(p, 2); }},
};

std::vector<char32_t> CharacterPageStarts(const OpenFont& font) {
  std::vector<char32_t> starts;
  for (char32_t first = kPrivateUseArea.first; first <= kPrivateUseArea.last; first += kPageSize) starts.push_back(first);
  const size_t privateUse = starts.size();
  for (const PatternGlyph& g : font.font.glyphs) {
    const char32_t first = g.code / kPageSize * kPageSize;
    const bool inPrivateUse = InRange(first, kPrivateUseArea);
    // The glyphs come in code order, so a page already listed is the last.
    if (!inPrivateUse && (starts.size() == privateUse || starts.back() != first)) starts.push_back(first);
  }
  return starts;
}

void DrawCharactersPage(Program& p) {
  Display& d = Screen(p);
  const char32_t first = p.charactersPage.first;
  SetTextColour(d, Colour::White);
  PrintAt(d, 1, 2, HeadLine(p));
  for (int c = 0; c < kColumns; ++c) PrintAt(d, 3, DigitColumn(c), HexDigits(static_cast<char32_t>(c), 1));
  for (int r = 0; r < kTableRows; ++r) {
    const char32_t code = first + static_cast<char32_t>(r * kColumns);
    const std::string label = HexDigits(code, CodeDigits(code));
    PrintAt(d, LabelRow(r), 7 - static_cast<int>(label.size()), label);
  }
  for (int k = 0; k < kPageSize; ++k) DrawCell(p, k);
  PrintAt(d, kHintRow, 2, kHints);
  for (const Arrow& a : kPageArrows) DrawArrow(p, a);
  PrintAt(d, kControlRow, kRangeColumn, RangeText(first));
  PrintAt(d, kControlRow, kCodeLabelColumn, "Code :");
  DrawButton(p, kControlRow, kEntryColumn, std::string(kEntryCells, ' '), Colour::Green);
  DrawButton(p, kControlRow, kBackColumn, kBackLabel, Colour::Cyan);
  DrawMessage(p);
  DrawEntry(p);
}

std::optional<char32_t> CodeOfEntry(std::string_view entry) {
  size_t i = 0;
  const char32_t single = entry.empty() ? 0 : DecodeUtf8(entry, i);
  if (!entry.empty() && i == entry.size()) return single;
  std::string_view digits = entry;
  if (digits.size() > 2 && (digits[0] == 'U' || digits[0] == 'u') && digits[1] == '+') digits.remove_prefix(2);
  const std::optional<char32_t> code = HexCodeValue(digits);
  if (!code || !IsScalarValue(*code)) return std::nullopt;
  return code;
}

Miniature MiniatureOf(const PatternGlyph& glyph) {
  const int size = static_cast<int>(glyph.rows.size());
  Miniature m;
  m.side = std::min(size, kMiniatureSide);
  m.dots.assign(static_cast<size_t>(m.side * m.side), 0);
  for (int r = 0; r < size; ++r) {
    const std::string& row = glyph.rows[static_cast<size_t>(r)];
    const int to = r * m.side / size;
    for (int c = 0; c < size && c < static_cast<int>(row.size()); ++c)
      if (IsSetDot(row[static_cast<size_t>(c)])) m.dots[static_cast<size_t>(to * m.side + c * m.side / size)] = 1;
  }
  return m;
}

void ShowCharactersPage(Program& p, std::string message) {
  if (!p.font.open) return Beep(p);
  CharactersPage& page = p.charactersPage;
  page = {FirstPageShown(p), "", std::move(message), false};
  EnterSecondPage(p, ClearMode::All);
  DrawCharactersPage(p);
  ShowPointer(PointerOf(p));
  // The click that showed the page (the editor's "Characters" lies over the
  // page's "Back") ends before the page reads clicks.
  AwaitRelease(p);
  const EditorState& e = p.editor;
  ArrowRepeat held;
  RunModal(p, [&] {
    while (!page.left) {
      ReadPointerState(p);
      FinishExports(p, false);
      HandlePageKeys(p);
      if (page.left) break;
      const int arrow = ArrowToAct(held, kPageArrows, e);
      if (arrow >= 0) {
        StepPage(p, arrow == 0 ? -1 : 1);
      } else if (e.LeftButton) {
        Dispatch(p, kCharactersLeftTable);
      } else if (e.RightButton) {
        Dispatch(p, kCharactersRightTable);
      }
    }
  });
}
