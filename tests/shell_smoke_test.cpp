#include "test_support.h"

#include "shell/pattern_store.h"

TEST(ShellSmoke, ClickSetsCellOfGrid1) {
  auto s = Session("click left 100 60\n");
  EXPECT_EQ(RunScript(*s), 0);
  EXPECT_EQ(GridCell(s->program.editor, 1, 3, 6), '#');
  EXPECT_EQ(ShownDot(s->program, 104, 60), 7);
}

TEST(ShellSmoke, HeldShiftMarkShiftsOnce) {
  // The right button stays down on the "shift right" mark of grid 1 for many polls.
  auto s = Session("click left 30 30\nmove 280 145\npress right\nwait 20\nrelease right\n");
  EXPECT_EQ(RunScript(*s), 0);
  EXPECT_EQ(GridCell(s->program.editor, 1, 1, 1), '-');
  EXPECT_EQ(GridCell(s->program.editor, 1, 1, 2), '#');
  EXPECT_EQ(GridCell(s->program.editor, 1, 1, 3), '-');
}
