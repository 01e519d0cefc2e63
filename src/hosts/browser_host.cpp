// The browser host: shows the machine's screen on the page's canvas, turns
// pointer and key events into driver and keyboard state, paces the polls by
// giving control back to the browser (Asyncify), plays tones through Web Audio,
// keeps the working directory in the browser's storage (IDBFS), exchanges
// text with the system clipboard, takes dropped files, shows the title and
// draws the reference glyphs of pasted characters with the page's fonts.
// Slow work (the similar-character index, exports) runs on the page's worker,
// a fiber run a slice at a time between the polls (browser_page_worker).
// The font's glyphs the screens do not draw come from a file of their own,
// fetched when the screen or a paste first needs one: until then those
// characters show as hollow boxes, and a paste of one waits for them.
// PNG files are read and written with stb, compiled into the program; WOFF2
// files are stored ones (no Brotli compressor here). The open font goes to
// the page as its TrueType, WOFF2 and CSS, made anew at every opening and
// every write of its file, so that the page draws its characters with it.
#include <emscripten.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/startup.h"
#include "fonts/stored_woff2.h"
#include "fonts/truetype_writer.h"
#include "fonts/web_font.h"
#include "hosts/browser_canvas_ideographs.h"
#include "hosts/browser_page_worker.h"
#include "platform/font.h"
#include "platform/pointer_arrow.h"
#include "platform/stb_png_codec.h"

// ---- The page side, in browser_host.js and its browser_host_*.js files by concern.
extern "C" {
// Starts mounting the browser's storage as the working directory and
// filling it from there.
void HostMountFiles();
// 0 while the storage is being read, 1 once the working directory holds its
// files, -1 when the storage could not be read (the files then last only as
// long as the page).
int HostFilesMounted();
// Creates the page's side of the host for a screen of width x height dots.
void HostInstall(int width, int height);
// The program takes the page's named key (a KeyboardEvent.key) as the text:
// always, or only while it reads a name.
void HostAddKey(const char* name, const char* text, int length, int always);
// The program takes Ctrl with the letter as the text.
void HostAddControlKey(int letter, const char* text, int length);
// Takes the oldest pointer sample into out (x, y, button, down); 0 when none.
int HostTakeSample(int* out);
int HostHasSample();
// The UTF-8 length of the oldest dropped file's name; -1 when none waits.
int HostDropNameSize();
// Takes the oldest dropped file: its name into out (size bytes, room for the
// terminator), its dot into xy; the name's length in bytes.
int HostTakeDrop(char* out, int size, int* xy);
int HostPastedSize();
// The last pasted text into out (size bytes, room for the terminator); its
// length in bytes.
int HostPasted(char* out, int size);
void HostCopy(const char* text, int length);
// The character at size x size dots, its baseline descent rows above the
// bottom, from the choice-th of the page's reference fonts that draws it: 1
// with its dots (one byte a dot, 1 where set) and the font's name (nameSize
// bytes, room for the terminator), else 0.
int HostReferenceGlyph(int code, int size, int descent, int choice, uint8_t* dots, char* name, int nameSize);
void HostTitle(const char* text, int length);
// Called at every key poll, and before every wait: the keyboard goes to the
// page's name field while the program reads keys, back to the canvas after.
// A key poll tells the text cursor's row and column (1-based) while it shows,
// 0 and 0 else: an input method's composition shows there.
void HostKeysPolled(int row, int column);
void HostCheckKeyFocus();
// Writes the oldest key's UTF-8 text into out; its length in bytes, or -1
// when none is waiting.
int HostTakeKey(char* out, int size);
// Gives control to the browser until ms have passed or, when input is 1,
// an input event arrives; ms < 0 sets no timer at all (listed among
// ASYNCIFY_IMPORTS).
void HostWait(int ms, int input);
int HostSounding();
// Puts the screen's RGBA dots on the canvas.
void HostShowPicture(const uint32_t* pixels);
void HostTone(int hz, double seconds);
void HostLocalTime(int* out);
// Copies the working directory to the browser's storage when it changed.
void HostSyncFiles();
// Hands the open font to the page (Module.onFont): its file's name, whether
// it is new (no file yet), its family, its size, its code points, its bytes
// as saved, its TrueType and WOFF2 (none when the writer cannot make them)
// and its CSS (none for a new font); a name of length 0 says no font is open.
void HostShowFont(const char* name, int nameLength, int isNew, const char* family, int familyLength, int size,
                  const uint32_t* codes, int count, const char* saved, int savedLength, const char* ttf,
                  int ttfLength, const char* woff2, int woff2Length, const char* css, int cssLength);
void HostEnded(int status);
// Starts fetching the file of the font's glyphs kept out of the program.
void HostFetchGlyphs(const char* name, int length);
// Its size in bytes once fetched; -1 while it is on its way, -2 when it
// could not be fetched (the page has told why).
int HostGlyphsSize();
// Copies the fetched file into out (HostGlyphsSize bytes).
void HostTakeGlyphs(char* out);
// Tells the page the fetched file is not one the program can read, and why.
void HostGlyphsRefused(const char* why, int length);
}

namespace {

// The page's names of the machine's keys the program takes from it: Escape
// and Delete on every screen, the others the Characters page and the name
// editor use; Home and End (the page's scrolling) only in a name.
struct PageKey {
  const char* name;  // KeyboardEvent.key
  std::string_view key;
  bool always;  // also while no name is read
};
constexpr PageKey kPageKeys[] = {
    {"Backspace", Keyboard::kBackspace, true}, {"Enter", Keyboard::kEnter, true},
    {"Escape", Keyboard::kEscape, true},       {"Delete", Keyboard::kDelete, true},
    {"ArrowLeft", Keyboard::kLeft, true},      {"ArrowRight", Keyboard::kRight, true},
    {"Home", Keyboard::kHome, false},          {"End", Keyboard::kEnd, false},
};
// Ctrl with these letters (the page decides when each is the program's).
constexpr std::pair<char, std::string_view> kPageControlKeys[] = {
    {'z', Keyboard::kCtrlZ}, {'y', Keyboard::kCtrlY}, {'c', Keyboard::kCtrlC},
    {'v', Keyboard::kCtrlV}, {'u', Keyboard::kCtrlU}, {'s', Keyboard::kCtrlS}, {'o', Keyboard::kCtrlO},
};

void InstallPage() {
  HostInstall(kScreenWidth, kScreenHeight);
  for (const PageKey& k : kPageKeys) HostAddKey(k.name, k.key.data(), static_cast<int>(k.key.size()), k.always ? 1 : 0);
  for (const auto& [letter, key] : kPageControlKeys) HostAddControlKey(letter, key.data(), static_cast<int>(key.size()));
}

}  // namespace

// ---- The host itself.

namespace {

// What the page was last told of the open font: which opening of which file,
// and how many writes of it. A save or a delete counts a write, every
// opening (the same file again, a new font) counts an opening, so these
// tell every change of the saved glyphs without looking at them.
struct ShownFont {
  bool open = false;
  std::string path;
  unsigned opening = 0;
  unsigned revision = 0;
  bool isNew = false;

  bool operator==(const ShownFont&) const = default;
};

// The font's glyphs kept out of the program: fetched once, when a frame or a
// built-in glyph's paste first needs one.
enum class LaterGlyphs { NotAsked, Asked, Here, Failed };

struct BrowserHost {
  Program* program = nullptr;
  bool filesReady = false;  // the working directory holds what the storage held
  ShownFont font;
  LaterGlyphs laterState = LaterGlyphs::NotAsked;
  GlyphTable later;  // once Here, what the display's laterGlyphs points at
  FrameStamp presented;   // what the canvas shows
  int emptyKeyPolls = 0;  // key polls that found nothing since the last wait or pointer poll
  int emptyPolls = 0;     // pointer polls in a row that found no sample
  std::vector<uint8_t> dots = std::vector<uint8_t>(kScreenWidth * kScreenHeight);
  std::vector<uint8_t> shownDots = std::vector<uint8_t>(kScreenWidth * kScreenHeight, 0xFF);
  std::vector<uint32_t> pixels = std::vector<uint32_t>(kScreenWidth * kScreenHeight);
  PixelPalette palette = PalettePixels(RgbaPixel);
  PageWorker worker;  // slow work, a slice between polls
};

Machine& MachineOf(BrowserHost& h) { return h.program->machine; }

// The file name of a path, and its name without the last extension.
std::string BaseName(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }
std::string Stem(const std::string& name) { return name.substr(0, name.find_last_of('.')); }

// Tells the page of the open font when it is another font or another
// opening, or its file was written since: looked at on every step of the
// host, so the page's bar and downloads follow a save before the next input.
void ShowFont(BrowserHost& h) {
  const OpenFont& f = h.program->font;
  ShownFont now{f.open, f.open ? f.path : "", f.opening, f.revision, f.open && f.isNew};
  if (now == h.font) return;
  h.font = std::move(now);
  if (!f.open) {
    HostShowFont("", 0, 0, "", 0, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, "", 0);
    return;
  }
  const std::string name = BaseName(f.path);
  std::vector<uint32_t> codes;
  for (const PatternGlyph& g : f.font.glyphs) codes.push_back(static_cast<uint32_t>(g.code));
  // A new font has no file and no size yet: nothing to download.
  const bool saved = !f.isNew;
  const std::string ttf = saved && !f.font.glyphs.empty() ? TrueTypeFont(f.font) : "";
  std::string woff2;  // stays empty when refused
  if (!ttf.empty()) StoredWoff2(ttf, woff2);
  const std::string css = saved ? FontFaceCss(f.font, Stem(name)) : "";
  const int textLength = saved ? static_cast<int>(f.text.size()) : 0;
  HostShowFont(name.data(), static_cast<int>(name.size()), saved ? 0 : 1, f.font.family.data(),
               static_cast<int>(f.font.family.size()), f.font.size, codes.data(), static_cast<int>(codes.size()),
               f.text.data(), textLength, ttf.data(), static_cast<int>(ttf.size()), woff2.data(),
               static_cast<int>(woff2.size()), css.data(), static_cast<int>(css.size()));
}

void AskGlyphs(BrowserHost& h) {
  if (h.laterState != LaterGlyphs::NotAsked || LaterGlyphsFile().empty()) return;
  h.laterState = LaterGlyphs::Asked;
  const std::string_view name = LaterGlyphsFile();
  HostFetchGlyphs(name.data(), static_cast<int>(name.size()));
}

// Takes the fetched glyphs: the display draws them from now on, and its next
// frame is composed again with them in place of their boxes.
void TakeGlyphs(BrowserHost& h) {
  if (h.laterState != LaterGlyphs::Asked) return;
  const int size = HostGlyphsSize();
  if (size == -1) return;
  h.laterState = LaterGlyphs::Failed;
  if (size < 0) return;
  std::string bytes(static_cast<size_t>(size), '\0');
  HostTakeGlyphs(bytes.data());
  std::string error;
  if (!ReadGlyphTable(bytes, h.later, error)) {
    HostGlyphsRefused(error.data(), static_cast<int>(error.size()));
    return;
  }
  h.laterState = LaterGlyphs::Here;
  Display& d = MachineOf(h).display;
  d.laterGlyphs = &h.later;
  ++d.version;
}

// Whether the text layer shows a glyph kept out of the program.
bool ShowsLaterGlyph(const Display& d) {
  for (const TextCell& cell : d.text)
    if (cell.code && !cell.rightHalf && GlyphOf(cell.code, d.laterGlyphs).waiting) return true;
  return false;
}

// Waits, the page staying responsive, until the glyphs kept out of the
// program are here or cannot come.
void FetchGlyphs(BrowserHost& h) {
  AskGlyphs(h);
  for (TakeGlyphs(h); h.laterState == LaterGlyphs::Asked; TakeGlyphs(h)) HostWait(-1, 1);
}

// Puts the shown screen on the canvas when it differs from what is there. The
// status readouts are rewritten on every pass of the editor loop, so the
// composed screen is compared before it is converted and sent.
void Present(BrowserHost& h) {
  Machine& m = MachineOf(h);
  TakeGlyphs(h);
  FrameStamp stamp = FrameStampOf(m.display, m.mouse);
  if (stamp == h.presented) return;
  if (h.laterState == LaterGlyphs::NotAsked && ShowsLaterGlyph(m.display)) AskGlyphs(h);
  bool samePointer =
      stamp.pointerShown == h.presented.pointerShown && stamp.x == h.presented.x && stamp.y == h.presented.y;
  h.presented = stamp;
  ComposeFrame(m.display, m.mouse, h.dots.data());
  if (samePointer && h.dots == h.shownDots) return;
  h.shownDots = h.dots;
  DotsToPixels(h.dots, h.palette, h.pixels);
  HostShowPicture(h.pixels.data());
}

// Takes the keys and the dropped files that wait on the page.
void TakeKeysAndDrops(BrowserHost& h) {
  char text[16];
  for (int n; (n = HostTakeKey(text, sizeof text)) >= 0;) {
    PushHostKey(MachineOf(h), std::string(text, static_cast<size_t>(n)));
    h.emptyPolls = 0;
  }
  for (int size; (size = HostDropNameSize()) >= 0;) {
    std::string name(static_cast<size_t>(size) + 1, '\0');
    int xy[2];
    name.resize(static_cast<size_t>(HostTakeDrop(name.data(), size + 1, xy)));
    PushDrop(h.program->services, DroppedFile{xy[0], xy[1], std::move(name)});
    h.emptyPolls = 0;
  }
}

bool DrawReference(char32_t code, int size, int descent, int choice, ReferenceGlyph& glyph) {
  std::vector<uint8_t> dots(static_cast<size_t>(size * size));
  char name[256];
  if (!HostReferenceGlyph(static_cast<int>(code), size, descent, choice, dots.data(), name, sizeof name)) return false;
  glyph.font = name;
  glyph.dots = DotPicture{size, size, std::move(dots)};
  return true;
}

std::string PastedText() {
  const int size = HostPastedSize();
  std::string text(static_cast<size_t>(size) + 1, '\0');
  text.resize(static_cast<size_t>(HostPasted(text.data(), size + 1)));
  return text;
}

// Applies one pointer sample to the driver; a release without a position
// (the page lost the focus) leaves the pointer where it is.
void TakeSample(BrowserHost& h) {
  Machine& m = MachineOf(h);
  int s[4];
  if (!HostTakeSample(s)) return;
  if (s[0] >= 0) DriverMoveTo(m.mouse, s[0], s[1]);
  if (s[2] >= 0) DriverButton(m.mouse, s[2], s[3] != 0);
}

// Shows the screen, then lets the browser run until input arrives: within a
// frame while a button is held, a key waits, a tone sounds or input has just
// stopped; else until the clock's next second while the screen shows it;
// else with no timer at all. While the worker has a job, a slice of it runs
// first and the browser only takes its turn, or, where the job waits for the
// page (which then wakes the program), a frame at most.
void WaitForInput(BrowserHost& h) {
  Present(h);
  const bool working = PageWorkerBusy(h.worker);
  if (working) RunPageSlice(h.worker);
  const int limit = working ? (h.worker.waiting ? kFrameMs : 0)
                            : WaitLimitMs(MachineOf(h), h.emptyPolls, HostSounding() != 0);
  HostCheckKeyFocus();
  HostWait(limit, 1);
  TakeKeysAndDrops(h);
  h.emptyKeyPolls = 0;
}

// The program's start reads nothing of the working directory: its first
// picture is shown while the browser's storage is read, and the first poll
// waits for the storage before it takes any input (which waits on the page).
void WaitForFiles(BrowserHost& h) {
  if (h.filesReady) return;
  Present(h);
  int mounted;
  while ((mounted = HostFilesMounted()) == 0) HostWait(-1, 1);
  h.filesReady = true;
  if (mounted < 0)
    emscripten_log(EM_LOG_WARN, "tesserka: the browser's storage cannot be read; files last only while the page is open");
}

// One poll. A pointer poll takes the next sample, waiting at most one frame
// for one. A key poll only gathers what is waiting, unless the previous poll
// was a key poll that found nothing too: a loop polling only the keyboard
// then waits on every second poll instead of holding the browser.
void Step(BrowserHost& h, bool pointerPoll) {
  WaitForFiles(h);
  HostSyncFiles();
  TakeGlyphs(h);
  ShowFont(h);
  TakeKeysAndDrops(h);
  if (pointerPoll) {
    h.emptyKeyPolls = 0;
    if (!HostHasSample()) WaitForInput(h);
    if (HostHasSample()) {
      h.emptyPolls = 0;
      TakeSample(h);
    } else {
      ++h.emptyPolls;
    }
  } else {
    const Display& d = MachineOf(h).display;
    const TextPosition at = d.cursorShown ? CursorPosition(d) : TextPosition{0, 0};
    HostKeysPolled(at.row, at.column);
    if (MachineOf(h).keyboard.keys.empty() && ++h.emptyKeyPolls >= 2) {
      ++h.emptyPolls;
      WaitForInput(h);
    }
  }
}

// Waits while the page stays responsive; input waits for the next poll.
void WaitResponsive(BrowserHost& h, double seconds) {
  ShowFont(h);
  Present(h);
  int ms = static_cast<int>(seconds * 1000.0 + 0.5);
  HostWait(ms > 0 ? ms : 0, 0);
  h.emptyPolls = 0;
}

void PlayTone(BrowserHost& h, int hz, double seconds) {
  HostTone(hz, seconds);
  WaitResponsive(h, seconds);
}

// The page's services: PNG with stb and stored WOFF2, both compiled in; the
// page's title, clipboard and fonts for the reference glyphs and the
// similar-character index; its worker (a fiber between the polls). The page
// has no font folders and no signals.
HostServices BrowserServices(BrowserHost& h) {
  HostServices s;
  s.png = StbPngCodec();
  s.woff2 = StoredWoff2;
  s.title = [](const std::string& text) { HostTitle(text.data(), static_cast<int>(text.size())); };
  s.setClipboard = [](const std::string& text) { HostCopy(text.data(), static_cast<int>(text.size())); };
  s.getClipboard = PastedText;
  s.reference.draw = DrawReference;
  s.reference.ideographs = CanvasIdeographFonts(h.worker);
  s.startWork = [&h](std::function<void()> work) { return StartPageWork(h.worker, std::move(work)); };
  s.takeWork = [&h](int job, bool wait) { return TakePageWork(h.worker, job, wait); };
  return s;
}

LocalTime RealTime() {
  int t[6];
  HostLocalTime(t);
  return LocalTime{t[0], t[1], t[2], t[3], t[4], t[5]};
}

}  // namespace

int main() {
  HostMountFiles();
  InstallPage();
  auto program = std::make_unique<Program>();
  BrowserHost h;
  h.program = program.get();
  Machine& m = program->machine;
  InitMachine(m, DriverKind::Standard);
  m.host.step = [&h](bool pointerPoll) { Step(h, pointerPoll); };
  m.host.tone = [&h](int hz, double seconds) { PlayTone(h, hz, seconds); };
  m.host.sleep = [&h](double seconds) { WaitResponsive(h, seconds); };
  m.host.now = RealTime;
  m.host.fetchGlyphs = [&h] { FetchGlyphs(h); };
  program->services = BrowserServices(h);
  int status = RunProgram(*program);
  ShowFont(h);
  Present(h);
  HostSyncFiles();
  HostEnded(status);
  return status;
}
