// A save's WOFF2 made on the host's worker: the save returns with the BDF,
// TrueType and CSS written, the WOFF2 follows at a later poll; a newer save
// supersedes an older job; a failure is told; the program's end waits.
#include <map>

#include "files/font_document.h"
#include "files/truetype_writer.h"
#include "files_test_support.h"
#include "hosts/woff2_worker.h"
#include "platform/woff2_codec.h"

namespace {

const std::string kFonts = std::string(TESSERKA_SOURCE_DIR) + "/tests/data/fonts/";

// Background jobs the test finishes when it chooses; a wait finishes one
// at once.
struct FakeWorker {
  struct Job {
    std::string ttf;
    bool done = false, refused = false;
  };
  std::map<int, Job> jobs;
  int last = 0;
  bool refuseAll = false;
  void Serve(Host& host) {
    host.startWoff2 = [this](std::string ttf) {
      jobs[++last] = Job{std::move(ttf), refuseAll, refuseAll};
      return last;
    };
    host.takeWoff2 = [this](int job, bool wait, bool& encoded, std::string& woff2) {
      const Job j = jobs.at(job);
      if (!j.done && !wait) return false;
      jobs.erase(job);
      encoded = !j.refused && EncodeWoff2(j.ttf, woff2);
      return true;
    };
  }
};

struct BackgroundSave {
  ScratchDir dir;
  std::unique_ptr<HeadlessSession> s = StartedSession();
  Program& p = s->program;
  FakeWorker worker;
  BackgroundSave() {
    worker.Serve(p.machine.host);
    WriteBytes("kiri.bdf", FileBytes(kFonts + "foreign.bdf"));
    for (const char* name : {"kiri.ttf", "kiri.woff2", "kiri.css"}) WriteBytes(name, "old");
    std::string error;
    EXPECT_TRUE(OpenFontLeavingPage(*s, "kiri.bdf", error)) << error;
    p.machine.host.step = nullptr;  // polls past the script's end do nothing but finish jobs
    PickCharacter(p, 0xE002, 1);
  }
  // Sets one more cell of grid 1 and saves; the TrueType of that save.
  std::string SaveWithCell(int column) {
    GridCell(p.editor, 1, 2, column) = '#';
    std::string error;
    EXPECT_TRUE(SaveCharacter(p, error)) << error;
    return TrueTypeFont(p.font.font);
  }
};

std::string Woff2Of(const std::string& ttf) {
  std::string woff2;
  EXPECT_TRUE(EncodeWoff2(ttf, woff2));
  return woff2;
}

TEST(BackgroundWoff2, TheSaveReturnsFirstAndTheWoff2FollowsAtAPoll) {
  BackgroundSave f;
  const std::string ttf = f.SaveWithCell(5);
  EXPECT_FALSE(CharacterChanged(f.p));
  EXPECT_EQ(FileBytes("kiri.ttf"), ttf);
  EXPECT_NE(FileBytes("kiri.css"), "old");
  PollHost(f.p.machine, true);
  EXPECT_EQ(FileBytes("kiri.woff2"), "old");  // the job still runs
  f.worker.jobs.at(1).done = true;
  PollHost(f.p.machine, false);
  EXPECT_EQ(FileBytes("kiri.woff2"), Woff2Of(ttf));
  EXPECT_TRUE(f.p.machine.woff2Exports.empty());
  EXPECT_FALSE(TakeExportFailure(f.p.machine));
}

TEST(BackgroundWoff2, TheLatestSaveWinsWhicheverJobFinishesFirst) {
  const struct {
    const char* order;
    std::vector<std::vector<int>> polls;  // the jobs finished before each poll
  } cases[] = {
      {"older first", {{1}, {2}}},
      {"newer first", {{2}, {1}}},
      {"both at one poll", {{1, 2}}},
  };
  for (const auto& c : cases) {
    BackgroundSave f;
    f.SaveWithCell(5);
    const std::string latest = f.SaveWithCell(9);
    for (const std::vector<int>& finished : c.polls) {
      for (int job : finished) f.worker.jobs.at(job).done = true;
      PollHost(f.p.machine, true);
      // The older job's bytes never reach the file.
      const std::string now = FileBytes("kiri.woff2");
      EXPECT_TRUE(now == "old" || now == Woff2Of(latest)) << c.order;
    }
    EXPECT_EQ(FileBytes("kiri.woff2"), Woff2Of(latest)) << c.order;
    EXPECT_TRUE(f.p.machine.woff2Exports.empty()) << c.order;
  }
}

TEST(BackgroundWoff2, AFailedJobIsToldAndLeavesTheOldFile) {
  const struct {
    const char* what;
    bool refused;
    std::string error;
  } cases[] = {
      {"encoder refuses", true, ": saved, but kiri.woff2 cannot be made (the WOFF2 encoder refused the font)!"},
      {"file cannot be written", false, ": saved, but kiri.woff2 cannot be written!"},
  };
  for (const auto& c : cases) {
    BackgroundSave f;
    f.SaveWithCell(5);
    f.worker.jobs.at(1).done = true;
    f.worker.jobs.at(1).refused = c.refused;
    // A folder in the file's place cannot be renamed over.
    if (!c.refused) {
      std::filesystem::remove("kiri.woff2");
      std::filesystem::create_directory("kiri.woff2");
    }
    PollHost(f.p.machine, true);
    const std::optional<ExportFailure> failure = TakeExportFailure(f.p.machine);
    ASSERT_TRUE(failure) << c.what;
    EXPECT_EQ(failure->font, "kiri.bdf") << c.what;
    EXPECT_EQ(failure->error, c.error) << c.what;
    if (c.refused) {
      EXPECT_EQ(FileBytes("kiri.woff2"), "old") << c.what;
    } else {
      EXPECT_TRUE(std::filesystem::is_directory("kiri.woff2")) << c.what;
    }
    EXPECT_FALSE(CharacterChanged(f.p)) << c.what;  // the BDF is saved
    EXPECT_FALSE(TakeExportFailure(f.p.machine)) << c.what;
  }
}

// The whole program on a script that saves, with the job run by the fake.
struct ProgramRun {
  ScratchDir dir;
  FakeWorker worker;
  std::string shown, err;
  int status = -1;
  explicit ProgramRun(const std::string& script, bool refuse) {
    WriteBytes("kiri.bdf", FileBytes(kFonts + "foreign.bdf"));
    for (const char* name : {"kiri.ttf", "kiri.woff2"}) WriteBytes(name, "old");
    auto s = Session("type E003\nkey enter\nclick left 28 28\nkey ctrl+s\n" + script);
    worker.refuseAll = refuse;
    worker.Serve(s->program.machine.host);
    testing::internal::CaptureStderr();
    status = RunHeadless(*s, {"kiri.bdf"});
    err = testing::internal::GetCapturedStderr();
    shown = FileBytes("shown.txt");
  }
};

TEST(BackgroundWoff2, TheProgramsEndWaitsForARunningJob) {
  ProgramRun run("", false);
  EXPECT_EQ(run.worker.last, 1);  // the save started a job, still running at the end
  EXPECT_TRUE(run.worker.jobs.empty());
  EXPECT_EQ(FileBytes("kiri.woff2"), Woff2Of(FileBytes("kiri.ttf")));
  EXPECT_EQ(run.err, "");
}

TEST(BackgroundWoff2, AFailureIsShownOnTheFileDialogsPage) {
  ProgramRun run("move 300 300\ntext shown.txt\n" + dialog_clicks::kCancelClick, true);
  EXPECT_NE(run.shown.find("File : kiri.bdf: saved, but kiri.woff2 cannot be made"), std::string::npos) << run.shown;
  EXPECT_EQ(FileBytes("kiri.woff2"), "old");
}

// The window's worker: real threads and the real encoder; two saves, then
// the program's end, leave the latest save's WOFF2.
TEST(BackgroundWoff2, TheWorkerThreadsLeaveTheLatestSave) {
  BackgroundSave f;
  Woff2Worker worker;
  worker.encode = EncodeWoff2;
  ServeWoff2InBackground(f.p.machine.host, worker);
  f.SaveWithCell(5);
  const std::string latest = f.SaveWithCell(9);
  FinishWoff2Exports(f.p.machine, true);
  EXPECT_EQ(FileBytes("kiri.woff2"), Woff2Of(latest));
  EXPECT_TRUE(worker.jobs.empty());
  EXPECT_FALSE(TakeExportFailure(f.p.machine));
}

}  // namespace
