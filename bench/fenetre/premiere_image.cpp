// Time from exec to the first frame a program shows on the X display: starts
// the program, watches the display for a top-level window being mapped, then
// reads a strip of that window's pixels every half millisecond until one is
// not black. Prints the milliseconds on standard output and kills the program.
//
// Usage: premiere_image PROGRAM [ARGS...]   (DISPLAY names the X server)
// Status 1 when nothing was shown within 10 s.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

using Horloge = std::chrono::steady_clock;

bool non_noir(Display* d, Window w) {
  XWindowAttributes a{};
  if (XGetWindowAttributes(d, w, &a) == 0 || a.map_state != IsViewable || a.width < 4 || a.height < 4) return false;
  const int y = a.height / 4;
  XImage* image = XGetImage(d, w, 0, y, static_cast<unsigned>(a.width), 1, AllPlanes, ZPixmap);
  if (image == nullptr) return false;
  bool vu = false;
  for (int x = 0; x < a.width && !vu; x += 4) vu = (XGetPixel(image, x, 0) & 0xFFFFFFu) != 0;
  XDestroyImage(image);
  return vu;
}

int ignore_erreurs(Display*, XErrorEvent*) { return 0; }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s PROGRAM [ARGS...]\n", argv[0]);
    return 2;
  }
  // The server may still be starting.
  Display* d = XOpenDisplay(nullptr);
  for (int essai = 0; d == nullptr && essai < 40; ++essai) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    d = XOpenDisplay(nullptr);
  }
  if (d == nullptr) {
    std::fprintf(stderr, "premiere_image: no X display\n");
    return 2;
  }
  XSetErrorHandler(&ignore_erreurs);
  const Window racine = DefaultRootWindow(d);
  XSelectInput(d, racine, SubstructureNotifyMask);
  XSync(d, False);

  const Horloge::time_point debut = Horloge::now();
  const pid_t programme = fork();
  if (programme == 0) {
    execv(argv[1], argv + 1);
    _exit(127);
  }
  std::vector<Window> fenetres;
  int resultat = 1;
  while (Horloge::now() - debut < std::chrono::seconds(10)) {
    while (XPending(d) > 0) {
      XEvent e;
      XNextEvent(d, &e);
      if (e.type == MapNotify) fenetres.push_back(e.xmap.window);
    }
    bool vu = false;
    for (const Window w : fenetres) vu = vu || non_noir(d, w);
    if (vu) {
      const double ms = std::chrono::duration<double, std::milli>(Horloge::now() - debut).count();
      std::printf("%.1f\n", ms);
      resultat = 0;
      break;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  kill(programme, SIGKILL);
  waitpid(programme, nullptr, 0);
  XCloseDisplay(d);
  return resultat;
}
