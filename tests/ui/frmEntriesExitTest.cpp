/*
 * Drives the main window's exit path against a test port that records each message box and returns
 * queued answers. Each test starts the window on track 0 and waits for the splash to hide. It then
 * closes the window and checks four things: the recorded boxes, whether the window and any help
 * viewer stay visible, whether the session still holds its database, and which of the track
 * database, backup and compaction target exist afterwards. A running backtest job changes the
 * question asked, and its stop handler decides whether the close goes on.
 */
#include <QApplication>
#include <QTimer>

#include "MainWindowTest.h"
#include "core/db/Database.h"
#include "support/Controls.h"
#include "ui/HelpViewer.h"
#include "ui/frmSplash.h"

namespace korvane::testing {
namespace {

class ExitTest : public MainWindowTest {
 protected:
  // If start-up on track 0 fails, or the splash is still visible after 5000 ms, the ASSERTs end
  // the test before its body runs.
  void SetUp() override {
    ASSERT_TRUE(startUpWith(0));
    window->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->splash()->isVisible(); }, 5000));
  }

  // These paths come from the home's layout for track 0. The tests only check whether each exists
  // and compare their sizes; the compaction output must never be left behind after a close.
  const std::filesystem::path mdb = home.paths().trackDatabase(Track(0));
  const std::filesystem::path bak = home.paths().trackBackup(Track(0));
  const std::filesystem::path compacted = home.paths().compactTarget(Track(0));
};

// A No must leave everything as it was: exactly one Yes/No question, window and help viewer shown,
// database open, and no backup or compaction file made.
TEST_F(ExitTest, AnsweredNoKeepsEverythingOpen) {
  HelpViewer* help = HelpViewer::showTopic(window.get(), home.paths().helpFolder(),
                                           QStringLiteral("Main Menu.htm"));
  // The port takes answers in order, one per box the window raises, so a single No covers the
  // single question.
  port.answers = {Answer::No};

  closeMainWindow();

  ASSERT_EQ(port.boxes.size(), 1u);
  EXPECT_EQ(port.boxes[0].text, "Close Korvane?");
  EXPECT_EQ(port.boxes[0].icon, Icon::Question);
  EXPECT_EQ(port.boxes[0].buttons, Buttons::YesNo);
  EXPECT_EQ(port.boxes[0].title, "Korvane");
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(help->isVisible());
  EXPECT_NE(session.db, nullptr);
  EXPECT_FALSE(std::filesystem::exists(bak));
  EXPECT_FALSE(std::filesystem::exists(compacted));

  // The person can still leave afterwards.
  port.answers = {Answer::Yes};
  // A second close answered Yes shows that the earlier No left nothing behind to block a later
  // exit.
  closeMainWindow();
  EXPECT_FALSE(window->isVisible());
}

// A Yes runs the whole close. The database is closed, the old file is kept as the backup, a
// compacted copy takes its place, and the help viewer is closed.
TEST_F(ExitTest, YesCompactsRotatesAndClosesEveryWindow) {
  // Free pages for the compaction to drop.
  session.db->dbTrack->executeNative(
      "CREATE TABLE Scratch(x); INSERT INTO Scratch VALUES (zeroblob(400000)); "
      "DROP TABLE Scratch;");
  HelpViewer* help =
      HelpViewer::showTopic(window.get(), home.paths().helpFolder(), QStringLiteral("About.htm"));
  // A QPointer goes null if the viewer is deleted. The last check therefore accepts either a
  // deleted viewer or a hidden one.
  QPointer<HelpViewer> helpAlive(help);

  // The Exit menu entry leads to the same question. No answer is queued here, and the test expects
  // the close to go ahead.
  control<QAction>(*window, "mnuExit")->trigger();
  // The close completes from the event loop, so a short wait and processEvents let queued work run
  // before the checks.
  QTest::qWait(1);
  QCoreApplication::processEvents();

  EXPECT_EQ(port.boxTexts(), std::vector<std::string>{"Close Korvane?"});
  EXPECT_EQ(session.db, nullptr);
  ASSERT_TRUE(std::filesystem::exists(mdb));
  ASSERT_TRUE(std::filesystem::exists(bak));
  EXPECT_FALSE(std::filesystem::exists(compacted));
  // The backup is the file as it was, free pages and all; the new one is compacted.
  EXPECT_LT(std::filesystem::file_size(mdb), std::filesystem::file_size(bak));
  // Reopening the compacted file and finding the Races table shows that the data survived the
  // compaction.
  EXPECT_TRUE(Database::open(mdb)->hasTable("Races"));
  EXPECT_FALSE(window->isVisible());
  EXPECT_TRUE(!helpAlive || !helpAlive->isVisible());
}

// A second run over the same home must rotate again even though a backup already exists, and must
// leave no compaction file.
TEST_F(ExitTest, SecondExitRotatesAgainOverTheOldBackup) {
  port.answers = {Answer::Yes};
  closeMainWindow();
  ASSERT_TRUE(std::filesystem::exists(bak));

  // Next run of the program on the same home.
  makeWindow();
  // The fresh window's selection dialog is answered with track 0 through the Load button.
  window->showTrackSelection = selectTrack(0, Closing::LoadProgram);
  ASSERT_TRUE(window->StartUp());
  window->show();
  closeMainWindow();

  EXPECT_TRUE(std::filesystem::exists(mdb));
  EXPECT_TRUE(std::filesystem::exists(bak));
  EXPECT_FALSE(std::filesystem::exists(compacted));
  // Each run asked the question once, so the log holds the same text twice.
  EXPECT_EQ(port.boxTexts(), (std::vector<std::string>{"Close Korvane?", "Close Korvane?"}));
}

// With a backtest running, the backtest question replaces the plain one. A No must neither call
// the stop handler nor set a stop request.
TEST_F(ExitTest, RunningBacktestAnsweredNoKeepsItRunning) {
  auto backtest = session.jobs.start(kBacktestJob, port);
  int stops = 0;
  // This handler would accept the stop; its count staying at 0 shows that a No never reaches it.
  backtest->setStopHandler([&] {
    ++stops;
    return true;
  });
  port.answers = {Answer::No};

  closeMainWindow();

  EXPECT_EQ(port.boxTexts(),
            std::vector<std::string>{"There is a backtest in progress.  Do you want to stop the "
                                     "backtest and close Korvane?"});
  EXPECT_EQ(port.boxes[0].icon, Icon::Question);
  EXPECT_EQ(port.boxes[0].buttons, Buttons::YesNo);
  EXPECT_EQ(stops, 0);
  EXPECT_FALSE(backtest->stopRequested());
  EXPECT_TRUE(window->isVisible());
  EXPECT_NE(session.db, nullptr);
}

// A Yes calls the stop handler while the database is still open. The window then pauses through
// the port, once for 1000, and closes only after the job has ended.
TEST_F(ExitTest, RunningBacktestAnsweredYesStopsItPausesThenClosesOnceItEnds) {
  std::optional<Job> backtest = session.jobs.start(kBacktestJob, port);
  std::vector<std::string> order;
  // The backtest's own stop: it asks nothing here, and the run ends at its next race.
  backtest->setStopHandler([&] {
    order.push_back("stop");
    EXPECT_NE(session.db, nullptr);
    // Resetting the job from a zero-delay timer ends it on a later turn of the event loop, and the
    // window must see that end before it closes.
    QTimer::singleShot(0, [&] {
      order.push_back("ended");
      backtest.reset();
    });
    return true;
  });
  port.answers = {Answer::Yes};

  closeMainWindow();
  QTest::qWait(1);
  QCoreApplication::processEvents();

  EXPECT_EQ(order, (std::vector<std::string>{"stop", "ended"}));
  EXPECT_EQ(port.waits, std::vector<int>{1000});
  // No second question after the backtest one.
  EXPECT_EQ(port.boxes.size(), 1u);
  EXPECT_EQ(session.db, nullptr);
  EXPECT_TRUE(std::filesystem::exists(bak));
  EXPECT_FALSE(window->isVisible());
}

// A handler that returns false refuses the stop, so the window stays open with its database and
// the job carries no stop request.
TEST_F(ExitTest, ABacktestWhoseOwnStopIsDeclinedKeepsTheProgramOpen) {
  auto backtest = session.jobs.start(kBacktestJob, port);
  backtest->setStopHandler([] { return false; });
  port.answers = {Answer::Yes};

  closeMainWindow();

  EXPECT_EQ(port.boxes.size(), 1u);
  EXPECT_FALSE(backtest->stopRequested());
  EXPECT_TRUE(window->isVisible());
  EXPECT_NE(session.db, nullptr);
}

// Two closes before the event loop runs must raise a single question, and its No keeps the window
// shown.
TEST_F(ExitTest, ClosingTwiceWhileTheQuestionIsPendingAsksOnce) {
  port.answers = {Answer::No};
  window->close();
  window->close();
  QTest::qWait(1);
  QCoreApplication::processEvents();

  EXPECT_EQ(port.boxes.size(), 1u);
  EXPECT_TRUE(window->isVisible());
}

}  // namespace
}  // namespace korvane::testing
