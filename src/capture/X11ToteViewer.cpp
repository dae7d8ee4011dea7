#include "capture/X11ToteViewer.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

// Xlib's macros (Bool, Status, None ...) clash with Qt's names: X comes after Qt.
extern "C" {
#include <X11/Xlib.h>
#include <xdo.h>
}

namespace korvane {

namespace {

constexpr useconds_t kKeyDelayUs = 12000;
constexpr int kLeftButton = 1;

// The search takes a regular expression: the title part is matched as plain text.
std::string literalPattern(std::string_view text) {
  std::string pattern;
  for (char c : text) {
    if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos) pattern += '\\';
    pattern += c;
  }
  return pattern;
}

// "^a" as libxdo names it: "ctrl+a".
std::string XdoKeySequence(std::string_view keys) {
  std::string sequence;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (keys[i] == '^' && i + 1 < keys.size()) {
      sequence += "ctrl+";
      continue;
    }
    sequence += keys[i];
  }
  return sequence;
}

// A request about a window that has gone (the viewer closed during a capture) fails with an X
// error, and Xlib's own handler ends the program on it. While the viewer is driven such errors
// are counted instead; the previous handler comes back at the end.
class XErrorTrap {
 public:
  explicit XErrorTrap(Display* display) : display_(display) {
    errors_ = 0;
    previous_ = XSetErrorHandler(&count);
  }
  ~XErrorTrap() {
    XSync(display_, False);
    XSetErrorHandler(previous_);
  }
  XErrorTrap(const XErrorTrap&) = delete;
  XErrorTrap& operator=(const XErrorTrap&) = delete;

  // Whether a request made so far failed.
  bool failed() {
    XSync(display_, False);
    return errors_ > 0;
  }

 private:
  static int count(Display*, XErrorEvent*) {
    ++errors_;
    return 0;
  }
  static inline int errors_ = 0;
  Display* display_;
  XErrorHandler previous_;
};

}  // namespace

struct X11ToteViewer::Desktop {
  xdo_t* xdo = nullptr;
  Window viewer = 0;

  ~Desktop() {
    if (xdo) xdo_free(xdo);
  }

  std::string title(Window window) const {
    unsigned char* name = nullptr;
    int length = 0, type = 0;
    if (xdo_get_window_name(xdo, window, &name, &length, &type) != XDO_SUCCESS || !name) return {};
    std::string text(reinterpret_cast<const char*>(name), std::size_t(length));
    XFree(name);
    return text;
  }

  // The window's ancestor among the root's children: the one that stacks.
  Window stackingWindow(Window window) const {
    for (;;) {
      Window root = 0, parent = 0, *children = nullptr;
      unsigned int count = 0;
      if (!XQueryTree(xdo->xdpy, window, &root, &parent, &children, &count)) return window;
      if (children) XFree(children);
      if (parent == root || parent == 0) return window;
      window = parent;
    }
  }

  // The root's children from the bottom of the stack to its top.
  std::vector<Window> stack() const {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    std::vector<Window> out;
    if (!XQueryTree(xdo->xdpy, DefaultRootWindow(xdo->xdpy), &root, &parent, &children, &count))
      return out;
    out.assign(children, children + count);
    if (children) XFree(children);
    return out;
  }
};

X11ToteViewer::X11ToteViewer() : desktop_(std::make_unique<Desktop>()) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    problem_ = "No X display (DISPLAY is not set): the tote viewer cannot be read.";
    return;
  }
  if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
    problem_ =
        "The tote viewer is read through the X11 clipboard: start Korvane on X11 "
        "(QT_QPA_PLATFORM=xcb) to use the tote board.";
    return;
  }
  desktop_->xdo = xdo_new(display);
  if (!desktop_->xdo) {
    problem_ = "The X display " + std::string(display) +
               " cannot be opened: the tote viewer cannot be read.";
    return;
  }
  desktop_->xdo->quiet = 1;
}

X11ToteViewer::~X11ToteViewer() = default;

ToteViewer::Search X11ToteViewer::find(std::string_view titlePart) {
  desktop_->viewer = 0;
  if (!desktop_->xdo) return Search::NoDesktop;
  XErrorTrap trap(desktop_->xdo->xdpy);
  const std::string pattern = literalPattern(titlePart);
  xdo_search_t search{};
  search.winname = pattern.c_str();
  search.searchmask = SEARCH_NAME;
  search.max_depth = -1;
  search.require = xdo_search::SEARCH_ANY;
  Window* found = nullptr;
  unsigned int count = 0;
  xdo_search_windows(desktop_->xdo, &search, &found, &count);
  std::vector<Window> candidates;
  // The search ignores letter case; the title must hold the text exactly.
  for (unsigned int i = 0; i < count; ++i)
    if (desktop_->title(found[i]).find(titlePart) != std::string::npos)
      candidates.push_back(found[i]);
  if (found) std::free(found);
  if (candidates.empty()) return Search::NotFound;

  // The first in the desktop's order is the one on top: the last in the root's stack.
  const std::vector<Window> stack = desktop_->stack();
  const auto level = [&](Window window) {
    const auto at = std::find(stack.begin(), stack.end(), desktop_->stackingWindow(window));
    return at == stack.end() ? -1 : int(at - stack.begin());
  };
  desktop_->viewer = candidates.front();
  for (Window candidate : candidates)
    if (level(candidate) > level(desktop_->viewer)) desktop_->viewer = candidate;
  return Search::Found;
}

template <typename Request>
void X11ToteViewer::drive(Request request) {
  if (!desktop_->viewer) return;
  XErrorTrap trap(desktop_->xdo->xdpy);
  request(desktop_->xdo, desktop_->viewer);
  // The viewer has gone: the rest of the update clicks and types nowhere.
  if (trap.failed()) desktop_->viewer = 0;
}

void X11ToteViewer::bringToTop() {
  drive([](xdo_t* xdo, Window viewer) { xdo_raise_window(xdo, viewer); });
}

void X11ToteViewer::movePointer(int x, int y) {
  drive([x, y](xdo_t* xdo, Window viewer) {
    // The client point on the screen, asked of the server in one request: a viewer that has
    // gone fails here rather than inside libxdo's own window lookup.
    Window child = 0;
    int screenX = 0, screenY = 0;
    if (XTranslateCoordinates(xdo->xdpy, viewer, DefaultRootWindow(xdo->xdpy), x, y, &screenX,
                              &screenY, &child))
      xdo_move_mouse(xdo, screenX, screenY, DefaultScreen(xdo->xdpy));
  });
}

void X11ToteViewer::pressLeft() {
  drive([](xdo_t* xdo, Window viewer) { xdo_mouse_down(xdo, viewer, kLeftButton); });
}

void X11ToteViewer::releaseLeft() {
  drive([](xdo_t* xdo, Window viewer) { xdo_mouse_up(xdo, viewer, kLeftButton); });
}

void X11ToteViewer::sendKeys(std::string_view keys) {
  const std::string sequence = XdoKeySequence(keys);
  drive([&sequence](xdo_t* xdo, Window viewer) {
    xdo_send_keysequence_window(xdo, viewer, sequence.c_str(), kKeyDelayUs);
  });
}

std::string X11ToteViewer::title() {
  std::string text;
  drive([this, &text](xdo_t*, Window viewer) { text = desktop_->title(viewer); });
  return text;
}

void X11ToteViewer::clearClipboard() {
  QGuiApplication::clipboard()->clear();
}

std::string X11ToteViewer::clipboardText() {
  QCoreApplication::processEvents();
  return QGuiApplication::clipboard()->text().toStdString();
}

}  // namespace korvane
