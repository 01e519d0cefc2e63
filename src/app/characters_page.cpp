#include "app/characters_page.h"

#include <algorithm>
#include <string>

#include "app/claimed_code_points.h"
#include "app/font_session.h"
#include "app/similar_strip.h"
#include "editor/code_points.h"
#include "editor/editor_screen.h"
#include "editor/message_line.h"
#include "editor/text_wrap.h"
#include "files/pattern_files.h"
#include "fonts/code_sets.h"
#include "fonts/character_record.h"
#include "fonts/font_document.h"

namespace {

// The table: 16 columns x 8 rows of cells 34 dots square (a frame round a
// 32 x 32 miniature), one every 36 dots, under the column digits of text
// row 2.
constexpr int kColumns = 16, kTableRows = 8, kPageSize = kColumns * kTableRows;
constexpr int kTableX = 52, kTableY = 34, kPitch = 36, kCellSide = 34;
constexpr int kDigitRow = 2;
constexpr Rect kTableArea{kTableX, kTableY, kTableX + (kColumns - 1) * kPitch + kCellSide - 1,
                          kTableY + (kTableRows - 1) * kPitch + kCellSide - 1};
constexpr Colour kFrameColour = Colour::Cyan, kPickedFrameColour = Colour::Yellow, kDotColour = Colour::White;
// The frame of a code point an installed font already draws.
constexpr Colour kClaimedFrameColour = Colour::Magenta;

// The bottom lines: the picked character's record under the table, what
// went wrong, the controls, and what the mouse and the keys do.
constexpr int kReadingRow = 21, kAboutRow = 22, kMessageRow = 23, kControlRow = 24, kHintRow = 25;
constexpr const char* kHints = "Left click: edit in grid 1   Right click: into grid 2   Delete: the picked one";
constexpr int kRangeColumn = 10, kCodeLabelColumn = 29, kEntryColumn = 36, kEntryCells = 10, kBackColumn = 70;
constexpr size_t kEntryCharacters = 8;  // "U+10FFFF"
constexpr Colour kMessageColour = Colour::Red;
constexpr const char* kBackLabel = " Back ";
constexpr Rect kBackRegion = ButtonClickArea(ButtonBox(kControlRow, kBackColumn, 6));
// "Similar": the standard characters most like grid 1's glyph.
constexpr int kSimilarColumn = 52;
constexpr const char* kSimilarLabel = " Similar ";
constexpr Rect kSimilarRegion = ButtonClickArea(ButtonBox(kControlRow, kSimilarColumn, 9));

// The page's entries: "Code :" and the three of the picked character's
// record, each with its label, its box of cells and how many characters it
// takes (a longer text shows its end).
enum Field { kCodeField = 0, kReadingField = 1, kSameAsField = 2, kAboutField = 3 };
struct Entry {
  int row, labelColumn;
  const char* label;
  int column, cells;
  size_t characters;
};
constexpr Entry kEntries[] = {
    {kControlRow, kCodeLabelColumn, "Code :", kEntryColumn, kEntryCells, kEntryCharacters},
    {kReadingRow, 2, "Reading :", 12, 36, 80},
    {kReadingRow, 51, "Same as :", 61, 16, 40},
    {kAboutRow, 2, "About :", 12, 65, 200},
};
constexpr Rect EntryArea(const Entry& e) { return ButtonClickArea(ButtonBox(e.row, e.column, e.cells)); }
constexpr const char* kHexHasNoRecord = "A hex font keeps no reading, description or same-as (a BDF font does).";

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
  const Colour frame = IsPicked(p.font, code)              ? kPickedFrameColour
                       : !ClaimingFont(p, code).empty() ? kClaimedFrameColour
                                                        : kFrameColour;
  DrawBox(d, x, y, x + kCellSide - 1, y + kCellSide - 1, frame);
  if (const PatternGlyph* glyph = GlyphOf(p.font, code))
    DrawMiniature(d, MiniatureOf(*glyph), x + 1, y + 1);
}

std::string RangeText(char32_t first) {
  const char32_t last = first + kPageSize - 1;
  const int digits = CodeDigits(last);
  return CodePointName(first, digits) + ".." + CodePointName(last, digits);
}

// Whether the page shows the record's entries: a BDF font's.
bool HasRecord(const Program& p) { return !p.font.hex; }

// The text an entry holds: the code typed, the readings as typed, the
// record's description and same-as.
std::string& EntryText(Program& p, int field) {
  switch (field) {
    case kReadingField: return p.charactersPage.readings;
    case kSameAsField: return p.font.record.sameAs;
    case kAboutField: return p.font.record.about;
    default: return p.charactersPage.entry;
  }
}

// The end of the text that fits the cells.
std::string_view TailThatFits(std::string_view text, int cells) {
  size_t start = 0;
  while (TextCells(text.substr(start)) > cells) DecodeUtf8(text, start);
  return text.substr(start);
}

// One entry's text, with what an input method composes for it in cyan after
// it while it is typed into; the text cursor after both.
void DrawEntryText(Program& p, int field) {
  Display& d = Screen(p);
  const Entry& e = kEntries[field];
  const bool typed = p.charactersPage.field == field;
  const std::string composing = typed ? p.machine.keyboard.composing : "";
  const std::string whole = EntryText(p, field) + composing;
  const std::string_view shown = TailThatFits(whole, e.cells);
  const size_t own = shown.size() - std::min(shown.size(), composing.size());
  PrintAt(d, e.row, e.column, std::string(static_cast<size_t>(e.cells), ' '));
  PrintAt(d, e.row, e.column, shown.substr(0, own));
  SetTextColour(d, Colour::Cyan);
  PrintAt(d, e.row, e.column + TextCells(shown.substr(0, own)), shown.substr(own));
  SetTextColour(d, Colour::White);
  if (typed) p.charactersPage.composingShown = composing;
}

// Every entry's text, and the text cursor in the one typed into.
void DrawEntry(Program& p) {
  Display& d = Screen(p);
  const int last = HasRecord(p) ? static_cast<int>(std::size(kEntries)) : 1;
  for (int field = 0; field < last; ++field) DrawEntryText(p, field);
  const int field = p.charactersPage.field;
  const Entry& e = kEntries[field];
  const std::string whole = EntryText(p, field) + p.charactersPage.composingShown;
  MoveTextCursor(d, e.row, e.column + TextCells(TailThatFits(whole, e.cells)));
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

// Ends the typing of a record entry: the same-as typed is checked and
// written as the file keeps it ("呭" becomes "U+546D"); false, told on the
// red line, when it is none, and that entry is typed into again.
bool RecordEntriesDone(Program& p) {
  std::string why;
  std::optional<std::string> sameAs = SameAsText(p.font.record.sameAs, why);
  if (!sameAs) {
    Beep(p);
    p.charactersPage.field = kSameAsField;
    Tell(p, "Same as: " + why + "!");
    return false;
  }
  p.font.record.sameAs = std::move(*sameAs);
  return true;
}

void LeavePage(Program& p) {
  if (!RecordEntriesDone(p)) return;
  SetTextCursor(Screen(p), false);
  LeaveSecondPage(p, ClearMode::All);
  p.charactersPage.left = true;
}

// A click on an entry types into it; the record's entries only while a
// character is picked.
void TypeInto(Program& p, int field) {
  if (field != kCodeField && !HasRecord(p)) return;
  if (field != kCodeField && !p.font.picked) {
    Beep(p);
    return Tell(p, "No character is picked: pick one, then type its reading, description and same-as here.");
  }
  if (p.charactersPage.field == kSameAsField && field != kSameAsField && !RecordEntriesDone(p)) return;
  p.charactersPage.field = field;
  Tell(p, "");
}

// Enter in a record entry ends its typing and goes back to "Code :".
void EnterRecord(Program& p) {
  if (!RecordEntriesDone(p)) return;
  p.charactersPage.field = kCodeField;
  Tell(p, "");
}

// Ctrl+S: saves the picked character, its grid and its record, as in the
// editor, and tells how it went on the page's line.
void SaveOnPage(Program& p) {
  if (!p.font.picked) {
    Beep(p);
    return Tell(p, "No character is picked: pick one, then Ctrl+S saves it.");
  }
  if (!RecordEntriesDone(p)) return;
  std::string error, widened;
  if (!SaveCharacter(p, error, &widened)) {
    Beep(p);
    p.charactersPage.message = FontFileName(p.font) + error;
  } else {
    p.charactersPage.message = CodePointName(p.font.code) + " saved into " + FontFileName(p.font) +
                               (widened.empty() ? "" : "; " + widened);
  }
  p.charactersPage.readings = ReadingsEntry(p.font.record.readings);
  RedrawPage(p);
}

// Grid 1 first asks, on the page, when its character has an unsaved change;
// the page stays on Cancel. The character is put into the grid back in the
// editor, whose page it draws on.
void PickInto(Program& p, char32_t code, int grid) {
  if (grid == 1 && (!RecordEntriesDone(p) || !MayLeaveCharacter(p))) return;
  LeavePage(p);
  PickCharacter(p, code, grid);
  const std::string claiming = ClaimingFont(p, code);
  if (!claiming.empty())
    ShowMessage(p, CodePointName(code) + " is also in the installed font " + claiming +
                       ", whose glyph may show in its place");
}

char32_t CodeUnderPointer(const Program& p) {
  const int column = std::clamp((p.editor.PointerX - kTableX) / kPitch, 0, kColumns - 1);
  const int row = std::clamp((p.editor.PointerY - kTableY) / kPitch, 0, kTableRows - 1);
  return p.charactersPage.first + static_cast<char32_t>(row * kColumns + column);
}

// The strip of similar characters, back in the editor (the record typed so
// far kept first).
void ShowSimilarFromPage(Program& p) {
  if (!RecordEntriesDone(p)) return;
  LeavePage(p);
  SimilarKey(p);
}

void PickClicked(Program& p, int grid) { PickInto(p, CodeUnderPointer(p), grid); }

void PickEntered(Program& p) {
  const std::optional<char32_t> code =
      p.charactersPage.entry.empty() ? FirstFreeCode(p) : CodeOfEntry(p.charactersPage.entry);
  if (!code) {
    Beep(p);
    return Tell(p, p.charactersPage.entry.empty() ? "Every private code point is taken: type one, then Enter."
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
  // A refusal beeps; the other program's question answered Cancel does not.
  if (confirmed && !DeleteCharacter(p, font.code, error) && !error.empty()) Beep(p);
  p.charactersPage.message = error.empty() ? "" : FontFileName(font) + error;
  RedrawPage(p);
}

void EditEntry(Program& p, const std::string& key) {
  const int field = p.charactersPage.field;
  std::string& entry = EntryText(p, field);
  const Entry& place = kEntries[field];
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
    if (characters >= place.characters || (field == kCodeField && TextCells(entry + key) > kEntryCells)) return Beep(p);
    entry += key;
  } else {
    return;
  }
  if (field == kReadingField) p.font.record.readings = ReadingsOfEntry(entry);
  HidePointer(PointerOf(p));
  DrawEntry(p);
  ShowPointer(PointerOf(p));
}

// The keys of the page; any other text key goes into the entry, and any
// other key is dropped.
const KeyAction kPageKeys[] = {
    {"\r", [](Program& p) { p.charactersPage.field == kCodeField ? PickEntered(p) : EnterRecord(p); }},
    {Keyboard::kCtrlS, SaveOnPage},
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

// Every key waiting, until one leaves the page. While a record entry is
// typed into, the keys are read as a name is (asking the host for them, so
// that a browser gives the keyboard and its input method to the page's
// text); what an input method composes is drawn as it changes.
void HandlePageKeys(Program& p) {
  CharactersPage& page = p.charactersPage;
  const auto next = [&] { return page.field == kCodeField ? TakeWaitingKey(p.machine) : ReadKey(p.machine); };
  for (std::string key; !page.left && !(key = next()).empty();) HandleKey(p, key);
  if (!page.left && page.composingShown != p.machine.keyboard.composing) {
    HidePointer(PointerOf(p));
    DrawEntry(p);
    ShowPointer(PointerOf(p));
  }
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

const HitRegion kCharactersLeftTable[7] = {
    {kTableArea, [](Program& p) { PickClicked(p, 1); }},
    {kBackRegion, LeavePage},
    {kSimilarRegion, ShowSimilarFromPage},
    {EntryArea(kEntries[kCodeField]), [](Program& p) { TypeInto(p, kCodeField); }},
    {EntryArea(kEntries[kReadingField]), [](Program& p) { TypeInto(p, kReadingField); }},
    {EntryArea(kEntries[kSameAsField]), [](Program& p) { TypeInto(p, kSameAsField); }},
    {EntryArea(kEntries[kAboutField]), [](Program& p) { TypeInto(p, kAboutField); }},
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
  for (int c = 0; c < kColumns; ++c) PrintAt(d, kDigitRow, DigitColumn(c), HexDigits(static_cast<char32_t>(c), 1));
  for (int r = 0; r < kTableRows; ++r) {
    const char32_t code = first + static_cast<char32_t>(r * kColumns);
    const std::string label = HexDigits(code, CodeDigits(code));
    PrintAt(d, LabelRow(r), 7 - static_cast<int>(label.size()), label);
  }
  for (int k = 0; k < kPageSize; ++k) DrawCell(p, k);
  PrintAt(d, kHintRow, 2, kHints);
  for (const Arrow& a : kPageArrows) DrawArrow(p, a);
  PrintAt(d, kControlRow, kRangeColumn, RangeText(first));
  const size_t entries = HasRecord(p) ? std::size(kEntries) : 1;
  for (size_t k = 0; k < entries; ++k) {
    const Entry& e = kEntries[k];
    PrintAt(d, e.row, e.labelColumn, e.label);
    DrawButton(p, e.row, e.column, std::string(static_cast<size_t>(e.cells), ' '), Colour::Green);
  }
  if (!HasRecord(p)) PrintAt(d, kReadingRow, 2, kHexHasNoRecord);
  DrawButton(p, kControlRow, kSimilarColumn, kSimilarLabel, Colour::Cyan);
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
  const int size = glyph.dots.side;
  Miniature m;
  m.side = std::min(size, kMiniatureSide);
  m.dots.assign(static_cast<size_t>(m.side * m.side), 0);
  for (int r = 0; r < size; ++r) {
    const int to = r * m.side / size;
    for (int c = 0; c < size; ++c)
      if (DotAt(glyph.dots, r, c)) m.dots[static_cast<size_t>(to * m.side + c * m.side / size)] = 1;
  }
  return m;
}

void ShowCharactersPage(Program& p, std::string message) {
  if (!p.font.open) return Beep(p);
  CharactersPage& page = p.charactersPage;
  page = {FirstPageShown(p), "", std::move(message), false, kCodeField, ReadingsEntry(p.font.record.readings), ""};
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
