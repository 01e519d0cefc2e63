// SDL writes WM_NAME in the locale's own encoding (a property of type
// "UTF-8" under a UTF-8 locale), which clients that read the classic
// property through Xlib's standard conversions (xdotool search --name,
// older window managers and task lists) cannot decode; _NET_WM_NAME, which
// SDL sets too, stays as it is. Kept apart from the window host because
// Xlib's headers define names such as None and Status.
#include "hosts/x11_window_name.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

void SetX11WindowName(SDL_Window* window, const std::string& text) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  Display* display = info.info.x11.display;
  char* list[] = {const_cast<char*>(text.c_str())};
  XTextProperty name{};
  // A negative result is a failure; a positive one counts characters that
  // had no encoding and were replaced.
  if (Xutf8TextListToTextProperty(display, list, 1, XStdICCTextStyle, &name) < 0) return;
  XSetWMName(display, info.info.x11.window, &name);
  XFree(name.value);
  XFlush(display);
}
