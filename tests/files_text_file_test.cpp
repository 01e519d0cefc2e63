/*
 * Exercises the text-file functions on real files: bytes are split into lines, lines are written
 * and read back, and names are inspected for what they are. Splitting is tested purely in memory,
 * and the device test works on /dev; the others first set up a ScratchDir, so their relative names
 * stay inside it. The write tests look at the disk afterwards as well as at the returned bool,
 * because a refused write must leave the old contents in place.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "files/text_file.h"
#include "files_test_support.h"

namespace fs = std::filesystem;

struct SplitCase {
  const char* what;
  std::string bytes;
  size_t maxLines;
  std::vector<std::string> lines;
};

TEST(FilesTextFile, SplitsLinesByTheReadingConventions) {
  // CR LF counts as one line end but LF CR as two: in "ab\n\rcd" the LF ends "ab" and the CR ends
  // an empty line, giving three lines. The NUL case passes its length, 8, because a string built
  // from the bare literal would stop at the first NUL.
  const SplitCase cases[] = {
      {"CR LF ends a line", "ab\r\ncd\r\n", 64, {"ab", "cd"}},
      {"LF alone ends a line", "ab\ncd\n", 64, {"ab", "cd"}},
      {"CR alone ends a line", "ab\rcd\r", 64, {"ab", "cd"}},
      {"LF CR is two line ends", "ab\n\rcd", 64, {"ab", "", "cd"}},
      {"an extra line end is an empty line", "ab\r\n\r\n", 64, {"ab", ""}},
      {"text after the last line end is a line", "ab\r\ncd", 64, {"ab", "cd"}},
      {"byte 26 ends the file", std::string("ab\r\ncd\x1a\r\nef\r\n"), 64, {"ab", "cd"}},
      {"byte 26 after a line end adds nothing", std::string("ab\r\n\x1a"), 64, {"ab"}},
      {"NUL bytes are dropped", std::string("a\0b\r\n\0\r\n", 8), 64, {"ab", ""}},
      {"leading and trailing blanks stay", "  ab \r\n", 64, {"  ab "}},
      {"at most the lines wanted", "1\r\n2\r\n3\r\n", 2, {"1", "2"}},
      {"an empty file has no line", "", 64, {}},
      {"a lone byte 26 has no line", "\x1a", 64, {}},
      {"other bytes belong to the line", "\t#\x7f\xc3\xa9\r\n", 64, {"\t#\x7f\xc3\xa9"}},
  };
  for (const SplitCase& c : cases) EXPECT_EQ(SplitTextLines(c.bytes, c.maxLines), c.lines) << c.what;
}

TEST(FilesTextFile, WritesEveryLineWithCrLfAndNothingElse) {
  ScratchDir dir;
  ASSERT_TRUE(WriteTextFile("out.txt", {"ab", "", "c"}));
  EXPECT_EQ(FileBytes("out.txt"), "ab\r\n\r\nc\r\n");
  std::vector<std::string> lines;
  ASSERT_TRUE(ReadTextFile("out.txt", 64, lines));
  EXPECT_EQ(lines, (std::vector<std::string>{"ab", "", "c"}));
}

TEST(FilesTextFile, ReadsOnlyAsFarAsTheLinesWanted) {
  ScratchDir dir;
  std::string big;
  for (int k = 0; k < 100000; ++k) big += std::to_string(k) + "\n";
  WriteBytes("big.txt", big);
  std::vector<std::string> lines;
  ASSERT_TRUE(ReadTextFile("big.txt", 64, lines));
  ASSERT_EQ(lines.size(), 64u);
  // Numbering starts at 0, so the 64th line reads "63".
  EXPECT_EQ(lines[63], "63");
}

TEST(FilesTextFile, ReplacesAFileWholeAndLeavesNoTemporaryFile) {
  ScratchDir dir;
  // The old contents are longer than the new, so overwriting without truncation would leave a
  // visible tail.
  WriteBytes("keep.txt", "old contents that are longer than the new ones\r\n");
  ::chmod("keep.txt", 0640);
  ASSERT_TRUE(WriteTextFile("keep.txt", {"new"}));
  EXPECT_EQ(FileBytes("keep.txt"), "new\r\n");
  struct stat st {};
  ASSERT_EQ(::stat("keep.txt", &st), 0);
  // The mask drops the file type bits that st_mode also carries.
  EXPECT_EQ(st.st_mode & 0777, 0640u) << "a replaced file keeps its permissions";
  EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{"keep.txt"}));
}

TEST(FilesTextFile, WritesThroughASymbolicLinkAndKeepsTheLink) {
  ScratchDir dir;
  fs::create_directory("real");
  WriteBytes("real/target.txt", "old\r\n");
  fs::create_symlink("real/target.txt", "link.txt");
  ASSERT_TRUE(WriteTextFile("link.txt", {"new"}));
  // Renaming a new file onto the link's own name would destroy the link and leave the target old;
  // this check and the next catch both.
  EXPECT_TRUE(fs::is_symlink("link.txt"));
  EXPECT_EQ(FileBytes("real/target.txt"), "new\r\n");
}

TEST(FilesTextFile, RefusesWhatItCannotWriteAndKeepsWhatWasThere) {
  ScratchDir dir;
  fs::create_directory("folder");
  EXPECT_FALSE(WriteTextFile("folder", {"x"}));
  EXPECT_TRUE(fs::is_directory("folder"));
  EXPECT_FALSE(WriteTextFile("missing/x.txt", {"x"}));
  EXPECT_FALSE(fs::exists("missing"));
  EXPECT_FALSE(WriteTextFile("", {"x"}));
  EXPECT_TRUE(fs::is_empty("folder"));
}

TEST(FilesTextFile, WritesADeviceInPlace) {
  EXPECT_TRUE(WriteTextFile("/dev/null", {"x"}));
  // A write that replaced the name with a new file would leave a regular file here.
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  // Linux's /dev/full fails every write for lack of space; systems without it pass over this
  // check.
  if (fs::exists("/dev/full")) {
    EXPECT_FALSE(WriteTextFile("/dev/full", {"x"})) << "a failed device write is reported";
  }
}

TEST(FilesTextFile, AReadOnlyFolderOrFileIsNotReplaced) {
  ScratchDir dir;
  fs::create_directory("locked");
  WriteBytes("locked/old.txt", "old\r\n");
  WriteBytes("readonly.txt", "old\r\n");
  ::chmod("locked", 0555);
  ::chmod("readonly.txt", 0444);
  {
    // Root ignores permission bits, so the writes run under another user id; the block's end
    // restores root before the folder is unlocked.
    Unprivileged user;
    if (!user.active) GTEST_SKIP() << "cannot drop privileges";
    EXPECT_FALSE(WriteTextFile("locked/old.txt", {"new"}));
    EXPECT_FALSE(WriteTextFile("locked/new.txt", {"new"}));
    EXPECT_FALSE(WriteTextFile("readonly.txt", {"new"}));
  }
  ::chmod("locked", 0755);
  EXPECT_EQ(FileBytes("locked/old.txt"), "old\r\n");
  EXPECT_EQ(FileBytes("readonly.txt"), "old\r\n");
  EXPECT_EQ(fs::directory_iterator("locked")->path().filename(), "old.txt");
}

TEST(FilesTextFile, ReadFailuresAreReported) {
  ScratchDir dir;
  fs::create_directory("folder");
  // The stale entry proves that a failed read empties the vector.
  std::vector<std::string> lines{"stale"};
  EXPECT_FALSE(ReadTextFile("folder", 64, lines));
  EXPECT_TRUE(lines.empty());
  EXPECT_FALSE(ReadTextFile("absent.txt", 64, lines));
  WriteBytes("secret.txt", "x\r\n");
  ::chmod("secret.txt", 0);
  // Declared after dir and so destroyed before it, which restores root before the scratch
  // directory goes.
  Unprivileged user;
  if (!user.active) GTEST_SKIP() << "cannot drop privileges";
  EXPECT_FALSE(ReadTextFile("secret.txt", 64, lines));
}

TEST(FilesTextFile, InspectTellsWhatANameIs) {
  ScratchDir dir;
  fs::create_directory("folder");
  WriteBytes("full.txt", "abc");
  WriteBytes("empty.txt", "");
  EXPECT_EQ(InspectFile("absent").kind, FileKind::Absent);
  // A path below a regular file fails with ENOTDIR rather than ENOENT, yet counts as absent too.
  EXPECT_EQ(InspectFile("full.txt/below").kind, FileKind::Absent);
  EXPECT_EQ(InspectFile("folder").kind, FileKind::Directory);
  EXPECT_EQ(InspectFile("/dev/null").kind, FileKind::Special);
  EXPECT_EQ(InspectFile("full.txt").kind, FileKind::Regular);
  EXPECT_EQ(InspectFile("full.txt").length, 3u);
  EXPECT_EQ(InspectFile("empty.txt").length, 0u);
}
