#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ToteScreen.h"
#include "core/tote/ToteCapture.h"

namespace korvane::testing {

// A desktop holding simulated tote viewers, without a display: clicks land on the screen's
// buttons, select-all and copy put the view's text on the clipboard.
class ScreenViewer : public ToteViewer {
 public:
  // Windows from the top of the stack down.
  std::vector<toteview::ToteScreen> screens;
  int clicks = 0;
  // Everything that takes the pointer or the keyboard from the person.
  int pointerMoves = 0;
  int keysSent = 0;
  // What the person does while a click is being made.
  std::function<void()> duringClick;

  toteview::ToteScreen* viewer() { return found_ < 0 ? nullptr : &screens[std::size_t(found_)]; }

  Search find(std::string_view titlePart) override {
    found_ = -1;
    for (std::size_t i = 0; i < screens.size() && found_ < 0; ++i)
      if (screens[i].title().find(titlePart) != std::string::npos) found_ = int(i);
    return found_ < 0 ? Search::NotFound : Search::Found;
  }
  void bringToTop() override {}
  void movePointer(int x, int y) override {
    ++pointerMoves;
    x_ = x;
    y_ = y;
  }
  void pressLeft() override {}
  void releaseLeft() override {
    ++clicks;
    if (duringClick) {
      // Held here while it runs: it may clear or replace duringClick itself.
      const std::function<void()> running = duringClick;
      running();
    }
    if (viewer()) viewer()->click(x_, y_);
  }
  void sendKeys(std::string_view keys) override {
    ++keysSent;
    if (keys == "^a") selected_ = true;
    if (keys == "^c" && selected_ && viewer()) clipboard_ = viewer()->text();
  }
  void clearClipboard() override {
    clipboard_.clear();
    selected_ = false;
  }
  std::string clipboardText() override { return clipboard_; }
  std::string title() override { return viewer() ? viewer()->title() : std::string(); }

 private:
  int found_ = -1;
  int x_ = 0, y_ = 0;
  bool selected_ = false;
  std::string clipboard_;
};

}  // namespace korvane::testing
