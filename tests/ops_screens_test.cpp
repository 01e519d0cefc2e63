// Previews, the thickness dialog, the mesh selector and the editor help,
// checked at the dots and texts they draw.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <sstream>
#include <string_view>
#include <utility>

#include "app/editor_help.h"
#include "app/editor_keys.h"
#include "editor/previews.h"
#include "editor/tool_table.h"
#include "ops/mesh_change.h"
#include "ops/thickness.h"
#include "ops_support.h"

namespace {

using namespace ops_test;

// Text row 1..25 of the text layer.
std::string TextRow(const Program& p, int row) {
  std::istringstream lines(TextLayerLines(p.machine.display));
  std::string line;
  for (int r = 1; r <= row; ++r) std::getline(lines, line);
  return line;
}

std::string Trimmed(std::string s) { return s.erase(s.find_last_not_of(' ') + 1); }

std::unique_ptr<HeadlessSession> EditorAt(int n) {
  auto s = StartedSession();
  s->program.editor.MeshSize = static_cast<int16_t>(n);
  DrawEditorScreen(s->program);
  return s;
}

// The 32 x 32 image of the preview anchored at (x, y) as rows of "#" and "-".
std::vector<std::string> PreviewImage(const Program& p, int x, int y) {
  std::vector<std::string> image;
  for (int r = 1; r <= 32; ++r) {
    std::string row;
    for (int c = 1; c <= 32; ++c) row += DotAt(p.machine.display, 0, x + c, y + r + 1) == Colour::White ? '#' : '-';
    image.push_back(row);
  }
  return image;
}

TEST(Previews, FramesAndMarginsOfBothEditorPreviews) {
  auto s = RunEditorOn("click right 318 184\n", [](EditorState& e) { RandomBackground(e, 2); });
  const Display& d = s->program.machine.display;
  for (int x0 : {283, 321}) {
    for (int k = 0; k <= 35; ++k) {
      EXPECT_EQ(DotAt(d, 0, x0 + k, 200), Colour::Green);
      EXPECT_EQ(DotAt(d, 0, x0 + k, 235), Colour::Green);
      EXPECT_EQ(DotAt(d, 0, x0, 200 + k), Colour::Green);
      EXPECT_EQ(DotAt(d, 0, x0 + 35, 200 + k), Colour::Green);
    }
    for (int k = 1; k <= 34; ++k) {  // the black margin inside the frame
      EXPECT_EQ(DotAt(d, 0, x0 + k, 201), Colour::Black);
      EXPECT_EQ(DotAt(d, 0, x0 + k, 234), Colour::Black);
      EXPECT_EQ(DotAt(d, 0, x0 + 1, 200 + k), Colour::Black);
      EXPECT_EQ(DotAt(d, 0, x0 + 34, 200 + k), Colour::Black);
    }
  }
  EXPECT_EQ(DotAt(d, 0, 319, 210), Colour::Black);  // 3 dots apart: 318 and 321
  EXPECT_EQ(DotAt(d, 0, 320, 210), Colour::Black);
}

TEST(Previews, SixteenGivesTwoByTwoDotsPerCell) {
  auto s = EditorAt(16);
  EditorState& e = s->program.editor;
  GridCell(e, 1, 1, 1) = '#';
  GridCell(e, 1, 16, 9) = '#';
  DrawPreview(s->program, 1, 284, 200);
  std::vector<std::string> expected(32, std::string(32, '-'));
  expected[0].replace(0, 2, "##");
  expected[1].replace(0, 2, "##");
  expected[30].replace(16, 2, "##");
  expected[31].replace(16, 2, "##");
  EXPECT_EQ(PreviewImage(s->program, 284, 200), expected);
}

struct SampleCase {
  int mesh;
  std::vector<int> rows;  // source rows (and columns) for r = 1, 2, 3, ...
};

TEST(Previews, SampledRowsAndColumnsAtEveryMesh) {
  const SampleCase cases[] = {
      {24, {1, 1, 2, 3, 4, 4, 5, 6, 7, 7}},
      {32, {1, 2, 3, 4, 5}},
      {48, {1, 2, 4, 5, 7, 8}},
      {64, {1, 3, 5, 7}},
      {5, {1, 1, 1, 1, 1, 1, 1, 2, 2}},  // step 5/32 for a size loaded from a file
      {1, {1, 1, 1}},
  };
  for (const SampleCase& c : cases) {
    auto s = EditorAt(c.mesh);
    EditorState& e = s->program.editor;
    for (size_t k = 0; k < c.rows.size(); ++k) {
      // A diagonal in the source shows where each image row and column lands.
      BlankGrid(e, 2);
      const int source = c.rows[k];
      for (int j = 1; j <= c.mesh; ++j) GridCell(e, 2, source, j) = '#';
      DrawPreview(s->program, 2, 322, 200);
      EXPECT_EQ(PreviewImage(s->program, 322, 200)[k], std::string(32, '#')) << "mesh " << c.mesh << " r " << k + 1;
      BlankGrid(e, 2);
      for (int i = 1; i <= c.mesh; ++i) GridCell(e, 2, i, source) = '#';
      DrawPreview(s->program, 2, 322, 200);
      for (const std::string& row : PreviewImage(s->program, 322, 200))
        ASSERT_EQ(row[k], '#') << "mesh " << c.mesh << " c " << k + 1;
    }
  }
}

TEST(Previews, SixtyFourWithOnlyEvenRowsAndColumnsSetIsBlack) {
  auto s = EditorAt(64);
  EditorState& e = s->program.editor;
  for (int r = 2; r <= 64; r += 2)
    for (int c = 2; c <= 64; c += 2) GridCell(e, 1, r, c) = '#';
  DrawPreview(s->program, 1, 284, 200);
  EXPECT_EQ(PreviewImage(s->program, 284, 200), std::vector<std::string>(32, std::string(32, '-')));
  GridCell(e, 1, 63, 1) = '#';
  DrawPreview(s->program, 1, 284, 200);
  EXPECT_EQ(PreviewImage(s->program, 284, 200)[31][0], '#');
}

// ---- Thickness dialog -------------------------------------------------------

const std::string kOpenThickness = "click left 266 344\n";
const std::string kCloseThickness = "click left 440 248\n";
// Holds the decrease arrow until it has stepped 2 down the given times: a
// step at the first poll, then one a poll from the 20th on.
std::string Decrease(int steps) {
  const int polls = steps <= 1 ? steps : steps + 18;
  return "move 170 245\npress left\n" + (polls > 1 ? "wait " + std::to_string(polls - 1) + "\n" : "") +
         "release left\n";
}

TEST(Thickness, LevelAtHundredFillsTheBar) {
  auto s = RunEditorOn(kOpenThickness, [](EditorState&) {});
  const Display& d = s->program.machine.display;
  EXPECT_EQ(d.shownPage, 1);
  EXPECT_EQ(DotAt(d, 1, 524, 175), Colour::Cyan);
  EXPECT_EQ(DotAt(d, 1, 124, 175), Colour::Green);
  EXPECT_EQ(DotAt(d, 1, 523, 151), Colour::Green);
  EXPECT_EQ(DotAt(d, 1, 123, 175), Colour::Cyan);  // frame
  EXPECT_EQ(DotAt(d, 1, 170, 245), Colour::Cyan);  // arrows filled cyan inside white outlines
  EXPECT_EQ(DotAt(d, 1, 200, 245), Colour::Cyan);
  EXPECT_EQ(DotAt(d, 1, 160, 245), Colour::White);
  EXPECT_EQ(Trimmed(TextRow(s->program, 16).substr(36, 7)), " 100 %");
  EXPECT_EQ(TextRow(s->program, 16).substr(54, 4), " OK ");
  EXPECT_EQ(Trimmed(TextRow(s->program, 8)), std::string(33, ' ') + "  Thickness");
  EXPECT_EQ(Trimmed(TextRow(s->program, 14)), std::string(14, ' ') + "  0%" + std::string(6, ' ') + " 20%" +
                                                    std::string(6, ' ') + " 40%" + std::string(6, ' ') + " 60%" +
                                                    std::string(6, ' ') + " 80%" + std::string(6, ' ') + "100%");
  EXPECT_EQ(DotAt(d, 1, 284, 240), Colour::Green);  // value box, green
  EXPECT_EQ(DotAt(d, 1, 428, 240), Colour::Cyan);  // " OK " box, cyan
  EXPECT_EQ(DotAt(d, 1, 108, 208), Colour::Black);  // scale label boxes are black
}

TEST(Thickness, LevelAtZeroShowsNoGreen) {
  auto s = RunEditorOn(kOpenThickness + Decrease(50), [](EditorState&) {});
  const Display& d = s->program.machine.display;
  EXPECT_EQ(s->program.editor.Thickness, 0.0f);
  EXPECT_EQ(DotAt(d, 1, 124, 175), Colour::Cyan);
  for (int x = 125; x <= 524; ++x) ASSERT_EQ(DotAt(d, 1, x, 175), Colour::Black) << x;
  EXPECT_EQ(Trimmed(TextRow(s->program, 16).substr(36, 7)), "   0 %");
}

TEST(Thickness, LevelFollowsEachStep) {
  auto s = RunEditorOn(kOpenThickness + Decrease(5), [](EditorState&) {});
  const Display& d = s->program.machine.display;
  EXPECT_EQ(s->program.editor.Thickness, 90.0f);
  EXPECT_EQ(DotAt(d, 1, 484, 175), Colour::Cyan);
  EXPECT_EQ(DotAt(d, 1, 483, 175), Colour::Green);
  EXPECT_EQ(DotAt(d, 1, 485, 175), Colour::Black);
  EXPECT_EQ(DotAt(d, 1, 524, 175), Colour::Black);  // old line removed
  EXPECT_EQ(Trimmed(TextRow(s->program, 16).substr(36, 7)), "  90 %");
}

TEST(Thickness, LimitsAndLabelsThatDoNothing) {
  // Increase held at 100; a click on a scale label; the value stays 100.
  auto s = RunEditorOn(kOpenThickness + "move 200 245\npress left\nwait 3\nrelease left\nclick left 140 216\n",
                       [](EditorState&) {});
  EXPECT_EQ(s->program.editor.Thickness, 100.0f);
  EXPECT_EQ(DotAt(s->program.machine.display, 1, 524, 175), Colour::Cyan);
  auto low = RunEditorOn(kOpenThickness + Decrease(60), [](EditorState&) {});
  EXPECT_EQ(low->program.editor.Thickness, 0.0f);
}

struct WeightCase {
  int steps;  // of the decrease arrow
  float thickness, thick, thin;
};

TEST(Thickness, ClosingDerivesTheWeights) {
  const WeightCase cases[] = {
      {0, 100, 100, 0},
      {10, 80, 99.199997f, 100.0f - 99.199997f},
      {20, 60, 93.6f, 100.0f - 93.6f},
      {50, 0, 0, 100},
  };
  for (const WeightCase& c : cases) {
    auto s = RunEditorOn(kOpenThickness + (c.steps ? Decrease(c.steps) : "") + kCloseThickness, [](EditorState&) {});
    const EditorState& e = s->program.editor;
    EXPECT_EQ(e.Thickness, c.thickness);
    EXPECT_EQ(e.ThickWeight, c.thick) << c.thickness;
    EXPECT_EQ(e.ThinWeight, c.thin) << c.thickness;
    EXPECT_EQ(s->program.machine.display.shownPage, 0);
    EXPECT_EQ(s->program.machine.display.drawPage, 0);
  }
}

TEST(Thickness, EditorPageIsUntouchedAndTheOkClickEditsNothing) {
  PatternStore before;
  // The OK button lies over grid 2; the button stays down for a few polls.
  auto s = RunEditorOn(kOpenThickness + "move 440 248\npress left\nwait 4\nrelease left\n", [&](EditorState& e) {
    RandomBackground(e, 4);
    before = e.Store;
  });
  const Program& p = s->program;
  EXPECT_EQ(p.editor.Store.grids, before.grids);
  EXPECT_EQ(ScreenShowsStore(p, 1), "");
  EXPECT_EQ(ScreenShowsStore(p, 2), "");
  EXPECT_EQ(Trimmed(TextRow(p, 22)).substr(0, 11), "     Shrink");
  EXPECT_EQ(p.machine.mouse.minpos_y, 10);
  EXPECT_EQ(p.machine.mouse.maxpos_x, 629);
}

TEST(Thickness, UnchangedDialogKeepsTheWeights) {
  auto s = RunEditorOn(kOpenThickness + Decrease(13) + kCloseThickness + kOpenThickness + kCloseThickness,
                       [](EditorState&) {});
  const EditorState& e = s->program.editor;
  EXPECT_EQ(e.Thickness, 74.0f);
  const float thin = 26.0f;
  EXPECT_EQ(e.ThickWeight, 100.0f - thin * thin * thin / 10000.0f);
}

// ---- Mesh change ------------------------------------------------------------

const std::string kOpenMesh = "click right 318 40\n";

TEST(MeshChange, ButtonIsMagentaWhileWaiting) {
  auto s = RunEditorOn(kOpenMesh, [](EditorState&) {});
  const Program& p = s->program;
  EXPECT_EQ(DotAt(p.machine.display, 0, 315, 40), Colour::Magenta);
  EXPECT_EQ(p.machine.mouse.minpos_x, 290);
  EXPECT_EQ(p.machine.mouse.maxpos_y, 148);
}

struct MarkCase {
  const char* name;
  int from;
  std::string click;
  int to;
};

TEST(MeshChange, MarksAreHitWithinFourDots) {
  const MarkCase cases[] = {
      {"mark 32 from 16", 16, "298 104", 32},
      {"3 dots below mark 16", 32, "298 75", 16},
      {"about 4.12 dots from mark 16", 32, "302 73", 32},
      {"between the marks", 16, "298 96", 16},
      {"mark 64", 16, "298 136", 64},
      {"mark 48 from a loaded size", 20, "300 122", 48},
      {"outside the box, brought to its edge", 16, "200 200", 16},
  };
  for (const MarkCase& c : cases) {
    auto s = RunEditorOn(kOpenMesh + Click(c.click), [](EditorState& e) { RandomBackground(e, 8); }, c.from);
    const Program& p = s->program;
    EXPECT_EQ(p.editor.MeshSize, c.to) << c.name;
    EXPECT_EQ(DotAt(p.machine.display, 0, 315, 40), Colour::Black) << c.name;
    EXPECT_EQ(p.machine.mouse.minpos_x, 10) << c.name;
    EXPECT_EQ(p.machine.mouse.maxpos_y, 389) << c.name;
    EXPECT_EQ(ScreenShowsStore(p, 1), "") << c.name;
    EXPECT_EQ(ScreenShowsStore(p, 2), "") << c.name;
  }
}

TEST(MeshChange, SameSizeKeepsBothPatternsAndRedraws) {
  PatternStore before;
  auto s = RunEditorOn(kOpenMesh + Click("298 72"), [&](EditorState& e) {
    RandomBackground(e, 6);
    before = e.Store;
  });
  const Program& p = s->program;
  EXPECT_EQ(p.editor.Store.grids, before.grids);
  EXPECT_EQ(DotAt(p.machine.display, 0, 298, 72), Colour::Yellow);
  EXPECT_EQ(NonZeroWeights(p.editor), 0);
}

TEST(MeshChange, SixteenToThirtyTwoResamplesBothGridsAndMarksTheNewSize) {
  auto s = RunEditorOn(kOpenMesh + Click("298 104"), [](EditorState& e) {
    GridCell(e, 1, 1, 1) = '#';
    GridCell(e, 2, 16, 16) = '#';
  });
  const Program& p = s->program;
  EditorState& e = s->program.editor;
  EXPECT_EQ(e.MeshSize, 32);
  EXPECT_EQ(e.CellSize, 8.0f);
  EXPECT_EQ(GridRow(e, 1, 1).substr(0, 4), "##--");
  EXPECT_EQ(GridRow(e, 1, 2).substr(0, 4), "##--");
  EXPECT_EQ(GridRow(e, 2, 32).substr(28, 4), "--##");
  EXPECT_EQ(DotAt(p.machine.display, 0, 298, 104), Colour::Yellow);
  EXPECT_EQ(DotAt(p.machine.display, 0, 298, 72), Colour::Black);
  EXPECT_EQ(ScreenShowsStore(p, 1), "");
  EXPECT_EQ(ScreenShowsStore(p, 2), "");
  EXPECT_EQ(NonZeroWeights(e), 0);
}

// ---- Editor help ------------------------------------------------------------

const std::string kOpenHelp = "click left 370 344\n";

TEST(EditorHelp, PageOfTextAndTheOkBox) {
  auto s = RunEditorOn(kOpenHelp, [](EditorState&) {});
  const Program& p = s->program;
  const Display& d = p.machine.display;
  EXPECT_EQ(d.shownPage, 1);
  EXPECT_EQ(TextRow(p, 1).substr(0, 21), "         TESSERKA.EXE");
  EXPECT_EQ(Trimmed(TextRow(p, 2)), "");
  EXPECT_EQ(Trimmed(TextRow(p, 3)),
            "  SET bit, CYAN boxes : Left Click  <->  RESET bit, RED boxes : Right Click");
  EXPECT_EQ(Trimmed(TextRow(p, 8)), "    Save Pattern : to save the pattern with `#' and `-'");
  EXPECT_EQ(Trimmed(TextRow(p, 10)), "    4 sprite.sty : to save with `B' and `.' for sprite.sty");
  EXPECT_EQ(Trimmed(TextRow(p, 23)),
            "  %              : to change thickness at resizing and reduced copying" + std::string(5, ' ') + "OK");
  EXPECT_EQ(Trimmed(TextRow(p, 24)), "  ?              : to see this message" + std::string(28, ' ') + "Keys");
  EXPECT_EQ(Trimmed(TextRow(p, 25)), "");
  EXPECT_EQ(DotAt(d, 1, 596, 352), Colour::Cyan);
  EXPECT_EQ(DotAt(d, 1, 618, 368), Colour::Cyan);
  EXPECT_EQ(DotAt(d, 1, 10, 10), Colour::Black);  // page 1 cleared inside the viewport
}

TEST(EditorHelp, OnlyALeftClickOnOkLeaves) {
  auto right = RunEditorOn(kOpenHelp + "click right 600 360\nclick left 590 360\nclick left 600 341\n",
                           [](EditorState&) {});
  EXPECT_EQ(right->program.machine.display.shownPage, 1);
  // 10 dots above the box still answers.
  auto above = RunEditorOn(kOpenHelp + "click left 600 345\n", [](EditorState&) {});
  EXPECT_EQ(above->program.machine.display.shownPage, 0);
  EXPECT_EQ(above->program.machine.mouse.minpos_x, 10);
}

TEST(EditorHelp, EditorScreenComesBackAsItWasPreviewsIncluded) {
  // Previews first, then help; the OK click held for several polls lies over
  // "Revers" and must not start it.
  auto s = RunEditorOn("click right 318 184\n" + kOpenHelp + "move 600 345\npress left\nwait 4\nrelease left\n",
                       [](EditorState& e) { RandomBackground(e, 12); });
  const Program& p = s->program;
  EXPECT_EQ(p.machine.display.shownPage, 0);
  EXPECT_EQ(ScreenShowsStore(p, 1), "");
  EXPECT_EQ(ScreenShowsStore(p, 2), "");
  EXPECT_EQ(DotAt(p.machine.display, 0, 283, 200), Colour::Green);  // the preview frame
  EXPECT_EQ(DotAt(p.machine.display, 0, 550, 340), Colour::Black);  // Revers not running
  EXPECT_EQ(Trimmed(TextRow(p, 20)).substr(0, 9), "     FILE");
}


// ---- Editor help, the page of keys -------------------------------------------

const std::string kOpenKeys = kOpenHelp + "click left 540 375\n";        // " Keys " on row 24
const std::string kOpenCharacters = kOpenKeys + "click left 540 375\n";  // then " More "

// The words of a row's name field (columns 3 to 20, before " : "), split at
// blanks and commas.
std::vector<std::string> NameWords(const std::string& row) {
  std::vector<std::string> words;
  std::string word;
  for (char c : row.substr(2, 18) + " ") {
    if (c != ' ' && c != ',') {
      word += c;
    } else if (!word.empty()) {
      words.push_back(std::exchange(word, ""));
    }
  }
  return words;
}

// "ctrl+z" as the help writes it: "Ctrl+Z".
std::string HelpSpelling(std::string name) {
  for (size_t k = 0; k < name.size(); ++k)
    if (k == 0 || name[k - 1] == '+') name[k] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[k])));
  return name;
}

// How the help names a key of a key table: by its name in Keyboard::kNames,
// else the letter itself.
std::string HelpNameOf(std::string_view key) {
  for (const KeyName& k : Keyboard::kNames)
    if (k.text == key) return HelpSpelling(std::string(k.name));
  return std::string(key);
}

// The name words of the rows 3 to 24 of a page of keys, each row checked
// for the layout: a name and " : " at column 21, or going on after it;
// none reaching the last three columns, the OK of row 23 or the button of
// row 24, which reads button.
std::vector<std::string> KeyPageNames(const Program& p, const std::string& button) {
  std::vector<std::string> names;
  for (int row = 3; row <= 24; ++row) {
    const std::string text = TextRow(p, row);
    const std::string shown = Trimmed(text.substr(0, row == 24 ? 64 : row == 23 ? 74 : 77));
    EXPECT_TRUE(shown.empty() || (shown.size() > 24 && shown.substr(20, 3) == " : ") || shown.substr(0, 23) == std::string(23, ' '))
        << "row " << row << ": " << text;
    std::string rest = Trimmed(text.substr(shown.size()));
    EXPECT_EQ(rest.erase(0, rest.find_first_not_of(' ')), row == 23 ? "OK" : row == 24 ? button : "") << "row " << row;
    for (const std::string& w : NameWords(text)) names.push_back(w);
  }
  return names;
}

TEST(EditorHelp, TheKeysPagesNameEveryKeyOfTheTables) {
  auto keys = RunEditorOn(kOpenKeys, [](EditorState&) {});
  auto characters = RunEditorOn(kOpenCharacters, [](EditorState&) {});
  ASSERT_EQ(keys->program.machine.display.shownPage, 1);
  ASSERT_EQ(characters->program.machine.display.shownPage, 1);
  EXPECT_EQ(Trimmed(TextRow(keys->program, 1)), "         TESSERKA.EXE        keys of the editor screen");
  EXPECT_EQ(Trimmed(TextRow(characters->program, 1)), "         TESSERKA.EXE        the Characters page of the open font");
  // The editor screen's keys on the second page.
  const std::vector<std::string> names = KeyPageNames(keys->program, "More");
  auto named = [&](const std::string& key) { return std::find(names.begin(), names.end(), key) != names.end(); };
  for (const KeyAction& k : kKeyTable) EXPECT_TRUE(named(HelpNameOf(k.key))) << HelpNameOf(k.key);
  for (int c = 0x21; c < 0x7F; ++c) {
    const std::string key(1, static_cast<char>(c));
    if (const std::optional<Tool> tool = ToolOfKey(key)) {
      EXPECT_TRUE(named(key)) << "the tool " << ToolName(*tool) << " (" << key << ")";
    }
  }
  // The window's keys, the editor screen's buttons of an open font, and the
  // strip of similar characters' clicks.
  for (const char* key : {"F11", "Alt+Enter", "Escape", "Save", "Characters", "Click", "Back"})
    EXPECT_TRUE(named(key)) << key;
  EXPECT_NE(TextLayerLines(keys->program.machine.display).find("Ctrl+Shift+Z"), std::string::npos);
  // The Characters page's clicks, keys, buttons and the three entries of a
  // character's record on the third.
  const std::vector<std::string> page = KeyPageNames(characters->program, "Back");
  for (const char* key : {"Left", "Right", "Click", "Code", "Enter", "Backspace", "Ctrl+U", "Reading", "Same", "About",
                          "Input", "Ctrl+S", "Delete", "Similar", "Back", "Escape"})
    EXPECT_TRUE(std::find(page.begin(), page.end(), key) != page.end()) << key;
}

TEST(EditorHelp, KeysMoreAndBackTurnThePagesAndEveryOkLeaves) {
  // A press on " Keys " held for several polls lies on " More ": the page of
  // keys stays.
  for (const char* polls : {"3", "4", "5", "6"}) {
    auto held = RunEditorOn(kOpenHelp + "move 540 375\npress left\nwait " + polls + "\nrelease left\n",
                            [](EditorState&) {});
    EXPECT_EQ(held->program.machine.display.shownPage, 1) << polls;
    EXPECT_EQ(Trimmed(TextRow(held->program, 3)).substr(0, 8), "  Ctrl+Z") << polls;
  }
  // " More " shows the Characters page's, whose " Back " shows the first page
  // again, every row as it was.
  auto characters = RunEditorOn(kOpenCharacters, [](EditorState&) {});
  EXPECT_EQ(Trimmed(TextRow(characters->program, 3)).substr(0, 12), "  Left Click");
  auto first = RunEditorOn(kOpenHelp, [](EditorState&) {});
  auto back = RunEditorOn(kOpenCharacters + "click left 540 375\n", [](EditorState&) {});
  EXPECT_EQ(back->program.machine.display.shownPage, 1);
  EXPECT_EQ(TextLayerLines(back->program.machine.display), TextLayerLines(first->program.machine.display));
  // The OK of any page leaves for the editor screen; a right click on it
  // does not.
  for (const std::string& ok : {kOpenKeys + "click left 600 360\n", kOpenCharacters + "click left 600 360\n",
                                kOpenCharacters + "click left 540 375\nclick left 600 360\n"}) {
    auto s = RunEditorOn(ok, [](EditorState&) {});
    EXPECT_EQ(s->program.machine.display.shownPage, 0) << ok;
    EXPECT_EQ(s->program.machine.mouse.minpos_x, 10) << ok;
    EXPECT_EQ(Trimmed(TextRow(s->program, 20)).substr(0, 9), "     FILE") << ok;
  }
  for (const std::string& open : {kOpenKeys, kOpenCharacters}) {
    auto right = RunEditorOn(open + "click right 600 360\n", [](EditorState&) {});
    EXPECT_EQ(right->program.machine.display.shownPage, 1);
  }
}

}  // namespace
