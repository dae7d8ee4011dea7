#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  // Tests close every window many times over; the application must outlive them.
  QApplication::setQuitOnLastWindowClosed(false);
  return RUN_ALL_TESTS();
}
