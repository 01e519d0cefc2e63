/*
 * Turns the working directory into text lines and lets the pointer scroll them and pick a name.
 * ReadListing must run first: it stores the lines, the names behind them and the shown range in
 * p.files, and the drawing, scrolling and picking functions work from that state. Line numbers
 * there count from 1, so each lookup in the vectors subtracts 1. ScrollListing moves the range and
 * redraws, and PickListingEntry uses the same range to turn a pointer position back into a full
 * name.
 */
#include "files/listing.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "editor/dialogs.h"
#include "files/name_cells.h"

namespace {

constexpr int kFieldCells = 12;      // cells of one entry field
constexpr int kFieldPitch = 13;      // cells from one field's start to the next
constexpr int kFieldsPerLine = 5;
constexpr int kHeaderLines = 4;
constexpr int kTrailerLines = 2;
constexpr int kMaxLines = 64;
constexpr int kFirstEntryLine = kHeaderLines + 1;
constexpr int kWindowLines = 10;

// A negative count gives an empty string; without the clamp the cast to size_t would ask for a
// huge one.
std::string Blanks(int cells) { return std::string(static_cast<size_t>(std::max(cells, 0)), ' '); }

// The characters of a name as they can be shown: control characters as "?".
std::vector<std::pair<std::string, int>> ShownCharacters(const std::string& name) {
  // Each character keeps its cell width beside its bytes, because fields are measured in cells
  // while strings are cut in bytes. A replaced control character counts as one cell, the width of
  // its "?".
  std::vector<std::pair<std::string, int>> out;
  for (const NameChar& c : SplitCharacters(name)) {
    bool control = c.code < 0x20 || c.code == 0x7F;
    out.emplace_back(control ? std::string("?") : EncodeUtf8(c.code), control ? 1 : c.width);
  }
  return out;
}

// As many leading characters as fit in the cells, padded with blanks.
std::string Head(const std::vector<std::pair<std::string, int>>& chars, size_t count, int cells) {
  std::string out;
  int used = 0;
  // Stops at the first character that does not fit, so a two-cell character with one cell left is
  // dropped whole and a blank fills its cell. The result therefore has exactly the requested
  // width.
  for (size_t k = 0; k < count && used + chars[k].second <= cells; ++k) {
    out += chars[k].first;
    used += chars[k].second;
  }
  return out + Blanks(cells - used);
}

// The picked field flies on a parabola from the listing into the name field.
void FlyToNameField(Program& p, int xs, int ys) {
  Display& d = Screen(p);
  HidePointer(PointerOf(p));
  // 21 steps: x runs evenly from xs to 152, while y follows a square that is flat at step 20,
  // where it is exactly 176. From ys = 0, step 1 has a rise of 361 * 176 / 400 = 158.84 and draws
  // at y = 17. The pointer stays hidden until the last step is done.
  for (int v = 1; v <= 21; ++v) {
    float dx = static_cast<float>(v - 1) * static_cast<float>(152 - xs) / 20.0f;
    float rise = static_cast<float>(v - 20) * static_cast<float>(v - 20) * static_cast<float>(176 - ys) / 400.0f;
    int x = static_cast<int>(std::nearbyint(static_cast<float>(xs) + dx));
    int y = static_cast<int>(std::nearbyint(176.0f - rise));
    DrawBox(d, x, y, x + 96, y + 16, Colour::White);
    PaintArea(d, x + 48, y + 8, Colour::Yellow, Colour::White);
    PaintArea(d, x + 48, y + 8, Colour::Black, Colour::White);
    // The outline is drawn over in black after the fill, so a step does not leave its box behind
    // when the next one is drawn.
    DrawBox(d, x, y, x + 96, y + 16, Colour::Black);
  }
  ShowPointer(PointerOf(p));
}

}  // namespace

const Arrow kListingArrows[2] = {
    {{615, 20, 624, 39},
     {{620, 20}, {610, 30}, {615, 30}, {615, 40}, {625, 40}, {625, 30}, {630, 30}, {620, 20}},
     {620, 30}},
    {{615, 110, 624, 129},
     {{620, 130}, {610, 120}, {615, 120}, {615, 110}, {625, 110}, {625, 120}, {630, 120}, {620, 130}},
     {620, 120}},
};

std::vector<std::string> DirectoryFileNames(const std::string& directory) {
  std::vector<std::string> names;
  std::error_code ec;
  // The error_code forms do not throw: a directory that cannot be opened gives an empty list, and
  // a failure on the way ends the loop with the names found so far.
  for (std::filesystem::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec)) {
    // A separate error code, so an entry whose type cannot be read is skipped without ending the
    // loop through ec.
    std::error_code typeError;
    if (it->is_regular_file(typeError)) names.push_back(it->path().filename().string());
  }
  // Byte order, so upper case ASCII letters come before lower case ones. The iterator itself
  // promises no order.
  std::sort(names.begin(), names.end());
  return names;
}

std::string ShownField(const std::string& name) {
  const auto chars = ShownCharacters(name);
  int cells = 0;
  for (const auto& c : chars) cells += c.second;
  if (cells <= kFieldCells) return Head(chars, chars.size(), kFieldCells);
  // Too long: the start, "~", and a short extension when there is one.
  std::string tail;
  int tailCells = 0;
  size_t dot = name.rfind('.');
  // A dot at position 0 starts a hidden name, not an extension.
  if (dot != std::string::npos && dot > 0) {
    const auto ext = ShownCharacters(name.substr(dot));
    int extCells = 0;
    for (const auto& c : ext) extCells += c.second;
    // The extension needs a character after the dot and at most 4 cells with it.
    // "longfilename.txt" becomes "longfil~.txt": 7 + 1 + 4 = 12 cells. With ".html", 5 cells, the
    // field is the first 11 cells and "~".
    if (ext.size() >= 2 && extCells <= 4) {
      for (const auto& c : ext) tail += c.first;
      tailCells = extCells;
    }
  }
  return Head(chars, chars.size(), kFieldCells - 1 - tailCells) + "~" + tail;
}

std::vector<std::string> ListingText(const std::vector<std::string>& files, const std::string& heading,
                                     std::vector<std::vector<std::string>>& names) {
  // 64 - 4 - 2 = 58 entry lines, which hold 290 names.
  const size_t maxEntryLines = kMaxLines - kHeaderLines - kTrailerLines;
  std::vector<std::string> lines = {"", " Directory of " + heading, "", ""};
  // names keeps one list per line, empty for header and trailer, so the same index serves both
  // vectors. PickListingEntry relies on this.
  names.assign(lines.size(), {});
  for (size_t first = 0; first < files.size() && lines.size() < kHeaderLines + maxEntryLines;
       first += kFieldsPerLine) {
    std::string line;
    std::vector<std::string> lineNames;
    for (size_t k = first; k < files.size() && k < first + kFieldsPerLine; ++k) {
      if (k > first) line += Blanks(kFieldPitch - kFieldCells);
      line += ShownField(files[k]);
      lineNames.push_back(files[k]);
    }
    // The last field's padding goes; a line of nothing but blanks becomes empty, since npos + 1 is
    // 0.
    line.erase(line.find_last_not_of(' ') + 1);
    lines.push_back(line);
    names.push_back(lineNames);
  }
  // With 300 files the count line reads "300 file(s), the first 290 listed".
  const size_t listed = std::min(files.size(), maxEntryLines * kFieldsPerLine);
  std::string count = "   " + std::to_string(files.size()) + " file(s)";
  if (listed < files.size()) count += ", the first " + std::to_string(listed) + " listed";
  lines.push_back(count);
  lines.push_back("");
  names.resize(lines.size());
  return lines;
}

void ReadListing(Program& p) {
  FileState& f = p.files;
  std::error_code ec;
  // On failure the path is empty and the heading stays blank; the listing is still built.
  std::string heading = std::filesystem::current_path(ec).string();
  f.ListingLines = ListingText(DirectoryFileNames("."), heading, f.ListingNames);
  // With 12 files there are 4 + 3 + 2 = 9 lines, and the last entry line is 7. With none it is 4,
  // below FirstShown, so ShowListing prints no line.
  f.LastEntryLine = static_cast<int>(f.ListingLines.size()) - kTrailerLines;
  f.FirstShown = kFirstEntryLine;
  f.LastShown = std::min(kFirstEntryLine + kWindowLines - 1, f.LastEntryLine);
}

void ShowListing(Program& p) {
  Display& d = Screen(p);
  const FileState& f = p.files;
  // The text window is narrowed to the top rows for clearing and printing, then set back to rows 1
  // to 25 for whatever prints next.
  SetTextWindow(d, 1, 11);
  ClearScreen(d, ClearMode::Text);
  MoveTextCursor(d, 1, 1);
  for (int line = f.FirstShown; line <= f.LastShown; ++line)
    Print(d, f.ListingLines[static_cast<size_t>(line - 1)], true);
  SetTextWindow(d, 1, 25);
}

void DrawListingArrows(Program& p) {
  // Up to ten entry lines, 50 files, fit without scrolling.
  if (p.files.LastEntryLine <= kFirstEntryLine + kWindowLines - 1) return;
  for (const Arrow& a : kListingArrows) DrawArrow(p, a);
}

void ScrollListing(Program& p) {
  FileState& f = p.files;
  const int x = p.editor.PointerX, y = p.editor.PointerY;
  if (Inside(kListingArrows[0].area, x, y)) {
    // Both ends move together, so the window keeps its height. When all entries fit, neither test
    // passes and a click changes nothing.
    if (f.FirstShown > kFirstEntryLine) {
      --f.FirstShown;
      --f.LastShown;
      ShowListing(p);
    }
  } else if (Inside(kListingArrows[1].area, x, y)) {
    if (f.LastEntryLine > f.LastShown) {
      ++f.FirstShown;
      ++f.LastShown;
      ShowListing(p);
    }
  }
}

bool PickListingEntry(Program& p, std::string& name) {
  const FileState& f = p.files;
  const int x = p.editor.PointerX, y = p.editor.PointerY;
  // Fields are 13 cells (104 dots) apart on the screen, as they are shown.
  const int line = f.FirstShown + y / 16;
  const int field = x / (8 * kFieldPitch);
  // Negative positions need their own test, because division rounds towards zero: x = -50 would
  // give field 0. The blank cell after a field counts as part of that field.
  if (x < 0 || y < 0 || field >= kFieldsPerLine || line > f.LastEntryLine) return false;
  const std::vector<std::string>& names = f.ListingNames[static_cast<size_t>(line - 1)];
  if (static_cast<size_t>(field) >= names.size()) return false;
  name = names[static_cast<size_t>(field)];
  FlyToNameField(p, 8 * kFieldPitch * field, 16 * (line - f.FirstShown));
  return true;
}
