// The virtual mouse driver, function by function, in both conventions.
#include <gtest/gtest.h>

#include <ostream>

#include "platform/mouse_driver.h"

namespace {

// Drives the mouse driver from both sides: DriverMoveTo and DriverButton act as the hand on the
// mouse, and Call acts as the program, passing a function number in AX and reading the registers
// that come back. DriverTest runs its cases once per convention, taking the numbers that differ
// from a Convention, and the later tests cover what belongs to one kind of driver. Reading press
// or release data clears its count, so the order of calls matters.
Registers Call(MouseDriver& m, int fn, int bx = 0, int cx = 0, int dx = 0) {
  return MouseCall(m, Registers{static_cast<int16_t>(fn), static_cast<int16_t>(bx), static_cast<int16_t>(cx),
                                static_cast<int16_t>(dx)});
}

// No reset is called, so a test starts from the state a new MouseDriver has.
MouseDriver Driver(DriverKind kind) {
  MouseDriver m;
  m.kind = kind;
  return m;
}

// Function numbers that differ between the conventions.
struct Convention {
  DriverKind kind;
  int resetButtons;
  // Functions that take the minimum in CX and the maximum in DX.
  int rangeX, rangeY;
  int pressFn[2], releaseFn[2];  // per button: left, right
  int pressBx[2];                // BX passed with the press / release call
};
// GoogleTest finds this by its name and uses it to show the parameter in failure messages.
void PrintTo(const Convention& c, std::ostream* os) { *os << (c.kind == DriverKind::Standard ? "standard" : "NEC"); }
// Standard picks the button through BX and NEC through the function number: right press data is
// function 5 with BX 1 here, but function 7 with BX 0 under NEC.
const Convention kStandard{DriverKind::Standard, 2, 0x07, 0x08, {5, 5}, {6, 6}, {0, 1}};
const Convention kNec{DriverKind::Nec, 0, 0x10, 0x11, {5, 7}, {6, 8}, {0, 0}};

struct DriverTest : ::testing::TestWithParam<Convention> {
  MouseDriver m = Driver(GetParam().kind);
  const Convention& c = GetParam();
  Registers Press(int button) { return Call(m, c.pressFn[button], c.pressBx[button]); }
  Registers Release(int button) { return Call(m, c.releaseFn[button], c.pressBx[button]); }
  // The button states as the convention reports them through fn 3.
  std::pair<bool, bool> Buttons() {
    // Standard packs both buttons into BX, left in bit 0 and right in bit 1. NEC gives left in AX
    // and right in BX, each 0 or -1; the two checks keep another value from passing as a released
    // button.
    Registers r = Call(m, 3);
    if (c.kind == DriverKind::Standard) return {(r.bx & 1) != 0, (r.bx & 2) != 0};
    EXPECT_TRUE(r.ax == 0 || r.ax == -1);
    EXPECT_TRUE(r.bx == 0 || r.bx == -1);
    return {r.ax == -1, r.bx == -1};
  }
};

TEST_P(DriverTest, ResetReportsTheDriverAndRestoresItsState) {
  Call(m, c.rangeX, 0, 100, 200);
  Call(m, 4, 0, 150, 10);
  DriverButton(m, 0, true);
  Registers r = Call(m, 0);
  EXPECT_EQ(r.ax, -1);
  EXPECT_EQ(r.bx, c.resetButtons);
  r = Call(m, 3);
  // The X range was 100 to 200, so 320 also shows that the old limits no longer hold the pointer.
  EXPECT_EQ(r.cx, 320);
  EXPECT_EQ(r.dx, 200);
  EXPECT_FALSE(PointerShown(m)) << "hidden after a reset";
  EXPECT_EQ(Press(0).bx, 0) << "counts cleared";
  DriverMoveTo(m, 639, 399);
  EXPECT_EQ(Call(m, 3).cx, 639) << "the full range again";
}

TEST_P(DriverTest, StatusGivesPositionAndButtons) {
  DriverMoveTo(m, 123, 45);
  Registers r = Call(m, 3);
  EXPECT_EQ(r.cx, 123);
  EXPECT_EQ(r.dx, 45);
  const std::pair<bool, bool> states[] = {{false, false}, {true, false}, {false, true}, {true, true}};
  for (auto [left, right] : states) {
    DriverButton(m, 0, left);
    DriverButton(m, 1, right);
    EXPECT_EQ(Buttons(), std::make_pair(left, right));
  }
}

TEST_P(DriverTest, PressAndReleaseCountsResetOnReadAndLastPositionsStay) {
  DriverMoveTo(m, 10, 20);
  DriverButton(m, 0, true);
  DriverMoveTo(m, 30, 40);
  DriverButton(m, 0, false);
  DriverMoveTo(m, 50, 60);
  DriverButton(m, 0, true);
  DriverButton(m, 1, true);
  Registers r = Press(0);
  EXPECT_EQ(r.bx, 2);
  EXPECT_EQ(r.cx, 50) << "position of the last press";
  EXPECT_EQ(r.dx, 60);
  r = Press(0);
  EXPECT_EQ(r.bx, 0) << "reset by the previous read";
  EXPECT_EQ(r.cx, 50) << "kept when the count is 0";
  EXPECT_EQ(r.dx, 60);
  // The pointer is at (50, 60) by now, but the release happened at (30, 40), and that place is
  // reported.
  r = Release(0);
  EXPECT_EQ(r.bx, 1);
  EXPECT_EQ(r.cx, 30);
  EXPECT_EQ(r.dx, 40);
  EXPECT_EQ(Release(0).bx, 0);
  // The right button keeps its own data.
  r = Press(1);
  EXPECT_EQ(r.bx, 1);
  EXPECT_EQ(r.cx, 50);
  EXPECT_EQ(Release(1).bx, 0);
  EXPECT_EQ(Release(1).cx, 0) << "never released";
}

TEST_P(DriverTest, HeldButtonIsNotCountedAgain) {
  DriverButton(m, 0, true);
  DriverButton(m, 0, true);
  EXPECT_EQ(Press(0).bx, 1);
}

TEST_P(DriverTest, RangeClampsThePositionAndLaterMoves) {
  DriverMoveTo(m, 5, 395);
  Call(m, c.rangeX, 0, 10, 629);
  Call(m, c.rangeY, 0, 10, 389);
  // No move came after the ranges were set: setting them pulls the pointer from (5, 395) to (10,
  // 389) at once.
  Registers r = Call(m, 3);
  EXPECT_EQ(r.cx, 10);
  EXPECT_EQ(r.dx, 389);
  DriverMoveTo(m, 700, -5);
  r = Call(m, 3);
  EXPECT_EQ(r.cx, 629);
  EXPECT_EQ(r.dx, 10);
  Call(m, 4, 0, 0, 1000);
  r = Call(m, 3);
  EXPECT_EQ(r.cx, 10) << "fn 4 is clamped too";
  EXPECT_EQ(r.dx, 389);
  // Minimum and maximum given the wrong way round are swapped.
  Call(m, c.rangeX, 0, 300, 200);
  DriverMoveTo(m, 0, 0);
  EXPECT_EQ(Call(m, 3).cx, 200);
}

INSTANTIATE_TEST_SUITE_P(BothConventions, DriverTest, ::testing::Values(kStandard, kNec),
                         [](const auto& info) { return info.param.kind == DriverKind::Standard ? "Standard" : "Nec"; });

// The counter runs -1, 0, 0, -1, -2, -1, 0 through these calls, and the pointer shows only at 0.
// Without the cap the second show would give 1, and one hide would not be enough.
TEST(StandardDriverTest, ShowAndHideKeepTheDriversCounter) {
  MouseDriver m = Driver(DriverKind::Standard);
  EXPECT_FALSE(PointerShown(m)) << "the counter starts at -1";
  Call(m, 1);
  EXPECT_TRUE(PointerShown(m));
  Call(m, 1);
  EXPECT_TRUE(PointerShown(m));
  Call(m, 2);
  EXPECT_FALSE(PointerShown(m)) << "show raises the counter to at most 0";
  Call(m, 2);
  Call(m, 1);
  EXPECT_FALSE(PointerShown(m)) << "two hides need two shows";
  Call(m, 1);
  EXPECT_TRUE(PointerShown(m));
}

TEST(StandardDriverTest, ReportsItsButtonCountAndAcceptsTheTextCursor) {
  MouseDriver m = Driver(DriverKind::Standard);
  m.buttons = 3;
  EXPECT_EQ(Call(m, 0).bx, 3);
  // BX carries the cursor type, CX the screen mask and DX the cursor mask.
  Call(m, 0x0A, 0, 0x70FF, 0x0500);
  EXPECT_EQ(m.textCursorType, 0);
  EXPECT_EQ(m.textCursorScreenMask, 0x70FF);
  EXPECT_EQ(m.textCursorMask, 0x0500);
}

TEST(StandardDriverTest, PressDataCarriesTheCurrentButtonBitsInAx) {
  MouseDriver m = Driver(DriverKind::Standard);
  DriverButton(m, 1, true);
  // The left button is asked for, yet AX shows bit 1 for the held right one. The right count
  // survives this call, as the next line reads it.
  EXPECT_EQ(Call(m, 5, 0).ax, 2);
  EXPECT_EQ(Call(m, 5, 1).bx, 1);
}

// Two hides are undone by one show, where the standard counter would still be at -1 and hidden.
TEST(NecDriverTest, ShowAndHideSetTheStateWithoutCounting) {
  MouseDriver m = Driver(DriverKind::Nec);
  Call(m, 1);
  EXPECT_TRUE(PointerShown(m));
  Call(m, 2);
  Call(m, 2);
  Call(m, 1);
  EXPECT_TRUE(PointerShown(m));
  Call(m, 1);
  Call(m, 2);
  EXPECT_FALSE(PointerShown(m));
}

TEST(NecDriverTest, StandardRangeNumbersDoNothing) {
  MouseDriver m = Driver(DriverKind::Nec);
  DriverMoveTo(m, 5, 5);
  Call(m, 0x07, 0, 100, 200);  // the right press data under NEC, not a range
  Call(m, 0x08, 0, 100, 200);
  // A range of 100 to 200 would have pulled the pointer to 100.
  EXPECT_EQ(Call(m, 3).cx, 5);
}

// Function 0 answers -1 in AX under the other two kinds, so 0 there tells a program that no driver
// is present.
TEST(NoDriverTest, EveryCallAnswersZero) {
  MouseDriver m = Driver(DriverKind::None);
  for (int fn : {0, 1, 3, 5})
    EXPECT_EQ(Call(m, fn, 1, 2, 3).ax, 0) << fn;
  Call(m, 1);
  EXPECT_FALSE(PointerShown(m));
}

// After calls 0 to 19, index 0 is function 19 and index 15 is function 4; function 3 has dropped
// out, so index 16 gives -1, as an empty trace does.
TEST(DriverTraceTest, RecentCallsNewestFirst) {
  MouseDriver m = Driver(DriverKind::Standard);
  EXPECT_EQ(RecentCall(m, 0), -1);
  for (int fn = 0; fn < 20; ++fn) Call(m, fn);
  EXPECT_EQ(RecentCall(m, 0), 19);
  EXPECT_EQ(RecentCall(m, 15), 4);
  EXPECT_EQ(RecentCall(m, 16), -1) << "only the last 16 are kept";
}

}  // namespace
