// The name editor on a listing made from any file names, fed any sequence of
// keys and clicks of both buttons, on the file dialog's page as the dialog
// sets it up. The input is: a count of names and each name (length, bytes),
// the name the field starts with, then events until the bytes run out.
#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "editor/editor_screen.h"
#include "files/listing.h"
#include "files/name_cells.h"
#include "files/name_editor.h"
#include "fuzz_targets.h"

namespace {

constexpr int kWindowLines = 10;

// One poll's worth of input.
struct Step {
  enum Kind { Move, Press, Release, Key } kind;
  int x = 0, y = 0, button = 0;
  std::string key;
};

const std::string kSpecialKeys[] = {"\r", "\b", std::string("\0\x53", 2), std::string("\0\x4b", 2),
                                    std::string("\0\x4d", 2), "\x1b", "\t", std::string("\0\x3b", 2)};
// Characters of one and two cells, and some that are neither plain nor wide.
const char* const kCharacters[] = {"a",  "Z",  " ", ".", "~", "-", "\xC3\xA9", "\xE5\x85\xA8", "\xEF\xBC\xA1",
                                   "\xE3\x80\x80", "\xEF\xBD\xB1", "\xF0\x9F\x98\x80", "\xCC\x81", "\x7F", "\xE2\x80\x8B"};

bool ValidUtf8(const std::string& s) {
  for (size_t i = 0; i < s.size();) {
    const unsigned char b = static_cast<unsigned char>(s[i]);
    const size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    for (size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += n;
  }
  return true;
}

// Names as a directory holds them: no "/", no NUL, not "." or "..", each
// once, sorted.
std::vector<std::string> FileNames(FuzzInput& in) {
  std::vector<std::string> names;
  for (int count = in.Byte() % 120; count > 0 && !in.Done(); --count) {
    std::string name;
    for (int length = in.Byte() % 40; length > 0; --length) {
      char c = static_cast<char>(in.Byte());
      name.push_back(c == '/' || c == '\0' ? '_' : c);
    }
    if (name.empty() || name == "." || name == "..") name.assign(1, '_');
    names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

void Click(std::deque<Step>& steps, int button, int x, int y) {
  steps.push_back({Step::Move, x, y, 0, {}});
  steps.push_back({Step::Press, 0, 0, button, {}});
  steps.push_back({Step::Release, 0, 0, button, {}});
}

// The next event's polls.
void Decode(FuzzInput& in, std::deque<Step>& steps) {
  const uint8_t op = in.Byte();
  switch (op % 8) {
    case 0: steps.push_back({Step::Key, 0, 0, 0, kSpecialKeys[in.Byte() % 8]}); break;
    case 1: case 2: steps.push_back({Step::Key, 0, 0, 0, kCharacters[in.Byte() % 15]}); break;
    case 3: Click(steps, 0, in.Word() % 608, in.Byte() % 160); break;  // the listing
    case 4: Click(steps, in.Byte() & 1, in.Word() % 640, in.Word() % 400); break;
    case 5: {  // the arrows, Enter or Cancel
      const int spots[4][2] = {{620, 30}, {620, 120}, {560, 184}, {560, 280}};
      const int* s = spots[in.Byte() % 4];
      Click(steps, 0, s[0], s[1]);
      break;
    }
    case 6: {  // the left button held while the pointer moves
      steps.push_back({Step::Press, 0, 0, 0, {}});
      for (int k = in.Byte() % 6; k > 0; --k) steps.push_back({Step::Move, in.Word() % 640, in.Byte() % 200, 0, {}});
      steps.push_back({Step::Release, 0, 0, 0, {}});
      break;
    }
    default: steps.push_back({Step::Move, in.Word() % 640, in.Word() % 400, 0, {}}); break;
  }
}

void Apply(Machine& m, const Step& s) {
  switch (s.kind) {
    case Step::Move: DriverMoveTo(m.mouse, s.x, s.y); break;
    case Step::Press: DriverButton(m.mouse, s.button, true); break;
    case Step::Release: DriverButton(m.mouse, s.button, false); break;
    case Step::Key: PushKey(m, s.key); break;
  }
}

// The listing's text as promised: after four header lines, up to five
// fields a line, each shown in exactly 12 cells, 13 cells apart.
std::string CheckListing(const FileState& f, const std::vector<std::string>& names) {
  size_t listed = 0;
  for (size_t line = 4; line + 2 < f.ListingLines.size(); ++line) {
    const std::vector<std::string>& fields = f.ListingNames[line];
    if (fields.empty() || fields.size() > 5) return "listing line " + std::to_string(line + 1) + " has " + std::to_string(fields.size()) + " fields";
    for (const std::string& name : fields) {
      if (name != names[listed++]) return "listing field of " + name + " out of order";
      if (TextCells(ShownField(name)) != 12) return "the field of " + name + " is not 12 cells";
    }
    if (TextCells(f.ListingLines[line]) > 13 * static_cast<int>(fields.size()) - 1) return "listing line " + std::to_string(line + 1) + " too wide";
  }
  if (listed != std::min<size_t>(names.size(), 58 * 5)) return "listed " + std::to_string(listed) + " of " + std::to_string(names.size()) + " names";
  return "";
}

std::string CheckWindow(const FileState& f, int windowLines) {
  if (f.FirstShown < 5 || f.LastShown - f.FirstShown + 1 != windowLines || f.LastShown > std::max(f.LastEntryLine, 4))
    return "listing window " + std::to_string(f.FirstShown) + ".." + std::to_string(f.LastShown) + " of " +
           std::to_string(f.LastEntryLine);
  return "";
}

// The name without its trailing blanks, plain or full-width.
std::string Trimmed(std::string name) {
  const std::string wide = "\xE3\x80\x80";
  for (;;) {
    if (!name.empty() && name.back() == ' ') name.pop_back();
    else if (name.size() >= 3 && name.compare(name.size() - 3, 3, wide) == 0) name.erase(name.size() - 3);
    else return name;
  }
}

}  // namespace

std::string NameEditorFuzz(const uint8_t* data, size_t size) {
  FuzzInput in{data, size};
  const std::vector<std::string> names = FileNames(in);
  std::string name;
  for (int length = in.Byte() % 24; length > 0; --length) name += static_cast<char>(in.Byte());
  const bool validText = ValidUtf8(name) && std::all_of(names.begin(), names.end(), ValidUtf8);

  const Program& editor = StartedEditor(16);
  Program& p = FreshEditor(16);
  Display& d = Screen(p);
  FileState& f = p.files;
  HidePointer(PointerOf(p));
  SetPointerRange(PointerOf(p), 0, 629, 0, 389);
  SetDisplayPages(d, 1, 1);
  ClearScreen(d, ClearMode::ViewportAndText);
  f.ListingLines = ListingText(names, "/fuzz", f.ListingNames);
  f.LastEntryLine = static_cast<int>(f.ListingLines.size()) - 2;
  f.FirstShown = 5;
  f.LastShown = std::min(5 + kWindowLines - 1, f.LastEntryLine);
  const int windowLines = f.LastShown - f.FirstShown + 1;
  std::string broken = CheckListing(f, names);
  if (!broken.empty()) return broken;
  ShowListing(p);
  DrawListingArrows(p);
  DrawButton(p, 12, 65, "   Enter    ", Colour::Cyan);
  DrawButton(p, 18, 65, "   Cancel   ", Colour::Cyan);

  std::deque<Step> steps;
  // First a click on the listing and Enter: a pick gives a listed name whole.
  Click(steps, 0, in.Word() % 608, in.Byte() % 160);
  steps.push_back({Step::Key, 0, 0, 0, "\r"});
  p.machine.host.step = [&](bool) {
    if (steps.empty() && !in.Done()) Decode(in, steps);
    if (steps.empty()) throw ProgramEnd{0};
    Apply(p.machine, steps.front());
    steps.pop_front();
  };
  const std::string start = Trimmed(name);
  bool firstEntry = true;
  try {
    for (;;) {
      ShowPointer(PointerOf(p));
      PrintAt(d, 12, 8, "File Name :");
      MoveTextCursor(d, 12, 20);
      EditFileName(p, name);
      HidePointer(PointerOf(p));
      broken = CheckStore(p);
      if (broken.empty()) broken = CheckWindow(f, windowLines);
      if (broken.empty() && d.cursorShown) broken = "the text cursor stays shown";
      if (broken.empty() && validText && !ValidUtf8(name)) broken = "the name is no longer UTF-8";
      if (broken.empty() && firstEntry && name != start &&
          !std::binary_search(names.begin(), names.end(), name))
        broken = "a pick gave \"" + name + "\", which is not a listed name";
      if (!broken.empty()) break;
      firstEntry = false;
    }
  } catch (const ProgramEnd&) {
  }
  if (broken.empty() && d.pages[0] != editor.machine.display.pages[0]) broken = "the editor's page was drawn on";
  p.machine.host.step = [](bool) { throw ProgramEnd{0}; };
  return broken;
}
