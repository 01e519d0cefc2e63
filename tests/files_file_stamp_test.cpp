// A file's stamp tells another program's change from no change: the hash
// tells bytes apart, a touched file with its bytes as read is unchanged.
#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "files/file_save.h"
#include "files/file_stamp.h"
#include "files_test_support.h"

namespace fs = std::filesystem;

namespace {

// A failed stat is not reported: the record starts out zeroed, so a name that does not exist would
// give a time of 0. The struct keyword is needed because the function stat hides the type's name.
struct stat StatOfFile(const std::string& name) {
  struct stat st {};
  ::stat(name.c_str(), &st);
  return st;
}

// Sets the file's modification time back to what it was.
void KeepTime(const std::string& name, const struct timespec& when) {
  // utimensat takes the access time first and the modification time second. Both get the same
  // value here, though StatOfFile's caller reads just st_mtim.
  const struct timespec times[2] = {when, when};
  ::utimensat(AT_FDCWD, name.c_str(), times, 0);
}

}  // namespace

TEST(FileStamp, TheHashTellsBytesApart) {
  const std::string base = "STARTFONT 2.1\nFONT gaiji\nCHARS 1\nENDFONT\n";
  // The empty string and the runs of one and two zero bytes differ in length alone, so the length
  // must count in the hash. The last entries add a byte at the end, drop the first byte and drop
  // the last one.
  std::vector<std::string> versions = {"", std::string(1, '\0'), std::string(2, '\0'), base, base + "\n",
                                       base.substr(1), base.substr(0, base.size() - 1)};
  // One version per byte with its lowest bit flipped: the first 'S' (0x53) becomes 'R' (0x52). The
  // base has 41 bytes, so 7 + 41 = 48 versions are compared pair by pair.
  for (size_t k = 0; k < base.size(); ++k) {
    std::string flipped = base;
    flipped[k] = static_cast<char>(flipped[k] ^ 1);
    versions.push_back(flipped);
  }
  for (size_t i = 0; i < versions.size(); ++i)
    for (size_t j = i + 1; j < versions.size(); ++j)
      EXPECT_NE(HashBytes(versions[i]), HashBytes(versions[j])) << i << " and " << j;
  // It is xxHash's 64-bit hash, seed 0.
  EXPECT_EQ(HashBytes(""), 0xEF46DB3751D8E999u);
  EXPECT_EQ(HashBytes("abc"), 0x44BC2CF5AD770999u);
  // Fed piece by piece while read or at once, the hash is the same.
  ScratchDir dir;
  std::string big;
  // The numbers run from 0 to 395942081 with a comma after each, nearly half a million bytes, so
  // the text is long and does not repeat in a short cycle.
  for (int k = 0; k < 50000; ++k) big += std::to_string(k * 7919) + ",";
  WriteBytes("big.bdf", big);
  std::string read;
  FileStamp stamp;
  ASSERT_TRUE(ReadStampedFile("big.bdf", SIZE_MAX, read, stamp));
  EXPECT_EQ(read, big);
  EXPECT_EQ(stamp.hash, HashBytes(big));
  EXPECT_EQ(stamp.size, big.size());
}

TEST(FileStamp, AChangeByAnotherProgramIsSeen) {
  const std::string old = "STARTFONT 2.1\nCHARS 1\nENDFONT\n";
  const struct {
    const char* what;
    std::function<void()> change;
    FileChange seen;
  } cases[] = {
      {"nothing done", [] {}, FileChange::Unchanged},
      {"touched, the bytes as they were", [] { ::utimensat(AT_FDCWD, "gaiji.bdf", nullptr, 0); },
       FileChange::Unchanged},
      {"a character added", [&] { WriteBytes("gaiji.bdf", old + "STARTCHAR u\n"); }, FileChange::Changed},
      {"one byte changed, size and time kept",
       [&] {
         // The time must be taken before the write, which sets a new one. With size and time put
         // back, the changed first byte can be told by the hash alone.
         const struct timespec when = StatOfFile("gaiji.bdf").st_mtim;
         std::string other = old;
         other[0] = 's';
         WriteBytes("gaiji.bdf", other);
         KeepTime("gaiji.bdf", when);
       },
       FileChange::Changed},
      {"replaced by another file with the same bytes",
       [&] {
         // The rename puts a different file, with its own inode and time, under the old name.
         // Equal bytes must still count as unchanged.
         WriteBytes("copy.bdf", old);
         fs::rename("copy.bdf", "gaiji.bdf");
       },
       FileChange::Unchanged},
      {"removed", [] { fs::remove("gaiji.bdf"); }, FileChange::Removed},
      {"a folder in its place", [] { fs::remove("gaiji.bdf"), fs::create_directory("gaiji.bdf"); },
       FileChange::Changed},
  };
  for (const auto& c : cases) {
    // The changes use bare names and leave files removed or replaced by a folder, so each case
    // starts in a fresh directory with its own stamp.
    ScratchDir dir;
    WriteBytes("gaiji.bdf", old);
    std::string read;
    FileStamp stamp;
    ASSERT_TRUE(ReadStampedFile("gaiji.bdf", SIZE_MAX, read, stamp));
    c.change();
    EXPECT_EQ(FileChangeSince("gaiji.bdf", stamp), c.seen) << c.what;
    // The yes-or-no form must agree with the detailed one: Removed counts as a change just as
    // Changed does.
    EXPECT_EQ(FileChangedSince("gaiji.bdf", stamp), c.seen != FileChange::Unchanged) << c.what;
  }
}

TEST(FileStamp, AFontThatWasNotThere) {
  ScratchDir dir;
  FileStamp none;
  std::string read;
  // The failed read still leaves a usable stamp, one that says the file was absent. Measured
  // against it, a file still absent is unchanged and one that has appeared is changed.
  EXPECT_FALSE(ReadStampedFile("gaiji.bdf", SIZE_MAX, read, none));
  EXPECT_FALSE(none.exists);
  EXPECT_EQ(FileChangeSince("gaiji.bdf", none), FileChange::Unchanged);
  WriteBytes("gaiji.bdf", "made by another program\n");
  EXPECT_EQ(FileChangeSince("gaiji.bdf", none), FileChange::Changed);
  // A stamp of the bytes just saved: the file is unchanged since.
  std::string reason;
  ASSERT_TRUE(SaveFileBytes("gaiji.bdf", "saved here\n", reason));
  // This stamp is made from the bytes in memory, without reading them back by ReadStampedFile. Its
  // size is 11: ten characters and the line end.
  const FileStamp saved = StampOfBytes("gaiji.bdf", "saved here\n");
  EXPECT_TRUE(saved.exists);
  EXPECT_EQ(saved.size, 11u);
  EXPECT_EQ(FileChangeSince("gaiji.bdf", saved), FileChange::Unchanged);
}
