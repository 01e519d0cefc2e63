// The whole program through the headless runner: the editor loop and its
// dispatch, the confirmation dialog, CLEAR, QUIT, the hidden gesture, closing
// the window, the no-mouse screen and the NEC convention.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "app/editor_loop.h"
#include "editor/editor_screen.h"
#include "editor/pattern_store.h"
#include "test_support.h"

namespace {

// Rows count from 1, but offsets in the returned string count from 0, so offset 37 is text column
// 38. For row 3 the loop steps past two newlines, and the row comes back without its own newline.
std::string TextRow(const Program& p, int row) {
  std::string lines = TextLayerLines(p.machine.display);
  size_t start = 0;
  for (int r = 1; r < row; ++r) start = lines.find('\n', start) + 1;
  return lines.substr(start, lines.find('\n', start) - start);
}

// Reads page 0 directly and not the composed picture, so text lying over a dot does not disturb
// the check. Text is tested separately through TextRow.
int PageDot(const Program& p, int x, int y) { return ColourNumber(DotAt(p.machine.display, 0, x, y)); }

// Runs fn right after the given input step (counted from 1).
void AfterStep(HeadlessSession& s, uint64_t step, std::function<void(Program&)> fn) {
  // The hook already installed is kept and runs first, so several AfterStep calls stack, and fn
  // sees the machine with that step's input delivered. If the run ends before the step, fn does
  // not run, so a caller's flag should start at the value that fails its check.
  auto inner = s.program.machine.host.step;
  // The pointer is captured by value and stays good after AfterStep returns, because the hook is
  // stored inside the session it points to. Locals that fn captures by reference must last until
  // the run has ended.
  HeadlessSession* session = &s;
  s.program.machine.host.step = [inner, session, step, fn](bool pointerPoll) {
    inner(pointerPoll);
    if (session->steps == step) fn(session->program);
  };
}

// A text cell is 8 by 16 dots on the 640 x 400 screen, so offset 37 starts at x = 296, row 17
// spans y 256 to 271 and row 18 spans 272 to 287. The two sampled dots therefore lie in the boxes
// behind the words. The CLEAR and QUIT dialogs both pass this check.
bool DialogShown(const Program& p) {
  return TextRow(p, 17).substr(37, 6) == "Do it!" && TextRow(p, 18).substr(37, 6) == "Cancel" &&
         PageDot(p, 300, 260) == 5 && PageDot(p, 300, 280) == 1;
}
bool DialogGone(const Program& p) {
  // Text and dots are separate layers, so both must be empty. The scan covers the whole area of
  // the two boxes, edges included, and would catch a leftover border line that single samples
  // could miss.
  for (int y = 256; y <= 288; ++y)
    for (int x = 290; x <= 348; ++x)
      if (PageDot(p, x, y) != 0) return false;
  return TextRow(p, 17).substr(37, 6) == "      " && TextRow(p, 18).substr(37, 6) == "      ";
}

// At mesh 16 a cell is 16 dots wide and grid 1 starts at (20, 20): (100 - 20) / 16 = 5 gives
// column 6, and (60 - 20) / 16 = 2.5 gives row 3. x = 100 is itself the left line of column 6, so
// a click on that line belongs to the cell to its right.
TEST(EditorLoopTest, ClickOn100By60SetsRow3Column6OfGrid1) {
  auto s = Session("click left 100 60\nwait 1\n");
  EXPECT_EQ(RunScript(*s), 0);
  Program& p = s->program;
  EXPECT_EQ(GridCell(p.editor, 1, 3, 6), '#');
  // Counts over the full 64 x 64 storage of both grids, not just the 16 x 16 visible square, so a
  // stray cell set out of sight fails too.
  int set = 0;
  for (int r = 1; r <= 64; ++r)
    for (int c = 1; c <= 64; ++c) set += GridCell(p.editor, 1, r, c) == '#' || GridCell(p.editor, 2, r, c) == '#';
  EXPECT_EQ(set, 1);
  // The whole cell is white up to its lines.
  for (int y = 53; y <= 67; ++y)
    for (int x = 101; x <= 115; ++x) ASSERT_EQ(PageDot(p, x, y), 7) << x << "," << y;
  // The lines at x = 100 and x = 116 border the cell and must keep their own colour 3 when the
  // inside is filled.
  EXPECT_EQ(PageDot(p, 100, 60), 3);
  EXPECT_EQ(PageDot(p, 116, 60), 3);
  // The readouts follow the click: row 20 gives the cell as row then column, row 24 the pointer as
  // x then y.
  EXPECT_EQ(TextRow(p, 20).substr(36, 9), "[  3,  6]");
  EXPECT_EQ(TextRow(p, 24).substr(36, 9), "(100, 60)");
}

TEST(EditorLoopTest, ARightClickResetsAndBothGridsAnswer) {
  auto s = Session(
      "click left 400 30\n"
      "click left 30 30\n"
      "click right 30 30\n"
      "click left 618 275\n");
  RunScript(*s);
  Program& p = s->program;
  // Grid 2 starts at x = 363, so (400 - 363) / 16 = 2.3 falls in column 3.
  EXPECT_EQ(GridCell(p.editor, 2, 1, 3), '#');
  EXPECT_EQ(GridCell(p.editor, 1, 1, 1), '-');
  EXPECT_EQ(PageDot(p, 28, 28), 0);
  // The far corner of grid 2: (618 - 363) / 16 = 15.9 gives column 16 and (275 - 20) / 16 = 15.9
  // gives row 16.
  EXPECT_EQ(GridCell(p.editor, 2, 16, 16), '#');
  EXPECT_EQ(PageDot(p, 611, 268), 7);
}

TEST(EditorLoopTest, AHeldButtonDrawsATrailAndTheRightOneErasesIt) {
  auto s = Session(
      "move 30 30\npress left\nmove 46 30\nmove 62 30\nmove 78 40\nmove 78 56\nrelease left\n"
      "move 46 30\npress right\nmove 62 30\nrelease right\n");
  RunScript(*s);
  EditorState& e = s->program.editor;
  // Set along the path while the left button was held; the right button,
  // held from (46, 30) to (62, 30), erased cells (1, 2) and (1, 3).
  EXPECT_EQ(GridRow(e, 1, 1).substr(0, 5), "#----");
  // The pointer jumps from (1,3) to (2,4), and no neighbouring cell is filled in between.
  EXPECT_EQ(GridRow(e, 1, 2).substr(0, 5), "---#-");
  EXPECT_EQ(GridRow(e, 1, 3).substr(0, 5), "---#-");
  EXPECT_EQ(GridRow(e, 1, 4).substr(0, 5), "-----");
  EXPECT_EQ(PageDot(s->program, 40, 28), 0);
  EXPECT_EQ(PageDot(s->program, 72, 60), 7);
}

// Step 1 moves, step 2 presses and steps 3 to 7 wait. The cell is wiped behind the editor's back
// after step 3, so finding it set at step 6 shows that the held button acts again without a new
// press or move.
TEST(EditorLoopTest, AHeldButtonRepeatsOnEveryPass) {
  // StartedSession gives a program that is ready for RunEditor, so a test can change its state
  // first. Session with RunScript goes through the whole program instead.
  auto s = StartedSession("move 100 60\npress left\nwait 5\n");
  int edits = 0;
  AfterStep(*s, 3, [&](Program& p) { GridCell(p.editor, 1, 3, 6) = '-'; });
  AfterStep(*s, 6, [&](Program& p) { edits += GridCell(p.editor, 1, 3, 6) == '#'; });
  EXPECT_EQ(RunUntilEnd([&] { RunEditor(s->program); }), 0);
  EXPECT_EQ(edits, 1) << "set again on a later pass while the button stays down";
}

// Clicks that hit no row of their button's table leave everything as it was.
TEST(EditorLoopTest, ClicksWithTheOtherButtonDoNothing) {
  // Both runs finish with the pointer at the same spot. Without this the position readout and the
  // pointer would differ from the reference and hide what the click itself did.
  const std::string end = "move 200 380\nwait 1\n";
  auto reference = Session(end);
  RunScript(*reference);
  // Places that answer to one button, clicked here with the other one, plus two points that belong
  // to no grid cell.
  const char* clicks[] = {
      "click left 320 184",  // IMAGES
      "click left 240 310",  // CLEAR
      "click left 400 310",  // CLEAR
      "click left 320 344",  // QUIT
      "click left 320 40",   // Mesh
      "click left 14 14",    // shift mark
      "click left 450 375",  // date
      "click right 50 310",  // FILE
      "click right 100 310",  // ROTATE
      "click right 60 344",  // Shrink
      "click right 140 344",  // Mirror
      "click right 220 344",  // Copy
      "click right 400 344",  // SprImp
      "click right 490 344",  // UpDown
      "click right 570 344",  // Revers
      "click right 266 344",  // %
      "click right 370 344",  // ?
      "click right 180 375",  // title
      "click left 320 100",   // between the grids
      "click right 630 30",   // the frame, clamped to 629
  };
  // A fresh session for each click, so the effect of one cannot be masked or caused by another.
  for (const char* click : clicks) {
    auto s = Session(std::string(click) + "\n" + end);
    EXPECT_EQ(RunScript(*s), 0) << click;
    EXPECT_EQ(s->program.machine.display.pages[0], reference->program.machine.display.pages[0]) << click;
    EXPECT_EQ(TextLayerLines(s->program.machine.display), TextLayerLines(reference->program.machine.display)) << click;
    // Page, text and state dump are compared separately, so a failure tells which of them the
    // click touched.
    EXPECT_EQ(DumpState(s->program), DumpState(reference->program)) << click;
    EXPECT_EQ(s->program.editor.GameArmed, 0) << click;
    // A beep moves the machine's clock by about 0.4 seconds, so a clock still at zero means that
    // none sounded.
    EXPECT_EQ(s->program.machine.clockSeconds, 0.0) << click << " beeped";
  }
}

TEST(ConfirmDialogTest, ClearAnsweredWithCancelKeepsThePattern) {
  auto s = Session(
      "click left 100 60\n"
      "click right 240 310\n"
      "click left 300 260\n"  // a left click on "Do it!" answers nothing
      "wait 1\n"
      "click right 300 280\n"
      "wait 1\n");
  bool shownWhileAsking = false, stillAsking = false;
  // Three steps to a click: steps 4-6 are the click on CLEAR and step 7 moves towards "Do it!"
  // with the dialog up. Step 10 is the wait after that left click.
  AfterStep(*s, 7, [&](Program& p) { shownWhileAsking = DialogShown(p); });
  AfterStep(*s, 10, [&](Program& p) { stillAsking = DialogShown(p) && p.editor.ConfirmAnswer == -1; });
  EXPECT_EQ(RunScript(*s), 0);
  EXPECT_TRUE(shownWhileAsking);
  EXPECT_TRUE(stillAsking) << "only a right click answers";
  Program& p = s->program;
  // ConfirmAnswer is -1 while the question is open and 0 after Cancel.
  EXPECT_EQ(p.editor.ConfirmAnswer, 0);
  EXPECT_EQ(GridCell(p.editor, 1, 3, 6), '#');
  EXPECT_EQ(PageDot(p, 104, 60), 7);
  EXPECT_TRUE(DialogGone(p));
  // 3 * 2.4 / 18.2 is about 0.396 seconds. A second beep, for example at the left click, would
  // double it.
  EXPECT_NEAR(p.machine.clockSeconds, 3 * (1.4 + 1.0) / 18.2, 1e-6) << "one beep";
}

TEST(ConfirmDialogTest, ClearAnsweredWithDoItClearsAllRowsOfThatGrid) {
  auto s = StartedSession(
      "click right 400 310\n"
      "click right 300 260\n");
  for (int g : {1, 2}) {
    GridCell(s->program.editor, g, 3, 6) = '#';
    GridCell(s->program.editor, g, 64, 64) = '#';  // outside the visible square
    // Writing cells directly does not draw them, so the grids are redrawn here. Otherwise the
    // black dot expected in grid 2 at the end would prove nothing.
    RedrawCells(s->program, g, true);
  }
  EXPECT_EQ(RunUntilEnd([&] { RunEditor(s->program); }), 0);
  EditorState& e = s->program.editor;
  for (int r = 1; r <= 64; ++r) ASSERT_EQ(GridRow(e, 2, r), std::string(64, '-')) << r;
  // Grid 1 holds the same two cells and serves as the control: CLEAR on one side must leave the
  // other alone, hidden rows included.
  EXPECT_EQ(GridCell(e, 1, 3, 6), '#');
  EXPECT_EQ(GridCell(e, 1, 64, 64), '#');
  // 363 + 88 = 451 is the middle of column 6, which spans 443 to 459, and 363 + 80 = 443 is its
  // left line.
  EXPECT_EQ(PageDot(s->program, 363 + 88, 60), 0) << "grid 2 redrawn black";
  EXPECT_EQ(PageDot(s->program, 363 + 80, 60), 3) << "with its lines";
  EXPECT_EQ(PageDot(s->program, 104, 60), 7);
  EXPECT_TRUE(DialogGone(s->program));
}

TEST(ConfirmDialogTest, ClicksOutsideTheButtonsAreIgnored) {
  auto s = StartedSession(
      "click right 240 310\n"
      "click right 291 260\n"   // left of the boxes
      "click right 346 260\n"   // on the right edge line
      "click right 300 255\n"   // above
      "click right 300 288\n"   // below
      "click right 100 60\n"    // on grid 1
      "wait 1\n");
  bool asking = false;
  // CLEAR takes steps 1-3 and the five stray clicks steps 4-18, so this looks after the last of
  // them.
  AfterStep(*s, 18, [&](Program& p) { asking = DialogShown(p) && p.editor.ConfirmAnswer == -1; });
  // The script runs out while the dialog is still waiting, and that too ends the run with status
  // 0.
  EXPECT_EQ(RunUntilEnd([&] { RunEditor(s->program); }), 0);
  EXPECT_TRUE(asking);
}

TEST(QuitTest, DoItEndsWithStatus0AndRestoresTheScreen) {
  // The score file is looked up by a relative name, so the test needs a directory of its own.
  ScratchDir dir;
  auto s = Session(
      "click left 100 60\n"
      "click right 320 344\n"
      "click left 300 260\n"
      "click right 300 260\n"
      "click left 30 30\n");
  Program& p = s->program;
  bool askedAfterLeftClick = false;
  AfterStep(*s, 9, [&](Program& q) { askedAfterLeftClick = DialogShown(q); });
  EXPECT_EQ(RunScript(*s), 0);
  EXPECT_TRUE(askedAfterLeftClick);
  // Three clicks use nine script entries, then the move and the press of the fourth make 11. The
  // press answers, so its release and the click on grid 1 stay unread.
  EXPECT_EQ(s->next, 11u) << "the program ended at the answer";
  std::vector<uint8_t> shown(640 * 400);
  // Composes the picture as shown on the screen, so the black check covers more than the dots of
  // page 0.
  ComposeShown(p.machine.display, shown.data());
  EXPECT_EQ(std::count(shown.begin(), shown.end(), 0), 640 * 400) << "a black screen";
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(TextRow(p, r), std::string(80, ' ')) << r;
  EXPECT_EQ(CursorPosition(p.machine.display).row, 1);
  EXPECT_EQ(CursorPosition(p.machine.display).column, 1);
  EXPECT_TRUE(p.machine.display.functionKeyLine);
  EXPECT_FALSE(PointerShown(p.machine.mouse));
  EXPECT_FALSE(std::filesystem::exists("qorscore.dat")) << "no game, no score file";
}

TEST(QuitTest, CancelReturnsToTheEditor) {
  auto s = Session(
      "click right 320 344\n"
      "click right 300 280\n"
      "click left 100 60\n");
  EXPECT_EQ(RunScript(*s), 0);
  // The script was read to its end, so Cancel did not leave the program.
  EXPECT_EQ(s->next, s->script.size());
  EXPECT_EQ(GridCell(s->program.editor, 1, 3, 6), '#');
  EXPECT_TRUE(DialogGone(s->program));
}

TEST(HiddenGestureTest, ArmingOnTheDateThenTheTitleLeavesTheEditor) {
  // Steps 1-3 right click on the date, 4-6 left click on the title.
  auto s = StartedSession("click right 450 375\nclick left 180 375\n");
  // Both start at the failing value, so the test cannot pass if the hook does not run. Step 4 only
  // moves the pointer onto the title: the date click has armed, but the title has not been pressed
  // yet.
  int16_t armed = 0, leaving = 1;
  AfterStep(*s, 4, [&](Program& p) {
    armed = p.editor.GameArmed;
    leaving = p.editor.LeaveEditor;
  });
  EXPECT_EQ(RunUntilEnd([&] { RunEditor(s->program); }), 0);
  EXPECT_EQ(armed, 1);
  EXPECT_EQ(leaving, 0);
  EXPECT_EQ(s->program.editor.LeaveEditor, 1);
  EXPECT_EQ(s->program.editor.GamePlayed, 1);
}

TEST(HiddenGestureTest, OnlyAtMesh16) {
  // Date at mesh 24 (steps 1-3), title at 16 (4-6), date at 16 (7-9),
  // title at 32 (10-12), title at 16 (13-15).
  auto s = StartedSession(
      "click right 450 375\nclick left 180 375\nclick right 450 375\nclick left 180 375\nclick left 180 375\n");
  std::map<uint64_t, int16_t> armed, leaving;
  auto record = [&](uint64_t step) {
    // step is a parameter of record and is gone when record returns, so the hook copies it. The
    // two maps outlive the run and are captured by reference.
    AfterStep(*s, step, [&, step](Program& p) {
      armed[step] = p.editor.GameArmed;
      leaving[step] = p.editor.LeaveEditor;
    });
  };
  // The mesh is switched by writing MeshSize between the clicks, which avoids menu clicks and
  // keeps the step numbers simple.
  s->program.editor.MeshSize = 24;
  AfterStep(*s, 3, [](Program& p) { p.editor.MeshSize = 16; });
  AfterStep(*s, 9, [](Program& p) { p.editor.MeshSize = 32; });
  AfterStep(*s, 12, [](Program& p) { p.editor.MeshSize = 16; });
  for (uint64_t step : {3u, 6u, 9u, 12u}) record(step);
  EXPECT_EQ(RunUntilEnd([&] { RunEditor(s->program); }), 0);
  EXPECT_EQ(armed[3], 0) << "a right click on the date at mesh 24 does nothing";
  EXPECT_EQ(leaving[6], 0) << "the title needs the arming click first";
  EXPECT_EQ(armed[9], 1);
  EXPECT_EQ(leaving[12], 0) << "not at mesh 32";
  // No new date click came after step 9, so the refused title click at mesh 32 left the gesture
  // armed.
  EXPECT_EQ(s->program.editor.LeaveEditor, 1);
}

TEST(CloseWindowTest, ACloseRequestAsksToQuitAndASecondOneQuits) {
  auto s = Session("click left 100 60\nwait 20\n");
  AfterStep(*s, 3, [](Program& p) { RequestClose(p.services); });
  bool asked = false;
  // The second request comes while the dialog from the first is open, and it counts as the answer
  // "Do it!".
  AfterStep(*s, 8, [&](Program& p) {
    asked = DialogShown(p);
    RequestClose(p.services);
  });
  EXPECT_EQ(RunScript(*s), 0);
  EXPECT_TRUE(asked);
  // The script has 3 + 20 = 23 steps. Fewer than 12 means that the program ended within three
  // steps of the second request.
  EXPECT_LT(s->steps, 12u) << "quit at once";
  EXPECT_FALSE(PointerShown(s->program.machine.mouse));
  EXPECT_EQ(CursorPosition(s->program.machine.display).row, 1);
}

TEST(CloseWindowTest, CancelKeepsEditingAndALaterRequestAsksAgain) {
  auto s = Session(
      "wait 3\n"
      "click right 300 280\n"  // Cancel, steps 4-6
      "click left 100 60\n"    // steps 7-9
      "wait 3\n"
      "click right 300 260\n");  // Do it!, steps 13-15
  // The request comes during the first wait, so the dialog is up before the Cancel click starts at
  // step 4.
  AfterStep(*s, 2, [](Program& p) { RequestClose(p.services); });
  bool firstGone = false;
  // Step 10 is the first wait after the grid click: the first dialog must be gone before the next
  // request is made.
  AfterStep(*s, 10, [&](Program& p) {
    firstGone = DialogGone(p);
    RequestClose(p.services);
  });
  EXPECT_EQ(RunScript(*s), 0);
  EXPECT_TRUE(firstGone);
  EXPECT_EQ(GridCell(s->program.editor, 1, 3, 6), '#');
  EXPECT_EQ(s->next, s->script.size() - 1) << "ended by the Do it! click";
  EXPECT_FALSE(PointerShown(s->program.machine.mouse));
}

TEST(CloseWindowTest, ARequestDuringClearAsksToQuitAfterIt) {
  auto s = Session(
      "click right 240 310\n"   // CLEAR, steps 1-3
      "click right 300 280\n"   // Cancel, steps 4-6
      "wait 2\n"                // the quit dialog comes up
      "click right 300 260\n");  // Do it!
  AfterStep(*s, 3, [](Program& p) { RequestClose(p.services); });
  bool stillClear = false, quitAsked = false;
  // Step 5 delivers the press on Cancel, and the hook looks before the dialog has handled it, so
  // the answer is still -1.
  AfterStep(*s, 5, [&](Program& p) { stillClear = DialogShown(p) && p.editor.ConfirmAnswer == -1; });
  // DialogShown cannot tell the two dialogs apart. That this one is the quit question follows from
  // the end of the run, where "Do it!" ends the program with one entry unread.
  AfterStep(*s, 8, [&](Program& p) { quitAsked = DialogShown(p); });
  EXPECT_EQ(RunScript(*s), 0);
  EXPECT_TRUE(stillClear) << "a close request does not answer CLEAR";
  EXPECT_TRUE(quitAsked);
  EXPECT_EQ(s->next, s->script.size() - 1);
  EXPECT_FALSE(PointerShown(s->program.machine.mouse)) << "quit";
}

TEST(NoMouseTest, MessageThenTheProgramEndsAfterAKey) {
  HeadlessOptions options;
  options.driver = DriverKind::None;
  auto s = Session("key enter\nclick left 100 60\n", options);
  bool boxShown = false;
  std::string sentence;
  AfterStep(*s, 1, [&](Program& p) {
    // Looked at on the first step because the box is wiped later. Three dots are sampled, two
    // inside and one near the top edge.
    boxShown = PageDot(p, 148, 150) == 2 && PageDot(p, 250, 160) == 2 && PageDot(p, 200, 144) == 2;
    sentence = TextRow(p, 10);
  });
  EXPECT_EQ(RunScript(*s), 0);
  Program& p = s->program;
  EXPECT_TRUE(boxShown);
  EXPECT_EQ(sentence.substr(19, 12), "tesserka.exe");
  // The click on the grid after the key stays unread, so the editor did not start.
  EXPECT_EQ(s->next, 1u) << "ended after the key";
  EXPECT_EQ(TextRow(p, 5).substr(9, 26), "Mouse Driver is NOT Ready.");
  EXPECT_EQ(TextRow(p, 10).substr(19, 40), "tesserka.exe does NOT operate w/o mouse.");
  EXPECT_EQ(TextRow(p, 15).substr(29, 21), "Please hit any key...");
  // Only the dots are cleared. The three lines of text checked above stay on the screen with the
  // cursor below them.
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 640; ++x) ASSERT_EQ(PageDot(p, x, y), 0) << "frame and green box are gone";
  EXPECT_EQ(CursorPosition(p.machine.display).row, 18);
  EXPECT_EQ(CursorPosition(p.machine.display).column, 1);
  EXPECT_NEAR(p.machine.clockSeconds, 3 * (1.4 + 1.0) / 18.2, 1e-6) << "one beep";
  EXPECT_FALSE(p.machine.display.functionKeyLine) << "stays hidden";
}

TEST(NoMouseTest, ClosingTheWindowEndsItLikeAKey) {
  HeadlessOptions options;
  options.driver = DriverKind::None;
  auto s = Session("wait 10\n", options);
  AfterStep(*s, 2, [](Program& p) { RequestClose(p.services); });
  EXPECT_EQ(RunScript(*s), 0);
  // The program ends on the step that brought the request, without polling for a key again.
  EXPECT_EQ(s->steps, 2u);
  EXPECT_EQ(CursorPosition(s->program.machine.display).row, 18);
}

// The same session under both conventions ends in the same state.
TEST(NecConventionTest, SameSessionSameResult) {
  const std::string script =
      "click left 100 60\n"
      "drag 30 30 62 30\n"
      "click right 30 30\n"
      "click left 400 100\n"
      "click right 280 148\n"   // shift grid 1 right
      "click right 358 148\n"   // shift grid 2 left
      "click right 240 310\n"   // CLEAR grid 1 ...
      "click right 300 280\n"   // ... Cancel
      "move 500 200\n";
  // Owns both sessions until the end of the test, as a and b below refer into them.
  std::map<DriverKind, std::unique_ptr<HeadlessSession>> runs;
  for (DriverKind kind : {DriverKind::Standard, DriverKind::Nec}) {
    HeadlessOptions options;
    options.driver = kind;
    runs[kind] = Session(script, options);
    EXPECT_EQ(RunScript(*runs[kind]), 0);
  }
  const Program& a = runs[DriverKind::Standard]->program;
  const Program& b = runs[DriverKind::Nec]->program;
  // Makes sure that the second run really used the other convention. Otherwise the comparisons
  // would hold trivially.
  EXPECT_EQ(b.adapter.MouseConvention, 0);
  EXPECT_EQ(DumpState(a), DumpState(b));
  EXPECT_EQ(TextLayerLines(a.machine.display), TextLayerLines(b.machine.display));
  EXPECT_EQ(a.machine.display.pages[0], b.machine.display.pages[0]);
  // Index [0][2] is grid 1, row 3. The click at (100, 60) set column 6, and the shift moved it to
  // column 7, which is offset 6 in the string.
  EXPECT_EQ(b.editor.Store.grids[0][2].substr(0, 8), "------#-") << "set, then shifted right";
  EXPECT_TRUE(PointerShown(b.machine.mouse));
}

}  // namespace
