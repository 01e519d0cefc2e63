#include "test_support.h"

#include "shell/pattern_store.h"

TEST(ShellSmoke, ClickSetsCellOfGrid1) {
  auto s = Session("click left 100 60\n");
  EXPECT_EQ(RunScript(*s), 0);
  EXPECT_EQ(GridCell(s->program.editor, 1, 3, 6), '#');
  EXPECT_EQ(ShownDot(s->program, 104, 60), 7);
}
