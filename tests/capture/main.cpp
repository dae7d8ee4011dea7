// The tote capture on a real X11 desktop: the tests start a virtual display of their own and
// run the program's windows and the simulated viewers on it.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "XvfbDisplay.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
  korvane::testing::XvfbDisplay display;
  if (display.name().empty()) {
    std::fprintf(stderr, "Xvfb could not be started: install the xvfb package.\n");
    return 1;
  }
  setenv("DISPLAY", display.name().c_str(), 1);
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  return RUN_ALL_TESTS();
}
