// The directory listing: its text, its window, scrolling and picking.
#include <filesystem>

#include "files/listing.h"
#include "files/name_cells.h"
#include "files_test_support.h"

namespace fs = std::filesystem;

namespace {

// Fills a scratch directory with small files and checks the listing made of them: its text, the
// window of entry lines it shows and the name a click picks. Names supplies file names whose
// number is padded to three digits, so their name order is also their number order. Tests of the
// screen call ReadListing first, then choose and clear the display page. ClickAt only places the
// pointer, so it has to come before each change of place that ScrollListing or PickListingEntry is
// to act on.
std::vector<std::string> Names(int count, const std::string& prefix = "f") {
  std::vector<std::string> names;
  for (int k = 0; k < count; ++k) {
    std::string number = std::to_string(k);
    // The min keeps the unsigned subtraction from wrapping once a number has more than three
    // digits: 7 gets two zeros and gives f007.txt, while 1000 would get none.
    names.push_back(prefix + std::string(3 - std::min<size_t>(3, number.size()), '0') + number + ".txt");
  }
  return names;
}

// The cell (1-based) at which each of the line's fields starts: after a run
// of blanks, counted in cells.
std::vector<int> FieldStarts(const std::string& line) {
  std::vector<int> starts;
  int cell = 1;
  // Starting as if after a blank makes a field at the very first cell count.
  bool blank = true;
  for (const NameChar& c : SplitCharacters(line)) {
    if (c.code != ' ' && blank) starts.push_back(cell);
    blank = c.code == ' ';
    // Advancing by the character's width, not by one, keeps the columns right after a two-cell
    // character.
    cell += c.width;
  }
  return starts;
}

// The references p and f point into the session that s owns, so s must be declared before them.
// The scratch directory comes first and is therefore destroyed last, after the session.
struct FilesListing : ::testing::Test {
  ScratchDir dir;
  std::unique_ptr<HeadlessSession> s = StartedSession();
  Program& p = s->program;
  FileState& f = p.files;

  void MakeFiles(const std::vector<std::string>& names) {
    for (const std::string& n : names) WriteBytes(n, "x");
  }
  void ClickAt(int x, int y) {
    p.editor.PointerX = static_cast<int16_t>(x);
    p.editor.PointerY = static_cast<int16_t>(y);
  }
};

}  // namespace

TEST_F(FilesListing, TextHasHeaderFieldsAndTrailer) {
  std::vector<std::vector<std::string>> names;
  std::vector<std::string> lines = ListingText(Names(7), "/here", names);
  // Four header lines, two entry lines for seven names at five to a line, and two trailer lines.
  ASSERT_EQ(lines.size(), 4u + 2u + 2u);
  EXPECT_EQ(lines[4], "f000.txt     f001.txt     f002.txt     f003.txt     f004.txt");
  EXPECT_EQ(lines[5], "f005.txt     f006.txt");
  // A field is 12 cells and a blank follows it, so the starts lie 13 cells apart.
  EXPECT_EQ(FieldStarts(lines[4]), (std::vector<int>{1, 14, 27, 40, 53}));
  ASSERT_EQ(names.size(), lines.size());
  EXPECT_EQ(names[5], (std::vector<std::string>{"f005.txt", "f006.txt"}));
  // The names vector runs parallel to the lines. Header and trailer lines have empty entries,
  // which keeps one index valid for both.
  for (size_t k : {0u, 1u, 2u, 3u, 6u, 7u}) EXPECT_TRUE(names[k].empty()) << k;
}

TEST_F(FilesListing, LongAndWideNamesKeepTheFieldsInPlace) {
  // Every shown field fills exactly 12 cells. An extension of four cells survives the cut: 7 cells
  // of name, the ~ and .xbm make 12. The five cells of .here do not, so that name is simply cut
  // after 11. In the last wide name a fourth two-cell character would need 8 of the 7 cells left,
  // so a blank fills the odd one. A line break is shown as ? and cannot split the listing line.
  const struct {
    const char* name;
    const char* shown;
  } cases[] = {
      {"short", "short       "},
      {"exactly12.ch", "exactly12.ch"},
      {"a_very_long_file_name.xbm", "a_very_~.xbm"},
      {"a_very_long_file_name", "a_very_long~"},
      {"long.extension.here", "long.extens~"},
      {"\xE6\x97\xA5\xE6\x9C\xAC.txt", "\xE6\x97\xA5\xE6\x9C\xAC.txt    "},
      {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE5\x90\x8D\xE5\x89\x8D.txt",
       "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E ~.txt"},
      {"line\nbreak", "line?break  "},
  };
  std::vector<std::string> files;
  for (const auto& c : cases) {
    EXPECT_EQ(ShownField(c.name), c.shown) << c.name;
    EXPECT_EQ(TextCells(ShownField(c.name)), 12) << c.name;
    files.push_back(c.name);
  }
  std::vector<std::vector<std::string>> names;
  std::vector<std::string> lines = ListingText(files, "", names);
  for (size_t k = 0; k < 5; ++k) {
    std::string shown = ShownField(files[k]);
    // The padding is trimmed before the search because a line does not keep the blanks after its
    // last field.
    size_t at = lines[4].find(shown.substr(0, shown.find_last_not_of(' ') + 1));
    ASSERT_NE(at, std::string::npos) << files[k];
    EXPECT_EQ(TextCells(lines[4].substr(0, at)), 13 * static_cast<int>(k)) << files[k];
  }
  // The sixth file opens the second entry line. What is kept for picking is the full name, not the
  // shortened field.
  EXPECT_EQ(names[5][0], "\xE6\x97\xA5\xE6\x9C\xAC.txt");
  EXPECT_EQ(names[5][1], "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE5\x90\x8D\xE5\x89\x8D.txt");
}

TEST_F(FilesListing, ListsRegularFilesSortedByName) {
  MakeFiles({"b.txt", "a.txt", "C.txt"});
  // The folder and the dangling link must stay out, while a link to a regular file is listed under
  // its own name.
  fs::create_directory("folder");
  fs::create_symlink("a.txt", "link");
  fs::create_symlink("nowhere", "dangling");
  // The order is by character code, so the capital C comes before a.
  EXPECT_EQ(DirectoryFileNames("."), (std::vector<std::string>{"C.txt", "a.txt", "b.txt", "link"}));
  EXPECT_TRUE(DirectoryFileNames("missing").empty());
}

TEST_F(FilesListing, WindowStartsAtTheFirstEntryLine) {
  const struct {
    int files, lastEntryLine, lastShown;
  } cases[] = {{0, 4, 4}, {1, 5, 5}, {50, 14, 14}, {51, 15, 14}, {1000, 62, 14}};
  for (const auto& c : cases) {
    // The cases share one directory, so the files of the case before must go first.
    for (const auto& entry : fs::directory_iterator(".")) fs::remove(entry.path());
    MakeFiles(Names(c.files));
    ReadListing(p);
    EXPECT_EQ(f.LastEntryLine, c.lastEntryLine) << c.files;
    EXPECT_EQ(f.FirstShown, 5) << c.files;
    EXPECT_EQ(f.LastShown, c.lastShown) << c.files;
    EXPECT_LE(f.ListingLines.size(), 64u);
  }
  EXPECT_EQ(f.ListingNames[61].back(), "f289.txt") << "58 lines of five names fit in the 64 lines";
  EXPECT_TRUE(DirectoryNames().size() == 1000u) << "reading the listing leaves no file behind";
}

TEST_F(FilesListing, ShowsAndScrollsTenLines) {
  MakeFiles(Names(60));  // twelve entry lines
  ReadListing(p);
  Display& d = Screen(p);
  SetDisplayPages(d, 1, 1);
  ClearScreen(d, ClearMode::ViewportAndText);
  ShowListing(p);
  DrawListingArrows(p);
  EXPECT_EQ(DotAt(d, 1, 620, 30), Colour::Cyan) << "arrows are drawn for more than ten entry lines";
  EXPECT_EQ(DotAt(d, 1, 620, 120), Colour::Cyan);
  EXPECT_EQ(TextRow(p, 1).substr(0, 8), "f000.txt");
  // The tenth line shown starts with name 9 * 5 = 45.
  EXPECT_EQ(TextRow(p, 10).substr(0, 8), "f045.txt");
  EXPECT_EQ(TextRow(p, 11), std::string(80, ' '));
  ClickAt(620, 25);
  ScrollListing(p);
  EXPECT_EQ(f.FirstShown, 5) << "the up arrow does nothing at the top";
  ClickAt(620, 115);
  for (int k = 0; k < 3; ++k) ScrollListing(p);
  EXPECT_EQ(f.FirstShown, 7) << "the down arrow stops at the last entry line";
  EXPECT_EQ(f.LastShown, 16);
  EXPECT_EQ(TextRow(p, 1).substr(0, 8), "f010.txt");
  EXPECT_EQ(TextRow(p, 10).substr(0, 8), "f055.txt");
  ClickAt(620, 25);
  ScrollListing(p);
  EXPECT_EQ(f.FirstShown, 6);
  ClickAt(620, 60);
  ScrollListing(p);
  EXPECT_EQ(f.FirstShown, 6) << "between the arrows nothing scrolls";
}

TEST_F(FilesListing, ShortListingHasNoArrowsAndNothingToScroll) {
  MakeFiles(Names(3));
  ReadListing(p);
  Display& d = Screen(p);
  SetDisplayPages(d, 1, 1);
  ClearScreen(d, ClearMode::ViewportAndText);
  DrawListingArrows(p);
  EXPECT_EQ(DotAt(d, 1, 620, 30), Colour::Black);
  ClickAt(620, 115);
  ScrollListing(p);
  EXPECT_EQ(f.FirstShown, 5);
  EXPECT_EQ(f.LastShown, 5);
}

TEST_F(FilesListing, APickGivesTheFullNameOfTheFieldAsShown) {
  std::vector<std::string> files = Names(13);
  files[4] = "f004_a_name_too_long_for_its_field.txt";
  MakeFiles(files);
  ReadListing(p);
  Display& d = Screen(p);
  SetDisplayPages(d, 1, 1);
  ClearScreen(d, ClearMode::ViewportAndText);
  // A field with its blank is 13 cells of 8 dots, 104 in all, so x 103 still belongs to the first
  // field and 104 to the second. Rows are 16 dots high: (250, 40) is the third field of the third
  // line, name 10 + 2 = 12. The next field there is empty, and x 520 lies past the fifth field.
  const struct {
    int x, y;
    const char* picked;  // "" when the click picks nothing
  } cases[] = {
      {0, 0, "f000.txt"},      {95, 15, "f000.txt"},  {103, 0, "f000.txt"}, {104, 0, "f001.txt"},
      {416, 0, "f004_a_name_too_long_for_its_field.txt"}, {511, 8, "f004_a_name_too_long_for_its_field.txt"},
      {300, 16, "f007.txt"},   {250, 40, "f012.txt"}, {400, 40, ""},        {520, 0, ""},
      {10, 48, ""},
  };
  for (const auto& c : cases) {
    // A click that picks nothing must leave the caller's name alone, which this value shows.
    std::string name = "before";
    ClickAt(c.x, c.y);
    const bool picked = PickListingEntry(p, name);
    EXPECT_EQ(picked, *c.picked != 0) << c.x << "," << c.y;
    EXPECT_EQ(name, *c.picked ? c.picked : "before") << c.x << "," << c.y;
  }
  // The flying box leaves the screen as it was.
  for (int y = 0; y < 200; ++y)
    for (int x = 10; x < 600; ++x) ASSERT_EQ(DotAt(d, 1, x, y), Colour::Black) << x << "," << y;
}

TEST_F(FilesListing, PickedBoxFliesFromTheFieldToTheNameField) {
  MakeFiles(Names(10));
  ReadListing(p);
  Display& d = Screen(p);
  SetDisplayPages(d, 1, 1);
  ClearScreen(d, ClearMode::ViewportAndText);
  // White dots on the frames of the first and the last box are erased with
  // them; one beside the path stays.
  PlotDot(d, 312, 32, Colour::White);
  PlotDot(d, 152, 176, Colour::White);
  PlotDot(d, 300, 32, Colour::White);
  std::string name;
  // The point (317, 19) lies inside the fourth field of the second entry line, name 5 + 3 = 8. It
  // is off the field's corner, so the box must start from the field and not from the pointer.
  ClickAt(104 * 3 + 5, 16 + 3);
  ASSERT_TRUE(PickListingEntry(p, name));
  EXPECT_EQ(name, "f008.txt");
  // 361 / 400 is 19 / 20 squared: the box lies 144.4 dots above 176, and 31.6 rounds to 32.
  EXPECT_EQ(DotAt(d, 1, 312, 32), Colour::Black) << "v = 1: x 312, y round(176 - 361 * 160 / 400) = 32";
  EXPECT_EQ(DotAt(d, 1, 152, 176), Colour::Black) << "v = 21 ends at (152, 176)";
  EXPECT_EQ(DotAt(d, 1, 300, 32), Colour::White);
}
