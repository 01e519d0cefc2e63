// The desktop icon is the bitmap the editor draws and saves from docs/icon.script.
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "test_support.h"

TEST(InstallIcon, CommittedIconIsWhatTheEditorSaves) {
  ScratchDir dir;
  const std::string source = TESSERKA_SOURCE_DIR;
  std::string command = std::string(TESSERKA_HEADLESS) + " " + source + "/docs/icon.script";
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::string saved = FileBytes("tesserka_icon.xbm");
  ASSERT_FALSE(saved.empty());
  EXPECT_EQ(saved, FileBytes(source + "/data/tesserka_icon.xbm"));
  EXPECT_EQ(saved.rfind("#define tesserka_icon_width 64\r\n", 0), 0u);
}
