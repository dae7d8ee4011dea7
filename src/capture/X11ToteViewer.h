#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/tote/ToteCapture.h"

namespace korvane {

// The tote viewer on an X11 desktop: libxdo finds the viewer's window and moves the pointer,
// clicks and types into it; the clipboard is read through Qt, which must run on X11 (xcb) too.
class X11ToteViewer : public ToteViewer {
 public:
  // Opens the display named by DISPLAY; without one every search says so.
  X11ToteViewer();
  ~X11ToteViewer() override;
  X11ToteViewer(const X11ToteViewer&) = delete;
  X11ToteViewer& operator=(const X11ToteViewer&) = delete;

  Search find(std::string_view titlePart) override;
  void bringToTop() override;
  void movePointer(int x, int y) override;
  void pressLeft() override;
  void releaseLeft() override;
  void sendKeys(std::string_view keys) override;
  void clearClipboard() override;
  std::string clipboardText() override;
  std::string title() override;
  std::string desktopProblem() const override { return problem_; }

 private:
  // Runs one request on the viewer's window; a viewer that has gone is dropped.
  template <typename Request>
  void drive(Request request);

  struct Desktop;
  std::unique_ptr<Desktop> desktop_;
  std::string problem_;
};

}  // namespace korvane
