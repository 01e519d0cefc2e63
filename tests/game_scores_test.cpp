/*
 * Covers the table of best times from number format to disk: ranking wins and losses, writing and
 * reading qorscore.dat, and showing the table beside the board. The fixture calls ReadScores in a
 * scratch directory without a score file, which sets the start values, and tests call it again to
 * reset the table between cases. WriteScores goes through the work file qorscore.$$$ and a rename,
 * so the failure tests block one name or the other. The last test runs whole scripted sessions to
 * see when the file is written.
 */
#include <filesystem>

#include "game/scores.h"
#include "game_test_support.h"

namespace {

namespace fs = std::filesystem;

// File text of an untouched table: 100000 for each win, so that a shorter time displaces it, and 0
// for each loss. Numbers start at columns 1, 15 and 29, with a blank in the sign's place.
const std::string kStartFile =
    " 100000        100000        100000 \r\n"
    " 0             0             0 \r\n";

// Binary mode keeps line ends and control bytes exactly as given on every platform; an existing
// file is overwritten.
void WriteBytes(const std::string& name, const std::string& bytes) {
  std::ofstream out(name, std::ios::binary);
  out << bytes;
}

// A program whose score table holds its start values.
struct ScoreTest : ::testing::Test {
  ScratchDir dir;
  Program p;
  ScoreTest() { ReadScores(p); }

  // Compares the three ranked places; the arrays also have a fourth entry, which is not looked at
  // here.
  void ExpectTable(std::array<float, 3> won, std::array<float, 3> lost) {
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(p.game.SucceededTimes[i], won[i]) << "succeeded " << i + 1;
      EXPECT_EQ(p.game.FailedTimes[i], lost[i]) << "failed " << i + 1;
    }
  }
};

}  // namespace

// A number that is not negative gets a blank where the minus would stand, and a whole number shows
// no decimal point.
TEST(NumberText, SignThenDigits) {
  struct Case {
    float value;
    const char* text;
  } cases[] = {{37, " 37"}, {0, " 0"}, {-5, "-5"}, {100000, " 100000"}, {1234567, " 1234567"}, {12.5f, " 12.5"}};
  for (const Case& c : cases) EXPECT_EQ(NumberText(c.value), c.text);
}

TEST_F(ScoreTest, WinsKeepTheThreeShortestAscending) {
  struct Case {
    std::vector<float> wins;
    std::array<float, 3> table;
  } cases[] = {
      {{50}, {50, 100000, 100000}},
      {{50, 40, 60}, {40, 50, 60}},
      {{50, 40, 60, 45}, {40, 45, 50}},
      {{50, 40, 60, 60}, {40, 50, 60}},
      {{50, 40, 60, 70}, {40, 50, 60}},
  };
  // RecordWin changes the table in memory and leaves no file, so ReadScores brings back the start
  // values for the next case. In the third case 45 goes in between 40 and 50 and pushes 60 out.
  for (const Case& c : cases) {
    ReadScores(p);
    for (float t : c.wins) RecordWin(p, t);
    ExpectTable(c.table, {0, 0, 0});
  }
}

TEST_F(ScoreTest, LossesKeepTheThreeLongestDescending) {
  struct Case {
    std::vector<float> losses;
    std::array<float, 3> table;
  } cases[] = {
      {{0}, {0, 0, 0}},
      {{10, 0}, {10, 0, 0}},
      {{10, 30, 20}, {30, 20, 10}},
      {{10, 30, 20, 25}, {30, 25, 20}},
      {{10, 30, 20, 5}, {30, 20, 10}},
  };
  // The start value 0 is also the shortest loss, so a loss of 0 seconds leaves the table looking
  // the same. In the fourth case 25 enters second and 10 drops off.
  for (const Case& c : cases) {
    ReadScores(p);
    for (float t : c.losses) RecordLoss(p, t);
    ExpectTable({100000, 100000, 100000}, c.table);
  }
}

TEST_F(ScoreTest, WritesTwoLinesInZonesOfFourteen) {
  WriteScores(p);
  EXPECT_EQ(FileBytes("qorscore.dat"), kStartFile);
  // The fourth entry is not written. In the losses, -2 has its minus at column 29, where the
  // others have a blank.
  p.game.SucceededTimes = {40, 45, 1234567, 0};
  p.game.FailedTimes = {300, 7, -2, 0};
  WriteScores(p);
  EXPECT_EQ(FileBytes("qorscore.dat"),
            " 40            45            1234567 \r\n"
            " 300           7            -2 \r\n");
  EXPECT_FALSE(fs::exists("qorscore.$$$"));
  // Read back, the table is the same.
  Program again;
  ReadScores(again);
  // Whole arrays are compared here, so the fourth entry, which the file does not carry, must match
  // too; it is 0 on both sides.
  EXPECT_EQ(again.game.SucceededTimes, p.game.SucceededTimes);
  EXPECT_EQ(again.game.FailedTimes, p.game.FailedTimes);
}

TEST_F(ScoreTest, ReadsSixNumbersSeparatedByBlanksCommasOrLineEnds) {
  // The last case passes its length, 26 with the closing NUL, because a C string would end at the
  // NUL after the 4. That NUL is skipped in reading, so "4", NUL, "0" gives 40. The literal is
  // split there because "\00" would be a single escape.
  struct Case {
    std::string bytes;
  } cases[] = {
      {" 40            45            50 \r\n 30            20            10 \r\n"},
      {"40,45,50\r\n30,20,10\r\n"},
      {"40 45 50\n30 20 10\n"},
      {"40 45 50 30 20 10"},
      {"40 45 50\r\n30 20 10 and anything after the sixth number"},
      {"40 45 50\r\n30 20 10\x1a garbage"},
      {std::string("4\0" "0 45 +50\r\n3e1 20.0 10\r\n", 26)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    WriteBytes("qorscore.dat", c.bytes);
    // Set to 1 beforehand so that the 0 expected below can only come from ReadScores.
    p.editor.GamePlayed = 1;
    ReadScores(p);
    ExpectTable({40, 45, 50}, {30, 20, 10});
    EXPECT_EQ(p.editor.GamePlayed, 0);
    EXPECT_EQ(p.game.RankLabels, (std::array<std::string, 3>{"1st", "2nd", "3rd"}));
    EXPECT_EQ(FileBytes("qorscore.dat"), c.bytes);  // reading leaves the file as it was
  }
}

TEST_F(ScoreTest, DamagedFileCountsAsNoneAndStays) {
  const std::string cases[] = {
      "40 45 50\r\n30 20\r\n",       // ends before six numbers
      "40 45 50\r\n30 20 \x1a 10\r\n",  // ends (Ctrl-Z) before six numbers
      "40 45 fifty\r\n30 20 10\r\n",  // text where a number is expected
      "40 45 50\r\n30 2O 10\r\n",     // a letter O in a number
      "40 45 nan\r\n30 20 10\r\n",    // not a decimal number
      "40 45 0x10\r\n30 20 10\r\n",
      "40 45 1e99\r\n30 20 10\r\n",   // beyond single precision
      "\r\n\r\n",
  };
  for (const std::string& bytes : cases) {
    SCOPED_TRACE(bytes);
    // Puts a 3 in the table first, so the check shows that a damaged file resets the table instead
    // of leaving old times. Good numbers ahead of the damage, such as 40 and 45, are not kept
    // either.
    RecordWin(p, 3);
    WriteBytes("qorscore.dat", bytes);
    ReadScores(p);
    ExpectTable({100000, 100000, 100000}, {0, 0, 0});
    EXPECT_EQ(FileBytes("qorscore.dat"), bytes);
  }
}

TEST_F(ScoreTest, MissingFileIsNotCreatedAndEmptyFileIsDeleted) {
  ReadScores(p);
  EXPECT_FALSE(fs::exists("qorscore.dat"));
  // Writing an empty string still creates the file, with a length of 0.
  WriteBytes("qorscore.dat", "");
  ReadScores(p);
  EXPECT_FALSE(fs::exists("qorscore.dat"));
  ExpectTable({100000, 100000, 100000}, {0, 0, 0});
}

TEST_F(ScoreTest, UnreadableFileCountsAsNone) {
  fs::create_directory("qorscore.dat");
  // With a file inside, the directory cannot be removed by a plain delete, the way an empty score
  // file is.
  WriteBytes("qorscore.dat/inside", "x");
  RecordWin(p, 3);
  ReadScores(p);
  ExpectTable({100000, 100000, 100000}, {0, 0, 0});
  EXPECT_TRUE(fs::is_directory("qorscore.dat"));
}

TEST_F(ScoreTest, FailedWriteLeavesTheOldFileAndNoWorkFile) {
  // The score file's place holds a directory: the rename fails.
  fs::create_directory("qorscore.dat");
  WriteBytes("qorscore.dat/inside", "x");
  RecordWin(p, 3);
  // A failed save is swallowed: the caller gets no exception, and the work file is cleaned up.
  EXPECT_NO_THROW(WriteScores(p));
  EXPECT_TRUE(fs::is_directory("qorscore.dat"));
  EXPECT_FALSE(fs::exists("qorscore.$$$"));
  fs::remove_all("qorscore.dat");
  // The work file cannot be created: the old score file stays as it was.
  WriteBytes("qorscore.dat", "1 2 3\r\n4 5 6\r\n");
  // A directory with content now takes the work file's name. Since the table never reaches
  // qorscore.dat except by the rename, the old scores survive.
  fs::create_directory("qorscore.$$$");
  WriteBytes("qorscore.$$$/inside", "x");
  EXPECT_NO_THROW(WriteScores(p));
  EXPECT_EQ(FileBytes("qorscore.dat"), "1 2 3\r\n4 5 6\r\n");
}

// A work file left behind by an interrupted write is replaced, not written
// through, and does not stop the scores from being saved.
TEST_F(ScoreTest, LeftoverWorkFileIsReplaced) {
  WriteBytes("other.txt", "keep");
  struct Case {
    const char* what;
    void (*leave)();
  } cases[] = {
      {"a file", [] { WriteBytes("qorscore.$$$", "1 2"); }},
      {"a link", [] { fs::create_symlink("other.txt", "qorscore.$$$"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // With the score file gone, the start table found below must come from this case's write.
    fs::remove("qorscore.dat");
    c.leave();
    WriteScores(p);
    EXPECT_EQ(FileBytes("qorscore.dat"), kStartFile);
    // symlink_status looks at the name itself, so a link left behind counts even if its target is
    // missing.
    EXPECT_FALSE(fs::exists(fs::symlink_status("qorscore.$$$")));
    EXPECT_EQ(FileBytes("other.txt"), "keep");
  }
}

TEST_F(ScoreTest, ShownBesideTheBoard) {
  auto s = StartedSession();
  Program& q = s->program;
  // A time shows at most its last six digits, right-aligned: 1000000 appears as 000000.
  q.game.SucceededTimes = {40, 1000000, 100000, 0};
  q.game.FailedTimes = {123456, 0, -5, 0};
  ShowScores(q);
  EXPECT_EQ(TextAt(q, 10, 49, 24), "     Succeeded    Failed");
  EXPECT_EQ(TextAt(q, 12, 49, 24), "1st :       40    123456");
  EXPECT_EQ(TextAt(q, 13, 49, 24), "2nd :   000000         0");
  EXPECT_EQ(TextAt(q, 14, 49, 24), "3rd :   100000        -5");
}

// The file reaches the disk only when the program quits after the game.
TEST(ScoreFile, WrittenAtQuitOnlyAfterTheGame) {
  // The first right click is on QUIT, the second on "Do it!" in the confirmation; the same
  // positions serve in the editor and in the game.
  const std::string quit = "click right 300 340\nclick right 300 260\n";
  struct Case {
    const char* what;
    std::string before, script;
    bool written;
  } cases[] = {
      {"no file, quit from the editor", "", quit, false},
      {"a file, quit from the editor", "1 2 3\r\n4 5 6\r\n", quit, false},
      {"no file, quit from the game", "", kGesture + quit, true},
      {"a file, quit from the game", "1,2,3\r\n4,5,6\r\n", kGesture + quit, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    if (!c.before.empty()) WriteBytes("qorscore.dat", c.before);
    auto s = Session(c.script);
    EXPECT_EQ(RunScript(*s), 0);
    EXPECT_EQ(s->program.machine.display.text[0].code, 0u);  // Quit cleared the screen
    if (!c.written) {
      EXPECT_EQ(fs::exists("qorscore.dat"), !c.before.empty());
      if (!c.before.empty()) {
        EXPECT_EQ(FileBytes("qorscore.dat"), c.before);
      }
    } else if (c.before.empty()) {
      EXPECT_EQ(FileBytes("qorscore.dat"), kStartFile);
    } else {
      // The commas of the old file have become zones, which shows that it was read in and written
      // anew, not merely left in place.
      EXPECT_EQ(FileBytes("qorscore.dat"),
                " 1             2             3 \r\n"
                " 4             5             6 \r\n");
    }
  }
}
