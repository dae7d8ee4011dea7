// The entry of the tote capture module: the program and the shell load it at run time, so that
// neither links X11 nor, for the shell, a GUI toolkit.
#include <QGuiApplication>
#include <cstdlib>

#include "capture/X11ToteViewer.h"

extern "C" {
#include <X11/Xlib.h>
}

namespace {

// The clipboard is read through the toolkit: a program without one (the shell) gets one on the
// X display, kept until the process ends.
void needToolkit() {
  if (QCoreApplication::instance()) return;
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) return;  // the viewer says why
  // The toolkit ends the process on a display it cannot open: try it first.
  Display* probe = XOpenDisplay(display);
  if (!probe) return;
  XCloseDisplay(probe);
  static int argc = 1;
  static char name[] = "korvane";
  static char* argv[] = {name, nullptr};
  qputenv("QT_QPA_PLATFORM", "xcb");
  static QGuiApplication* toolkit = nullptr;
  toolkit = new QGuiApplication(argc, argv);
  // Gone at exit before what the toolkit loaded for the display (registered after it).
  std::atexit([] {
    delete toolkit;
    toolkit = nullptr;
  });
}

}  // namespace

extern "C" __attribute__((visibility("default"))) korvane::ToteViewer* korvane_make_tote_viewer() {
  needToolkit();
  return new korvane::X11ToteViewer();
}
