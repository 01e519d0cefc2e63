// The host's services beside the emulated machine: PNG, WOFF2, the font
// folders' rescan, reference glyphs, the clipboard, dropped files, the window
// title, the signals that end the program or ask its window to close, and a
// worker for slow work. Each kind of host fills the record once with one
// function (hosts/desktop_services for the window, the headless runner, the
// converter and the benchmarks; the browser host its own).
#pragma once
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/png_codec.h"
#include "platform/reference_fonts.h"

// A file dropped on the screen at dot (x, y).
struct DroppedFile {
  int x = 0, y = 0;
  std::string name;
};

struct HostServices {
  // ---- Hooks the host fills; every one may be empty.
  // Reading and writing PNG files; empty where the host has no PNG library.
  PngCodec png;
  // Characters drawn from the installed fonts; empty where the host has none.
  ReferenceFonts reference;
  // The WOFF2 of a TrueType font's bytes; empty where the host has no WOFF2
  // encoder.
  std::function<bool(const std::string& ttf, std::string& woff2)> woff2;
  // A zip archive of the files (names inside it, bytes); empty where the
  // host has no zip library.
  std::function<bool(const std::vector<std::pair<std::string, std::string>>& files, std::string& zip,
                     std::string& why)>
      zip;
  // Makes the system's font lists take in what a font folder holds now;
  // empty where the host has no font system.
  std::function<bool(const std::string& folder)> rescanFonts;
  // The window's title text.
  std::function<void(const std::string& text)> title;
  // The system clipboard's text; when either is empty an in-memory clipboard
  // of the record's own is used.
  std::function<void(const std::string& text)> setClipboard;
  std::function<std::string()> getClipboard;
  // A worker of the host that runs slow work while the program answers:
  // startWork queues the work and gives its job's number (jobs run one at a
  // time, in the order started); takeWork tells that the job has finished
  // (false while it waits or runs, unless wait, which waits for it). Both
  // empty where the host has no worker: slow work then runs in the
  // foreground. The work touches nothing of the program's.
  std::function<int(std::function<void()> work)> startWork;
  std::function<bool(int job, bool wait)> takeWork;
  // True once the host is ending: work that can stop part way (the similar
  // index's build) stops at its next step and leaves nothing half written.
  // Empty where the host has no worker.
  std::function<bool()> workStopping;
  // Whether a signal from outside (SIGINT, SIGTERM, SIGHUP) asked the
  // program to end; the host's input step looks and ends the program as a
  // confirmed QUIT does. Empty where the host has no signals.
  std::function<bool()> endSignalled;

  // ---- What the services keep between calls.
  std::string titleShown;  // the title last set
  std::string clipboard;   // the in-memory clipboard
  std::deque<DroppedFile> drops;  // dropped files not yet taken, oldest first
  int closeRequests = 0;  // the host's window was asked to close this often
};

// The title service: hands the text to the host when it differs from the
// title last set.
void SetTitle(HostServices& s, const std::string& text);
void SetClipboardText(HostServices& s, const std::string& text);
std::string ClipboardText(HostServices& s);
// The WOFF2 service: false when the host has none or its encoder refuses
// the font.
bool HasWoff2(const HostServices& s);
bool CompressWoff2(HostServices& s, const std::string& ttf, std::string& woff2);
// The font-folder service: false when the host has none or the rescan
// failed.
bool HasFontRescan(const HostServices& s);
bool RescanFonts(HostServices& s, const std::string& folder);
// The worker service: whether the host has one; where it has, a job started
// on it and whether a job has finished (see HostServices::startWork).
bool HasWorker(const HostServices& s);
int StartWork(HostServices& s, std::function<void()> work);
bool TakeWork(HostServices& s, int job, bool wait);
// Files dropped by the host wait here, oldest first.
void PushDrop(HostServices& s, DroppedFile drop);
std::optional<DroppedFile> TakeDrop(HostServices& s);
// The host's window was asked to close (its close button); true, once, when
// it was since the last look.
void RequestClose(HostServices& s);
bool TakeCloseRequest(HostServices& s);
// A signal from outside has asked the program to end.
bool SignalledToEnd(const HostServices& s);
