/*
 * Runs a dialog on the second page in which two arrows move Thickness by 2 within 0..100 until OK
 * is clicked. The loop polls the pointer, changes the value and repaints just the level and the
 * readout through UpdateLevel. The weights are computed after the loop, so they still belong to
 * the former Thickness while the dialog is open.
 */
#include "ops/thickness.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "editor/dialogs.h"
#include "editor/editor_screen.h"

namespace {

// The decrease and the increase arrow.
const Arrow kArrows[2] = {
    {{160, 240, 179, 255},
     {{180, 240}, {170, 240}, {170, 235}, {160, 245}, {170, 255}, {170, 250}, {180, 250}, {180, 240}},
     {170, 245}},
    {{190, 240, 209, 255},
     {{190, 240}, {200, 240}, {200, 235}, {210, 245}, {200, 255}, {200, 250}, {190, 250}, {190, 240}},
     {200, 245}},
};
constexpr float kArrowStep[2] = {-2.0f, 2.0f};
constexpr Rect kOkButton{428, 240, 465, 255};

struct ScaleLabel {
  int column;
  const char* text;
};

const ScaleLabel kScaleLabels[] = {{15, "  0%"}, {25, " 20%"}, {35, " 40%"}, {45, " 60%"}, {55, " 80%"}, {65, "100%"}};

// Four dots for each percent, from x = 124 just inside the box: 0 gives 124, 50 gives 324, 100
// gives 524, next to the box's right side at 525.
int LevelX(float thickness) { return static_cast<int>(std::floor(80.0f * thickness / 20.0f)) + 124; }

// The whole percentage right-aligned in 4 columns, then " % ".
std::string ValueLabel(float thickness) {
  std::string padded("      ");
  padded += std::to_string(static_cast<int>(std::floor(thickness)));
  padded.erase(0, padded.size() - 4);
  return padded + " % ";
}

void DrawLevel(Program& p) {
  const int x = LevelX(p.editor.Thickness);
  DrawLine(Screen(p), x, 151, x, 199, Colour::Cyan);
  // The line drawn before is the border that stops this fill, which starts halfway to it. At 0 the
  // start falls on the line itself (124), and PaintArea paints nothing.
  PaintArea(Screen(p), (x + 124) / 2, 175, Colour::Green, Colour::Cyan);
}

void DrawValue(Program& p) { DrawButton(p, 16, 37, ValueLabel(p.editor.Thickness), Colour::Green); }

void DrawDialog(Program& p) {
  Display& d = Screen(p);
  SetTextColour(d, Colour::ReverseGreen);
  PrintAt(d, 8, 34, "  Thickness  ");
  SetTextColour(d, Colour::White);
  DrawBox(d, 123, 150, 525, 200, Colour::Cyan);
  for (const Arrow& a : kArrows) DrawArrow(p, a);
  for (const ScaleLabel& label : kScaleLabels) DrawButton(p, 14, label.column, label.text, Colour::Black);
  DrawValue(p);
  DrawButton(p, 16, 55, " OK ", Colour::Cyan);
  DrawLevel(p);
}

// Moves the level from where oldThickness put it to the current Thickness.
void UpdateLevel(Program& p, float oldThickness) {
  Display& d = Screen(p);
  const int old = LevelX(oldThickness);
  HidePointer(PointerOf(p));
  // The old cyan line still bounds this fill, so it is erased after it, not before.
  PaintArea(d, (old + 124) / 2, 175, Colour::Black, Colour::Cyan);
  DrawLine(d, old, 151, old, 199, Colour::Black);
  DrawLevel(p);
  DrawValue(p);
  ShowPointer(PointerOf(p));
}

}  // namespace

void SetThicknessWeights(EditorState& e) {
  // At 50, thin is 50 and its cube over 10000 is 12.5, so the weights are 87.5 and 12.5; together
  // they make 100.
  const float thin = 100.0f - e.Thickness;
  e.ThickWeight = 100.0f - thin * thin * thin / 10000.0f;
  e.ThinWeight = 100.0f - e.ThickWeight;
}

void ThicknessDialog(Program& p) {
  EditorState& e = p.editor;
  EnterSecondPage(p, ClearMode::All);
  DrawDialog(p);
  ShowPointer(PointerOf(p));

  ArrowRepeat held;
  for (;;) {
    ReadPointerState(p);
    const int arrow = ArrowToAct(held, kArrows, e);
    if (arrow >= 0) {
      const float old = e.Thickness;
      e.Thickness = std::clamp(e.Thickness + kArrowStep[arrow], 0.0f, 100.0f);
      UpdateLevel(p, old);
    } else if (e.LeftButton && Inside(kOkButton, e.PointerX, e.PointerY)) {
      break;
    }
  }

  SetThicknessWeights(e);
  LeaveSecondPage(p, ClearMode::All);
}
