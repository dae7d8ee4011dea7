/*
 * Covers the main window's start-up: track selection, opening the track's database, the window
 * caption, the splash, warnings, and refusals. Each test either calls startUpWith or sets
 * showTrackSelection to a hook that answers the selection dialog and then calls StartUp. StartUp's
 * bool result says whether the program goes on. The tests then check the session's track and
 * database and the boxes the port recorded. Tracks chosen without startUpWith first get their
 * files through giveTrackFiles.
 */
#include <QLabel>
#include <fstream>
#include <iterator>

#include "MainWindowTest.h"
#include "core/base/IniFile.h"
#include "core/db/DatabaseLifecycle.h"
#include "core/db/TrackLock.h"
#include "support/Controls.h"
#include "ui/PanelStatusBar.h"
#include "ui/frmSplash.h"

namespace korvane::testing {
namespace {

// The file is read in binary so the damaged bytes compare exactly.
std::string readBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

using StartUpTest = MainWindowTest;

TEST_F(StartUpTest, ChoosingPhoenixOpensItsDatabaseAndCaptionsTheWindow) {
  // Track 2 is Phoenix, and the caption appends the track and version to the design caption.
  ASSERT_TRUE(startUpWith(2));

  EXPECT_EQ(window->windowTitle().toStdString(), "Main Form - Phoenix - Korvane 1.1");
  EXPECT_EQ(session.TrackIndex, 2);
  EXPECT_EQ(session.TrackName, "Phoenix");
  ASSERT_NE(session.db, nullptr);
  EXPECT_EQ(session.db->dbTrack->file(), home.paths().trackDatabase(Track(2)));
  EXPECT_EQ(control<PanelStatusBar>(*window, "sbStatus")->panel(1)->text().toStdString(),
            "Ready...");
  // On failure, the text of the first unexpected box is printed.
  EXPECT_TRUE(port.boxes.empty()) << port.boxes.front().text;
  // Start-up also sets the process's current directory to the home.
  EXPECT_EQ(std::filesystem::current_path(), home.paths().home());
}

class ClosingTheSelectionTest : public MainWindowTest,
                                public ::testing::WithParamInterface<Closing> {};

// Track 3 is loaded whichever way the selection dialog closes.
TEST_P(ClosingTheSelectionTest, LoadsTheSelectedTrack) {
  ASSERT_TRUE(startUpWith(3, GetParam()));

  EXPECT_EQ(session.TrackIndex, 3);
  EXPECT_EQ(session.TrackName, "Gulf Park");
  EXPECT_EQ(window->windowTitle().toStdString(), "Main Form - Gulf Park - Korvane 1.1");
  EXPECT_NE(session.db, nullptr);
}

// The index comes from the enum's integer value, so the array order must follow Closing's values.
std::string closingName(const ::testing::TestParamInfo<Closing>& info) {
  static const char* const names[] = {"LoadProgram", "CloseBox", "Escape"};
  return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(AnyWay, ClosingTheSelectionTest,
                         ::testing::Values(Closing::LoadProgram, Closing::CloseBox,
                                           Closing::Escape),
                         closingName);

// With the site down the catch-up's boxes come while the splash still stands above
// everything: each belongs to the splash, so that none is hidden under it.
TEST_F(StartUpTest, StartUpWithTheSiteDownShowsItsBoxesAboveTheSplash) {
  // With the site down every fetch fails, so the start-up catch-up of results fails too.
  site.down = true;
  ASSERT_TRUE(startUpWith(0));
  // Told once, then where the catch-up stopped.
  ASSERT_EQ(port.boxes.size(), 2u);
  EXPECT_EQ(port.boxes[0].text, "Check your internet connection.");
  // rfind at position 0 checks only the prefix, because the rest of the message names where the
  // download stopped.
  EXPECT_EQ(port.boxes[1].text.rfind("The download of Derby Lane races stopped at ", 0), 0u);
  EXPECT_EQ(port.boxOwners, std::vector<std::string>(2, "frmSplash"));
}

TEST_F(StartUpTest, SplashStaysForItsMinimumTimeThenGoes) {
  ASSERT_TRUE(startUpWith(0));
  ASSERT_NE(window->splash(), nullptr);
  // The database opened well within the splash's time: it waits for its timer.
  EXPECT_TRUE(window->splash()->ReadyFlag);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !window->splash()->isVisible(); }, 5000));
}

TEST_F(StartUpTest, MenusShowTheTrackSettingsOnceLoaded) {
  giveTrackFiles(1);
  // The INI values are text: -1 must be taken as checked, and 2.5 shows as written.
  WriteIni("HANDICAP", "NUMBEROFRACES", "7", home.paths().handicapFile(Track(1)));
  WriteIni("HANDICAP", "USETROUBLERACES", "-1", home.paths().handicapFile(Track(1)));
  WriteIni("HANDICAP", "SPEEDWEIGHT6", "2.5", home.paths().handicapFile(Track(1)));
  window->showTrackSelection = selectTrack(1, Closing::LoadProgram);
  ASSERT_TRUE(window->StartUp());

  EXPECT_EQ(control<QAction>(*window, "mnuNumberOfRaces")->text().toStdString(),
            "Number of Races to use = 7");
  EXPECT_TRUE(control<QAction>(*window, "mnuUseTroubleRaces")->isChecked());
  EXPECT_EQ(control<QAction>(*window, "mnuSpeed6")->text().toStdString(), "Speed = 2.5");
}

struct ScreenCase {
  const char* resolution;
  bool warned;
};

class SmallScreenTest : public MainWindowTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(SmallScreenTest, WarnsBeforeTheTrackSelectionAndGoesOn) {
  // Replacing screenResolution gives the test control over the text the width is read from.
  window->screenResolution = [] { return QString::fromLatin1(GetParam().resolution); };
  giveTrackFiles(0);
  size_t boxesBeforeSelection = 0;
  // Recording the box count at the moment the selection opens shows whether the warning came
  // before it.
  window->showTrackSelection = [&](frmStartUp& selection) {
    boxesBeforeSelection = port.boxes.size();
    selectTrack(0, Closing::LoadProgram)(selection);
  };

  ASSERT_TRUE(window->StartUp());

  // Widths below 1024 raise one critical box and the others raise none; start-up carries on in
  // both cases.
  if (GetParam().warned) {
    ASSERT_EQ(boxesBeforeSelection, 1u);
    ASSERT_EQ(port.boxes.size(), 1u);
    EXPECT_EQ(port.boxes[0].text,
              "Korvane is designed to runs at screen resolutions 1024 X 768 or higher.  Some "
              "screens may not be optimized at a lower screen resolution.");
    EXPECT_EQ(port.boxes[0].icon, Icon::Critical);
    EXPECT_EQ(port.boxes[0].title, "Korvane");
  } else {
    EXPECT_TRUE(port.boxes.empty());
  }
  EXPECT_EQ(window->windowTitle().toStdString(), "Main Form - Derby Lane - Korvane 1.1");
}

INSTANTIATE_TEST_SUITE_P(Widths, SmallScreenTest,
                         ::testing::Values(ScreenCase{"800 X 600", true},
                                           ScreenCase{"1023 X 768", true},
                                           ScreenCase{"1024 X 768", false},
                                           ScreenCase{"1280 X 1024", false},
                                           // five digits: not a width of 1008
                                           ScreenCase{"10080 X 4320", false}),
                         [](const auto& info) {
                           // The name uses the text before the first space, for example Width800
                           // or Width10080.
                           return "Width" + QString::fromLatin1(info.param.resolution)
                                                .section(QLatin1Char(' '), 0, 0)
                                                .toStdString();
                         });

// Bytes that are not a database make the open fail. StartUp returns false, one critical box names
// the file, the splash is hidden, and the file is left unchanged.
TEST_F(StartUpTest, DatabaseThatWillNotOpenIsReportedAndLeftAlone) {
  const auto file = home.paths().trackDatabase(Track(2));
  const std::string damaged = "not a database, but somebody's file all the same";
  std::ofstream(file, std::ios::binary) << damaged;
  window->showTrackSelection = selectTrack(2, Closing::LoadProgram);

  EXPECT_FALSE(window->StartUp());

  ASSERT_EQ(port.boxes.size(), 1u);
  // Only the prefix is checked, because the message goes on to give the reason.
  EXPECT_EQ(port.boxes[0].text.rfind("The race database " + file.string(), 0), 0u)
      << port.boxes[0].text;
  EXPECT_EQ(port.boxes[0].icon, Icon::Critical);
  EXPECT_FALSE(window->splash()->isVisible());
  EXPECT_EQ(readBytes(file), damaged);
}

// A track another program holds is refused when chosen, with the holder's name, and the person
// may choose another track or end.
TEST_F(StartUpTest, ATrackInUseIsToldAndAnotherMayBeChosen) {
  giveTrackFiles(1);
  giveTrackFiles(2);
  // The lock is taken in this process's name, which is why the expected text includes getpid.
  auto held = TrackLock::take(home.paths().trackLock(Track(2)), "korvane-cli results fill", {});
  ASSERT_TRUE(held.lock);
  const std::string inUse =
      "The race database for Phoenix is in use by korvane-cli results fill "
      "(process " +
      std::to_string(::getpid()) +
      ").  Only one program at a time can work on a track.\n\nChoose "
      "another track?";
  int shown = 0;
  // The first selection picks the held track 2, and the one after the in-use question picks track
  // 1.
  window->showTrackSelection = [&shown](frmStartUp& selection) {
    selectTrack(++shown == 1 ? 2 : 1, Closing::LoadProgram)(selection);
  };
  // No answer is queued for the in-use question, and start-up is expected to go on to the second
  // choice.
  ASSERT_TRUE(window->StartUp());
  ASSERT_FALSE(port.boxes.empty());
  EXPECT_EQ(port.boxes[0].text, inUse);
  EXPECT_EQ(port.boxes[0].buttons, Buttons::YesNo);
  EXPECT_EQ(session.TrackName, "Palm Beach");
  EXPECT_EQ(session.db->dbTrack->file(), home.paths().trackDatabase(Track(1)));

  // Answered No: the program ends without touching the held track.
  session.db.reset();
  session.trackLock.reset();
  makeWindow();
  port.boxes.clear();
  // Answering No ends the program: StartUp returns false after the single question.
  port.answers = {Answer::No};
  window->showTrackSelection = selectTrack(2, Closing::LoadProgram);
  EXPECT_FALSE(window->StartUp());
  ASSERT_EQ(port.boxes.size(), 1u);
  EXPECT_EQ(port.boxes[0].text, inUse);
}

}  // namespace
}  // namespace korvane::testing
