// The long random session: a headless script made deterministically from a
// seed. It clicks and drags anywhere on the screen with both buttons, holds
// buttons while moving, presses keys and types file names from a small set,
// and asks for a state dump after every dumpEvery input steps.
//
// The script never puts the pointer on " QUIT " or on the title and date
// texts: the session is never ended early by a quit, and the hidden game is
// never armed, so WeightTable must be all 0.0 at every dump.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct SoakPlan {
  uint64_t seed = 1996;
  long steps = 20000;      // input steps: each poll the program makes takes one
  long dumpEvery = 10000;  // a dump after this many steps, and one at the end
  std::string dumpPrefix;  // dump k goes to dumpPrefix + k (k from 1)
  std::vector<std::string> names;  // file names the session types
};

namespace soak {

// splitmix64: the same numbers on every machine and compiler.
struct Random {
  uint64_t state;
  uint64_t Next() {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  int Below(int n) { return static_cast<int>(Next() % static_cast<uint64_t>(n)); }
  int Between(int lo, int hi) { return lo + Below(hi - lo + 1); }
};

struct Area {
  int x1, y1, x2, y2;
  bool Holds(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
};

// " QUIT ", the title and the date text.
inline constexpr Area kKeepOff[] = {{292, 336, 345, 351}, {152, 368, 215, 383}, {424, 368, 487, 383}};

// Places worth hitting more often than chance would: the buttons of the
// editor and of its dialogs, the mesh marks, the shift marks, the scroll
// arrows of the listing.
inline constexpr Area kHotSpots[] = {
    {38, 304, 73, 319},    {566, 304, 601, 319},  {36, 336, 89, 351},   {116, 336, 169, 351},
    {196, 336, 249, 351},  {388, 336, 441, 351},  {468, 336, 521, 351}, {548, 336, 601, 351},
    {84, 304, 137, 319},   {500, 304, 553, 319},  {260, 336, 273, 351}, {364, 336, 377, 351},
    {300, 32, 337, 47},    {294, 68, 302, 140},   {292, 176, 345, 191}, {220, 304, 265, 319},
    {372, 304, 417, 319},  {292, 256, 345, 287},  {12, 12, 17, 17},     {12, 138, 17, 157},
    {278, 278, 283, 283},  {481, 12, 500, 17},    {621, 138, 626, 157}, {355, 278, 360, 283},
    {28, 272, 129, 287},   {148, 272, 249, 287},  {28, 304, 129, 319},  {268, 272, 369, 287},
    {388, 272, 489, 287},  {508, 272, 609, 287},  {508, 176, 609, 191}, {148, 240, 249, 255},
    {308, 240, 409, 255},  {0, 0, 607, 159},      {615, 20, 624, 39},   {615, 110, 624, 129},
    {160, 240, 179, 255},  {190, 240, 209, 255},  {428, 240, 465, 255}, {600, 352, 630, 389},
};

inline bool KeptOff(int x, int y) {
  for (const Area& a : kKeepOff)
    if (a.Holds(x, y)) return true;
  return false;
}

inline void Point(Random& r, int& x, int& y) {
  do {
    if (r.Below(2) == 0) {
      x = r.Between(0, 639);
      y = r.Between(0, 399);
    } else {
      const Area& a = kHotSpots[r.Below(static_cast<int>(sizeof kHotSpots / sizeof kHotSpots[0]))];
      x = r.Between(a.x1, a.x2);
      y = r.Between(a.y1, a.y2);
    }
  } while (KeptOff(x, y));
}

struct Writer {
  const SoakPlan& plan;
  std::string out;
  long steps = 0, nextDump = 0, dumps = 0, dumpedAt = 0;

  void Dump() {
    out += "dump " + plan.dumpPrefix + std::to_string(++dumps) + "\n";
    dumpedAt = steps;
  }
  // One line that takes n input steps.
  void Line(const std::string& line, long n = 1) {
    out += line;
    out += '\n';
    steps += n;
    while (steps >= nextDump) {
      Dump();
      nextDump += plan.dumpEvery;
    }
  }
  void Move(Random& r) {
    int x = 0, y = 0;
    Point(r, x, y);
    MoveTo(x, y);
  }
  void MoveTo(int x, int y) { Line("move " + std::to_string(x) + " " + std::to_string(y)); }
  void Click(const char* button, int x, int y) {
    MoveTo(x, y);
    Line(std::string("press ") + button);
    Line(std::string("release ") + button);
  }
  void Drag(int x1, int y1, int x2, int y2) {
    MoveTo(x1, y1);
    Line("press left");
    MoveTo(x2, y2);
    Line("release left");
  }
};

struct Spot {
  int x, y;
};

// Buttons of the dialogs' second steps.
inline constexpr Spot kFileActions[] = {{78, 279}, {198, 279}, {78, 311}, {318, 279}, {438, 279}, {558, 279}};
inline constexpr Spot kFileAnswers[] = {{198, 247}, {358, 247}, {558, 279}, {558, 183}};
inline constexpr Spot kRegionButtons[] = {{62, 343}, {142, 343}, {222, 343}, {414, 343}, {494, 343}, {574, 343}};

inline Spot InGrid(Random& r) { return {r.Below(2) == 0 ? r.Between(20, 275) : r.Between(363, 618), r.Between(20, 275)}; }

// Sequences that reach an operation's later steps far more often than
// single random clicks would: they are made of the same clicks, keys and
// drags, and the random ones between them still land anywhere.
inline void Sequence(Writer& w, Random& r, const std::vector<std::string>& names) {
  switch (r.Below(5)) {
    case 0:  // a mesh size from the selector
      w.Click("right", 318, 40);
      w.Click("left", 298, 72 + 16 * r.Below(5));
      break;
    case 1: {  // the file dialog: an action, a name, an answer
      w.Click("left", r.Below(2) == 0 ? 55 : 583, 311);
      const Spot a = kFileActions[r.Below(6)];
      w.Click("left", a.x, a.y);
      for (int k = r.Below(3) == 0 ? 0 : r.Between(1, 40); k > 0; --k) w.Line("key backspace");
      if (!names.empty()) w.Line("type " + names[static_cast<size_t>(r.Below(static_cast<int>(names.size())))]);
      w.Line("key enter");
      const Spot answer = kFileAnswers[r.Below(4)];
      w.Click("left", answer.x, answer.y);
      break;
    }
    case 2: {  // a region operation: its button, a region, a target
      const Spot b = kRegionButtons[r.Below(6)];
      w.Click("left", b.x, b.y);
      const Spot a = InGrid(r), z = InGrid(r);
      w.Drag(a.x, a.y, z.x, z.y);
      const Spot t = InGrid(r), u = InGrid(r);
      if (r.Below(2) == 0) w.Drag(t.x, t.y, u.x, u.y);
      else w.Click("left", t.x, t.y);
      break;
    }
    case 3:  // the thickness dialog: a few steps down or up, then " OK "
      w.Click("left", 266, 343);
      for (int k = r.Between(1, 8); k > 0; --k) w.Click("left", r.Below(2) == 0 ? 170 : 200, 247);
      w.Click("left", 446, 247);
      break;
    default:  // " CLEAR " of either grid, answered either way
      w.Click("right", r.Below(2) == 0 ? 242 : 394, 311);
      w.Click("right", 318, r.Below(2) == 0 ? 263 : 279);
      break;
  }
}

inline const char* const kKeys[] = {"enter", "backspace", "delete", "left", "right", "escape"};
inline const char* const kCharacters[] = {"a", "Z", "7", ".", " ", "-", "#", "_", "\xE5\x85\xA8", "\xEF\xBC\xA1", "\xC3\xA9"};

}  // namespace soak

struct SoakScriptText {
  std::string text;
  long steps = 0;  // input steps: plan.steps, or a few more for the last action
  long dumps = 0;
};

inline SoakScriptText SoakScript(const SoakPlan& plan) {
  using namespace soak;
  Random r{plan.seed};
  Writer w{plan, {}, 0, plan.dumpEvery, 0, 0};
  const char* const button[] = {"left", "right"};
  while (w.steps < plan.steps) {
    const int roll = r.Below(100);
    const std::string b = button[r.Below(100) < 65 ? 0 : 1];
    if (roll < 40) {  // a click
      w.Move(r);
      w.Line("press " + b);
      w.Line("release " + b);
    } else if (roll < 54) {  // a drag
      w.Move(r);
      w.Line("press " + b);
      w.Move(r);
      w.Line("release " + b);
    } else if (roll < 59) {  // a button held while the pointer wanders
      w.Move(r);
      w.Line("press " + b);
      for (int k = r.Between(1, 12); k > 0; --k) w.Move(r);
      w.Line("release " + b);
    } else if (roll < 64) {
      w.Move(r);
    } else if (roll < 71 && !plan.names.empty()) {  // a name, mostly confirmed
      w.Line("type " + plan.names[static_cast<size_t>(r.Below(static_cast<int>(plan.names.size())))]);
      if (r.Below(4) != 0) w.Line("key enter");
    } else if (roll < 80) {
      w.Line(std::string("key ") + kKeys[r.Below(6)]);
    } else if (roll < 83) {
      w.Line(std::string("type ") + kCharacters[r.Below(static_cast<int>(sizeof kCharacters / sizeof kCharacters[0]))]);
    } else if (roll < 88) {
      const int n = r.Between(1, 30);
      w.Line("wait " + std::to_string(n), n);
    } else {
      Sequence(w, r, plan.names);
    }
  }
  if (w.dumpedAt != w.steps || w.dumps == 0) w.Dump();
  return {w.out, w.steps, w.dumps};
}
