// The window host: shows the machine's screen in an SDL window, turns mouse
// and keyboard events into driver and keyboard state, paces the polls and
// plays tones.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <deque>
#include <memory>
#include <vector>

#include "platform/png_writer.h"
#include "platform/pointer_arrow.h"
#include "shell/startup.h"

namespace {

struct WindowHost {
  Program* program = nullptr;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  SDL_AudioDeviceID audio = 0;
  bool audioTried = false;         // the sound device is opened at the first tone
  bool pointerPolled = false;      // a pointer poll came since the last key poll
  std::deque<SDL_Event> samples;  // pointer motion and button events not yet taken
  int hostX = 320, hostY = 200;   // last position the host reported to the driver
  uint64_t presentedVersion = ~0ull;
  int presentedX = -1, presentedY = -1;
  bool presentedPointer = false;
  bool fullscreen = false;
  std::vector<uint8_t> dots = std::vector<uint8_t>(kScreenWidth * kScreenHeight);
  std::vector<uint32_t> pixels = std::vector<uint32_t>(kScreenWidth * kScreenHeight);
};

Machine& MachineOf(WindowHost& h) { return h.program->machine; }

void Present(WindowHost& h, bool force = false) {
  Machine& m = MachineOf(h);
  bool shown = PointerShown(m.mouse);
  if (!force && h.presentedVersion == m.display.version && h.presentedPointer == shown &&
      (!shown || (h.presentedX == m.mouse.x && h.presentedY == m.mouse.y)))
    return;
  ComposeShown(m.display, h.dots.data());
  if (shown) DrawPointerArrow(h.dots.data(), m.mouse.x, m.mouse.y);
  for (int i = 0; i < kScreenWidth * kScreenHeight; ++i) {
    const uint8_t* rgb = kPalette[h.dots[static_cast<size_t>(i)] & 7];
    h.pixels[static_cast<size_t>(i)] = 0xFF000000u | (uint32_t(rgb[0]) << 16) | (uint32_t(rgb[1]) << 8) | rgb[2];
  }
  SDL_UpdateTexture(h.texture, nullptr, h.pixels.data(), kScreenWidth * 4);
  SDL_SetRenderDrawColor(h.renderer, 0, 0, 0, 255);
  SDL_RenderClear(h.renderer);
  SDL_RenderCopy(h.renderer, h.texture, nullptr, nullptr);
  SDL_RenderPresent(h.renderer);
  h.presentedVersion = m.display.version;
  h.presentedPointer = shown;
  h.presentedX = m.mouse.x;
  h.presentedY = m.mouse.y;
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
    case SDL_QUIT: ++m.closeRequests; break;
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: h.samples.push_back(ev); break;
    case SDL_TEXTINPUT: PushKeys(m, ev.text.text, Keyboard::kTypeAhead); break;
    case SDL_KEYDOWN: {
      SDL_Keycode k = ev.key.keysym.sym;
      bool alt = (ev.key.keysym.mod & KMOD_ALT) != 0;
      if (k == SDLK_F11 || (alt && (k == SDLK_RETURN || k == SDLK_KP_ENTER))) {
        if (!ev.key.repeat) ToggleFullscreen(h);
      } else if (k == SDLK_RETURN || k == SDLK_KP_ENTER) {
        PushHostKey(m, "\r");
      } else if (k == SDLK_BACKSPACE) {
        PushHostKey(m, "\b");
      } else if (k == SDLK_ESCAPE) {
        PushHostKey(m, "\x1b");
      } else if (k == SDLK_DELETE) {
        PushHostKey(m, std::string(Keyboard::kDelete));
      } else if (k == SDLK_LEFT) {
        PushHostKey(m, std::string(Keyboard::kLeft));
      } else if (k == SDLK_RIGHT) {
        PushHostKey(m, std::string(Keyboard::kRight));
      }
      break;
    }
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
    h.hostX = ev.motion.x;
    h.hostY = ev.motion.y;
    DriverMoveTo(m.mouse, h.hostX, h.hostY);
  } else {
    h.hostX = ev.button.x;
    h.hostY = ev.button.y;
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
  int wx = 0, wy = 0;
  SDL_RenderLogicalToWindow(h.renderer, static_cast<float>(m.mouse.x) + 0.5f, static_cast<float>(m.mouse.y) + 0.5f,
                            &wx, &wy);
  SDL_WarpMouseInWindow(h.window, wx, wy);
  h.hostX = m.mouse.x;
  h.hostY = m.mouse.y;
  SDL_FlushEvent(SDL_MOUSEMOTION);
  h.samples.erase(std::remove_if(h.samples.begin(), h.samples.end(),
                                 [](const SDL_Event& e) { return e.type == SDL_MOUSEMOTION; }),
                  h.samples.end());
}

// Presents what changed, then waits at most one frame for the next event.
void WaitOneFrame(WindowHost& h) {
  Present(h);
  SDL_Event ev;
  if (SDL_WaitEventTimeout(&ev, 16)) {
    Handle(h, ev);
    Pump(h);
  }
}

// One poll. A pointer poll takes the next sample, waiting at most one frame
// for one. A key poll only gathers what is waiting, except in a loop that
// polls nothing but keys: there it waits at most one frame too, so such a
// loop does not spin.
void Step(WindowHost& h, bool pointerPoll) {
  Machine& m = MachineOf(h);
  FollowDriver(h);
  if (pointerPoll) {
    h.pointerPolled = true;
    // The wait takes what is already queued as well.
    if (h.samples.empty()) WaitOneFrame(h);
    else Pump(h);
    if (!h.samples.empty()) TakeSample(h);
  } else {
    Pump(h);
    if (!h.pointerPolled && m.keyboard.keys.empty() && m.closeRequests == 0) WaitOneFrame(h);
    h.pointerPolled = false;
  }
  Present(h);
}

// Waits while the window stays responsive; pointer samples wait for the next poll.
void WaitResponsive(WindowHost& h, double seconds) {
  Uint64 end = SDL_GetTicks64() + static_cast<Uint64>(seconds * 1000.0 + 0.5);
  Present(h);
  for (;;) {
    Uint64 now = SDL_GetTicks64();
    if (now >= end) break;
    SDL_Event ev;
    if (SDL_WaitEventTimeout(&ev, static_cast<int>(std::min<Uint64>(end - now, 16)))) Handle(h, ev);
    Present(h);
  }
}

// Opens the sound device once, at the first tone; without one, tones are
// silent waits.
void OpenAudio(WindowHost& h) {
  h.audioTried = true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  SDL_AudioSpec want{}, have{};
  want.freq = 44100;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 1024;
  h.audio = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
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

LocalTime RealTime() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  return LocalTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

}  // namespace

int main(int, char**) {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "tesserka: cannot open the display: %s\n", SDL_GetError());
    return 1;
  }
  auto program = std::make_unique<Program>();
  WindowHost h;
  h.program = program.get();
  SDL_Rect usable{0, 0, 1280, 800};
  SDL_GetDisplayUsableBounds(0, &usable);
  int scale = std::max(1, std::min((usable.w - 32) / kScreenWidth, (usable.h - 64) / kScreenHeight));
  h.window = SDL_CreateWindow("TESSERKA", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kScreenWidth * scale,
                              kScreenHeight * scale, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  // The screen changes only on input, so the software renderer is fast enough,
  // and it keeps the program small: no graphics driver is loaded. A renderer
  // named in SDL_RENDER_DRIVER still wins.
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  h.renderer = h.window ? SDL_CreateRenderer(h.window, -1, 0) : nullptr;
  if (!h.renderer) {
    std::fprintf(stderr, "tesserka: cannot open a window: %s\n", SDL_GetError());
    SDL_Quit();
    return 1;
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  SDL_RenderSetLogicalSize(h.renderer, kScreenWidth, kScreenHeight);
  SDL_RenderSetIntegerScale(h.renderer, SDL_TRUE);
  h.texture = SDL_CreateTexture(h.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kScreenWidth,
                                kScreenHeight);
  SDL_SetWindowMinimumSize(h.window, kScreenWidth, kScreenHeight);
  SDL_ShowCursor(SDL_DISABLE);
  SDL_StartTextInput();
  Machine& m = program->machine;
  InitMachine(m, DriverKind::Standard);
  m.host.step = [&h](bool pointerPoll) { Step(h, pointerPoll); };
  m.host.tone = [&h](int hz, double seconds) { PlayTone(h, hz, seconds); };
  m.host.sleep = [&h](double seconds) { WaitResponsive(h, seconds); };
  m.host.now = RealTime;
  m.host.png = LibPngCodec();
  int status = RunProgram(*program);
  if (h.audio) SDL_CloseAudioDevice(h.audio);
  SDL_DestroyTexture(h.texture);
  SDL_DestroyRenderer(h.renderer);
  SDL_DestroyWindow(h.window);
  SDL_Quit();
  return status;
}
