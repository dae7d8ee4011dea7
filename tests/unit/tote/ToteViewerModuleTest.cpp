/*
 * Checks what LoadToteViewer returns for a directory. With no capture module there, the viewer
 * answers NoDesktop and names the module and directory. When the built module is present, its own
 * viewer answers; with DISPLAY cleared, it reports the missing display instead.
 */
#include "core/tote/ToteViewerModule.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

namespace korvane {
namespace {

TEST(LoadToteViewer, WithoutTheModuleTheViewerSaysItIsNotInstalled) {
  const auto viewer = LoadToteViewer("/nonexistent/bin");
  EXPECT_EQ(viewer->find("Web Bet"), ToteViewer::Search::NoDesktop);
  EXPECT_EQ(viewer->desktopProblem(),
            "The tote capture (libkorvane-tote-x11.so) is not installed beside /nonexistent/bin: "
            "the tote viewer cannot be read.");
}

TEST(LoadToteViewer, TheModuleBesideTheProgramsIsLoaded) {
  if (!std::filesystem::exists(std::filesystem::path(KORVANE_BIN_DIR) / kToteViewerModule))
    GTEST_SKIP() << "the capture module is not built here";
  // DISPLAY is saved and cleared so the module's answer does not depend on the machine running the
  // test, then restored only if it had been set.
  const char* display = getenv("DISPLAY");
  const std::string kept = display ? display : "";
  unsetenv("DISPLAY");
  // The module's own viewer answers: it finds no display to read.
  const auto viewer = LoadToteViewer(KORVANE_BIN_DIR);
  EXPECT_EQ(viewer->find("Web Bet"), ToteViewer::Search::NoDesktop);
  EXPECT_EQ(viewer->desktopProblem(),
            "No X display (DISPLAY is not set): the tote viewer cannot be read.");
  if (display) setenv("DISPLAY", kept.c_str(), 1);
}

}  // namespace
}  // namespace korvane
