// The strip of similar standard characters over an index made in the test
// (no installed font needed): a left click records "Same as" for the picked
// character, a right click, or any click with no font open, puts the glyph
// into grid 2; Escape leaves with nothing changed.
#include <gtest/gtest.h>

#include <fstream>

#include "app/similar_characters.h"
#include "app/similar_strip.h"
#include "editor/pattern_store.h"
#include "fonts/character_record.h"
#include "fonts/font_writer.h"
#include "test_support.h"

namespace {

// An index of 一 (U+4E00) and 丨 (U+4E28) drawn as bars at 32 dots.
std::shared_ptr<SimilarJob> BarIndex() {
  auto job = std::make_shared<SimilarJob>();
  job->ready = true;
  job->index.fonts = {"Bars"};
  for (const auto& [code, horizontal] : {std::pair{U'\u4E00', true}, {U'\u4E28', false}}) {
    std::vector<float> coverage(kIndexSide * kIndexSide, 0.0f);
    for (int a = 4; a < 28; ++a)
      for (int b = 15; b < 17; ++b) coverage[static_cast<size_t>(horizontal ? b * kIndexSide + a : a * kIndexSide + b)] = 1;
    job->index.glyphs.push_back(StandardGlyphOf(code, 0, 0, coverage));
  }
  return job;
}

// Grid 1 at mesh 16 with a vertical bar: 丨 comes first, 一 second.
void DrawVerticalBar(Program& p) {
  for (int r = 2; r <= 15; ++r) GridCell(p.editor, 1, r, 8) = GridCell(p.editor, 1, r, 9) = '#';
}

struct StripRun {
  ScratchDir dir;
  std::unique_ptr<HeadlessSession> s;
  StripRun(const std::string& script, bool font) : s(StartedSession(script)) {
    Program& p = s->program;
    if (font) {
      PatternFont f;
      f.family = "Gaiji";
      f.size = 16;
      f.glyphs = {{0xE000, BlankDots(16)}};
      std::ofstream("gaiji.bdf", std::ios::binary) << BdfText(f);
      std::string error;
      EXPECT_TRUE(OpenFontLeavingPage(*s, "gaiji.bdf", error)) << error;
      p.font.picked = true;
      p.font.code = 0xE000;
    }
    p.editor.MeshSize = 16;
    DrawVerticalBar(p);
    p.similar = BarIndex();
    RunUntilEnd([&] { SimilarKey(p); });
  }
  Program& p() { return s->program; }
  bool Grid2Empty() {
    for (int r = 1; r <= 16; ++r)
      if (RowHasSetCell(GridRow(p().editor, 2, r), 16)) return false;
    return true;
  }
};

constexpr const char* kFirstCell = "click left 52 112\n";
constexpr const char* kSecondCellRight = "click right 124 112\n";

TEST(SimilarStrip, ALeftClickRecordsSameAsOfThePickedCharacter) {
  StripRun run(kFirstCell, true);
  std::string why;
  EXPECT_EQ(run.p().font.record.sameAs, SameAsText("U+4E28", why).value_or("?"));
  EXPECT_TRUE(run.Grid2Empty());
  EXPECT_NE(TextLayerLines(run.p().machine.display).find("U+E000 is recorded as the same as U+4E28"),
            std::string::npos);
}

TEST(SimilarStrip, ARightClickOrNoFontPutsTheGlyphIntoGrid2) {
  for (const auto& [script, font] : {std::pair{kSecondCellRight, true}, {kFirstCell, false}}) {
    StripRun run(script, font);
    EXPECT_EQ(run.p().font.record.sameAs, "") << script;
    EXPECT_FALSE(run.Grid2Empty()) << script;
  }
}

TEST(SimilarStrip, EscapeAndAClickBesideTheCellsChangeNothing) {
  for (const char* script : {"key escape\n", "click left 600 300\nkey escape\n", "click left 560 375\n"}) {
    StripRun run(script, true);
    EXPECT_EQ(run.p().font.record.sameAs, "") << script;
    EXPECT_TRUE(run.Grid2Empty()) << script;
    EXPECT_EQ(run.p().machine.display.shownPage, 0) << script;
  }
}

}  // namespace
