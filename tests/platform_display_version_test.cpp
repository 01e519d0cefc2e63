// The display's version tells a host when the shown screen may have changed:
// it must grow with every change of the picture, and it stays put when the
// text layer is rewritten unchanged (the editor's readouts, on every pass), so
// an idle host composes nothing.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/display.h"

namespace {

struct VersionCase {
  const char* name;
  std::function<void(Display&)> setup;
  std::function<void(Display&)> action;
  bool changes;  // whether the version is expected to grow
};

std::vector<uint8_t> Picture(const Display& d) {
  std::vector<uint8_t> dots(kScreenWidth * kScreenHeight);
  ComposeShown(d, dots.data());
  return dots;
}

TEST(DisplayVersion, GrowsExactlyWhenTheTextLayerChanges) {
  const VersionCase cases[] = {
      {"same text at the same place", [](Display& d) { PrintAt(d, 24, 37, "( 12, 34)"); },
       [](Display& d) { PrintAt(d, 24, 37, "( 12, 34)"); }, false},
      {"other text at the same place", [](Display& d) { PrintAt(d, 24, 37, "( 12, 34)"); },
       [](Display& d) { PrintAt(d, 24, 37, "( 12, 35)"); }, true},
      {"same text in another colour", [](Display& d) { PrintAt(d, 20, 37, "[  3,  6]"); },
       [](Display& d) {
         SetTextColour(d, 11);
         PrintAt(d, 20, 37, "[  3,  6]");
       },
       true},
      {"narrow character over half of a wide one", [](Display& d) { PrintAt(d, 5, 10, "\xE6\xBC\xA2"); },
       [](Display& d) { PrintAt(d, 5, 11, "a"); }, true},
      {"hidden cursor moved", [](Display&) {}, [](Display& d) { MoveTextCursor(d, 12, 20); }, false},
      {"shown cursor moved", [](Display& d) { SetTextCursor(d, true); },
       [](Display& d) { MoveTextCursor(d, 12, 20); }, true},
      {"shown cursor moved by unchanged text", [](Display& d) {
         PrintAt(d, 12, 20, "abc");
         SetTextCursor(d, true);
         MoveTextCursor(d, 12, 20);
       },
       [](Display& d) { Print(d, "abc"); }, true},
      {"text window scrolled by a line break", [](Display& d) {
         SetTextWindow(d, 1, 2);
         PrintAt(d, 1, 1, "top");
         PrintAt(d, 2, 1, "bottom");
       },
       [](Display& d) { PrintAt(d, 2, 1, "bottom", true); }, true},
  };
  for (const VersionCase& c : cases) {
    SCOPED_TRACE(c.name);
    Display d;
    InitDisplay(d);
    c.setup(d);
    const uint64_t before = d.version;
    const std::vector<uint8_t> shown = Picture(d);
    c.action(d);
    EXPECT_EQ(d.version != before, c.changes);
    if (Picture(d) != shown) {
      EXPECT_NE(d.version, before) << "the picture changed unannounced";
    }
  }
}

}  // namespace
