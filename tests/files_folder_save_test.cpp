// A new folder of many files written whole or not at all, and the leftovers
// of writes killed before their rename removed by the next write of the
// same folder, never those of a process that still runs.
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "files/folder_save.h"
#include "files_test_support.h"

namespace {

using Files = std::vector<std::pair<std::string, std::string>>;

// A process id that no longer runs: a child's, waited for.
pid_t EndedProcess() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

// A folder as a killed write leaves it: a file inside.
void LeaveFolder(const std::string& name) {
  std::filesystem::create_directories(name + "/out-images");
  WriteBytes(name + "/out-images/E000.svg", "half");
}

}  // namespace

TEST(FolderSave, EveryFileIsWrittenInItsFolder) {
  ScratchDir dir;
  std::string failed, why;
  const Files files = {{"out/out-images/E000.svg", "<svg/>"}, {"out/out-images/E000.png", std::string("\0png", 4)},
                       {"out/deep/er/a.txt", "a"}, {"out/./b.txt", ""}, {"out/out.csv", std::string(100000, 'x')}};
  ASSERT_TRUE(WriteNewFolder("out", files, failed, why)) << failed << ": " << why;
  EXPECT_EQ(DirectoryNames("out"), (std::vector<std::string>{"b.txt", "deep", "out-images", "out.csv"}));
  EXPECT_EQ(DirectoryNames("out/out-images"), (std::vector<std::string>{"E000.png", "E000.svg"}));
  EXPECT_EQ(FileBytes("out/out-images/E000.png"), std::string("\0png", 4));
  EXPECT_EQ(FileBytes("out/deep/er/a.txt"), "a");
  EXPECT_EQ(FileBytes("out/b.txt"), "");
  EXPECT_EQ(FileBytes("out/out.csv"), std::string(100000, 'x'));
  EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"out"}) << "no temporary folder stays";
}

TEST(FolderSave, AFileThatCannotBeWrittenLeavesNothing) {
  ScratchDir dir;
  std::string failed, why;
  // A file where a folder of the next one must be, and a name twice.
  for (const Files& files : {Files{{"out/a", "1"}, {"out/a/b", "2"}}, Files{{"out/a", "1"}, {"out/a", "2"}}}) {
    EXPECT_FALSE(WriteNewFolder("out", files, failed, why));
    EXPECT_EQ(failed, files[1].first);
    EXPECT_FALSE(why.empty());
    EXPECT_TRUE(DirectoryNames().empty());
  }
}

TEST(FolderSave, TheNextWriteRemovesTheFoldersOfKilledWrites) {
  ScratchDir dir;
  const std::string ended = std::to_string(EndedProcess()), running = std::to_string(::getppid());
  const std::vector<std::string> removed = {".out.tesserka-" + ended + ".tmp"};
  const std::vector<std::string> kept = {
      ".out.tesserka-" + running + ".tmp",    // a write still running
      ".other.tesserka-" + ended + ".tmp",    // another folder's
      ".out.tesserka-" + ended + "-1.tmp",    // not of this name's form
      ".out.tesserka-x.tmp",                  // no process's
      ".out.tesserka-" + ended + ".old",      // not a temporary's end
      ".out.tesserka-1" + ended + ".tmp2",    // nor this
  };
  for (const std::string& name : removed) LeaveFolder(name);
  for (const std::string& name : kept) LeaveFolder(name);
  // A file of the temporary's name is not a folder this program leaves.
  const std::string file = ".out.tesserka-" + std::to_string(EndedProcess()) + ".tmp";
  WriteBytes(file, "mine");
  std::string failed, why;
  ASSERT_TRUE(WriteNewFolder("out", {{"out/a.txt", "a"}}, failed, why)) << failed << ": " << why;
  std::vector<std::string> expected = kept;
  expected.push_back(file);
  expected.push_back("out");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(DirectoryNames(), expected);
  EXPECT_EQ(FileBytes(file), "mine");
  EXPECT_EQ(FileBytes(".out.tesserka-" + running + ".tmp/out-images/E000.svg"), "half");
  // Beside a folder given with its own folder, the same.
  std::filesystem::create_directories("in");
  LeaveFolder("in/.out.tesserka-" + ended + ".tmp");
  LeaveFolder("in/.out.tesserka-" + running + ".tmp");
  ASSERT_TRUE(WriteNewFolder("in/out/", {{"in/out/a.txt", "a"}}, failed, why)) << failed << ": " << why;
  EXPECT_EQ(DirectoryNames("in"), (std::vector<std::string>{".out.tesserka-" + running + ".tmp", "out"}));
}
