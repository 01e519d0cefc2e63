// Start to first frame of an X11 program: starts PROGRAM, waits for its
// window to be mapped, then looks at the window's middle row every
// millisecond until it shows more than one colour (the program has drawn its
// first frame). Prints the milliseconds from the start and ends the program.
//
//   first_frame PROGRAM [ARGS...]     (DISPLAY must name an X server)
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <set>

namespace {

double NowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

int OnError(Display*, XErrorEvent*) { return 0; }

// The number of colours in the window's middle row (0 when it cannot be read).
size_t ColoursOfMiddleRow(Display* d, Window w) {
  XWindowAttributes a{};
  if (!XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable || a.width < 2 || a.height < 2) return 0;
  XImage* row = XGetImage(d, w, 0, a.height / 2, static_cast<unsigned>(a.width), 1, AllPlanes, ZPixmap);
  if (!row) return 0;
  std::set<unsigned long> colours;
  for (int x = 0; x < a.width; ++x) colours.insert(XGetPixel(row, x, 0));
  XDestroyImage(row);
  return colours.size();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: first_frame PROGRAM [ARGS...]\n");
    return 2;
  }
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "first_frame: cannot open the display\n");
    return 1;
  }
  XSetErrorHandler(OnError);
  Window root = DefaultRootWindow(d);
  XSelectInput(d, root, SubstructureNotifyMask);
  XSync(d, False);
  double start = NowMs();
  pid_t pid = fork();
  if (pid == 0) {
    execvp(argv[1], argv + 1);
    _exit(127);
  }
  Window window = 0;
  double result = -1;
  while (NowMs() - start < 10000) {
    while (XPending(d)) {
      XEvent ev;
      XNextEvent(d, &ev);
      if (ev.type == MapNotify && ev.xmap.event == root && !window) window = ev.xmap.window;
    }
    if (window && ColoursOfMiddleRow(d, window) > 1) {
      result = NowMs() - start;
      break;
    }
    usleep(1000);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  if (result < 0) {
    std::fprintf(stderr, "first_frame: no frame within 10 s\n");
    return 1;
  }
  std::printf("%.1f\n", result);
  return 0;
}
