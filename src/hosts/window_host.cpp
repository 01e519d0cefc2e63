// The window host: shows the machine's screen in an SDL window, turns mouse
// and keyboard events into driver and keyboard state, paces the polls and
// plays tones. While the program cannot change anything without input, a
// poll sleeps until the next event instead of waking every frame.
#include <SDL.h>

#include <dlfcn.h>
#include <langinfo.h>

#include <algorithm>
#include <clocale>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <deque>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/startup.h"
#include "hosts/desktop_services.h"
#include "hosts/worker_thread.h"
#include "hosts/x11_window_name.h"
#include "platform/command_line.h"
#include "platform/end_signals.h"
#include "platform/pointer_arrow.h"

namespace {

struct WindowHost {
  Program* program = nullptr;
  SDL_Window* window = nullptr;
  SDL_AudioDeviceID audio = 0;
  bool audioTried = false;         // the sound device is opened at the first tone
  bool pointerPolled = false;      // a pointer poll came since the last key poll
  std::deque<SDL_Event> samples;  // pointer motion and button events not yet taken
  int hostX = 320, hostY = 200;   // last position the host reported to the driver
  FrameStamp presented;            // what the window shows
  bool fullscreen = false;
  int emptyPolls = 0;              // pointer polls in a row that found no sample
  Uint64 audioDrainedAt = 0;       // when the open sound device's queue was first found empty
  std::vector<uint8_t> dots = std::vector<uint8_t>(kScreenWidth * kScreenHeight);
  int scale = 1, offsetX = 0, offsetY = 0;  // where the screen sits in the window
  SDL_Rect textInputAt{-1, -1, 0, 0};       // where the input method was last told the typing goes
};

Machine& MachineOf(WindowHost& h) { return h.program->machine; }
HostServices& ServicesOf(WindowHost& h) { return h.program->services; }

// Puts the frame into the window's own surface, scaled by the largest whole
// number that fits and centred on black: no texture or picture besides the
// frame's colour numbers is kept.
void Present(WindowHost& h, bool force = false) {
  Machine& m = MachineOf(h);
  FrameStamp stamp = FrameStampOf(m.display, m.mouse);
  if (!force && stamp == h.presented) return;
  SDL_Surface* surface = SDL_GetWindowSurface(h.window);
  if (!surface) return;
  int bpp = surface->format->BytesPerPixel;
  h.scale = std::max(1, std::min(surface->w / kScreenWidth, surface->h / kScreenHeight));
  h.offsetX = std::max(0, (surface->w - kScreenWidth * h.scale) / 2);
  h.offsetY = std::max(0, (surface->h - kScreenHeight * h.scale) / 2);
  const PixelPalette colours =
      PalettePixels([surface](uint8_t r, uint8_t g, uint8_t b) { return SDL_MapRGB(surface->format, r, g, b); });
  ComposeFrame(m.display, m.mouse, h.dots.data());
  SDL_LockSurface(surface);
  // The borders are painted when the window's size may have changed.
  if (force || h.presented.version == ~0ull) SDL_FillRect(surface, nullptr, colours[0]);
  auto* base = static_cast<uint8_t*>(surface->pixels);
  int width = std::min(kScreenWidth, (surface->w - h.offsetX) / h.scale);
  int height = std::min(kScreenHeight, (surface->h - h.offsetY) / h.scale);
  for (int y = 0; y < height; ++y) {
    uint8_t* row = base + static_cast<ptrdiff_t>(h.offsetY + y * h.scale) * surface->pitch + h.offsetX * bpp;
    uint8_t* out = row;
    for (int x = 0; x < width; ++x) {
      uint32_t colour = colours[h.dots[static_cast<size_t>(y * kScreenWidth + x)] & 7];
      for (int k = 0; k < h.scale; ++k, out += bpp) std::memcpy(out, &colour, static_cast<size_t>(bpp));
    }
    for (int k = 1; k < h.scale; ++k)
      std::memcpy(row + static_cast<ptrdiff_t>(k) * surface->pitch, row, static_cast<size_t>(out - row));
  }
  SDL_UnlockSurface(surface);
  SDL_UpdateWindowSurface(h.window);
  h.presented = stamp;
}

// The screen dot under a window position (past the screen's edge when the
// position is on the border).
int DotX(const WindowHost& h, int wx) { return static_cast<int>(std::floor(double(wx - h.offsetX) / h.scale)); }
int DotY(const WindowHost& h, int wy) { return static_cast<int>(std::floor(double(wy - h.offsetY) / h.scale)); }

// The machine's key for each SDL key the program takes.
struct SdlKey {
  SDL_Keycode sym;
  std::string_view key;
};
constexpr SdlKey kSdlKeys[] = {
    {SDLK_RETURN, Keyboard::kEnter}, {SDLK_KP_ENTER, Keyboard::kEnter}, {SDLK_BACKSPACE, Keyboard::kBackspace},
    {SDLK_ESCAPE, Keyboard::kEscape}, {SDLK_DELETE, Keyboard::kDelete},  {SDLK_LEFT, Keyboard::kLeft},
    {SDLK_RIGHT, Keyboard::kRight},   {SDLK_HOME, Keyboard::kHome},      {SDLK_END, Keyboard::kEnd},
};
// The editor's Ctrl keys (SDL sends no text for a Ctrl combination);
// Ctrl+Shift+Z redoes as Ctrl+Y does.
constexpr SdlKey kSdlControlKeys[] = {
    {SDLK_z, Keyboard::kCtrlZ}, {SDLK_y, Keyboard::kCtrlY}, {SDLK_c, Keyboard::kCtrlC},
    {SDLK_v, Keyboard::kCtrlV}, {SDLK_u, Keyboard::kCtrlU}, {SDLK_s, Keyboard::kCtrlS}, {SDLK_o, Keyboard::kCtrlO},
};

// The machine's key for an SDL key press; empty for a key the program does not take.
std::string_view MachineKey(const SDL_Keysym& key) {
  for (const SdlKey& k : kSdlKeys)
    if (k.sym == key.sym) return k.key;
  if ((key.mod & KMOD_CTRL) == 0 || (key.mod & KMOD_ALT) != 0) return {};
  if (key.sym == SDLK_z && (key.mod & KMOD_SHIFT) != 0) return Keyboard::kCtrlY;
  for (const SdlKey& k : kSdlControlKeys)
    if (k.sym == key.sym) return k.key;
  return {};
}

// A file dropped on the window, at the screen dot under the pointer (SDL's
// drop event carries no position).
void TakeDrop(WindowHost& h, const char* file) {
  if (!file) return;
  int gx = 0, gy = 0, wx = 0, wy = 0;
  SDL_GetGlobalMouseState(&gx, &gy);
  SDL_GetWindowPosition(h.window, &wx, &wy);
  PushDrop(ServicesOf(h), {DotX(h, gx - wx), DotY(h, gy - wy), file});
  h.emptyPolls = 0;
}

// The system clipboard, as text.
void SetClipboard(const std::string& text) { SDL_SetClipboardText(text.c_str()); }
std::string GetClipboard() {
  char* text = SDL_GetClipboardText();
  std::string copy = text ? text : "";
  SDL_free(text);
  return copy;
}

// Called by the signal-watching thread: ends the wait for the next event.
void WakeForSignal() {
  SDL_Event ev{};
  ev.type = SDL_USEREVENT;
  SDL_PushEvent(&ev);
}

void ToggleFullscreen(WindowHost& h) {
  h.fullscreen = !h.fullscreen;
  SDL_SetWindowFullscreen(h.window, h.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  Present(h, true);
}

// Handles one host event at once, or keeps it as an input sample.
void Handle(WindowHost& h, const SDL_Event& ev) {
  Machine& m = MachineOf(h);
  switch (ev.type) {
    case SDL_QUIT: RequestClose(ServicesOf(h)); break;
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: h.samples.push_back(ev); break;
    // Typed and committed text whole; what the input method composes is
    // shown by the entry it goes into.
    case SDL_TEXTINPUT: PushHostText(m, ev.text.text); break;
    case SDL_TEXTEDITING: SetComposingText(m, ev.edit.text); break;
    case SDL_KEYDOWN: {
      SDL_Keycode k = ev.key.keysym.sym;
      bool alt = (ev.key.keysym.mod & KMOD_ALT) != 0;
      if (k == SDLK_F11 || (alt && (k == SDLK_RETURN || k == SDLK_KP_ENTER))) {
        if (!ev.key.repeat) ToggleFullscreen(h);
      } else if (const std::string_view key = MachineKey(ev.key.keysym); !key.empty()) {
        PushHostKey(m, std::string(key));
      }
      break;
    }
    case SDL_DROPFILE:
      TakeDrop(h, ev.drop.file);
      SDL_free(ev.drop.file);
      break;
    case SDL_WINDOWEVENT:
      if (ev.window.event == SDL_WINDOWEVENT_EXPOSED || ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) Present(h, true);
      break;
    default: break;
  }
}

void Pump(WindowHost& h) {
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) Handle(h, ev);
}

// Applies one pointer sample to the driver.
void TakeSample(WindowHost& h) {
  Machine& m = MachineOf(h);
  SDL_Event ev = h.samples.front();
  h.samples.pop_front();
  if (ev.type == SDL_MOUSEMOTION) {
    h.hostX = DotX(h, ev.motion.x);
    h.hostY = DotY(h, ev.motion.y);
    DriverMoveTo(m.mouse, h.hostX, h.hostY);
  } else {
    h.hostX = DotX(h, ev.button.x);
    h.hostY = DotY(h, ev.button.y);
    DriverMoveTo(m.mouse, h.hostX, h.hostY);
    int button = ev.button.button == SDL_BUTTON_LEFT ? 0 : ev.button.button == SDL_BUTTON_RIGHT ? 1 : -1;
    if (button >= 0) DriverButton(m.mouse, button, ev.type == SDL_MOUSEBUTTONDOWN);
  }
}

// The driver's position moved by the program (SetPointerPosition): the host
// cursor follows it.
void FollowDriver(WindowHost& h) {
  Machine& m = MachineOf(h);
  int cx = std::clamp(h.hostX, m.mouse.minpos_x, m.mouse.maxpos_x);
  int cy = std::clamp(h.hostY, m.mouse.minpos_y, m.mouse.maxpos_y);
  if (cx == m.mouse.x && cy == m.mouse.y) return;
  // The middle of the dot, in window coordinates (scale and borders included).
  SDL_WarpMouseInWindow(h.window, h.offsetX + m.mouse.x * h.scale + h.scale / 2,
                        h.offsetY + m.mouse.y * h.scale + h.scale / 2);
  h.hostX = m.mouse.x;
  h.hostY = m.mouse.y;
  SDL_FlushEvent(SDL_MOUSEMOTION);
  h.samples.erase(std::remove_if(h.samples.begin(), h.samples.end(),
                                 [](const SDL_Event& e) { return e.type == SDL_MOUSEMOTION; }),
                  h.samples.end());
}

// The sound device is closed once its queue has been empty this long, so no
// sound thread keeps waking the idle program.
constexpr Uint64 kAudioLingerMs = 250;

// Whether a tone is still sounding; an open device whose queue has run dry
// for a while is closed (the next tone opens it again).
bool Sounding(WindowHost& h) {
  if (!h.audio) return false;
  Uint64 now = SDL_GetTicks64();
  if (SDL_GetQueuedAudioSize(h.audio) > 0) {
    h.audioDrainedAt = 0;
    return true;
  }
  if (h.audioDrainedAt == 0) h.audioDrainedAt = now;
  if (now - h.audioDrainedAt < kAudioLingerMs) return true;
  SDL_CloseAudioDevice(h.audio);
  h.audio = 0;
  h.audioTried = false;
  return false;
}

// How long the next wait for an event may last: the machine's rule, with a
// sounding tone keeping the frame's pace.
int WaitLimitMs(WindowHost& h) { return WaitLimitMs(MachineOf(h), h.emptyPolls, Sounding(h)); }

// Presents what changed, then waits for the next event as long as WaitLimitMs
// allows, and takes it with whatever else is queued.
void WaitForEvent(WindowHost& h) {
  Present(h);
  int limit = WaitLimitMs(h);
  SDL_Event ev;
  if (limit < 0 ? SDL_WaitEvent(&ev) : SDL_WaitEventTimeout(&ev, limit)) {
    Handle(h, ev);
    Pump(h);
  }
}

// One poll. A pointer poll takes the next sample, waiting for one (see
// WaitForEvent). A key poll only gathers what is waiting, except in a loop
// that polls nothing but keys: there it waits too, so such a loop does not
// spin.
// Tells the input method where the typing goes: the text cursor's cell
// while an entry shows it, so that its candidates open beside the entry.
void PlaceTextInput(WindowHost& h) {
  const Display& d = MachineOf(h).display;
  if (!d.cursorShown) return;
  const TextPosition at = CursorPosition(d);
  SDL_Rect cell{h.offsetX + (at.column - 1) * 8 * h.scale, h.offsetY + (at.row - 1) * 16 * h.scale, 8 * h.scale,
                16 * h.scale};
  if (cell.x == h.textInputAt.x && cell.y == h.textInputAt.y && cell.h == h.textInputAt.h) return;
  h.textInputAt = cell;
  SDL_SetTextInputRect(&cell);
}

void Step(WindowHost& h, bool pointerPoll) {
  Machine& m = MachineOf(h);
  if (SignalledToEnd(ServicesOf(h))) throw ProgramEnd{0, true};
  size_t waiting = m.keyboard.keys.size();
  const std::string composing = m.keyboard.composing;
  FollowDriver(h);
  if (pointerPoll) {
    h.pointerPolled = true;
    // The wait takes what is already queued as well.
    if (h.samples.empty()) WaitForEvent(h);
    else Pump(h);
    if (h.samples.empty()) {
      ++h.emptyPolls;
    } else {
      h.emptyPolls = 0;
      TakeSample(h);
    }
  } else {
    Pump(h);
    if (!h.pointerPolled && m.keyboard.keys.empty() && ServicesOf(h).closeRequests == 0) {
      ++h.emptyPolls;
      WaitForEvent(h);
    }
    h.pointerPolled = false;
  }
  // Typing is input too, and so is a change of what is composed.
  if (m.keyboard.keys.size() > waiting || m.keyboard.composing != composing) h.emptyPolls = 0;
  Present(h);
  PlaceTextInput(h);
}

// Waits while the window stays responsive; pointer samples wait for the next poll.
void WaitResponsive(WindowHost& h, double seconds) {
  Uint64 end = SDL_GetTicks64() + static_cast<Uint64>(seconds * 1000.0 + 0.5);
  Present(h);
  for (;;) {
    Uint64 now = SDL_GetTicks64();
    if (now >= end) break;
    SDL_Event ev;
    if (SDL_WaitEventTimeout(&ev, static_cast<int>(end - now))) Handle(h, ev);
    Present(h);
  }
  h.emptyPolls = 0;
}

// ALSA reports its own errors on standard error: a machine without a sound
// card gets a dozen "ALSA lib" lines when SDL first asks for a device. The
// program says nothing about sound (without a device, tones are silent
// waits), so ALSA's reports are dropped. SDL loads the same library by its
// name, so the handler set here is the one it uses; the library stays
// loaded with it.
void IgnoreAlsaReport(const char*, int, const char*, int, const char*, ...) {}

void SilenceAlsa() {
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (alsa == nullptr) return;
  auto setHandler = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"));
  if (setHandler != nullptr) setHandler(IgnoreAlsaReport);
}

// Opens the sound device at the first tone (and again after it was closed
// for lingering idle); without one, tones are silent waits.
void OpenAudio(WindowHost& h) {
  h.audioTried = true;
  SilenceAlsa();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  SDL_AudioSpec want{}, have{};
  want.freq = 44100;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 1024;
  h.audio = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  h.audioDrainedAt = 0;
  if (h.audio) SDL_PauseAudioDevice(h.audio, 0);
}

void PlayTone(WindowHost& h, int hz, double seconds) {
  if (!h.audioTried) OpenAudio(h);
  if (h.audio && hz > 0) {
    const int rate = 44100;
    int count = static_cast<int>(seconds * rate);
    std::vector<int16_t> wave(static_cast<size_t>(std::max(count, 0)));
    double period = static_cast<double>(rate) / hz;
    for (int i = 0; i < count; ++i) wave[static_cast<size_t>(i)] = std::fmod(i, period) < period / 2 ? 3000 : -3000;
    SDL_QueueAudio(h.audio, wave.data(), static_cast<Uint32>(wave.size() * sizeof(int16_t)));
  }
  WaitResponsive(h, seconds);
}

// The window's services: the desktop's, with the worker thread for a save's
// exports (seconds of outlines and brotli for a large font, made while the
// window answers), and the window's title and the system clipboard.
HostServices WindowServices(WindowHost& h, const std::string& referenceFont, WorkerThread& worker) {
  HostServices s = DesktopServices(referenceFont, &worker);
  s.title = [&h](const std::string& text) {
    SDL_SetWindowTitle(h.window, text.c_str());
    SetX11WindowName(h.window, text);
  };
  s.setClipboard = SetClipboard;
  s.getClipboard = GetClipboard;
  return s;
}

LocalTime RealTime() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  return LocalTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

CommandLineRules Rules(std::string& referenceFont) {
  return {
      "tesserka",
      "tesserka [--reference-font PATTERN] [FILE1 [FILE2]]",
      "Opens the editor's window in the working directory; FILE1 and FILE2 are\n"
      "loaded into the two grids at start.",
      {ReferenceFontOption(referenceFont)},
      "",
  };
}

// SDL's video drivers that show nothing: taken only when SDL_VIDEODRIVER
// names them.
bool ShowsNothing(const char* driver) {
  for (const char* name : {"offscreen", "dummy", "evdev"})
    if (SDL_strcasecmp(driver, name) == 0) return true;
  return false;
}

// Starts SDL's video on a driver that shows a window. SDL would otherwise
// fall back to a driver that shows nothing when no display can be opened,
// and the program would run unseen. Fills reason when none starts.
bool StartVideo(std::string& reason) {
  if (SDL_Init(SDL_INIT_EVENTS) != 0) {
    reason = SDL_GetError();
    return false;
  }
  const char* chosen = SDL_getenv("SDL_VIDEODRIVER");
  if (chosen && *chosen) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    reason = SDL_GetError();
    return false;
  }
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const char* name = SDL_GetVideoDriver(i);
    if (!name || ShowsNothing(name)) continue;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, name);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    reason += (reason.empty() ? "" : "; ") + std::string(SDL_GetError());
  }
  if (reason.empty()) reason = "no video driver";
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  std::string referenceFont = kDefaultReferenceFont;
  const CommandLineRules rules = Rules(referenceFont);
  std::vector<std::string> files;
  if (auto end = ReadCommandLine(rules, {argv + 1, argv + argc}, files, std::cout, std::cerr)) return *end;
  if (files.size() > 2) return CommandLineError(rules, "at most two files: '" + files[2] + "' is a third", std::cerr);
  // The title is UTF-8 (an em dash, file names); X turns it into the window
  // manager's texts only under a UTF-8 character type, so one is chosen when
  // the user's locale has none. Only the character type changes.
  if (!std::setlocale(LC_CTYPE, "") || std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0)
    std::setlocale(LC_CTYPE, "C.UTF-8");
  // SIGINT, SIGTERM and SIGHUP end the program as a confirmed QUIT does; SDL
  // would turn them into a close request that waits for an answer.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  WatchEndSignals(WakeForSignal);
  std::string reason;
  if (!StartVideo(reason)) {
    std::fprintf(stderr, "tesserka: cannot open a window: %s\n", reason.c_str());
    SDL_Quit();
    return kStatusFailed;
  }
  auto program = std::make_unique<Program>();
  WindowHost h;
  h.program = program.get();
  SDL_Rect usable{0, 0, 1280, 800};
  SDL_GetDisplayUsableBounds(0, &usable);
  int scale = std::max(1, std::min((usable.w - 32) / kScreenWidth, (usable.h - 64) / kScreenHeight));
  // The window's own surface takes the frame: with SDL's framebuffer
  // acceleration off, no renderer or graphics driver is loaded, which keeps
  // the program small and quick to start.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  h.window = SDL_CreateWindow("TESSERKA", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kScreenWidth * scale,
                              kScreenHeight * scale, SDL_WINDOW_RESIZABLE);
  if (!h.window || !SDL_GetWindowSurface(h.window)) {
    std::fprintf(stderr, "tesserka: cannot open a window: %s\n", SDL_GetError());
    SDL_Quit();
    return kStatusFailed;
  }
  SDL_SetWindowMinimumSize(h.window, kScreenWidth, kScreenHeight);
  SDL_ShowCursor(SDL_DISABLE);
  SDL_StartTextInput();
  Machine& m = program->machine;
  InitMachine(m, DriverKind::Standard);
  m.host.step = [&h](bool pointerPoll) { Step(h, pointerPoll); };
  m.host.tone = [&h](int hz, double seconds) { PlayTone(h, hz, seconds); };
  m.host.sleep = [&h](double seconds) { WaitResponsive(h, seconds); };
  m.host.now = RealTime;
  // The program waits for the worker's jobs at its end.
  WorkerThread worker;
  program->services = WindowServices(h, referenceFont, worker);
  SDL_EventState(SDL_DROPFILE, SDL_ENABLE);
  int status = RunProgram(*program, files);
  EndWorkerThread(worker);
  if (h.audio) SDL_CloseAudioDevice(h.audio);
  SDL_DestroyWindow(h.window);
  SDL_Quit();
  return status;
}
