/*
 * Checks how the splash window waits for both its timer and ReadyToWork before it closes and
 * re-enables its parent, whichever comes first. Each fixture first disables the parent and then
 * shows the splash. The tests can then see whether the splash gives the parent back, and whether
 * its timer stops once it has run out. A short interval keeps the waits brief. A splash built
 * without an interval is checked separately for its longer default.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <QTimer>

#include "support/Controls.h"
#include "ui/frmSplash.h"

namespace korvane::testing {
namespace {

// The 5000 ms qWaitFor limit leaves wide room over this interval, and the early-hide test waits
// three intervals so the timer has surely fired.
constexpr int kShortMs = 30;

class SplashTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Disabled before the splash shows, so a re-enabled parent tells that the splash has let go.
    mainWindow.setEnabled(false);
    splash.ShowSplash();
  }

  QWidget mainWindow;
  // Declared after mainWindow, so the parent is built before the splash and destroyed after it.
  frmSplash splash{&mainWindow, kShortMs};
};

TEST_F(SplashTest, ReadyBeforeTheTimerWaitsForTheTimer) {
  splash.ReadyToWork();
  EXPECT_TRUE(splash.isVisible());
  EXPECT_FALSE(mainWindow.isEnabled());

  ASSERT_TRUE(QTest::qWaitFor([&] { return splash.TimeUpFlag; }, 5000));
  EXPECT_FALSE(splash.isVisible());
  EXPECT_TRUE(mainWindow.isEnabled());
  EXPECT_FALSE(control<QTimer>(splash, "SplashTimer")->isActive());
}

TEST_F(SplashTest, ReadyAfterTheTimerClosesAtOnce) {
  ASSERT_TRUE(QTest::qWaitFor([&] { return splash.TimeUpFlag; }, 5000));
  EXPECT_TRUE(splash.isVisible());
  EXPECT_FALSE(control<QTimer>(splash, "SplashTimer")->isActive());

  splash.ReadyToWork();
  EXPECT_FALSE(splash.isVisible());
  EXPECT_TRUE(mainWindow.isEnabled());
}

TEST_F(SplashTest, ReadyAfterAnEarlyHideShowsNothingAgain) {
  splash.HideSplash();
  splash.ReadyToWork();
  QTest::qWait(kShortMs * 3);
  EXPECT_FALSE(splash.isVisible());
}

TEST_F(SplashTest, ShowsProductVersionAndMaker) {
  EXPECT_EQ(control<QLabel>(splash, "lblProductName")->text().toStdString(), "Korvane");
  EXPECT_EQ(control<QLabel>(splash, "lblVersion")->text().toStdString(), "Version 1.1");
  EXPECT_EQ(control<QLabel>(splash, "lblCompany")->text().toStdString(), "Korvane Software");
  EXPECT_EQ(control<QLabel>(splash, "lblCopyright")->text().toStdString(),
            "Copyright (C) 2026 Korvane Software");
  const QFont font = control<QLabel>(splash, "lblProductName")->font();
  EXPECT_TRUE(font.bold());
  EXPECT_TRUE(font.italic());
  EXPECT_EQ(font.pointSize(), 36);
  EXPECT_EQ(control<QTimer>(splash, "SplashTimer")->interval(), kShortMs);
}

TEST_F(SplashTest, IsAFramelessTopmostSplashThatTakesNoFocus) {
  const Qt::WindowFlags flags = splash.windowFlags();
  EXPECT_EQ(splash.windowType(), Qt::SplashScreen);
  EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_TRUE(splash.testAttribute(Qt::WA_ShowWithoutActivating));
}

TEST(SplashDefaults, WaitsThreeSeconds) {
  QWidget mainWindow;
  frmSplash splash(&mainWindow);
  EXPECT_EQ(control<QTimer>(splash, "SplashTimer")->interval(), 3000);
}

}  // namespace
}  // namespace korvane::testing
