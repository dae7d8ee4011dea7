#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "core/tote/ToteCapture.h"

namespace korvane {

// The desktop capture needs X11 and a GUI toolkit, which neither the core nor the shell links:
// it lives in a module of its own, loaded when a viewer is first wanted. The program and the
// shell load it the same way.
inline constexpr const char* kToteViewerModule = "libkorvane-tote-x11.so";
// The module's one entry: extern "C" ToteViewer* korvane_make_tote_viewer(), a new viewer on the
// desktop of DISPLAY, owned by the caller.
inline constexpr const char* kToteViewerEntry = "korvane_make_tote_viewer";
using MakeToteViewer = ToteViewer* (*)();

// A viewer from the module beside the program (a build) or in the installed library folder.
// When the module cannot be loaded the viewer finds no desktop and says why.
std::unique_ptr<ToteViewer> LoadToteViewer(const std::filesystem::path& programFolder);

// A desktop that is not there: every search says so with the reason given.
class NoToteDesktop : public ToteViewer {
 public:
  explicit NoToteDesktop(std::string problem) : problem_(std::move(problem)) {}
  Search find(std::string_view) override { return Search::NoDesktop; }
  void bringToTop() override {}
  void movePointer(int, int) override {}
  void pressLeft() override {}
  void releaseLeft() override {}
  void sendKeys(std::string_view) override {}
  void clearClipboard() override {}
  std::string clipboardText() override { return {}; }
  std::string desktopProblem() const override { return problem_; }

 private:
  std::string problem_;
};

}  // namespace korvane
