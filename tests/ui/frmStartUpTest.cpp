/*
 * Tests the track selection window against a session built on a scratch home and a scripted port.
 * It checks the window's captions, its four track options with only the first checked, its single
 * Help menu and its lack of minimize and maximize buttons. Help must open the starting-up topic.
 * The chosen track comes from the lowest-numbered checked option when Load Program! is clicked.
 * Closing the window with nothing checked leaves the session's track as it was.
 */
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>

#include "HelpViewerProbe.h"
#include "core/db/Session.h"
#include "support/Controls.h"
#include "support/ScriptedPort.h"
#include "support/TestHome.h"
#include "ui/frmStartUp.h"

namespace korvane::testing {
namespace {

class StartUpWindowTest : public ::testing::Test {
 protected:
  TestHome home;
  ScriptedPort port;
  // Declared after home and port, which it is built from, so both exist first.
  Session session{home.paths(), port, CalendarDate{2008, 3, 5}};
  // Built on the session, so a choice made in the window is read back through TrackIndex and
  // TrackName.
  frmStartUp selection{session};
};

TEST_F(StartUpWindowTest, ShowsTheFourTracksWithTheFirstSelected) {
  EXPECT_EQ(selection.windowTitle().toStdString(), "Select Track for Korvane 1.1 to open...");
  EXPECT_EQ(control<QGroupBox>(selection, "fraTracks")->title().toStdString(), "Available Tracks");
  const char* names[] = {"Derby Lane", "Palm Beach", "Phoenix", "Gulf Park"};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(
        control<QRadioButton>(selection, QStringLiteral("optTrack%1").arg(i))->text().toStdString(),
        names[i]);
    EXPECT_EQ(control<QRadioButton>(selection, QStringLiteral("optTrack%1").arg(i))->isChecked(),
              i == 0);
  }
  EXPECT_EQ(control<QPushButton>(selection, "cmdGo")->text().toStdString(), "Load Program!");
  ASSERT_EQ(control<QMenuBar>(selection, "menuBar")->actions().size(), 1);
  EXPECT_EQ(control<QMenuBar>(selection, "menuBar")->actions()[0]->text().toStdString(), "&Help");
  EXPECT_FALSE(selection.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_FALSE(selection.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
}

TEST_F(StartUpWindowTest, HelpOpensTheStartingUpTopic) {
  control<QMenuBar>(selection, "menuBar")->actions()[0]->trigger();

  const HelpViewer* viewer = openHelp(&selection);
  ASSERT_NE(viewer, nullptr);
  EXPECT_EQ(viewer->topic().toStdString(), "Starting Up.htm");
  EXPECT_TRUE(viewer->browser()->toPlainText().contains(QStringLiteral("Select Track")));
}

TEST_F(StartUpWindowTest, ClosingWithNoOptionSelectedLeavesTheTrackAlone) {
  // Index 1 is set beforehand so an unchanged track can be told apart from the default first
  // option.
  session.selectTrack(Track(1));
  // Auto-exclusive buttons keep one option checked, so exclusivity is switched off before every
  // option is unchecked.
  for (QRadioButton* option : selection.findChildren<QRadioButton*>()) {
    option->setAutoExclusive(false);
    option->setChecked(false);
  }
  selection.show();
  selection.close();

  EXPECT_EQ(session.TrackIndex, 1);
  EXPECT_EQ(session.TrackName, "Palm Beach");
}

TEST_F(StartUpWindowTest, FirstSelectedOptionInIndexOrderWins) {
  for (QRadioButton* option : selection.findChildren<QRadioButton*>())
    option->setAutoExclusive(false);
  control<QRadioButton>(selection, QStringLiteral("optTrack%1").arg(0))->setChecked(false);
  // Index 3 is checked before index 2, so index 2 winning shows that index order, not the order of
  // checking, decides.
  control<QRadioButton>(selection, QStringLiteral("optTrack%1").arg(3))->setChecked(true);
  control<QRadioButton>(selection, QStringLiteral("optTrack%1").arg(2))->setChecked(true);
  selection.show();
  control<QPushButton>(selection, "cmdGo")->click();

  EXPECT_EQ(session.TrackIndex, 2);
  EXPECT_EQ(session.TrackName, "Phoenix");
}

}  // namespace
}  // namespace korvane::testing
