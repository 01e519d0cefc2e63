/*
 * Plots one dot on a fresh display and reads it back from page 0.
 */
#include <gtest/gtest.h>

#include "platform/display.h"

TEST(DisplayTest, Placeholder) {
  Display d;
  InitDisplay(d);
  PlotDot(d, 3, 4, 5);
  EXPECT_EQ(DotAt(d, 0, 3, 4), 5);
}
