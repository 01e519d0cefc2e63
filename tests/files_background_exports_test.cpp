// A save's exports made on the host's worker: the save returns with the BDF
// written, the TrueType, WOFF2, CSS and installed copy follow when the job
// has run; a newer save supersedes an older job; a failure is told, on the
// message line in red; the program's end waits for the jobs.
#include <map>
#include <utility>
#include <vector>

#include "app/font_session.h"
#include "editor/message_line.h"
#include "files_test_support.h"
#include "fonts/font_document.h"
#include "fonts/font_exports.h"
#include "fonts/font_install.h"
#include "fonts/truetype_writer.h"
#include "fonts/web_font.h"
#include "hosts/worker_thread.h"
#include "platform/woff2_codec.h"

namespace {

const std::string kFonts = std::string(TESSERKA_SOURCE_DIR) + "/tests/data/fonts/";

// A worker that runs a job only when the test says so (or a wait asks for
// it), each job whole, in the order they were started.
struct FakeWorker {
  std::map<int, std::function<void()>> waiting;
  int last = 0;
  void Serve(HostServices& host) {
    host.startWork = [this](std::function<void()> work) {
      waiting[++last] = std::move(work);
      return last;
    };
    host.takeWork = [this](int job, bool wait) {
      if (waiting.count(job) == 0) return true;
      if (!wait) return false;
      RunUpTo(job);
      return true;
    };
  }
  // Runs the jobs up to job, oldest first, as the window's thread does.
  void RunUpTo(int job) {
    while (!waiting.empty() && waiting.begin()->first <= job) {
      std::function<void()> work = std::move(waiting.begin()->second);
      waiting.erase(waiting.begin());
      work();
    }
  }
};

const char* const kExports[] = {"kiri.ttf", "kiri.woff2", "kiri.css"};

struct BackgroundSave {
  ScratchDir dir;
  std::unique_ptr<HeadlessSession> s = StartedSession();
  Program& p = s->program;
  FakeWorker worker;
  std::vector<std::string> rescanned;
  std::string installed;
  BackgroundSave() {
    worker.Serve(p.services);
    p.services.rescanFonts = [this](const std::string& folder) {
      rescanned.push_back(folder);
      return true;
    };
    setenv("XDG_DATA_HOME", (dir.path / "data").c_str(), 1);
    installed = InstalledFontPath(UserFontFolder(), "Kiri Gaiji");
    std::filesystem::create_directories(std::filesystem::path(installed).parent_path());
    WriteBytes(installed, "old");
    WriteBytes("kiri.bdf", FileBytes(kFonts + "foreign.bdf"));
    for (const char* name : kExports) WriteBytes(name, "old");
    std::string error;
    EXPECT_TRUE(OpenFontLeavingPage(*s, "kiri.bdf", error)) << error;
    p.machine.host.step = nullptr;  // polls past the script's end do nothing
    PickCharacter(p, 0xE002, 1);
  }
  ~BackgroundSave() { unsetenv("XDG_DATA_HOME"); }
  // Sets one more cell of grid 1 and saves with Ctrl+S's function; the font
  // as saved.
  PatternFont SaveWithCell(int column) {
    GridCell(p.editor, 1, 2, column) = '#';
    SaveCharacterKey(p);
    EXPECT_FALSE(CharacterChanged(p));
    return p.font.font;
  }
};

std::string Woff2Of(const std::string& ttf) {
  std::string woff2;
  EXPECT_TRUE(EncodeWoff2(ttf, woff2));
  return woff2;
}

// Every export holds the saved font: the same bytes the foreground made.
void ExpectExportsOf(const BackgroundSave& f, const PatternFont& font, const std::string& what) {
  const std::string ttf = TrueTypeFont(font);
  EXPECT_EQ(FileBytes("kiri.ttf"), ttf) << what;
  // The WOFF2 comes from the TrueType form whose contours start at their top.
  EXPECT_EQ(FileBytes("kiri.woff2"), Woff2Of(TrueTypeFont(font, ContourStart::AtLeft))) << what;
  EXPECT_EQ(FileBytes("kiri.css"), FontFaceCss(font, "kiri")) << what;
  EXPECT_EQ(FileBytes(f.installed), ttf) << what;
}

std::string MessageRow(Program& p) { return TextLayerLines(Screen(p)).substr(81 * (kMessageRow - 1), 80); }

TEST(BackgroundExports, TheSaveReturnsWithTheFontWrittenAndTheExportsFollow) {
  BackgroundSave f;
  const std::string before = FileBytes("kiri.bdf");
  const PatternFont saved = f.SaveWithCell(5);
  EXPECT_NE(FileBytes("kiri.bdf"), before);
  for (const char* name : kExports) EXPECT_EQ(FileBytes(name), "old") << name;
  EXPECT_EQ(FileBytes(f.installed), "old");
  EXPECT_EQ(f.p.message.text, "U+E002 saved into kiri.bdf, writing kiri.ttf, .woff2, .css and the installed copy ...");
  EXPECT_NE(MessageRow(f.p).find("writing kiri.ttf, .woff2"), std::string::npos) << MessageRow(f.p);
  FinishExports(f.p, false);
  EXPECT_FALSE(ShowExportsState(f.p));  // the job still runs
  f.worker.RunUpTo(1);
  FinishExports(f.p, false);
  ExpectExportsOf(f, saved, "after the job");
  EXPECT_EQ(f.rescanned.size(), 1u);
  EXPECT_TRUE(f.p.exports.jobs.empty());
  EXPECT_FALSE(ShowExportFailure(f.p));
  // Once they are written, the line says only what the save did.
  EXPECT_TRUE(ShowExportsState(f.p));
  EXPECT_EQ(f.p.message.text, "U+E002 saved into kiri.bdf");
  EXPECT_EQ(MessageRow(f.p), "     U+E002 saved into kiri.bdf" + std::string(49, ' '));
}

TEST(BackgroundExports, ASaveWithoutExportsBesideItTellsTheSaveAloneAndStartsNoJob) {
  BackgroundSave f;
  for (const char* name : kExports) std::filesystem::remove(name);
  std::filesystem::remove(f.installed);
  f.SaveWithCell(5);
  EXPECT_EQ(f.worker.last, 0);
  EXPECT_EQ(f.p.message.text, "U+E002 saved into kiri.bdf");
  for (const char* name : kExports) EXPECT_FALSE(std::filesystem::exists(name)) << name;
}

TEST(BackgroundExports, TheNewestSaveWinsAndAnOlderJobWritesNothingOnceSuperseded) {
  const struct {
    const char* order;
    bool firstRunsBeforeTheSecondSave;
  } cases[] = {{"both saves, then the jobs", false}, {"the first job done before the second save", true}};
  for (const auto& c : cases) {
    BackgroundSave f;
    const PatternFont first = f.SaveWithCell(5);
    if (c.firstRunsBeforeTheSecondSave) {
      f.worker.RunUpTo(1);
      ExpectExportsOf(f, first, c.order);
    }
    const PatternFont latest = f.SaveWithCell(9);
    f.worker.RunUpTo(1);
    // The older job, superseded, leaves the files as they were.
    if (!c.firstRunsBeforeTheSecondSave) {
      EXPECT_EQ(FileBytes("kiri.ttf"), "old") << c.order;
    }
    f.worker.RunUpTo(2);
    FinishExports(f.p, false);
    ExpectExportsOf(f, latest, c.order);
    EXPECT_TRUE(f.p.exports.jobs.empty()) << c.order;
    EXPECT_FALSE(TakeExportFailure(f.p.exports)) << c.order;
  }
}

TEST(BackgroundExports, AFailedExportIsShownOnTheMessageLineInRed) {
  const struct {
    const char* what;
    bool afterTheSave;  // the job takes the host's services with it when the save starts it
    std::function<void(BackgroundSave&)> breakIt;
    std::string error;
  } cases[] = {
      {"the TrueType cannot be written", true,
       [](BackgroundSave&) {
         // A folder in the file's place cannot be renamed over.
         std::filesystem::remove("kiri.ttf");
         std::filesystem::create_directory("kiri.ttf");
       },
       ": saved, but kiri.ttf: Is a directory, no export written!"},
      {"the encoder refuses", false,
       [](BackgroundSave& f) { f.p.services.woff2 = [](const std::string&, std::string&) { return false; }; },
       ": saved, but kiri.woff2 cannot be made (the WOFF2 encoder refused the font), no export written!"},
      {"the rescan fails", false,
       [](BackgroundSave& f) { f.p.services.rescanFonts = [](const std::string&) { return false; }; },
       ": saved, but the installed copy was not refreshed (FOLDER: fontconfig could not rescan the folder)!"},
  };
  for (const auto& c : cases) {
    BackgroundSave f;
    if (!c.afterTheSave) c.breakIt(f);
    f.SaveWithCell(5);
    if (c.afterTheSave) c.breakIt(f);
    f.worker.RunUpTo(1);
    FinishExports(f.p, false);
    ASSERT_TRUE(ShowExportFailure(f.p)) << c.what;
    std::string error = c.error;
    if (const size_t at = error.find("FOLDER"); at != std::string::npos)
      error.replace(at, 6, std::filesystem::path(f.installed).parent_path().string());
    EXPECT_EQ(f.p.message.text, "kiri.bdf" + error) << c.what;
    EXPECT_EQ(f.p.message.colour, Colour::Red) << c.what;
    EXPECT_FALSE(ShowExportsState(f.p)) << c.what;  // the failure stays on the line
    EXPECT_FALSE(CharacterChanged(f.p)) << c.what;  // the BDF is saved
    EXPECT_FALSE(TakeExportFailure(f.p.exports)) << c.what;
  }
}

// The TrueType, the WOFF2 and the CSS are replaced all or none: one that
// cannot be written (a folder in its place) leaves the others as they were,
// the installed copy is not refreshed, and the failure is told.
TEST(BackgroundExports, AnExportThatCannotBeWrittenLeavesEveryOtherAsItWas) {
  for (const std::string broken : kExports) {
    BackgroundSave f;
    f.SaveWithCell(5);
    std::filesystem::remove(broken);
    std::filesystem::create_directory(broken);
    f.worker.RunUpTo(1);
    FinishExports(f.p, false);
    ASSERT_TRUE(ShowExportFailure(f.p)) << broken;
    EXPECT_EQ(f.p.message.text, "kiri.bdf: saved, but " + broken + ": Is a directory, no export written!");
    for (const std::string name : kExports)
      if (name != broken) {
        EXPECT_EQ(FileBytes(name), "old") << broken << " broken, " << name;
      }
    EXPECT_EQ(FileBytes(f.installed), "old") << broken;
    EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{"data", "kiri.bdf", "kiri.css", "kiri.ttf", "kiri.woff2"}))
        << "no temporary file stays beside the font";
  }
}

TEST(BackgroundExports, ASupersededJobsFailureIsNotTold) {
  BackgroundSave f;
  f.p.services.woff2 = [](const std::string&, std::string&) { return false; };
  f.SaveWithCell(5);
  f.p.services.woff2 = EncodeWoff2;
  f.worker.RunUpTo(1);  // fails, but is superseded by the save below before it is taken
  const PatternFont latest = f.SaveWithCell(9);
  f.worker.RunUpTo(2);
  FinishExports(f.p, false);
  EXPECT_FALSE(TakeExportFailure(f.p.exports));
  ExpectExportsOf(f, latest, "the newer save");
}

// The whole program on a script that saves, with the job run by the fake.
TEST(BackgroundExports, TheProgramsEndWaitsForTheJobs) {
  ScratchDir dir;
  FakeWorker worker;
  WriteBytes("kiri.bdf", FileBytes(kFonts + "foreign.bdf"));
  for (const char* name : {"kiri.ttf", "kiri.css"}) WriteBytes(name, "old");
  auto s = Session("type E003\nkey enter\nclick left 28 28\nkey ctrl+s\nclick left 28 44\nkey ctrl+s\n");
  worker.Serve(s->program.services);
  testing::internal::CaptureStderr();
  RunHeadless(*s, {"kiri.bdf"});
  // Only what reading the font let pass, at start-up.
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "tesserka: kiri.bdf: line 70: 1 glyph without a code point (no ENCODING, or ENCODING -1) is kept in the "
            "file untouched but not read\n");
  EXPECT_EQ(worker.last, 2);  // each save started a job, both still waiting at the end
  EXPECT_TRUE(worker.waiting.empty());
  OpenFont read;
  std::string error;
  ASSERT_TRUE(ReadFontFile("kiri.bdf", 16, read, error)) << error;
  EXPECT_EQ(FileBytes("kiri.ttf"), TrueTypeFont(read.font));
  EXPECT_EQ(FileBytes("kiri.css"), FontFaceCss(read.font, "kiri"));
}

// The editor loop takes the finished jobs at its passes: once the job has
// run, the message line says what the save did, or the export's failure in
// red.
TEST(BackgroundExports, TheEditorLoopTellsTheJobsEndOnTheMessageLine) {
  const struct {
    const char* what;
    bool refusingEncoder;
    std::string message;
    Colour colour;
  } cases[] = {
      {"written", false, "U+E003 saved into kiri.bdf", Colour::White},
      {"refused", true,
       "kiri.bdf: saved, but kiri.woff2 cannot be made (the WOFF2 encoder refused the font), no export written!",
       Colour::Red},
  };
  for (const auto& c : cases) {
    ScratchDir dir;
    FakeWorker worker;
    WriteBytes("kiri.bdf", FileBytes(kFonts + "foreign.bdf"));
    for (const char* name : kExports) WriteBytes(name, "old");
    bool ran = false;
    HeadlessOptions options;
    // Once the save's commands are used up, the job runs; a few more passes
    // of the editor loop follow before the script ends.
    options.scriptUsedUp = [&](HeadlessSession& s) {
      if (std::exchange(ran, true)) return;
      EXPECT_EQ(s.program.message.text.find("U+E003 saved into kiri.bdf, writing kiri.ttf"), 0u) << c.what;
      worker.RunUpTo(worker.last);
      std::string error;
      std::vector<ScriptCommand> more;
      ASSERT_TRUE(ParseScript("wait 4\n", more, error)) << error;
      s.script.insert(s.script.end(), more.begin(), more.end());
    };
    auto s = Session("type E003\nkey enter\nclick left 28 28\nkey ctrl+s\nwait 2\n", options);
    worker.Serve(s->program.services);
    if (c.refusingEncoder) s->program.services.woff2 = [](const std::string&, std::string&) { return false; };
    RunHeadless(*s, {"kiri.bdf"});
    EXPECT_TRUE(ran) << c.what;
    EXPECT_EQ(worker.last, 1) << c.what;
    EXPECT_EQ(s->program.message.text, c.message) << c.what;
    EXPECT_EQ(s->program.message.colour, c.colour) << c.what;
  }
}

// The window's worker: jobs run on its thread one at a time in the order
// started; two saves, then the program's end, leave the latest save's exports.
TEST(BackgroundExports, TheWorkerThreadRunsJobsInOrderAndLeavesTheLatestSave) {
  {
    WorkerThread worker;
    std::vector<int> ran;  // written by the thread only, read after it has ended
    int jobs[20];
    for (int k = 0; k < 20; ++k) jobs[k] = StartWorkerJob(worker, [&ran, k] { ran.push_back(k); });
    EXPECT_TRUE(TakeWorkerJob(worker, jobs[19], true));
    EXPECT_TRUE(TakeWorkerJob(worker, jobs[3], false));  // an older one is done too
    EndWorkerThread(worker);
    std::vector<int> order(20);
    for (int k = 0; k < 20; ++k) order[static_cast<size_t>(k)] = k;
    EXPECT_EQ(ran, order);
  }
  BackgroundSave f;
  WorkerThread worker;
  ServeWorkInBackground(f.p.services, worker);
  f.SaveWithCell(5);
  const PatternFont latest = f.SaveWithCell(9);
  FinishExports(f.p, true);
  ExpectExportsOf(f, latest, "the worker thread");
  EXPECT_TRUE(f.p.exports.jobs.empty());
  EXPECT_FALSE(TakeExportFailure(f.p.exports));
}

}  // namespace
