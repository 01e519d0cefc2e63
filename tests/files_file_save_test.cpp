// A save keeps what the file was: the choice between rename and in place,
// owner, group, mode and hard links kept for real (as root and as another
// user), links refused or followed, leftovers of killed saves removed, and
// a set of files written all or none.
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>

#include "files/file_save.h"
#include "files_test_support.h"

namespace fs = std::filesystem;

namespace {

constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;
constexpr gid_t kUsers = 100;

// Follows symbolic links. When stat fails the struct stays zeroed, so a missing file reads as
// owner 0, inode 0 and mode 0 instead of stopping the test.
struct stat StatOf(const std::string& name) {
  struct stat st {};
  ::stat(name.c_str(), &st);
  return st;
}

// Runs body in a child process as nobody with the given groups; its result
// (0 for success), or -1 when the child could not become nobody.
int AsNobody(const std::vector<gid_t>& groups, const std::function<int()>& body) {
  // The switch of user happens in a child because setuid as root cannot be undone, and the later
  // cases and the clean-up still need root.
  const pid_t child = ::fork();
  if (child == 0) {
    // The order matters: setgroups and setgid need root's rights, which setuid gives up, so setuid
    // comes last. Exit code 255 is reserved for a failure here, so a body must return 0 to 254.
    if (::setgroups(groups.size(), groups.data()) != 0 || ::setgid(kNogroup) != 0 || ::setuid(kNobody) != 0)
      ::_exit(255);
    ::_exit(body());
  }
  int status = 0;
  // -2 is a third result: the fork or wait failed, or a signal ended the child. No caller takes it
  // for success or for a reason to skip.
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -2;
  return WEXITSTATUS(status) == 255 ? -1 : WEXITSTATUS(status);
}

// A process id that no longer runs: a child's, waited for.
pid_t EndedProcess() {
  // The wait matters as much as the exit: until it is collected, an exited child stays a zombie
  // whose id still answers as a live process.
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

// For tests that need only success or failure; those that check the message call SaveFileBytes
// themselves.
bool Save(const std::string& name, const std::string& bytes) {
  std::string reason;
  return SaveFileBytes(name, bytes, reason);
}

}  // namespace

TEST(FileSave, TheMethodKeepsOwnerGroupAndLinks) {
  // Each state reads: the file exists, its owner, its group, its number of names, whether it has
  // an access list or extended attributes, the saver's user id, and whether the saver is in the
  // file's group. Root may rename over user 1000's file even outside its group, since root can
  // give the new file away. A link count of 2 or an attribute forces even root to rewrite in
  // place.
  const struct {
    const char* what;
    SavedFileState file;
    SaveMethod method;
  } cases[] = {
      {"a new file", {false, 0, 0, 1, false, 1000, false}, SaveMethod::Rename},
      {"the user's own file in one of its groups", {true, 1000, 100, 1, false, 1000, true}, SaveMethod::Rename},
      {"a shared file of another owner", {true, 0, 100, 1, false, 1000, true}, SaveMethod::InPlace},
      {"its own file in a group it is not in", {true, 1000, 50, 1, false, 1000, false}, SaveMethod::InPlace},
      {"its own file with a second name", {true, 1000, 100, 2, false, 1000, true}, SaveMethod::InPlace},
      {"its own file with an access list", {true, 1000, 100, 1, true, 1000, true}, SaveMethod::InPlace},
      {"root: another user's file", {true, 1000, 100, 1, false, 0, false}, SaveMethod::Rename},
      {"root: a file with two names", {true, 1000, 100, 2, false, 0, true}, SaveMethod::InPlace},
      {"root: a file with extended attributes", {true, 1000, 100, 1, true, 0, true}, SaveMethod::InPlace},
  };
  for (const auto& c : cases) EXPECT_EQ(ChooseSaveMethod(c.file), c.method) << c.what;
  // The state as this process finds it.
  ScratchDir dir;
  WriteBytes("font.bdf", "x");
  EXPECT_EQ(ChooseSaveMethod(StateOfFile("font.bdf")), SaveMethod::Rename);
  EXPECT_FALSE(StateOfFile("absent.bdf").exists);
  fs::create_hard_link("font.bdf", "other.bdf");
  // The second name alone turns the same file from Rename to InPlace: its owner and group are as
  // they were in the check above.
  const SavedFileState linked = StateOfFile("font.bdf");
  EXPECT_TRUE(linked.exists);
  EXPECT_EQ(linked.links, 2u);
  EXPECT_EQ(linked.owner, ::geteuid());
  EXPECT_TRUE(linked.processInGroup);
  EXPECT_EQ(ChooseSaveMethod(linked), SaveMethod::InPlace);
}

TEST(FileSave, RootKeepsAnotherUsersOwnerGroupAndMode) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a file to another user";
  ScratchDir dir;
  WriteBytes("font.bdf", "old\n");
  // Owner first, mode second: a change of owner can clear the set-group-id bit, so the opposite
  // order could lose it before the save begins.
  ASSERT_EQ(::chown("font.bdf", kNobody, kUsers), 0);
  ASSERT_EQ(::chmod("font.bdf", 02664), 0);  // the set-group-id bit survives the change of owner too
  ASSERT_TRUE(Save("font.bdf", "new\n"));
  const struct stat st = StatOf("font.bdf");
  EXPECT_EQ(FileBytes("font.bdf"), "new\n");
  EXPECT_EQ(st.st_uid, kNobody);
  EXPECT_EQ(st.st_gid, kUsers);
  // The mask 07777 drops the file type but keeps the set-id and sticky bits, so a lost 02000 shows
  // up here.
  EXPECT_EQ(st.st_mode & 07777, 02664u);
  EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{"font.bdf"}));
}

TEST(FileSave, AnotherUserKeepsTheFilesOwnerGroupAndMode) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to run a save as nobody";
  // A file that nobody creates belongs to nobody, in a group nobody is in. Hence the first case
  // needs a rewrite in place for its owner 0, the second for the group users, and only the third
  // can be replaced by a rename.
  const struct {
    const char* what;
    uid_t owner;
    gid_t group;
    std::vector<gid_t> saverGroups;
    bool sameFile;  // rewritten in place, not replaced by a new file
  } cases[] = {
      {"a shared root:users font saved by a member", 0, kUsers, {kUsers}, true},
      {"its own font in a group it has left", kNobody, kUsers, {}, true},
      {"its own font in its own group", kNobody, kNogroup, {}, false},
  };
  for (const auto& c : cases) {
    // The folder is opened to everyone because the save runs as nobody, who must be able to create
    // a copy or a temporary beside the font.
    ScratchDir dir;
    ::chmod(".", 0777);
    WriteBytes("font.bdf", "old font bytes\n");
    ASSERT_EQ(::chown("font.bdf", c.owner, c.group), 0);
    ASSERT_EQ(::chmod("font.bdf", 0664), 0);
    // The inode number tells the two methods apart: a rewrite in place keeps it, while a rename
    // brings in the new file's own, made while the old file still held this one.
    const ino_t before = StatOf("font.bdf").st_ino;
    const int result = AsNobody(c.saverGroups, [] {
      std::string reason;
      return SaveFileBytes("font.bdf", "new\n", reason) ? 0 : 1;
    });
    if (result == -1) GTEST_SKIP() << "cannot become nobody";
    EXPECT_EQ(result, 0) << c.what;
    const struct stat st = StatOf("font.bdf");
    EXPECT_EQ(FileBytes("font.bdf"), "new\n") << c.what;
    EXPECT_EQ(st.st_uid, c.owner) << c.what;
    EXPECT_EQ(st.st_gid, c.group) << c.what;
    // 0664 has a group write bit that the common umask 022 would strip from a new file, so the
    // renamed case passes only if the mode is set explicitly.
    EXPECT_EQ(st.st_mode & 07777, 0664u) << c.what;
    EXPECT_EQ(st.st_ino == before, c.sameFile) << c.what;
    EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{"font.bdf"})) << c.what << ": the copy and temporary are gone";
  }
}

TEST(FileSave, AHardLinkSeesTheNewBytes) {
  ScratchDir dir;
  // The old text is the longer one so that a rewrite that failed to cut the file short would leave
  // its tail behind the new bytes.
  WriteBytes("font.bdf", "old bytes, longer than the new\n");
  fs::create_hard_link("font.bdf", "other.bdf");
  ASSERT_TRUE(Save("font.bdf", "new\n"));
  EXPECT_EQ(FileBytes("other.bdf"), "new\n");
  EXPECT_EQ(StatOf("font.bdf").st_ino, StatOf("other.bdf").st_ino);
  EXPECT_EQ(StatOf("font.bdf").st_nlink, 2u);
  EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{"font.bdf", "other.bdf"}));
}

TEST(FileSave, ExtendedAttributesAreKept) {
  ScratchDir dir;
  WriteBytes("font.bdf", "old\n");
  if (::setxattr("font.bdf", "user.tesserka.note", "shared", 6, 0) != 0)
    GTEST_SKIP() << "no extended attributes here: " << std::strerror(errno);
  ASSERT_TRUE(Save("font.bdf", "new\n"));
  // getxattr writes no terminating zero. The 16 zeroed bytes leave one after the 6 of "shared",
  // which the string comparison below relies on.
  char value[16] = {};
  EXPECT_EQ(::getxattr("font.bdf", "user.tesserka.note", value, sizeof value), 6);
  EXPECT_STREQ(value, "shared");
  EXPECT_EQ(FileBytes("font.bdf"), "new\n");
  EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{"font.bdf"}));
}

TEST(FileSave, AFailedRewriteInPlacePutsTheOldBytesBack) {
  // A file size limit makes the rewrite fail half way: the copy of the old
  // bytes (smaller than the limit) is written, the new bytes are not.
  ScratchDir dir;
  // The sizes fit the limit of 1000 set below: 100 old bytes can be copied and put back, while
  // 5000 new ones fail part way.
  const std::string old(100, 'o');
  WriteBytes("font.bdf", old);
  fs::create_hard_link("font.bdf", "other.bdf");
  WriteBytes("web.css", "old css");
  // The limit is set in a child because it covers the whole process, and a lowered hard limit
  // cannot be raised again without privilege. Ignoring SIGXFSZ turns the signal that would kill
  // the child into a write failing with EFBIG.
  const pid_t child = ::fork();
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{1000, 1000};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::string reason, failed;
    const bool single = SaveFileBytes("font.bdf", std::string(5000, 'n'), reason);
    // errno must still hold the write's error after the old bytes have been put back, not one left
    // by the clean-up. Exit code 1 means the single save went wrong, 2 the set.
    if (single || errno != EFBIG || reason != std::strerror(EFBIG)) ::_exit(1);
    // web.css comes first and could be written by itself, so the failure of font.bdf has to undo
    // or hold back a file that had no trouble.
    const bool set = WriteFilesAllOrNone({{"web.css", "new css"}, {"font.bdf", std::string(5000, 'n')}}, failed, reason);
    ::_exit(set || failed != "font.bdf" ? 2 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  // Read through the second name, so this also shows that the old bytes went back into the shared
  // file and not into a new one under font.bdf.
  EXPECT_EQ(FileBytes("other.bdf"), old);
  EXPECT_EQ(FileBytes("web.css"), "old css");
  EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{"font.bdf", "other.bdf", "web.css"}));
}

TEST(FileSave, WhenTheOldBytesCannotBePutBackTheirCopyStaysNamed) {
  // The limit comes after the copy is made: neither the new bytes nor the
  // old ones fit any more, as on a disk that has filled.
  ScratchDir dir;
  // Both 5000 old bytes and 3000 new ones exceed the limit of 1000, so the commit fails and so
  // does putting the old bytes back.
  const std::string old(5000, 'o');
  WriteBytes("font.bdf", old);
  fs::create_hard_link("font.bdf", "other.bdf");
  const pid_t child = ::fork();
  if (child == 0) {
    const std::vector<std::pair<std::string, std::string>> files = {{"font.bdf", std::string(3000, 'n')}};
    StagedFiles staged;
    std::string failed, reason;
    // Staging runs before the limit is set, because this is the step that writes the full
    // 5000-byte copy.
    if (!StageFiles(files, staged, failed, reason)) ::_exit(1);
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{1000, 1000};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    if (CommitFiles(staged, failed, reason) || errno != EFBIG) ::_exit(2);
    // The child's memory is lost when it exits, so the message reaches the parent through a file,
    // short enough to fit under the limit.
    WriteBytes("reason.txt", reason);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  // The copy carries the id of the process that saved, which is the child: for id 1234 it is
  // .font.bdf.tesserka-1234.old.
  const std::string copy = ".font.bdf.tesserka-" + std::to_string(child) + ".old";
  EXPECT_EQ(FileBytes("reason.txt"),
            std::string(std::strerror(EFBIG)) + "; the old bytes of font.bdf are kept in " + copy);
  EXPECT_EQ(FileBytes(copy), old);
}

TEST(FileSave, SymbolicLinksAndReadOnlyFiles) {
  ScratchDir dir;
  fs::create_directory("real");
  WriteBytes("real/font.bdf", "old\n");
  fs::create_symlink("real/font.bdf", "link.bdf");
  // The folder real exists and only the file is absent, so a plain open for writing would create
  // it through the link. The save must refuse instead.
  fs::create_symlink("real/gone.bdf", "dangling.bdf");
  WriteBytes("locked.bdf", "old\n");
  ::chmod("locked.bdf", 0444);
  std::string reason;
  ASSERT_TRUE(SaveFileBytes("link.bdf", "new\n", reason)) << reason;
  // A rename onto link.bdf itself would have put a regular file in the link's place and left
  // real/font.bdf old.
  EXPECT_TRUE(fs::is_symlink("link.bdf"));
  EXPECT_EQ(FileBytes("real/font.bdf"), "new\n");

  EXPECT_FALSE(SaveFileBytes("dangling.bdf", "new\n", reason));
  EXPECT_EQ(errno, ENOENT);
  EXPECT_EQ(reason, "it is a symbolic link to real/gone.bdf, which does not exist");
  EXPECT_TRUE(fs::is_symlink("dangling.bdf"));
  EXPECT_FALSE(fs::exists("real/gone.bdf"));

  // Refused for root as for anyone, though root's open() would succeed.
  EXPECT_FALSE(SaveFileBytes("locked.bdf", "new\n", reason));
  EXPECT_EQ(errno, EACCES);
  // Position 0 means the reason begins with the system's text; what follows it is left open.
  EXPECT_EQ(reason.find(std::strerror(EACCES)), 0u) << reason;
  EXPECT_EQ(FileBytes("locked.bdf"), "old\n");
  EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{"dangling.bdf", "link.bdf", "locked.bdf", "real"}));
  EXPECT_EQ(DirectoryNames("real"), (std::vector<std::string>{"font.bdf"}));
}

TEST(FileSave, TheNextSaveRemovesWhatAKilledSaveLeft) {
  ScratchDir dir;
  // The parent's id stands for a live process other than this one. This test's own id would not
  // do, since its save uses that id for its own temporary.
  const std::string ended = std::to_string(EndedProcess()), running = std::to_string(::getppid());
  WriteBytes("font.bdf", "old\n");
  // Three shapes of name must go: a single save's, one with a number after the process id, and one
  // that names no font at all.
  const std::vector<std::string> removed = {".font.bdf.tesserka-" + ended + ".tmp",
                                            ".font.bdf.tesserka-" + ended + "-3.tmp", ".tesserka-" + ended + "-0.tmp"};
  const std::vector<std::string> kept = {
      ".font.bdf.tesserka-" + running + ".tmp",  // a save still running
      ".other.bdf.tesserka-" + ended + ".tmp",   // another font's
      ".font.bdf.tesserka-" + ended + ".old",    // old bytes after a killed rewrite in place
      ".font.bdf.tesserka-x.tmp",                // not a temporary's name
  };
  for (const std::string& name : removed) WriteBytes(name, "left");
  for (const std::string& name : kept) WriteBytes(name, "left");
  ASSERT_TRUE(Save("font.bdf", "new\n"));
  std::vector<std::string> expected = kept;
  expected.push_back("font.bdf");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(DirectoryNames(), expected);
  EXPECT_EQ(FileBytes("font.bdf"), "new\n");
}

TEST(FileSave, ASetIsWrittenAllOrNone) {
  // web.woff2 is the middle file of the three, so each case shows that neither the file before it
  // nor the one after it changes.
  const struct {
    const char* what;
    std::function<void()> spoil;  // makes web.woff2 unwritable
  } cases[] = {
      {"a folder in the way", [] { fs::create_directory("web.woff2"); }},
      {"a read-only file", [] { WriteBytes("web.woff2", "old woff2"), ::chmod("web.woff2", 0444); }},
      {"a dangling link", [] { fs::create_symlink("missing/web.woff2", "web.woff2"); }},
  };
  for (const auto& c : cases) {
    ScratchDir dir;
    WriteBytes("web.ttf", "old ttf");
    WriteBytes("web.css", "old css");
    c.spoil();
    // Listed after the spoiling, so the obstacle itself is part of what must remain.
    const std::vector<std::string> before = DirectoryNames();
    std::string failed, reason;
    EXPECT_FALSE(WriteFilesAllOrNone({{"web.ttf", "new ttf"}, {"web.woff2", "new woff2"}, {"web.css", "new css"}},
                                     failed, reason))
        << c.what;
    EXPECT_EQ(failed, "web.woff2") << c.what;
    EXPECT_FALSE(reason.empty()) << c.what;
    EXPECT_EQ(FileBytes("web.ttf"), "old ttf") << c.what;
    EXPECT_EQ(FileBytes("web.css"), "old css") << c.what;
    EXPECT_EQ(DirectoryNames(), before) << c.what << ": no temporary left";
  }
  // The set that succeeds mixes both ways of writing: web.ttf has a second name and is rewritten
  // in place, while web.css does not exist yet.
  ScratchDir dir;
  WriteBytes("web.ttf", "old ttf");
  fs::create_hard_link("web.ttf", "linked.ttf");
  std::string failed, reason;
  ASSERT_TRUE(WriteFilesAllOrNone({{"web.ttf", "new ttf"}, {"web.css", "new css"}}, failed, reason)) << reason;
  EXPECT_EQ(FileBytes("linked.ttf"), "new ttf");
  EXPECT_EQ(FileBytes("web.css"), "new css");
  EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{"linked.ttf", "web.css", "web.ttf"}));
}

TEST(FileSave, ADiscardedSetChangesNothing) {
  ScratchDir dir;
  WriteBytes("a.ttf", "old a");
  fs::create_hard_link("a.ttf", "b.ttf");  // staged in place: a copy of its old bytes waits beside it
  const std::vector<std::pair<std::string, std::string>> files = {{"a.ttf", "new a"}, {"c.css", "new c"}};
  StagedFiles staged;
  std::string failed, reason;
  ASSERT_TRUE(StageFiles(files, staged, failed, reason)) << reason;
  // Two names were there before, a.ttf and b.ttf; anything above that is staged data, which the
  // discard has to remove.
  EXPECT_GT(DirectoryNames().size(), 2u) << "the staged bytes are on disk";
  DiscardFiles(staged);
  EXPECT_EQ(FileBytes("a.ttf"), "old a");
  EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{"a.ttf", "b.ttf"}));
}

TEST(FileSave, ASaveKilledHalfWayLeavesTheOldFileWhole) {
  ScratchDir dir;
  // 64 KiB old against 16 MiB new: the large write takes long enough for the parent to see the
  // temporary and kill the child during it.
  const std::string old(1 << 16, 'o'), big(16 << 20, 'n');
  WriteBytes("font.bdf", old);
  bool leftover = false;
  // A kill can land just after the rename and leave nothing behind, so up to five children are
  // tried until one dies with its temporary on disk.
  for (int attempt = 0; attempt < 5 && !leftover; ++attempt) {
    const pid_t child = ::fork();
    if (child == 0) {
      std::string reason;
      // Saves without end, so a temporary missed in one round shows again in the next; only the
      // kill stops it.
      for (;;) SaveFileBytes("font.bdf", big, reason);
    }
    // Killed as soon as its temporary shows.
    for (int k = 0; k < 5000 && !leftover; ++k) {
      for (const std::string& name : DirectoryNames())
        leftover = leftover || name == ".font.bdf.tesserka-" + std::to_string(child) + ".tmp";
      if (!leftover) ::usleep(1000);
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // The new bytes are as valid as the old, since the child may have finished earlier rounds
    // before it was killed. A mixture or a partial length is the failure.
    const std::string now = FileBytes("font.bdf");
    EXPECT_TRUE(now == old || now == big) << "a torn font of " << now.size() << " bytes";
    // Until here the flag meant that a temporary was seen; now it means that one outlived the
    // kill. False sends the loop to another attempt.
    leftover = DirectoryNames().size() > 1;
  }
  ASSERT_TRUE(leftover) << "no save was killed before its rename";
  // The killed child has been waited for, so its id counts as ended and this save may remove its
  // temporary.
  ASSERT_TRUE(Save("font.bdf", "new\n"));
  EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{"font.bdf"}));
}
