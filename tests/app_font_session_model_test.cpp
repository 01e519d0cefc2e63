// The font document against a small model, through the headless runner:
// seeded random sequences of the user's roads (open by drop and by the file
// dialog, the same font again, picks with either button and by "Code :",
// drawing, patterns, Ctrl+S and the Save button, each answer of the
// changed-character question, Delete with each answer, undo, redo, the mesh,
// Ctrl+O and the Characters button, QUIT answered Cancel) and another
// program's save into the open font's file (the question before the next
// write answered Reload, Overwrite or Cancel) over three small fonts. After every step the runner stops at its next poll and the test
// compares: each BDF on disk reads to the model's glyphs (code point -> rows)
// with every other byte as the fixture had it; the open font's glyphs, its
// pick and the screen shown are what the model expects; at the end each
// TrueType beside a font maps the model's code points. A failing sequence
// prints its seed and is shrunk to a short script for a script test. Fixed
// rows hold the sequences that lost work.
//
// TESSERKA_MODEL_SEED runs that one seed, TESSERKA_MODEL_STEPS sets the steps
// of each sequence, TESSERKA_MODEL_ROADS chooses the roads (see
// RoadsOfEnvironment), to find which road a failure needs.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <set>

#include "editor/code_points.h"
#include "fonts/glyph_dots.h"
#include "editor/pattern_store.h"
#include "files/pattern_files.h"
#include "files_test_support.h"
#include "fonts/font_document.h"
#include "fonts/font_reader.h"
#include "fonts/truetype_writer.h"

namespace {

namespace fs = std::filesystem;
using Rows = std::vector<std::string>;

const std::string kFontData = std::string(TESSERKA_SOURCE_DIR) + "/tests/data/fonts/";

// ---- The files a sequence works on ----

// The fonts in the scratch folder and the fixture each starts as: the
// editor's own kind, one of CR LF lines with comments between the glyphs,
// and a foreign one (proportional glyphs, one without a code point, glyphs
// out of code order).
struct FontFixture {
  const char* name;
  const char* fixture;
};
const FontFixture kFontFiles[] = {{"gaiji.bdf", "gaiji.bdf"}, {"kamon.bdf", "crlf.bdf"}, {"kiri.bdf", "foreign.bdf"}};
constexpr int kFontCount = 3;

// Patterns the sequences load into grid 1: one at the fonts' size, one not.
const struct {
  const char* name;
  int side;
} kPatterns[] = {{"dots16.pat", 16}, {"dots24.pat", 24}};

std::string PatternText(int n) {
  std::string text;
  for (int r = 0; r < n; ++r) {
    for (int c = 0; c < n; ++c) text += (r * 5 + c * 3) % 7 == 0 ? '#' : '-';
    text += "\n";
  }
  return text;
}

std::string TtfName(const std::string& font) { return fs::path(font).replace_extension(".ttf").string(); }

// XDG_DATA_HOME for the sequence's life, so no installed copy of the user's
// is refreshed by a save.
struct DataHome {
  std::string old;
  bool had = false;
  explicit DataHome(const std::string& path) {
    if (const char* value = std::getenv("XDG_DATA_HOME")) had = true, old = value;
    ::setenv("XDG_DATA_HOME", path.c_str(), 1);
  }
  ~DataHome() { had ? ::setenv("XDG_DATA_HOME", old.c_str(), 1) : ::unsetenv("XDG_DATA_HOME"); }
};

// ---- Reading what is on disk ----

// The code points a TrueType maps; {} with a reason when FreeType refuses it.
std::set<char32_t> TrueTypeCodes(const std::string& bytes, std::string& problem) {
  static FT_Library library = [] {
    FT_Library l = nullptr;
    FT_Init_FreeType(&l);
    return l;
  }();
  std::set<char32_t> codes;
  FT_Face face = nullptr;
  if (FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(bytes.data()), static_cast<FT_Long>(bytes.size()), 0,
                         &face) != 0) {
    problem = "FreeType does not open it";
    return codes;
  }
  FT_UInt index = 0;
  for (FT_ULong code = FT_Get_First_Char(face, &index); index != 0; code = FT_Get_Next_Char(face, code, &index))
    codes.insert(static_cast<char32_t>(code));
  FT_Done_Face(face);
  return codes;
}

// A BDF file taken apart: its glyphs by code point, each glyph's block, and
// everything else (the blocks cut out, the CHARS count replaced by "#").
struct BdfParts {
  std::map<char32_t, Rows> glyphs;
  std::map<char32_t, std::string> blocks;
  std::string rest;
  long chars = -1;
};

bool TakeApart(const std::string& text, BdfParts& parts, std::string& why) {
  PatternFont font;
  std::vector<GlyphSpan> spans;
  if (!ReadBdfFont(text, font, &spans, why)) return false;
  std::vector<std::pair<GlyphSpan, char32_t>> order;
  for (size_t k = 0; k < font.glyphs.size(); ++k) {
    parts.glyphs[font.glyphs[k].code] = RowsOfDots(font.glyphs[k].dots);
    parts.blocks[font.glyphs[k].code] = text.substr(spans[k].start, spans[k].end - spans[k].start);
    order.push_back({spans[k], font.glyphs[k].code});
  }
  std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first.start < b.first.start; });
  size_t at = 0;
  for (const auto& [span, code] : order) {
    parts.rest += text.substr(at, span.start - at);
    at = span.end;
  }
  parts.rest += text.substr(at);
  const size_t line = parts.rest.find("\nCHARS ");
  if (line != std::string::npos) {
    const size_t first = line + 7, last = parts.rest.find_first_not_of("0123456789", first);
    parts.chars = std::strtol(parts.rest.substr(first, last - first).c_str(), nullptr, 10);
    parts.rest.replace(first, last - first, "#");
  }
  return true;
}

std::string Name(char32_t code) { return CodePointName(code); }

// ---- The model ----

// A font file as the model knows it: its glyphs as saved, the code points
// whose blocks the editor has written (every other block stays the
// fixture's), and the fixture taken apart.
struct FontModel {
  std::string name;
  std::map<char32_t, Rows> glyphs;
  std::set<char32_t> written;
  BdfParts fixture;
  bool crlf = false;
};

// What the model expects of the editor: the files, which font is the
// document, what is picked into grid 1, the screen shown. The pick after an
// undo or redo is the program's, held to belong to the opening it is made in.
struct Model {
  std::vector<FontModel> fonts;
  int document = -1;  // index into fonts; -1 for none
  bool picked = false;
  char32_t code = 0;
  bool onPage = false;                 // the Characters page is shown
  std::set<char32_t> pickedInOpening;  // every character picked into grid 1 since the document was opened
  // The document's glyphs as the editor holds them where another program
  // has changed its file since the editor read or wrote it; none while the
  // editor holds the file's.
  std::optional<std::map<char32_t, Rows>> held;
  // What the step now running expects.
  bool newOpening = false, pickFromHistory = false;
};

// What the program shows and holds at a poll between two steps.
struct Seen {
  bool onEditor = false, onPage = false;
  std::string asking;  // a question or confirmation left on the screen
  int mesh = 0;
  Rows grid1;          // grid 1's first 16 rows and columns, "#" set and "-" not
  bool grid1HasDots = false;  // a "#" in the mesh's square, as the file dialog asks about
  bool open = false, picked = false;
  std::string path;
  char32_t code = 0, pageFirst = 0;
  unsigned opening = 0;
  std::map<char32_t, Rows> glyphs;
};

Seen Observe(const Program& p) {
  Seen s;
  const Display& d = p.machine.display;
  s.onEditor = d.shownPage == 0;
  s.onPage = d.shownPage == 1 && TextRow(p, 24).find("Code :") != std::string::npos;
  const std::string text = TextLayerLines(d);
  for (const char* mark : {"is changed!", "Do it!", "File : ", "by another program!"})
    if (text.find(mark) != std::string::npos) s.asking = mark;
  s.mesh = p.editor.MeshSize;
  for (int r = 1; r <= 16; ++r) {
    std::string row = GridRow(p.editor, 1, r).substr(0, 16);
    for (char& c : row) c = IsSetDot(c) ? '#' : '-';
    s.grid1.push_back(row);
  }
  for (int r = 1; r <= s.mesh; ++r)
    s.grid1HasDots |= GridRow(p.editor, 1, r).substr(0, static_cast<size_t>(s.mesh)).find('#') != std::string::npos;
  s.open = p.font.open;
  s.path = p.font.path;
  s.picked = p.font.picked;
  s.code = p.font.code;
  s.opening = p.font.opening;
  s.pageFirst = p.charactersPage.first;
  for (const PatternGlyph& g : p.font.font.glyphs) s.glyphs[g.code] = RowsOfDots(g.dots);
  return s;
}

Rows Blank16() { return Rows(16, std::string(16, '-')); }

// The document's glyphs as the editor holds them.
const std::map<char32_t, Rows>& HeldGlyphs(const Model& m) {
  return m.held ? *m.held : m.fonts[static_cast<size_t>(m.document)].glyphs;
}

// Grid 1 differs from the picked character as the editor holds it: the
// question comes.
bool Changed(const Model& m, const Seen& s) {
  if (m.document < 0 || !m.picked) return false;
  if (s.mesh != 16) return true;
  const auto& glyphs = HeldGlyphs(m);
  const auto at = glyphs.find(m.code);
  return s.grid1 != (at == glyphs.end() ? Blank16() : at->second);
}

// A save of grid 1 works when a character is picked at the fonts' size.
bool SaveWorks(const Model& m, const Seen& s) { return m.document >= 0 && m.picked && s.mesh == 16; }

void Save(Model& m, const Seen& s) {
  FontModel& f = m.fonts[static_cast<size_t>(m.document)];
  f.glyphs[m.code] = s.grid1;
  f.written.insert(m.code);
}

// ---- Steps ----

enum class Act {
  // On the editor screen.
  Draw, LoadPattern, SaveKey, SaveButton, CharactersKey, CharactersButton, OpenFont, Undo, Redo, Mesh, Quit,
  // On the Characters page.
  PickLeft, PickRight, Delete, Leave,
  // On either: another program saves a glyph into the open font's file.
  Elsewhere,
};
bool OnPage(Act a) { return a >= Act::PickLeft && a != Act::Elsewhere; }

// The roads a sequence takes besides the basic ones: all of them unless the
// environment narrows them.
struct Roads {
  bool sameFontAgain = true;   // the document opened again
  bool buttons = true;         // "Save" and "Characters" on the editor screen
  bool rightAnswers = true;    // the question answered with the right button
  bool answerAgain = true;     // the question answered again after a failed save (else Cancel acknowledges)
  bool otherProgram = true;    // another program changes the open font's file
};

enum Answer { kSave, kDiscard, kCancel };
const char* const kAnswerNames[] = {"Save", "Discard", "Cancel"};
// The question about another program's change has its buttons at the same
// places: Reload, Overwrite, Cancel.
enum FileAnswer { kReload, kOverwrite, kFileCancel };
const char* const kFileAnswerNames[] = {"Reload", "Overwrite", "Cancel"};
const int kAnswerX[] = {190, 300, 410};
constexpr int kAnswerY = 215;

// One step with every choice it may need drawn in advance, so that a shorter
// sequence made of some of the steps still means the same to each of them.
// A step that does not apply where the sequence stands (a page step on the
// editor screen, Ctrl+S with nothing to save) does nothing.
struct Step {
  Act act = Act::Draw;
  int font = 0;        // OpenFont: which file
  int road = 0;        // OpenFont, LoadPattern, PickLeft, Leave, Quit: which way
  int cell = 0;        // a cell of the grid or of the page's row, a code of "Code :"
  int button = 0;      // 0 left, 1 right: Draw's cell, the answers
  int answer = kSave, again = kCancel, againButton = 0;  // the question's answer, and after a failed save;
                                                         // Delete's: kSave "Do it!", else "Cancel"
  int mesh = 16;       // Mesh: the size chosen; LoadPattern: the pattern
  int file = kReload;  // the answer to the question about another program's change
};

std::string Click(int button, int x, int y) {
  return std::string("click ") + (button == 0 ? "left " : "right ") + std::to_string(x) + " " + std::to_string(y) + "\n";
}

const int kMeshY[] = {72, 88, 104};  // the selector's 16x16, 24x24, 32x32
int MeshIndex(int size) { return size == 16 ? 0 : size == 24 ? 1 : 2; }

// The codes "Code :" is given: the first row of the Private Use Area, and the
// letter A (typed as itself), which only the foreign font holds.
char32_t EntryCode(int k) { return k == 16 ? U'A' : 0xE000 + static_cast<char32_t>(k); }

// The page's cell for a code of its first row (the row of U+0040 on the
// page of U+0000, where the foreign font's letters stand).
char32_t CellCode(char32_t first, int k) { return first + (first == 0 ? 0x40 : 0) + static_cast<char32_t>(k); }
int CellRow(char32_t first) { return first == 0 ? 4 : 0; }

// What another program saves into the document's file: a code of the first
// row of the Private Use Area, its glyph a row and a column set.
char32_t ElsewhereCode(const Step& s) { return 0xE000 + static_cast<char32_t>(s.cell % 16); }
Rows ElsewhereRows(const Step& s) {
  Rows rows = Blank16();
  const int row = s.cell / 16 % 16, column = s.cell / 256 % 16;
  rows[static_cast<size_t>(row)] = std::string(16, '#');
  for (std::string& r : rows) r[static_cast<size_t>(column)] = '#';
  return rows;
}

// Another program (an editor of its own) saves the glyph into the file.
bool SaveElsewhere(const std::string& file, char32_t code, const Rows& rows, std::string& error) {
  OpenFont other;
  if (!ReadFontFile(file, 16, other, error)) return false;
  other.picked = true;
  other.code = code;
  GridRows grid;
  grid.fill(std::string(kRows, '-'));
  for (size_t r = 0; r < rows.size(); ++r) grid[r].replace(0, 16, rows[r]);
  HostServices services;
  FontExports exports;
  return SaveCharacter(other, grid, 16, services, exports, error);
}

std::string Describe(const Step& s) {
  static const char* const names[] = {"draw", "load pattern", "Ctrl+S", "Save button", "Ctrl+O", "Characters button",
                                      "open font", "undo", "redo", "mesh", "QUIT", "pick left", "pick right",
                                      "Delete", "leave the page", "another program saves"};
  std::string text = names[static_cast<int>(s.act)];
  if (s.act == Act::Elsewhere) text += " " + Name(ElsewhereCode(s)) + " into the document";
  if (s.act == Act::OpenFont) text += std::string(" ") + kFontFiles[s.font].name;
  if (s.act == Act::OpenFont || s.act == Act::PickLeft) text += std::string(", if asked ") + kAnswerNames[s.answer];
  if (s.act == Act::Delete) text += s.answer == kSave ? ", if asked Do it!" : ", if asked Cancel";
  if (s.act == Act::SaveKey || s.act == Act::SaveButton || s.act == Act::OpenFont || s.act == Act::PickLeft ||
      s.act == Act::Delete)
    text += std::string(", if asked about another program's change ") + kFileAnswerNames[s.file];
  return text;
}

// ---- The drive: one program, one step at a time ----

struct Drive {
  Roads roads;
  std::vector<Step> steps;        // the sequence, drawn as it goes when generated
  size_t wanted = 0;              // steps to draw; 0 for a fixed sequence
  std::mt19937_64 random;
  size_t next = 0;                // the step to plan next
  Model model;
  Seen seen;                      // the program at the last poll between steps
  bool started = false;
  std::string failure, kind;      // the first check that failed, and its kind (kept while a sequence shrinks)
  size_t failedStep = 0;
  std::string script;             // the commands given so far, a comment before each step
  std::vector<size_t> done;       // the steps that did something
  std::string startFont;          // named on the command line, "" for none
  int questions = 0;              // the changed-character questions the model expected
  int fileQuestions = 0;          // the questions about another program's change it expected
};

void Fail(Drive& d, const std::string& kind, const std::string& why) {
  if (!d.failure.empty()) return;
  d.failure = why;
  d.failedStep = d.done.empty() ? 0 : d.done.back();
  d.kind = kind + (d.done.empty() ? "" : " after " + Describe(d.steps[d.failedStep]));
}

// Before a write into the document's file: the question about another
// program's change, if the model expects it, answered as the step says (its
// click added to text); the model's file as the answer leaves it before the
// write. False on Cancel: nothing is written.
bool AnswerFileQuestion(Drive& d, const Step& st, std::string& text) {
  Model& m = d.model;
  if (!m.held) return true;
  ++d.fileQuestions;
  text += Click(d.roads.rightAnswers ? st.button : 0, kAnswerX[st.file], kAnswerY);
  if (st.file == kFileCancel) return false;
  // Overwrite: the write goes into the file as the editor read it, over the
  // other program's change; Reload: into the file as the other program left it.
  if (st.file == kOverwrite) m.fonts[static_cast<size_t>(m.document)].glyphs = *m.held;
  m.held.reset();
  return true;
}

// The question, if the model expects it: the answer's clicks; mayLeave tells
// whether the character may be left afterwards. A Save that works goes into
// the model with grid 1 as it is now.
std::string AnswerIfAsked(Drive& d, const Step& st, bool& mayLeave) {
  mayLeave = true;
  if (!Changed(d.model, d.seen)) return "";
  ++d.questions;
  const int button = d.roads.rightAnswers ? st.button : 0;
  std::string text = Click(button, kAnswerX[st.answer], kAnswerY);
  if (st.answer == kSave && SaveWorks(d.model, d.seen)) {
    // Cancel about another program's change: nothing written, the
    // character not left.
    if (AnswerFileQuestion(d, st, text)) Save(d.model, d.seen);
    else mayLeave = false;
  } else if (st.answer == kSave) {
    // The save fails (the mesh is not the fonts' size): the reason, then the
    // buttons again.
    const int again = d.roads.answerAgain ? st.again : kCancel;
    text += Click(d.roads.answerAgain ? st.againButton : 0, kAnswerX[again], kAnswerY);
    mayLeave = again == kDiscard;
  } else {
    mayLeave = st.answer == kDiscard;
  }
  return text;
}

std::string DialogLoad(int fileButton, const std::string& name) {
  return Click(0, fileButton == 0 ? 50 : 580, 310) + "click left 300 280\nkey ctrl+u\ntype " + name + "\nkey enter\n";
}

// The commands of the step where the program stands, the model's expectations
// changed as the step will change them; "" when the step does not apply.
std::string Plan(Drive& d, const Step& st) {
  Model& m = d.model;
  const Seen& s = d.seen;
  m.newOpening = m.pickFromHistory = false;
  if (st.act != Act::Elsewhere && OnPage(st.act) != m.onPage) return "";
  switch (st.act) {
    case Act::Draw: {
      const int n = s.mesh, r = st.cell / 64 % n, c = st.cell % 64 % n;
      return Click(st.button, 20 + (2 * c + 1) * 128 / n, 20 + (2 * r + 1) * 128 / n);
    }
    case Act::LoadPattern: {
      const std::string name = kPatterns[st.mesh % 2].name;
      if (st.road == 0) return "drop 100 100 " + name + "\n";
      return DialogLoad(0, name) + (s.grid1HasDots ? "click left 180 245\n" : "");
    }
    case Act::SaveKey:
    case Act::SaveButton:
    {
      if (!SaveWorks(m, s) || (st.act == Act::SaveButton && !d.roads.buttons)) return "";
      std::string text = st.act == Act::SaveKey ? "key ctrl+s\n" : "click left 60 375\n";
      if (AnswerFileQuestion(d, st, text)) Save(m, s);
      return text;
    }
    case Act::CharactersKey:
    case Act::CharactersButton:
      if (m.document < 0 || (st.act == Act::CharactersButton && !d.roads.buttons)) return "";
      m.onPage = true;
      return st.act == Act::CharactersKey ? "key ctrl+o\n" : "click left 550 375\n";
    case Act::OpenFont: {
      if (st.font == m.document && !d.roads.sameFontAgain) return "";
      const std::string name = kFontFiles[st.font].name;
      std::string text = st.road == 0 ? "drop " + std::to_string(100 + 300 * (st.cell % 2)) + " 100 " + name + "\n"
                                      : DialogLoad(st.road - 1, name);
      const bool changed = Changed(m, s);
      bool mayLeave = true;
      text += AnswerIfAsked(d, st, mayLeave);
      if (!mayLeave) return text;
      m.onPage = true;
      // Just the page, the pick staying, unless the file has changed since.
      if (st.font == m.document && !changed && !m.held) return text;
      m.document = st.font;
      m.picked = false;
      m.pickedInOpening.clear();
      m.held.reset();
      m.newOpening = true;
      return text;
    }
    case Act::Undo:
    case Act::Redo:
      m.pickFromHistory = true;
      return st.act == Act::Undo ? "key ctrl+z\n" : "key ctrl+y\n";
    case Act::Mesh:
      return "click right 318 40\n" + Click(0, 298, kMeshY[MeshIndex(st.mesh)]);
    case Act::Quit:
      // "Do it!" only where the question will then be answered Cancel.
      if (st.road == 0 || !Changed(m, s)) return "click right 300 340\nclick right 300 280\n";
      ++d.questions;
      return "click right 300 340\nclick right 300 260\n" +
             Click(d.roads.rightAnswers ? st.button : 0, kAnswerX[kCancel], kAnswerY);
    case Act::PickLeft: {
      std::string text;
      char32_t code;
      if (st.road == 0) {
        code = CellCode(s.pageFirst, st.cell % 16);
        text = Click(0, 52 + 36 * (st.cell % 16) + 17, 50 + 36 * CellRow(s.pageFirst) + 17);
      } else {
        code = EntryCode(st.cell % 17);
        text = "key ctrl+u\ntype " + (code == U'A' ? std::string("A") : Name(code).substr(2)) + "\nkey enter\n";
      }
      bool mayLeave = true;
      text += AnswerIfAsked(d, st, mayLeave);
      if (!mayLeave) return text;
      m.onPage = false;
      m.picked = true;
      m.code = code;
      m.pickedInOpening.insert(code);
      return text;
    }
    case Act::PickRight:
      m.onPage = false;
      return Click(1, 52 + 36 * (st.cell % 16) + 17, 50 + 36 * CellRow(s.pageFirst) + 17);
    case Act::Delete: {
      FontModel& f = m.fonts[static_cast<size_t>(m.document)];
      if (!m.picked || HeldGlyphs(m).count(m.code) == 0) return "key delete\n";  // told on the page, nothing asked
      if (st.answer != kSave) return "key delete\nclick right 300 280\n";
      std::string text = "key delete\nclick right 300 260\n";
      if (!AnswerFileQuestion(d, st, text)) return text;
      f.glyphs.erase(m.code);
      f.written.insert(m.code);
      return text;
    }
    case Act::Leave:
      m.onPage = false;
      return st.road == 0 ? "key escape\n" : "click left 570 375\n";
    case Act::Elsewhere: {
      if (m.document < 0 || !d.roads.otherProgram) return "";
      FontModel& f = m.fonts[static_cast<size_t>(m.document)];
      if (!m.held) m.held = f.glyphs;
      const char32_t code = ElsewhereCode(st);
      const Rows rows = ElsewhereRows(st);
      std::string error;
      if (!SaveElsewhere(f.name, code, rows, error)) {
        Fail(d, "elsewhere", "another program's save into " + f.name + ": " + error);
        return "";
      }
      f.glyphs[code] = rows;
      f.written.insert(code);
      return "wait 1\n";
    }
  }
  return "";
}

// ---- Checks ----

std::string RowsText(const Rows& rows) {
  std::string text;
  for (const std::string& r : rows) text += "  " + r + "\n";
  return text;
}

// The first difference of two glyph maps, "" when none.
std::string GlyphDifference(const std::map<char32_t, Rows>& expected, const std::map<char32_t, Rows>& got) {
  for (const auto& [code, rows] : expected) {
    const auto at = got.find(code);
    if (at == got.end()) return Name(code) + " is missing";
    if (at->second != rows) return Name(code) + " differs: expected\n" + RowsText(rows) + "got\n" + RowsText(at->second);
  }
  for (const auto& [code, rows] : got)
    if (expected.count(code) == 0) return Name(code) + " should not be there";
  return "";
}

std::string CodesText(const std::set<char32_t>& codes) {
  std::string text;
  for (char32_t c : codes) text.append(" ").append(Name(c));
  return text.empty() ? " none" : text;
}

void CheckFiles(Drive& d) {
  for (const FontModel& f : d.model.fonts) {
    const std::string bytes = FileBytes(f.name);
    BdfParts parts;
    std::string why;
    if (!TakeApart(bytes, parts, why)) return Fail(d, "disk", f.name + " does not read: " + why);
    if (const std::string diff = GlyphDifference(f.glyphs, parts.glyphs); !diff.empty())
      return Fail(d, "disk", f.name + " on disk: " + diff);
    if (parts.rest != f.fixture.rest) return Fail(d, "bytes", f.name + ": bytes outside the glyphs changed:\n" + parts.rest);
    const long unread = f.fixture.chars - static_cast<long>(f.fixture.glyphs.size());
    if (parts.chars != static_cast<long>(parts.glyphs.size()) + unread)
      return Fail(d, "bytes", f.name + ": CHARS " + std::to_string(parts.chars) + " for " +
                                  std::to_string(parts.glyphs.size()) + " glyphs");
    for (const auto& [code, block] : parts.blocks)
      if (f.written.count(code) == 0 && block != f.fixture.blocks.at(code))
        return Fail(d, "bytes", f.name + ": " + Name(code) + "'s block changed though it was never saved");
    if (f.crlf)
      for (size_t at = bytes.find('\n'); at != std::string::npos; at = bytes.find('\n', at + 1))
        if (at == 0 || bytes[at - 1] != '\r') return Fail(d, "bytes", f.name + ": a line ends without CR");
  }
}

// Once the program has ended (its exports finished): each TrueType beside a
// font maps the font's code points.
void CheckTrueTypes(Drive& d) {
  for (const FontModel& f : d.model.fonts) {
    std::set<char32_t> codes;
    for (const auto& [code, rows] : f.glyphs) codes.insert(code);
    std::string why;
    const std::set<char32_t> mapped = TrueTypeCodes(FileBytes(TtfName(f.name)), why);
    if (mapped != codes)
      return Fail(d, "ttf", TtfName(f.name) + " maps" + CodesText(mapped) + ", the font holds" + CodesText(codes) + why);
  }
}

// The screen the model expects, nothing left asking on it, and the document.
void CheckScreen(Drive& d) {
  const Model& m = d.model;
  const Seen& s = d.seen;
  if (!s.asking.empty()) return Fail(d, "screen", "\"" + s.asking + "\" is still on the screen");
  if (m.onPage ? !s.onPage : !s.onEditor)
    return Fail(d, "screen", std::string("expected ") + (m.onPage ? "the Characters page" : "the editor screen"));
  const std::string document = m.document < 0 ? "" : m.fonts[static_cast<size_t>(m.document)].name;
  if (s.open != (m.document >= 0) || (s.open && s.path != document))
    return Fail(d, "document", "the document is " + (s.open ? s.path : "none") + ", expected " +
                                   (document.empty() ? "none" : document));
}

// The opening, the pick, and the open font's glyphs (what the page shows).
void CheckProgram(Drive& d, unsigned openingBefore) {
  Model& m = d.model;
  const Seen& s = d.seen;
  const std::string document = m.document < 0 ? "" : m.fonts[static_cast<size_t>(m.document)].name;
  if (m.newOpening != (s.opening != openingBefore))
    return Fail(d, "opening", m.newOpening ? "the font was not counted as a new opening" : "a new opening was counted");
  if (m.pickFromHistory) {
    // An undo or redo brings back a pick of this opening or none.
    if (s.picked && m.pickedInOpening.count(s.code) == 0)
      return Fail(d, "history", "the undo or redo picked " + Name(s.code) + ", never picked since " + document +
                                    " was opened");
    m.picked = s.picked;
    m.code = s.code;
  }
  if (s.picked != m.picked || (m.picked && s.code != m.code))
    return Fail(d, "pick", "picked " + (s.picked ? Name(s.code) : "nothing") + ", expected " +
                               (m.picked ? Name(m.code) : "nothing"));
  if (m.document >= 0) {
    const auto& glyphs = HeldGlyphs(m);
    if (s.glyphs.size() != glyphs.size())
      return Fail(d, "count", "the open font has " + std::to_string(s.glyphs.size()) + " characters, the file " +
                                  std::to_string(glyphs.size()));
    if (const std::string diff = GlyphDifference(glyphs, s.glyphs); !diff.empty())
      return Fail(d, "count", "the open font: " + diff);
  }
}

// ---- Running a sequence ----

Step Draw(std::mt19937_64& random, const Model& m, const Roads& roads) {
  auto pick = [&](std::initializer_list<std::pair<Act, int>> weights) {
    int total = 0;
    for (const auto& w : weights) total += w.second;
    int k = static_cast<int>(random() % static_cast<uint64_t>(total));
    for (const auto& w : weights)
      if ((k -= w.second) < 0) return w.first;
    return weights.begin()->first;
  };
  Step s;
  const int elsewhere = roads.otherProgram ? 4 : 0;
  s.act = m.onPage ? pick({{Act::PickLeft, 40}, {Act::PickRight, 8}, {Act::Delete, 10}, {Act::Leave, 8},
                           {Act::Elsewhere, elsewhere}})
                   : pick({{Act::Draw, 30}, {Act::LoadPattern, 4}, {Act::SaveKey, 10}, {Act::SaveButton, roads.buttons ? 4 : 0},
                           {Act::CharactersKey, 8}, {Act::CharactersButton, roads.buttons ? 3 : 0}, {Act::OpenFont, 12},
                           {Act::Undo, 8}, {Act::Redo, 4}, {Act::Mesh, 3}, {Act::Quit, 2}, {Act::Elsewhere, elsewhere}});
  s.font = static_cast<int>(random() % kFontCount);
  s.road = static_cast<int>(random() % 3);
  s.cell = static_cast<int>(random() % 4096);
  s.button = static_cast<int>(random() % 2);
  const int answers[] = {kSave, kSave, kSave, kDiscard, kDiscard, kCancel};
  s.answer = answers[random() % 6];
  s.again = random() % 2 ? kDiscard : kCancel;
  s.againButton = static_cast<int>(random() % 2);
  const int meshes[] = {16, 16, 24, 32};
  s.mesh = meshes[random() % 4];
  s.file = static_cast<int>(random() % 3);
  if (s.act == Act::Leave || s.act == Act::PickLeft) s.road %= 2;
  return s;
}

// Takes the program's state after the step that ran, checks it, and gives
// the runner the next step that applies; none ends the program.
void NextStep(Drive& d, HeadlessSession& session) {
  const unsigned openingBefore = d.seen.opening;
  d.seen = Observe(session.program);
  if (d.started) {
    CheckScreen(d);
    if (d.failure.empty()) CheckFiles(d);
    if (d.failure.empty()) CheckProgram(d, openingBefore);
    if (!d.failure.empty()) return;
  }
  d.started = true;
  for (;;) {
    if (d.next == d.steps.size()) {
      if (d.steps.size() >= d.wanted) return;
      d.steps.push_back(Draw(d.random, d.model, d.roads));
    }
    const size_t k = d.next++;
    const std::string text = Plan(d, d.steps[k]);
    if (text.empty()) continue;
    d.done.push_back(k);
    d.script += "# " + std::to_string(k) + ": " + Describe(d.steps[k]) + "\n" + text;
    std::vector<ScriptCommand> commands;
    std::string error;
    if (!ParseScript(text, commands, error)) return Fail(d, "script", error);
    session.script.insert(session.script.end(), commands.begin(), commands.end());
    return;
  }
}

Model StartingModel() {
  Model m;
  for (const FontFixture& f : kFontFiles) {
    FontModel font;
    font.name = f.name;
    const std::string bytes = FileBytes(kFontData + f.fixture);
    std::string why;
    EXPECT_TRUE(TakeApart(bytes, font.fixture, why)) << f.fixture << ": " << why;
    font.glyphs = font.fixture.glyphs;
    font.crlf = bytes.find("\r\n") != std::string::npos;
    m.fonts.push_back(std::move(font));
  }
  return m;
}

// The scratch folder's files: the fonts, a TrueType beside each (so that
// every save refreshes it), the patterns.
void LayOutFiles() {
  for (const FontFixture& f : kFontFiles) {
    WriteBytes(f.name, FileBytes(kFontData + f.fixture));
    OpenFont font;
    std::string error;
    EXPECT_TRUE(ReadFontFile(f.name, 16, font, error)) << f.name << error;
    WriteBytes(TtfName(f.name), TrueTypeFont(font.font));
  }
  for (const auto& pattern : kPatterns) WriteBytes(pattern.name, PatternText(pattern.side));
}

// How a sequence went.
struct Outcome {
  std::string failure, kind;
  size_t failedStep = 0;
  std::vector<Step> steps;  // the steps drawn
  std::vector<size_t> done;
  std::string script;
  int startFont = -1;
  int questions = 0, fileQuestions = 0;
};

// Runs the steps (or draws `wanted` of them from the seed) in a fresh
// scratch folder, the font startFont (-1 for none) named on the command line.
Outcome RunSequence(const Roads& roads, int startFont, std::vector<Step> steps, size_t wanted = 0, uint64_t seed = 0) {
  ScratchDir dir;
  DataHome home((dir.path / "data").string());
  LayOutFiles();
  Drive d;
  d.roads = roads;
  d.steps = std::move(steps);
  d.wanted = wanted;
  d.random.seed(seed);
  d.model = StartingModel();
  if (startFont >= 0) {
    d.model.document = startFont;
    d.model.onPage = true;
  }
  HeadlessOptions options;
  options.scriptUsedUp = [&d](HeadlessSession& s) { NextStep(d, s); };
  auto session = Session("", options);
  const std::vector<std::string> files =
      startFont >= 0 ? std::vector<std::string>{kFontFiles[startFont].name} : std::vector<std::string>{};
  // What reading the start font lets pass is told on standard error first.
  std::string told, error;
  if (OpenFont read; startFont >= 0 && ReadFontFile(files[0], 16, read, error))
    for (const std::string& warning : read.font.warnings) told += "tesserka: " + files[0] + ": " + warning + "\n";
  testing::internal::CaptureStderr();
  const int status = RunHeadless(*session, files);
  std::string err = testing::internal::GetCapturedStderr();
  if (err.compare(0, told.size(), told) == 0) err.erase(0, told.size());
  if (d.failure.empty() && d.next < std::max(d.wanted, d.steps.size()))
    Fail(d, "ended", "the program ended (status " + std::to_string(status) + ") before the sequence did");
  if (d.failure.empty() && !err.empty()) Fail(d, "stderr", "on standard error: " + err);
  if (d.failure.empty()) CheckTrueTypes(d);
  return {d.failure, d.kind, d.failedStep, d.steps, d.done, d.script, startFont, d.questions, d.fileQuestions};
}

// Shrinks a failing sequence: first to the steps that did something up to
// the failing one, then chunks and single steps left out while the same
// kind of check still fails.
Outcome Shrink(const Roads& roads, const Outcome& failed) {
  std::vector<Step> steps;
  for (size_t k : failed.done)
    if (k <= failed.failedStep) steps.push_back(failed.steps[k]);
  Outcome best = RunSequence(roads, failed.startFont, steps);
  if (best.kind != failed.kind) return failed;
  auto tryWithout = [&](size_t from, size_t count) {
    std::vector<Step> fewer = steps;
    fewer.erase(fewer.begin() + static_cast<std::ptrdiff_t>(from), fewer.begin() + static_cast<std::ptrdiff_t>(from + count));
    Outcome o = RunSequence(roads, failed.startFont, fewer);
    if (o.kind != failed.kind) return false;
    steps.clear();
    for (size_t k : o.done)
      if (k <= o.failedStep) steps.push_back(fewer[k]);
    best = o;
    return true;
  };
  // Every run of chunk steps in turn, halving chunk, until a whole round
  // leaves none out (or the runs are used up).
  constexpr int kRuns = 1000;
  int runs = 0;
  for (bool fewer = true; fewer && runs < kRuns;) {
    fewer = false;
    for (size_t chunk = std::max<size_t>(steps.size() / 2, 1);; chunk /= 2) {
      for (size_t from = 0; from + chunk <= steps.size() && runs < kRuns; ++runs) {
        if (tryWithout(from, chunk)) {
          fewer = true;
        } else {
          ++from;
        }
      }
      if (chunk == 1) break;
    }
  }
  return best;
}

std::string Report(const Roads& roads, const std::string& what, const Outcome& o) {
  std::string text = what + ": step " + std::to_string(o.failedStep) + " failed [" + o.kind + "]: " + o.failure + "\n";
  if (o.steps.size() > 1) {
    const Outcome shrunk = Shrink(roads, o);
    text += "shrunk to " + std::to_string(shrunk.done.size()) + " steps [" + shrunk.kind + "]: " + shrunk.failure + "\n";
    text += "# the fonts " + std::string("gaiji.bdf, kamon.bdf (tests/data/fonts/crlf.bdf) and kiri.bdf (foreign.bdf),") +
            " each with its .ttf, and dots16.pat, dots24.pat\n";
    if (shrunk.startFont >= 0) text += "# run with " + std::string(kFontFiles[shrunk.startFont].name) + " after the script\n";
    text += shrunk.script;
  }
  return text;
}

long EnvNumber(const char* name, long fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::strtol(v, nullptr, 10) : fallback;
}

// TESSERKA_MODEL_ROADS: "basic", or the roads to take besides the basic ones, from
// "again" (the same font again), "buttons", "right" (the question answered
// with the right button), "retry" (answered again after a failed save) and
// "other" (another program changes the open font's file), joined by commas;
// every road when unset.
Roads RoadsOfEnvironment() {
  const char* v = std::getenv("TESSERKA_MODEL_ROADS");
  if (v == nullptr || *v == '\0') return {};
  const std::string list = "," + std::string(v) + ",";
  auto has = [&](const char* road) { return list.find("," + std::string(road) + ",") != std::string::npos; };
  return {has("again"), has("buttons"), has("right"), has("retry"), has("other")};
}

TEST(FontSessionModel, RandomSequencesKeepEveryCharacterSaved) {
  const Roads roads = RoadsOfEnvironment();
  std::vector<uint64_t> seeds = {1, 2, 3, 4, 5, 6, 7, 8};
  if (const long seed = EnvNumber("TESSERKA_MODEL_SEED", -1); seed >= 0) seeds = {static_cast<uint64_t>(seed)};
  const size_t steps = static_cast<size_t>(EnvNumber("TESSERKA_MODEL_STEPS", 500));
  int fileQuestions = 0;
  for (uint64_t seed : seeds) {
    // Half the sequences start with a font named on the command line.
    const int startFont = seed % 2 ? static_cast<int>(seed / 2 % kFontCount) : -1;
    const Outcome o = RunSequence(roads, startFont, {}, steps, seed);
    EXPECT_EQ(o.failure, "") << Report(roads, "seed " + std::to_string(seed), o);
    fileQuestions += o.fileQuestions;
  }
  std::cout << "questions about another program's change: " << fileQuestions << "\n";
  if (roads.otherProgram && seeds.size() > 1 && steps >= 500) {
    EXPECT_GT(fileQuestions, 0) << "another program's change was never asked about";
  }
}

// ---- The fixed rows ----

Step Open(int font, int road, int answer = kSave) {
  Step s;
  s.act = Act::OpenFont, s.font = font, s.road = road, s.answer = answer;
  return s;
}
// A left click on the page's cell of U+E000 + k.
Step PickCell(int k, int answer = kSave) {
  Step s;
  s.act = Act::PickLeft, s.road = 0, s.cell = k, s.answer = answer;
  return s;
}
// A set cell in grid 1 at the mesh of 16.
Step DrawCell(int row, int column) {
  Step s;
  s.act = Act::Draw, s.cell = row * 64 + column;
  return s;
}
Step Do(Act act) {
  Step s;
  s.act = act;
  return s;
}
// Another program saves a glyph into the document's file at U+E000 + k.
Step Elsewhere(int k) {
  Step s;
  s.act = Act::Elsewhere, s.cell = k;
  return s;
}
// A step that writes, the question about another program's change answered
// `file`.
Step Answering(Step s, int file) {
  s.file = file;
  return s;
}

constexpr int kGaiji = 0, kKamon = 1;
constexpr int kDrop = 0, kDialog = 1;

TEST(FontSessionModel, TheRowsThatLostWork) {
  // U+E001 of gaiji.bdf has no dot in its last row: a dot there changes it.
  const struct {
    const char* name;
    std::vector<Step> steps;
    int questions;  // the changed-character questions the row is about
    int fileQuestions = 0;  // the questions about another program's change
  } rows[] = {
      // Open gaiji.bdf, pick the free U+E002 and draw; open gaiji.bdf again
      // and answer Save: the file and the page hold U+E002; then U+E003 is
      // drawn and saved beside it.
      {"the same font again by the dialog, answered Save",
       {Open(kGaiji, kDrop), PickCell(2), DrawCell(3, 3), Open(kGaiji, kDialog), PickCell(3), DrawCell(4, 4),
        Do(Act::SaveKey)},
       1},
      {"the same font again by a drop, answered Save",
       {Open(kGaiji, kDialog), PickCell(2), DrawCell(3, 3), Open(kGaiji, kDrop), PickCell(3), DrawCell(4, 4),
        Do(Act::SaveKey)},
       1},
      // A pick on the page asks first: Cancel keeps the page, Save keeps the
      // drawing.
      {"a pick on the page asks first",
       {Open(kGaiji, kDrop), PickCell(1), DrawCell(15, 0), Do(Act::CharactersKey), PickCell(2, kCancel),
        PickCell(2, kSave)},
       2},
      // Another font asks first: Cancel keeps the document, Save keeps the
      // drawing.
      {"another font asks first",
       {Open(kGaiji, kDrop), PickCell(1), DrawCell(15, 0), Open(kKamon, kDrop, kCancel), Open(kKamon, kDrop, kSave)},
       2},
      // Each opening is counted: undoing past another font's opening brings
      // back gaiji.bdf's grid but not its pick, so Ctrl+S has nothing to save
      // into kamon.bdf.
      {"undo across openings then Ctrl+S",
       {Open(kGaiji, kDrop), PickCell(1), DrawCell(15, 0), Do(Act::SaveKey), Open(kKamon, kDrop), PickCell(2),
        Do(Act::Undo), Do(Act::Undo), Do(Act::SaveKey)},
       0},
      // Another program saves U+E005 into gaiji.bdf while U+E002 is drawn:
      // Ctrl+S asks; Reload keeps both, Overwrite only the drawing, Cancel
      // neither, and the same font opened again then reads the file anew.
      {"another program's save, then Ctrl+S answered Reload",
       {Open(kGaiji, kDrop), PickCell(2), DrawCell(3, 3), Elsewhere(5), Answering(Do(Act::SaveKey), kReload),
        Do(Act::SaveKey), Do(Act::CharactersKey), PickCell(5)},
       0, 1},
      {"another program's save, then Ctrl+S answered Overwrite",
       {Open(kGaiji, kDrop), PickCell(2), DrawCell(3, 3), Elsewhere(5), Answering(Do(Act::SaveKey), kOverwrite),
        Do(Act::CharactersKey), PickCell(5)},
       0, 1},
      {"another program's save, then Ctrl+S answered Cancel and the font opened again",
       {Open(kGaiji, kDrop), PickCell(2), DrawCell(3, 3), Elsewhere(5), Answering(Do(Act::SaveKey), kFileCancel),
        Open(kGaiji, kDrop, kSave), Do(Act::CharactersKey)},
       1, 2},
      // The other program changes the very character picked; the page's
      // Delete asks, and Reload deletes it from the file as changed.
      {"another program's save, then Delete answered Reload",
       {Open(kGaiji, kDrop), PickCell(1), Do(Act::CharactersKey), Elsewhere(1), Answering(Do(Act::Delete), kReload)},
       0, 1},
  };
  for (const auto& row : rows) {
    const Outcome o = RunSequence(Roads{}, -1, row.steps);
    EXPECT_EQ(o.failure, "") << row.name << ": step " << o.failedStep << " failed [" << o.kind << "]\n" << o.script;
    if (o.failure.empty()) {
      EXPECT_EQ(o.questions, row.questions) << row.name << "\n" << o.script;
      EXPECT_EQ(o.fileQuestions, row.fileQuestions) << row.name << "\n" << o.script;
    }
  }
}

}  // namespace
