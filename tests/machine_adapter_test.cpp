// The mouse adapter over both driver conventions: detection, visibility,
// readings, ranges, reset, pointer mode and the missing driver.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/mouse_adapter.h"
#include "platform/machine.h"

namespace {

// Checks the mouse adapter by the function numbers it sends to a simulated driver and by the state
// left in adapter, driver and display. A test first calls Use to set up a driver kind, then
// usually MouseDetect, then Mark, and compares CallsSinceMark with the exact sequence the
// operation should send. P() hands the adapter functions this fixture's machine and adapter, so
// the tests can inspect both afterwards. Flags follow BASIC's convention: -1 is true and 0 is
// false.
struct AdapterTest : ::testing::Test {
  Machine m;
  MouseAdapter a;
  int steps = 0;
  Pointer P() { return Pointer{m, a}; }
  // Starts over with a fresh adapter, so one test can go through several drivers. It leaves the
  // mark alone: call Mark after Use, not before.
  void Use(DriverKind kind, int buttons = 2) {
    InitMachine(m, kind);
    m.mouse.buttons = buttons;
    a = MouseAdapter{};
    steps = 0;
    m.host.step = [this](bool) { ++steps; };
  }
  // Function numbers of the calls made since the mark, oldest first.
  uint32_t mark = 0;
  void Mark() { mark = m.mouse.calls; }
  // RecentCall counts back from 0, the latest call, so k runs downwards to give the oldest first.
  // With two calls since the mark, k is 1 and then 0; with none the loop body never runs.
  std::vector<int> CallsSinceMark() {
    std::vector<int> fns;
    for (unsigned k = m.mouse.calls - mark; k-- > 0;) fns.push_back(RecentCall(m.mouse, k));
    return fns;
  }
};

TEST_F(AdapterTest, ThreeButtonsAreDrivenByTheStandardConvention) {
  Use(DriverKind::Standard, 3);
  EXPECT_EQ(MouseDetect(P()), -1);
  EXPECT_EQ(a.DriverFound, -1);
  EXPECT_EQ(a.MouseConvention, -1);
  EXPECT_EQ(a.ButtonCount, 3);
}

TEST_F(AdapterTest, ZeroButtonsAreDrivenByTheNecConventionWithTwo) {
  Use(DriverKind::Nec);
  EXPECT_EQ(MouseDetect(P()), -1);
  EXPECT_EQ(a.MouseConvention, 0);
  EXPECT_EQ(a.ButtonCount, 2);
}

// The second detection and the show both rely on the flags the first one set. A repeated function
// 0 would show up here as an extra 0 before the 1.
TEST_F(AdapterTest, DetectionResetsTheDriverOnlyOnce) {
  Use(DriverKind::Standard);
  Mark();
  MouseDetect(P());
  MouseDetect(P());
  ShowPointer(P());
  EXPECT_EQ(CallsSinceMark(), (std::vector<int>{0, 1}));
}

TEST_F(AdapterTest, NoDriverLeavesTheFlagsAndIsTriedAgain) {
  Use(DriverKind::None);
  EXPECT_EQ(MouseDetect(P()), 0);
  EXPECT_EQ(a.DriverFound, 0);
  EXPECT_EQ(a.MouseConvention, 0);
  EXPECT_EQ(a.ButtonCount, 0);
  Mark();
  // A failed detection is not remembered as final: function 0 is sent again, whereas after a
  // success it is not.
  EXPECT_EQ(MouseDetect(P()), 0);
  EXPECT_EQ(CallsSinceMark(), (std::vector<int>{0}));
}

// Every operation but detection stops the program as the device error does.
TEST_F(AdapterTest, NoDriverStopsEveryOtherOperationWithError68) {
  // Lambdas without captures convert to plain function pointers, so operations with different
  // parameters fit one table.
  const std::vector<std::pair<std::string, void (*)(Pointer)>> ops = {
      {"ShowPointer", [](Pointer p) { ShowPointer(p); }},
      {"HidePointer", [](Pointer p) { HidePointer(p); }},
      {"ReadPointer", [](Pointer p) { ReadPointer(p); }},
      {"SetPointerPosition", [](Pointer p) { SetPointerPosition(p, 1, 2); }},
      {"SetPointerRange", [](Pointer p) { SetPointerRange(p, 0, 9, 0, 9); }},
      {"ReadButtonPress", [](Pointer p) { ReadButtonPress(p, 0); }},
      {"ReadButtonRelease", [](Pointer p) { ReadButtonRelease(p, 1); }},
      {"ResetMouse", [](Pointer p) { ResetMouse(p); }},
      {"SelectPointerMode", [](Pointer p) { SelectPointerMode(p, true); }},
  };
  for (const auto& [name, op] : ops) {
    Use(DriverKind::None);
    ::testing::internal::CaptureStderr();
    // Stays -1 if the operation returns without throwing ProgramEnd, which then fails the check
    // for 68.
    int status = -1;
    try {
      op(P());
    } catch (const ProgramEnd& end) {
      status = end.status;
    }
    EXPECT_EQ(status, 68) << name;
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Device unavailable\n") << name;
    // This matters for ReadPointer, which otherwise takes a step: the missing driver must be
    // noticed before input is consumed.
    EXPECT_EQ(steps, 0) << name << " took an input step";
  }
}

// The second hide must not add up with the first, or a single show would leave the pointer hidden.
TEST_F(AdapterTest, StandardHideTwiceThenShowOnceShows) {
  Use(DriverKind::Standard);
  MouseDetect(P());
  ShowPointer(P());
  HidePointer(P());
  HidePointer(P());
  ShowPointer(P());
  EXPECT_TRUE(PointerShown(m.mouse));
  EXPECT_EQ(a.PointerVisible, -1);
}

TEST_F(AdapterTest, StandardSendsOnlyTheRequestsThatChangeTheState) {
  Use(DriverKind::Standard);
  MouseDetect(P());
  Mark();
  ShowPointer(P());
  ShowPointer(P());
  HidePointer(P());
  HidePointer(P());
  EXPECT_EQ(CallsSinceMark(), (std::vector<int>{1, 2}));
  EXPECT_FALSE(PointerShown(m.mouse));
}

TEST_F(AdapterTest, NecSendsEveryRequest) {
  Use(DriverKind::Nec);
  MouseDetect(P());
  Mark();
  ShowPointer(P());
  ShowPointer(P());
  HidePointer(P());
  HidePointer(P());
  ShowPointer(P());
  EXPECT_EQ(CallsSinceMark(), (std::vector<int>{1, 1, 2, 2, 1}));
  EXPECT_TRUE(PointerShown(m.mouse));
  EXPECT_EQ(a.PointerVisible, 0) << "kept for the standard convention only";
}

TEST_F(AdapterTest, ReadPointerTakesOneStepThenReadsTheDriver) {
  for (DriverKind kind : {DriverKind::Standard, DriverKind::Nec}) {
    Use(kind);
    MouseDetect(P());
    // The step is where the host delivers input: its effect is seen at once.
    m.host.step = [this](bool pointerPoll) {
      ++steps;
      EXPECT_TRUE(pointerPoll);
      DriverMoveTo(m.mouse, 77, 88);
      DriverButton(m.mouse, 1, true);
    };
    // The driver moves to 77, 88 only inside the step, so these values prove that the step comes
    // before function 3.
    PointerReading r = ReadPointer(P());
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(r.x, 77);
    EXPECT_EQ(r.y, 88);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.right, -1);
    EXPECT_EQ(RecentCall(m.mouse, 0), 3);
  }
}

TEST_F(AdapterTest, StandardButtonDataUsesFunctions5And6WithTheButtonInBx) {
  Use(DriverKind::Standard);
  MouseDetect(P());
  DriverMoveTo(m.mouse, 40, 50);
  DriverButton(m.mouse, 1, true);
  DriverButton(m.mouse, 0, true);
  Mark();
  ButtonReading r = ReadButtonPress(P(), 7);  // any button but 0 is the right one
  EXPECT_EQ(r.count, 1);
  EXPECT_EQ(r.x, 40);
  EXPECT_EQ(r.y, 50);
  EXPECT_EQ(r.left, -1);
  EXPECT_EQ(r.right, -1);
  DriverButton(m.mouse, 0, false);
  // Only the left button has been let go, so its state turns to 0 while the right one stays -1.
  r = ReadButtonRelease(P(), 0);
  EXPECT_EQ(r.count, 1);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.right, -1);
  EXPECT_EQ(CallsSinceMark(), (std::vector<int>{5, 6}));
  EXPECT_EQ(steps, 0) << "button data takes no input step";
}

// Under this convention the button is chosen by the function number: 5 and 6 are press and release
// of the left, 7 and 8 of the right. The button states take a further call of function 3 each
// time.
TEST_F(AdapterTest, NecRightPressUsesFunction7ThenReadsStatesWithFunction3) {
  Use(DriverKind::Nec);
  MouseDetect(P());
  DriverMoveTo(m.mouse, 40, 50);
  DriverButton(m.mouse, 1, true);
  DriverButton(m.mouse, 0, true);
  DriverButton(m.mouse, 0, false);
  Mark();
  ButtonReading r = ReadButtonPress(P(), 1);
  EXPECT_EQ(r.count, 1);
  EXPECT_EQ(r.x, 40);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.right, -1);
  EXPECT_EQ(CallsSinceMark(), (std::vector<int>{7, 3}));
  Mark();
  ReadButtonPress(P(), 0);
  ReadButtonRelease(P(), 0);
  ReadButtonRelease(P(), 1);
  EXPECT_EQ(CallsSinceMark(), (std::vector<int>{5, 3, 6, 3, 8, 3}));
  EXPECT_EQ(steps, 0);
}

TEST_F(AdapterTest, RangeAndPositionUseEachConventionsFunctions) {
  struct Case {
    DriverKind kind;
    std::vector<int> calls;
  };
  for (const Case& c : {Case{DriverKind::Standard, {7, 8, 4}}, Case{DriverKind::Nec, {0x10, 0x11, 4}}}) {
    Use(c.kind);
    MouseDetect(P());
    Mark();
    SetPointerRange(P(), 10, 629, 10, 389);
    // Both coordinates lie outside the range just set, so 5 is raised to 10 and 500 lowered to
    // 389. The range has to be set first for this to show.
    SetPointerPosition(P(), 5, 500);
    EXPECT_EQ(CallsSinceMark(), c.calls);
    EXPECT_EQ(m.mouse.x, 10);
    EXPECT_EQ(m.mouse.y, 389);
  }
}

TEST_F(AdapterTest, ResetMouse) {
  Use(DriverKind::Standard, 3);
  MouseDetect(P());
  ShowPointer(P());
  // Changed after detection, so that a count of 2 can only come from the reset asking the driver
  // again.
  m.mouse.buttons = 2;
  Mark();
  ResetMouse(P());
  EXPECT_EQ(CallsSinceMark(), (std::vector<int>{0}));
  EXPECT_EQ(a.ButtonCount, 2);
  EXPECT_EQ(a.PointerVisible, -1) << "not changed by a reset";

  Use(DriverKind::Nec);
  MouseDetect(P());
  // Narrowed first, so that the full 640 by 400 range seen afterwards must have been put back by
  // the reset, through functions 0x10 and 0x11.
  SetPointerRange(P(), 10, 20, 10, 20);
  Mark();
  ResetMouse(P());
  EXPECT_EQ(CallsSinceMark(), (std::vector<int>{0, 0x10, 0x11}));
  EXPECT_EQ(m.mouse.minpos_x, 0);
  EXPECT_EQ(m.mouse.maxpos_x, 639);
  EXPECT_EQ(m.mouse.maxpos_y, 399);
  EXPECT_EQ(a.ButtonCount, 2);
}

TEST_F(AdapterTest, SelectPointerModeUnderTheStandardConvention) {
  Use(DriverKind::Standard);
  MouseDetect(P());
  ShowPointer(P());
  PrintAt(m.display, 3, 3, "text");
  FillBox(m.display, 0, 0, 639, 399, Colour::Magenta);
  Mark();
  SelectPointerMode(P(), false);
  EXPECT_EQ(CallsSinceMark(), (std::vector<int>{2, 0}));
  EXPECT_EQ(CellOf(m.display, 3, 3).code, U't') << "the graphics mode clears nothing";
  // The previous selection hid the pointer. Showing it again makes the next one start with a hide
  // as well, since a hide of a hidden pointer sends nothing.
  ShowPointer(P());
  Mark();
  SelectPointerMode(P(), true);
  EXPECT_EQ(CallsSinceMark(), (std::vector<int>{2, 0x0A}));
  EXPECT_EQ(m.mouse.textCursorScreenMask, 0x70FF);
  EXPECT_EQ(m.mouse.textCursorMask, 0x0500);
  EXPECT_EQ(CellOf(m.display, 3, 3).code, 0u) << "text window cleared";
  EXPECT_EQ(DotAt(m.display, 0, 100, 100), Colour::Black) << "viewport cleared";
  // Selecting a mode leaves the pointer hidden, so a caller that wants it must show it again.
  EXPECT_EQ(a.PointerVisible, 0);
}

// Neither flag value sends a call, hides the pointer or clears the text, unlike the standard
// convention.
TEST_F(AdapterTest, SelectPointerModeDoesNothingUnderNec) {
  Use(DriverKind::Nec);
  MouseDetect(P());
  ShowPointer(P());
  PrintAt(m.display, 3, 3, "text");
  for (bool flag : {false, true}) {
    Mark();
    SelectPointerMode(P(), flag);
    EXPECT_TRUE(CallsSinceMark().empty());
    EXPECT_TRUE(PointerShown(m.mouse));
    EXPECT_EQ(CellOf(m.display, 3, 3).code, U't');
  }
}

}  // namespace
