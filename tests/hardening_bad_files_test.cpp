// Bad files and faults, one table of cases run through the headless runner:
// the whole program, from the editor with a cell set in each grid, through
// "FILE" of grid 1, an action and a typed name, to the end of the script.
// Every case has one clear result (a message, loaded,
// saved, or the score table's start values) and loses nothing: the grids
// stay as they were unless the file was loaded, and no file but the one
// saved changes.
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>

#include "files/text_file.h"
#include "files_test_support.h"

namespace {

namespace fs = std::filesystem;

enum class Action { Load, Merge, SavePattern, SaveXBitMap, Game };
enum class Result {
  Message,  // "File : <name><message>" in red at row 14, column 8; nothing changes
  Loaded,   // the dialog closes with grid 1 loaded (check says how)
  Saved,    // the dialog closes with the file written (check says how)
  Scores,   // the game shows the start values and the program quits cleanly
};

struct Outcome {
  Program& program;
  fs::path work;  // the working folder of the run
};

struct BadFileCase {
  const char* id;
  std::function<std::string(const fs::path&)> setup;  // "" or why the case cannot run here
  Action action;
  std::string name;
  Result result;
  std::string message = {};
  std::function<void(const Outcome&)> check = {};
  bool unprivileged = false;  // run as an ordinary user, so permissions hold for root too
};

void PrintTo(const BadFileCase& c, std::ostream* os) { *os << c.id; }

// Cells set by the script before the dialog: (3, 6) in grid 1, (6, 3) in grid 2.
const std::string kSetCells = "click left 100 60\nclick left 400 100\n";

std::string Pattern(int n, int seed = 0) {
  std::vector<std::string> rows;
  for (int r = 0; r < n; ++r) {
    std::string row;
    for (int c = 0; c < n; ++c) row += (r * 5 + c * 3 + seed) % 7 == 0 ? '#' : '-';
    rows.push_back(row);
  }
  return JoinTextLines(rows);
}

// An X BitMap of bytes alternately 0x81 and 0xff, perLine of them a line;
// bad replaces the sixth.
std::string Bitmap(const std::string& width, const std::string& height, int bytes, const char* bad = nullptr,
                   int perLine = 12) {
  std::string text = "#define g_width " + width + "\r\n#define g_height " + height + "\r\nstatic char g_bits[] = {\r\n";
  for (int i = 0; i < bytes; ++i) {
    text += i % perLine == 0 ? " " : ", ";
    text += bad && i == 5 ? bad : (i % 2 ? "0xff" : "0x81");
    if (i % perLine == perLine - 1) text += ",\r\n";
  }
  return text + " };\r\n";
}

std::function<std::string(const fs::path&)> File(const std::string& name, const std::string& bytes) {
  return [=](const fs::path& work) {
    fs::create_directories((work / name).parent_path());
    WriteBytes((work / name).string(), bytes);
    return std::string();
  };
}

std::string Garbage(size_t n) {
  std::string bytes;
  uint32_t x = 2463534242u;
  for (size_t i = 0; i < n; ++i) {
    x ^= x << 13, x ^= x >> 17, x ^= x << 5;
    bytes += static_cast<char>(x >> 24);
  }
  return bytes;
}

// Grid 1's top-left square as rows.
std::vector<std::string> Square(Program& p, int n) { return GridPicture(p.editor, 1, n); }

std::vector<std::string> Lines(const std::string& bytes, size_t n) { return SplitTextLines(bytes, n); }

// A small tmpfs filled up, with an old file in it; skipped without the
// rights to mount one. The test process first takes a mount namespace of its
// own where it can, so the mount is gone with it whatever happens.
std::string FullDisk(const fs::path& work) {
  const fs::path disk = work / "disk";
  fs::create_directories(disk);
  if (::geteuid() != 0) return "mounting a tmpfs needs root";
  if (::unshare(CLONE_NEWNS) == 0) ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr);
  if (::mount("tmpfs", disk.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k,mode=0755") != 0)
    return std::string("cannot mount a tmpfs here: ") + std::strerror(errno);
  WriteBytes((disk / "old.pat").string(), Pattern(16, 3));
  std::ofstream filler(disk / "filler", std::ios::binary);
  const std::string block(4096, 'x');
  for (int i = 0; i < 64 && filler; ++i) filler.write(block.data(), static_cast<std::streamsize>(block.size())), filler.flush();
  filler.close();
  return "";
}

// Unmounts the folder when something is mounted on it.
struct MountGuard {
  fs::path folder;
  ~MountGuard() {
    struct stat inner {}, outer {};
    if (::stat(folder.c_str(), &inner) == 0 && ::stat(folder.parent_path().c_str(), &outer) == 0 &&
        inner.st_dev != outer.st_dev)
      ::umount2(folder.c_str(), MNT_DETACH);
  }
};

// The message of a file the loader refuses.
const std::string kNotAPattern = " is not a pattern!";

const BadFileCase kCases[] = {
    // Contents.
    {"EmptyFile", File("empty.pat", ""), Action::Load, "empty.pat", Result::Message, " is not existing!"},
    {"OnlyByte26", File("eof.pat", "\x1a"), Action::Load, "eof.pat", Result::Message, kNotAPattern},
    {"OnlyNulBytes", File("nul.pat", std::string(8, '\0')), Action::Load, "nul.pat", Result::Message, kNotAPattern},
    {"NulBytesInsideAPatternAreDropped", File("nul2.pat", std::string("#\0-\r\n-\0#\0\r\n", 10)), Action::Load,
     "nul2.pat", Result::Loaded, "",
     [](const Outcome& o) {
       EXPECT_EQ(o.program.editor.MeshSize, 2);
       EXPECT_EQ(Square(o.program, 2), (std::vector<std::string>{"#-", "-#"}));
     }},
    {"OneMegabyteLine", File("long.pat", std::string(1 << 20, '#')), Action::Load, "long.pat", Result::Message, kNotAPattern},
    {"BinaryGarbage", File("garbage.bin", Garbage(4096)), Action::Merge, "garbage.bin", Result::Message, kNotAPattern},
    {"MoreThan64LinesReadsTheFirst64", File("tall.pat", Pattern(64, 1) + Pattern(6, 2)), Action::Load, "tall.pat",
     Result::Loaded, "",
     [](const Outcome& o) {
       EXPECT_EQ(o.program.editor.MeshSize, 64);
       EXPECT_EQ(Square(o.program, 64), Lines(Pattern(64, 1), 64));
     }},
    {"A65By65Picture", File("wide.pat", Pattern(65)), Action::Load, "wide.pat", Result::Message, kNotAPattern},
    {"BitmapWidth0", File("w0.xbm", Bitmap("0", "0", 0)), Action::Load, "w0.xbm", Result::Message, kNotAPattern},
    {"BitmapWidthMinus1", File("wm1.xbm", Bitmap("-1", "-1", 2)), Action::Load, "wm1.xbm", Result::Message, kNotAPattern},
    {"BitmapWidth65", File("w65.xbm", Bitmap("65", "65", 9 * 65)), Action::Load, "w65.xbm", Result::Message, kNotAPattern},
    {"BitmapWidth99999999", File("wbig.xbm", Bitmap("99999999", "99999999", 12)), Action::Load, "wbig.xbm",
     Result::Message, kNotAPattern},
    {"BitmapWidthMissing", File("wnone.xbm", "#define g_width\r\n#define g_height 16\r\nstatic char g_bits[] = {\r\n 0x01 };\r\n"),
     Action::Load, "wnone.xbm", Result::Message, kNotAPattern},
    {"BitmapHeightMissing", File("hnone.xbm", "#define g_width 16\r\n#define g_\r\nstatic char g_bits[] = {\r\n 0x01 };\r\n"),
     Action::Merge, "hnone.xbm", Result::Message, kNotAPattern},
    {"BitmapNonHexDigitAfter0x", File("hex.xbm", Bitmap("16", "16", 32, "0xg1")), Action::Load, "hex.xbm",
     Result::Message, kNotAPattern},
    {"BitmapTooFewBytesLeavesTheRestEmpty", File("few.xbm", Bitmap("16", "16", 5)), Action::Load, "few.xbm",
     Result::Loaded, "",
     [](const Outcome& o) {
       // 0x81, 0xff twice, then a lone 0x81 that completes no row.
       std::vector<std::string> want(16, std::string(16, '-'));
       want[0] = want[1] = "#------#########";
       EXPECT_EQ(o.program.editor.MeshSize, 16);
       EXPECT_EQ(Square(o.program, 16), want);
     }},
    {"A64By64BitmapOf68LinesIsReadToItsEnd", File("tall.xbm", Bitmap("64", "64", 512, nullptr, 8)), Action::Load,
     "tall.xbm", Result::Loaded, "",
     [](const Outcome& o) {
       ASSERT_EQ(SplitTextLines(FileBytes(o.work / "tall.xbm"), SIZE_MAX).size(), 68u);
       const std::string row = "#------#########";
       EXPECT_EQ(o.program.editor.MeshSize, 64);
       EXPECT_EQ(Square(o.program, 64), std::vector<std::string>(64, row + row + row + row));
     }},
    {"BitmapTooManyBytes", File("many.xbm", Bitmap("16", "16", 33)), Action::Load, "many.xbm", Result::Message, kNotAPattern},

    // Names.
    {"LoadingAFolder", [](const fs::path& w) { fs::create_directory(w / "folder"); return std::string(); },
     Action::Load, "folder", Result::Message, " cannot be read!"},
    {"SavingOverAFolder", [](const fs::path& w) { fs::create_directory(w / "folder"); return std::string(); },
     Action::SavePattern, "folder", Result::Message, " cannot be written!"},
    {"LoadingFromAMissingFolder", File("x.pat", Pattern(16)), Action::Load, "missing/x.pat", Result::Message,
     " is not existing!"},
    {"SavingIntoAMissingFolder", File("x.pat", Pattern(16)), Action::SaveXBitMap, "missing/x.xbm", Result::Message,
     " cannot be written!"},
    {"AnUnreadableFile",
     [](const fs::path& w) {
       WriteBytes((w / "secret.pat").string(), Pattern(16));
       ::chmod((w / "secret.pat").c_str(), 0);
       return std::string();
     },
     Action::Load, "secret.pat", Result::Message, " cannot be read!", {}, true},
    {"OverwritingInAReadOnlyFolder",
     [](const fs::path& w) {
       fs::create_directory(w / "ro");
       WriteBytes((w / "ro" / "old.pat").string(), Pattern(16, 4));
       ::chmod((w / "ro").c_str(), 0555);
       return std::string();
     },
     Action::SavePattern, "ro/old.pat", Result::Message, " cannot be written!", {}, true},
    {"ANewFileInAReadOnlyFolder",
     [](const fs::path& w) {
       fs::create_directory(w / "ro");
       ::chmod((w / "ro").c_str(), 0555);
       return std::string();
     },
     Action::SavePattern, "ro/new.pat", Result::Message, " cannot be written!", {}, true},
    {"SavingANameWithBlanks", File("x.pat", Pattern(16)), Action::SavePattern, "my glyph 1.pat", Result::Saved, "",
     [](const Outcome& o) { EXPECT_EQ(FileBytes((o.work / "my glyph 1.pat").string()), JoinTextLines(Square(o.program, 16))); }},
    {"LoadingANameWithBlanks", File("my glyph 2.pat", Pattern(16, 5)), Action::Load, "my glyph 2.pat", Result::Loaded,
     "", [](const Outcome& o) { EXPECT_EQ(Square(o.program, 16), Lines(Pattern(16, 5), 16)); }},
    {"SavingAFullWidthName", File("x.pat", Pattern(16)), Action::SaveXBitMap,
     "\xE5\x85\xA8\xE8\xA7\x92\xEF\xBC\xA1.xbm", Result::Saved, "",
     [](const Outcome& o) {
       const std::string bytes = FileBytes((o.work / "\xE5\x85\xA8\xE8\xA7\x92\xEF\xBC\xA1.xbm").string());
       // The identifier lowercases the full-width A.
       const std::string line1 = "#define \xE5\x85\xA8\xE8\xA7\x92\xEF\xBD\x81_width 16\r\n";
       EXPECT_EQ(bytes.substr(0, line1.size()), line1);
       EXPECT_EQ(o.program.files.SaveName, "\xE5\x85\xA8\xE8\xA7\x92\xEF\xBD\x81");
     }},
    {"LoadingAFullWidthName", File("\xEF\xBC\xA1\xEF\xBC\xA2.xbm", Bitmap("16", "16", 32)), Action::Load,
     "\xEF\xBC\xA1\xEF\xBC\xA2.xbm", Result::Loaded, "",
     [](const Outcome& o) { EXPECT_EQ(Square(o.program, 16)[0], "#------#########"); }},
    {"DotDotInTheNameSavesInTheParentFolder", File("x.pat", Pattern(16)), Action::SavePattern, "../up.pat",
     Result::Saved, "",
     [](const Outcome& o) {
       EXPECT_EQ(FileBytes((o.work.parent_path() / "up.pat").string()), JoinTextLines(Square(o.program, 16)));
       fs::remove(o.work.parent_path() / "up.pat");
     }},

    // Faults.
    {"SavingOntoAFullDiskKeepsTheOldFile", FullDisk, Action::SavePattern, "disk/old.pat", Result::Message,
     " cannot be written!",
     [](const Outcome& o) {
       EXPECT_EQ(DirectoryNames((o.work / "disk").string()), (std::vector<std::string>{"filler", "old.pat"}));
     }},
    {"SavingOntoAFullDevice",
     [](const fs::path&) {
       struct stat st {};
       return ::stat("/dev/full", &st) == 0 && S_ISCHR(st.st_mode) ? "" : "no /dev/full here";
     },
     Action::SavePattern, "/dev/full", Result::Message, " cannot be written!",
     [](const Outcome&) {
       struct stat st {};
       EXPECT_TRUE(::stat("/dev/full", &st) == 0 && S_ISCHR(st.st_mode)) << "the device is still a device";
     }},
    {"ADamagedScoreFile", File("qorscore.dat", " 12 abc 40\r\n 7\r\n"), Action::Game, "", Result::Scores},
    {"AnUnreadableScoreFile",
     [](const fs::path& w) {
       WriteBytes((w / "qorscore.dat").string(), " 12 13 14 \r\n 1 2 3 \r\n");
       // The ordinary user's own score file, which it may write but not read.
       if (::chown((w / "qorscore.dat").c_str(), 65534, static_cast<gid_t>(-1)) != 0) return std::string("needs root");
       ::chmod((w / "qorscore.dat").c_str(), 0200);
       ::chmod(w.c_str(), 0777);  // the ordinary user may write the new score file
       return std::string();
     },
     Action::Game, "", Result::Scores, "", {}, true},
    {"AScoreFileThatIsAFolder", [](const fs::path& w) { fs::create_directory(w / "qorscore.dat"); return std::string(); },
     Action::Game, "", Result::Scores, "",
     [](const Outcome& o) {
       EXPECT_TRUE(fs::is_directory(o.work / "qorscore.dat"));
       EXPECT_FALSE(fs::exists(o.work / "qorscore.$$$"));
     }},
};

// Every regular file below the folder with its bytes (unreadable ones read
// as root before and after).
std::map<std::string, std::string> Files(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(folder))
    if (e.is_regular_file()) files[e.path().lexically_relative(folder).string()] = FileBytes(e.path().string());
  return files;
}

std::string ActionClick(Action a) {
  switch (a) {
    case Action::Load: return dialog_clicks::kLoadClick;
    case Action::Merge: return dialog_clicks::kMergeClick;
    case Action::SavePattern: return dialog_clicks::kSavePatternClick;
    case Action::SaveXBitMap: return dialog_clicks::kSaveXBitMapClick;
    case Action::Game: break;
  }
  return "";
}

bool IsSave(Action a) { return a == Action::SavePattern || a == Action::SaveXBitMap; }

class BadFiles : public ::testing::TestWithParam<BadFileCase> {};

}  // namespace

TEST_P(BadFiles, ClearResultAndNothingLost) {
  const BadFileCase& c = GetParam();
  ScratchDir dir;
  const fs::path work = dir.path / "work";
  fs::create_directories(work);
  MountGuard disk{work / "disk"};
  if (const std::string why = c.setup(work); !why.empty()) GTEST_SKIP() << why;
  const std::map<std::string, std::string> filesBefore = Files(work);
  const bool present = fs::is_regular_file(work / c.name) && fs::file_size(work / c.name) > 0;

  // The grids as the cell clicks leave them.
  auto plain = Session(kSetCells);
  ASSERT_EQ(RunScript(*plain), 0);
  const PatternStore before = plain->program.editor.Store;

  std::string script = kSetCells;
  const std::string shown = (work / "shown.txt").string();
  if (c.action == Action::Game) {
    // The hidden gesture, the game's first screen, " QUIT " and "Do it!".
    script += "click right 440 375\nclick left 180 375\ntext " + shown + "\nclick right 300 340\nclick right 300 260\n";
  } else {
    script += dialog_clicks::kFileLeftClick + ActionClick(c.action) + "type " + c.name + "\nkey enter\n";
    // Grid 1 holds a set cell, so a file that is there asks before a load;
    // a save over an existing file asks whether to overwrite it.
    if (!IsSave(c.action) && c.result != Result::Message) script += dialog_clicks::kOverwriteOnLoadClick;
    if (IsSave(c.action) && present) script += dialog_clicks::kOverwriteOnSaveClick;
  }
  auto s = Session(script);
  Program& p = s->program;
  fs::current_path(work);
  int status = -1;
  {
    std::optional<Unprivileged> user;
    if (c.unprivileged) user.emplace();
    if (user && !user->active) {
      fs::current_path(dir.path);
      GTEST_SKIP() << "cannot run as an ordinary user";
    }
    status = RunScript(*s);
  }
  fs::current_path(dir.path);
  EXPECT_EQ(status, 0);

  const EditorState& e = p.editor;
  const std::string row14 = TextRow(p, 14).substr(7);
  switch (c.result) {
    case Result::Message:
      EXPECT_EQ(row14.substr(0, row14.find_last_not_of(' ') + 1), "File : " + c.name + c.message);
      EXPECT_EQ(CellOf(Screen(p), 14, 8).colour, Colour::Red);
      EXPECT_EQ(e.MeshSize, 16);
      EXPECT_EQ(e.Store.grids, before.grids);
      break;
    case Result::Loaded:
      EXPECT_EQ(Screen(p).shownPage, 0) << "the dialog closed";
      if (e.MeshSize == 16) {
        EXPECT_EQ(e.Store.grids[1], before.grids[1]) << "grid 2 untouched";
      }
      break;
    case Result::Saved:
      EXPECT_EQ(Screen(p).shownPage, 0) << "the dialog closed";
      EXPECT_EQ(e.Store.grids, before.grids);
      break;
    case Result::Scores: {
      const std::string text = FileBytes(shown);
      EXPECT_NE(text.find("1st :   100000"), std::string::npos) << "start values shown:\n" << text;
      EXPECT_NE(text.find("     0"), std::string::npos) << text;
      if (fs::is_regular_file(work / "qorscore.dat")) {
        EXPECT_EQ(FileBytes((work / "qorscore.dat").string()),
                  " 100000        100000        100000 \r\n 0             0             0 \r\n");
      }
      break;
    }
  }
  if (c.check) c.check({p, work});

  // No file changed but the one a save names.
  std::map<std::string, std::string> filesAfter = Files(work);
  filesAfter.erase("shown.txt");
  if (c.result == Result::Saved || c.result == Result::Scores) {
    filesAfter.erase(c.name);
    filesAfter.erase("qorscore.dat");
  }
  std::map<std::string, std::string> expected = filesBefore;
  if (c.result == Result::Scores) expected.erase("qorscore.dat");
  EXPECT_EQ(filesAfter, expected);
  ::chmod(work.c_str(), 0755);
  if (fs::exists(work / "ro")) ::chmod((work / "ro").c_str(), 0755);
}

INSTANTIATE_TEST_SUITE_P(Cases, BadFiles, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<BadFileCase>& info) { return std::string(info.param.id); });
