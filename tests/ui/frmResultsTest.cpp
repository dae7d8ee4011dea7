/*
 * Drives the results download window and the start-up catch-up against a simulated site. Tests use
 * the site's `pages` to serve a page, `down` to make it fail to answer, and `duringFetch` to act
 * while a fetch is under way; `asked` records every path requested. The clock is fixed at
 * 3/6/2008, so yesterday is 3/5/2008 and a fill or catch-up reaches back 180 days. Each test
 * checks which paths were asked, what landed in Races, the status bar and the message boxes.
 * Because `duringFetch` runs inside a fetch, tests use it to see the window mid-job and to click,
 * close or throw while the job holds the gate.
 */
#include <QAbstractItemModel>
#include <QApplication>
#include <QCalendarWidget>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QTableView>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>

#include "MainWindowTest.h"
#include "support/Controls.h"
#include "ui/PanelStatusBar.h"
#include "ui/frmResults.h"

namespace korvane::testing {
namespace {

// The Derby Lane site's pages for a date the person picks (not a fill).
std::vector<std::string> derbyLanePaths(const std::string& mmddyyyy) {
  // A picked date asks three pages with this base. The refresh fill asks the same day with
  // different casing in the page name, as its test shows, so this helper fits only a picked date.
  const std::string base = "/EntriesResult/SP" + mmddyyyy;
  return {base + "ARes.htm", base + "ERes.htm", base + "SRes.htm"};
}

// An evening card of one race on 3/5/2008, as the Derby Lane site serves it.
std::string eveningChartPage() {
  // Read in binary, so the fixture's bytes reach the page unchanged; the block is wrapped in the
  // HTML and heading a chart page carries.
  std::ifstream in(std::string(KORVANE_FIXTURES_DIR) + "/charts/dl-evening/block.txt",
                   std::ios::binary);
  const std::string block{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return "<html><body><pre>DERBY LANE" + block + "</pre></body></html>";
}

const std::string kEveningPath = "/EntriesResult/SP03-05-2008ERes.htm";
// How storedRaces writes the one race of that page: date, time of day and race number joined with
// "|".
const std::string kEveningRace = "3/05/2008|Evening|5";

// Clicks (or double-clicks) the calendar's cell of a day of the month it shows. A double click
// reaches a widget as the window system sends it: press, release, double click, release.
void clickDay(QCalendarWidget* calendar, int day, bool twice) {
  // The calendar's internal table view, found by its object name; the model gives each cell's day
  // number, and visualRect gives the point to click.
  auto* view = calendar->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
  ASSERT_NE(view, nullptr);
  const QAbstractItemModel* model = view->model();
  bool inMonth = false;
  // Row 0 holds the names of the days; the first "1" starts the month shown.
  for (int row = 1; row < model->rowCount(); ++row) {
    for (int column = 0; column < model->columnCount(); ++column) {
      const QModelIndex cell = model->index(row, column);
      const int shown = cell.data().toInt();
      // Cells before the first "1" belong to the month before, so they are skipped; the search
      // returns at the first match after that, so days of the next month shown at the end never
      // win.
      if (shown == 1) inMonth = true;
      if (!inMonth || shown != day) continue;
      const QPoint at = view->visualRect(cell).center();
      QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
      if (twice) {
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, at);
      }
      return;
    }
  }
  // Reached only when no cell of the month shows the day.
  FAIL() << "no cell for day " << day;
}

class ResultsWindowTest : public MainWindowTest {
 protected:
  // Starts on an empty track database with the clock already set, shows the main window and clears
  // the paths asked during start-up, so each test sees only its own requests.
  void SetUp() override {
    session.clock = CalendarDate{2008, 3, 6};
    ASSERT_TRUE(startUpWith(0));
    window->show();
    site.asked.clear();
  }

  // Triggers the main menu entry and returns the main window's results window; triggering it again
  // reopens the same window.
  frmResults& openResults() {
    control<QAction>(*window, "mnuDownloadResults")->trigger();
    return window->results();
  }

  // Date, card and race number of every stored race, in download order.
  std::vector<std::string> storedRaces() {
    // Ordering by RaceID gives the order the races were stored in.
    const QueryResult rows =
        session.db->dbTrack->query("SELECT Date, TimeofDay, RaceNumber FROM Races ORDER BY RaceID");
    std::vector<std::string> races;
    for (size_t i = 0; i < rows.rowCount(); ++i)
      races.push_back(rows.text(i, 0) + "|" + rows.text(i, 1) + "|" + rows.text(i, 2));
    return races;
  }

  // Panel 1 of the results window's own status bar, kept apart from the main window's.
  static std::string statusOf(const frmResults& results) {
    return control<PanelStatusBar>(results, "sbStatus")->panel(1)->text().toStdString();
  }
};

// The window has a fixed size of 359 × 291, has no minimize or maximize buttons, opens on
// yesterday and shows "Ready". Asking for it again while it is open resets both the date and the
// status.
TEST_F(ResultsWindowTest, OpensFromTheMainWindowReadyOnYesterday) {
  frmResults& results = openResults();

  EXPECT_TRUE(results.isVisible());
  EXPECT_EQ(results.windowTitle().toStdString(),
            "Download Race Results - Derby Lane - Korvane 1.1");
  EXPECT_EQ(results.minimumSize(), QSize(359, 291));
  EXPECT_EQ(results.maximumSize(), QSize(359, 291));
  EXPECT_FALSE(results.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_FALSE(results.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
  std::vector<std::string> menus;
  for (const QAction* menu : control<QMenuBar>(results, "menuBar")->actions())
    menus.push_back(menu->text().toStdString());
  EXPECT_EQ(menus, (std::vector<std::string>{"Entries", "Refresh DB"}));
  EXPECT_EQ(control<QPushButton>(results, "cmdDownload")->text().toStdString(), "&Download");
  EXPECT_TRUE(control<QPushButton>(results, "cmdDownload")->isDefault());
  EXPECT_TRUE(control<QProgressBar>(results, "ProgressBar1")->isHidden());
  EXPECT_EQ(statusOf(results), "Ready");
  EXPECT_EQ(control<QCalendarWidget>(results, "Calendar1")->selectedDate(), QDate(2008, 3, 5));

  // Asked for again while open, it comes back to yesterday.
  control<QCalendarWidget>(results, "Calendar1")->setSelectedDate(QDate(2008, 2, 1));
  control<PanelStatusBar>(results, "sbStatus")->panel(1)->setText(QStringLiteral("Ready..."));
  control<QAction>(*window, "mnuDownloadResults")->trigger();
  EXPECT_EQ(control<QCalendarWidget>(results, "Calendar1")->selectedDate(), QDate(2008, 3, 5));
  EXPECT_EQ(statusOf(results), "Ready");
  EXPECT_TRUE(port.boxes.empty());
}

TEST_F(ResultsWindowTest, DownloadStoresThePastDateAndRefusesASecondJobMeanwhile) {
  site.pages[kEveningPath] = eveningChartPage();
  frmResults& results = openResults();
  struct Seen {
    bool downloadEnabled, refreshEnabled, entriesEnabled, progressShown, hourglass;
    std::string status;
  };
  std::optional<Seen> seen;
  // Runs inside the fetch of the evening page only. It records the state of the controls, then
  // tries the calendar's activation, the Download button, Refresh DB and a close while the job is
  // still on; the checks after the click show that none of them took effect.
  site.duringFetch = [&](const std::string& path) {
    if (path != kEveningPath) return;
    const QCursor* cursor = QApplication::overrideCursor();
    seen = Seen{control<QPushButton>(results, "cmdDownload")->isEnabled(),
                control<QAction>(results, "mnuRefreshDB")->isEnabled(),
                control<QAction>(results, "mnuEntries")->isEnabled(),
                control<QProgressBar>(results, "ProgressBar1")->isVisible(),
                cursor && cursor->shape() == Qt::WaitCursor,
                statusOf(results)};
    // The person asks again, every way the window offers, and tries to close it.
    emit control<QCalendarWidget>(results, "Calendar1")
        ->activated(control<QCalendarWidget>(results, "Calendar1")->selectedDate());
    control<QPushButton>(results, "cmdDownload")->click();
    control<QAction>(results, "mnuRefreshDB")->trigger();
    results.close();
  };

  control<QPushButton>(results, "cmdDownload")->click();

  EXPECT_EQ(site.asked, derbyLanePaths("03-05-2008"));
  // Only three paths were asked and no box was shown, so none of the repeated requests started a
  // second download or a question.
  EXPECT_TRUE(port.boxes.empty()) << port.boxes.front().text;
  EXPECT_EQ(storedRaces(), std::vector<std::string>{kEveningRace});
  ASSERT_TRUE(seen);
  EXPECT_FALSE(seen->downloadEnabled);
  EXPECT_FALSE(seen->refreshEnabled);
  EXPECT_FALSE(seen->entriesEnabled);
  EXPECT_TRUE(seen->progressShown);
  EXPECT_TRUE(seen->hourglass);
  EXPECT_EQ(seen->status, "Downloading files...");
  EXPECT_TRUE(results.isVisible());

  // What was done stays in the status bar, without a box.
  EXPECT_EQ(statusOf(results), "Stored 1 race from 3/5/2008.");
  EXPECT_TRUE(control<QProgressBar>(results, "ProgressBar1")->isHidden());
  EXPECT_TRUE(control<QPushButton>(results, "cmdDownload")->isEnabled());
  EXPECT_TRUE(control<QAction>(results, "mnuRefreshDB")->isEnabled());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(control<QCalendarWidget>(results, "Calendar1")->selectedDate(), QDate(2008, 3, 5));
  // The work was the results window's: the main window's status bar was left alone.
  EXPECT_EQ(control<PanelStatusBar>(*window, "sbStatus")->panel(1)->text().toStdString(),
            "Ready...");

  // The same date again is only a message.
  site.asked.clear();
  // With the hook cleared, the second click is refused from the database alone: nothing is asked
  // and one message is shown.
  site.duringFetch = nullptr;
  control<QPushButton>(results, "cmdDownload")->click();
  EXPECT_TRUE(site.asked.empty());
  EXPECT_EQ(port.boxTexts(),
            std::vector<std::string>{"Races from 3/5/2008 are already in database"});
  EXPECT_EQ(storedRaces(), std::vector<std::string>{kEveningRace});
}

TEST_F(ResultsWindowTest, ASiteThatDoesNotAnswerIsToldOnceAndNamedInTheStatusBar) {
  frmResults& results = openResults();
  site.down = true;
  // The first unanswered page ends the day: one path was asked and one message was shown, the
  // status names the track's host, and nothing was stored.
  control<QPushButton>(results, "cmdDownload")->click();
  EXPECT_EQ(port.boxTexts(), std::vector<std::string>{"Check your internet connection."});
  EXPECT_EQ(site.asked.size(), 1u) << "the day is taken back whole: its other cards wait";
  EXPECT_EQ(statusOf(results), NoAnswerStatus(trackHost(session.paths, Track(0))));
  EXPECT_TRUE(storedRaces().empty());
}

// Run for today (3/6/2008), tomorrow and a later year. Each is refused before the site is asked: a
// warning box, the status left at "Ready...", the bar hidden and the picked date kept.
class RefusedDateTest : public ResultsWindowTest, public ::testing::WithParamInterface<QDate> {};

TEST_P(RefusedDateTest, TodayAndLaterAreRefusedWithTheMessage) {
  frmResults& results = openResults();
  control<QCalendarWidget>(results, "Calendar1")->setSelectedDate(GetParam());

  control<QPushButton>(results, "cmdDownload")->click();

  ASSERT_EQ(port.boxTexts(), std::vector<std::string>{"Can't download today or the future!"});
  EXPECT_EQ(port.boxes[0].icon, Icon::Warning);
  EXPECT_EQ(port.boxes[0].title, "Korvane");
  EXPECT_TRUE(site.asked.empty());
  EXPECT_EQ(statusOf(results), "Ready...");
  EXPECT_TRUE(control<QProgressBar>(results, "ProgressBar1")->isHidden());
  EXPECT_EQ(control<QCalendarWidget>(results, "Calendar1")->selectedDate(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Dates, RefusedDateTest,
                         ::testing::Values(QDate(2008, 3, 6), QDate(2008, 3, 7), QDate(2009, 1, 1)),
                         [](const auto& info) {
                           // Names each case from its date, for example 6_Mar_2008.
                           return info.param.toString(QStringLiteral("d_MMM_yyyy")).toStdString();
                         });

TEST_F(ResultsWindowTest, ClickOnADateReadiesDownloadAndDoubleClickDownloadsIt) {
  frmResults& results = openResults();

  // A single click only selects the 3rd and moves focus to Download; nothing is fetched.
  clickDay(control<QCalendarWidget>(results, "Calendar1"), 3, false);
  EXPECT_EQ(control<QCalendarWidget>(results, "Calendar1")->selectedDate(), QDate(2008, 3, 3));
  EXPECT_EQ(results.focusWidget(), control<QPushButton>(results, "cmdDownload"));
  EXPECT_TRUE(site.asked.empty());

  // A double click on the 4th downloads that date's three pages with no message.
  clickDay(control<QCalendarWidget>(results, "Calendar1"), 4, true);
  EXPECT_EQ(site.asked, derbyLanePaths("03-04-2008"));
  EXPECT_TRUE(port.boxes.empty());
}

TEST_F(ResultsWindowTest, EnterOnTheCalendarDownloadsOnce) {
  frmResults& results = openResults();
  auto* view = control<QCalendarWidget>(results, "Calendar1")
                   ->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
  ASSERT_NE(view, nullptr);

  // Return on the calendar view downloads the selected date, yesterday, once: three paths, not
  // six.
  QTest::keyClick(view, Qt::Key_Return);

  EXPECT_EQ(site.asked, derbyLanePaths("03-05-2008"));
  EXPECT_TRUE(port.boxes.empty()) << port.boxes.front().text;
}

// A way the person hands back to the main window.
struct HandBack {
  // Used to name the test case.
  const char* name;
  // Performs the hand-back on the results window.
  void (*act)(frmResults&);
};

class HandBackTest : public ResultsWindowTest, public ::testing::WithParamInterface<HandBack> {};

TEST_P(HandBackTest, ShowsTheMainWindowAndCloses) {
  frmResults& results = openResults();
  // The main window is hidden first, so showing it again can only come from the hand-back.
  window->hide();

  GetParam().act(results);

  EXPECT_FALSE(results.isVisible());
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(port.boxes.empty());
  // Handing back leaves the database open.
  EXPECT_NE(session.db, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Ways, HandBackTest,
                         ::testing::Values(HandBack{"EntriesMenu",
                                                    [](frmResults& r) {
                                                      control<QAction>(r, "mnuEntries")->trigger();
                                                    }},
                                           HandBack{"CloseBox", [](frmResults& r) { r.close(); }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ResultsWindowTest, RefreshCancelledLeavesEverythingAsItWas) {
  frmResults& results = openResults();
  // Cancel to the first refresh question ends it: nothing is asked, the database stays open, both
  // windows stay visible and Refresh DB stays enabled.
  port.answers = {Answer::Cancel};

  control<QAction>(results, "mnuRefreshDB")->trigger();

  EXPECT_EQ(port.boxTexts(),
            std::vector<std::string>{"Are you sure you would like to refresh the database?"});
  EXPECT_TRUE(site.asked.empty());
  EXPECT_NE(session.db, nullptr);
  EXPECT_TRUE(results.isVisible());
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(control<QAction>(results, "mnuRefreshDB")->isEnabled());
}

TEST_F(ResultsWindowTest, RefreshFillsAgainThenEndsWithoutTheExitQuestion) {
  frmResults& results = openResults();
  // OK to both refresh questions and No to erasing bet history; the fourth box is the closing
  // notice. The wait and processEvents let the work queued by the trigger run before the checks.
  port.answers = {Answer::OK, Answer::OK, Answer::No};

  control<QAction>(results, "mnuRefreshDB")->trigger();
  QTest::qWait(1);
  QCoreApplication::processEvents();

  EXPECT_EQ(port.boxTexts(),
            (std::vector<std::string>{
                "Are you sure you would like to refresh the database?",
                "This will erase all data in the Derby Lane race database and then download the "
                "past six months of races.  Are you absolutely sure?  ",
                "Would you like to erase all your Bet History also?",
                "The program will now end.  You must restart to reinitialize the program"}));
  // Enter on any of the three questions keeps the data.
  for (std::size_t i = 0; i < 3; ++i) EXPECT_TRUE(port.boxes[i].defaultNo) << i;
  // A fill: 180 days from 9/8/2007, with the fill's page names.
  ASSERT_EQ(site.asked.size(), 3u * 180u);
  EXPECT_EQ(site.asked.front(), "/EntriesResult/SP09-08-2007aRES.htm");
  EXPECT_EQ(site.asked.back(), "/EntriesResult/SP03-05-2008SRes.htm");
  EXPECT_FALSE(session.FillingDatabase);
  // The refresh ends with the database closed and its file still on disk, and both windows hidden.
  EXPECT_EQ(session.db, nullptr);
  EXPECT_TRUE(std::filesystem::exists(home.paths().trackDatabase(Track(0))));
  EXPECT_FALSE(results.isVisible());
  EXPECT_FALSE(window->isVisible());
}

TEST_F(ResultsWindowTest, FailureInsideADownloadIsShownAndTheWindowGoesOn) {
  frmResults& results = openResults();
  // Any fetch throws, which stands for a failure inside the download; the message joins the error
  // text with "Error in Download" and uses the Critical icon.
  site.duringFetch = [](const std::string&) { throw std::runtime_error("disk I/O error"); };

  control<QPushButton>(results, "cmdDownload")->click();

  ASSERT_EQ(port.boxTexts(), std::vector<std::string>{"disk I/O error\nError in Download"});
  EXPECT_EQ(port.boxes[0].icon, Icon::Critical);
  EXPECT_EQ(statusOf(results), "Ready...");
  EXPECT_TRUE(control<QProgressBar>(results, "ProgressBar1")->isHidden());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  // After the failure the gate is free, the controls are restored and no race is stored.
  EXPECT_FALSE(session.jobs.busy());
  EXPECT_TRUE(control<QPushButton>(results, "cmdDownload")->isEnabled());
  EXPECT_TRUE(storedRaces().empty());

  // The date was not half stored: it downloads whole once the fault is gone.
  site.duringFetch = nullptr;
  site.pages[kEveningPath] = eveningChartPage();
  control<QPushButton>(results, "cmdDownload")->click();
  EXPECT_EQ(storedRaces(), std::vector<std::string>{kEveningRace});
}

TEST_F(ResultsWindowTest, RefreshThatFailsHalfWayEndsTheProgramWithTheDatabaseClosed) {
  frmResults& results = openResults();
  // Yes erases the bet history as well; the failure comes during the fill, so the fourth box is
  // the refresh error and the program ends with the database closed and its file kept.
  port.answers = {Answer::OK, Answer::OK, Answer::Yes};
  site.duringFetch = [](const std::string&) { throw std::runtime_error("disk I/O error"); };

  control<QAction>(results, "mnuRefreshDB")->trigger();
  QTest::qWait(1);
  QCoreApplication::processEvents();

  ASSERT_EQ(port.boxes.size(), 4u);
  EXPECT_EQ(port.boxes[3].text, "disk I/O error\nError in RefreshDB");
  EXPECT_FALSE(session.FillingDatabase);
  EXPECT_EQ(session.db, nullptr);
  EXPECT_TRUE(std::filesystem::exists(home.paths().trackDatabase(Track(0))));
  EXPECT_FALSE(window->isVisible());
}

TEST_F(ResultsWindowTest, ExitAskedDuringADownloadWaitsForIt) {
  site.pages[kEveningPath] = eveningChartPage();
  frmResults& results = openResults();
  // Starts at 99, so a hook that never ran shows up in the check.
  size_t boxesDuringDownload = 99;
  site.duringFetch = [&](const std::string& path) {
    if (path != kEveningPath) return;
    // The close is asked during the fetch of the evening page, and events are run, but no question
    // may appear while the download holds the gate.
    window->close();
    QTest::qWait(1);
    QCoreApplication::processEvents();
    boxesDuringDownload = port.boxes.size();
  };
  port.answers = {Answer::No};

  control<QPushButton>(results, "cmdDownload")->click();
  EXPECT_EQ(boxesDuringDownload, 0u);
  EXPECT_EQ(site.asked, derbyLanePaths("03-05-2008"));
  EXPECT_EQ(storedRaces(), std::vector<std::string>{kEveningRace});

  // Once the download is over, the deferred close asks its question; the No keeps the window and
  // the database.
  QTest::qWait(1);
  QCoreApplication::processEvents();
  EXPECT_EQ(port.boxTexts(), std::vector<std::string>{"Close Korvane?"});
  EXPECT_TRUE(window->isVisible());
  EXPECT_NE(session.db, nullptr);
}

// The start-up's catch-up, before the main window has been shown.
class CatchUpTest : public MainWindowTest {
 protected:
  // The clock is set in the constructor, so it is in place before each test's own startUpWith;
  // hooks set before start-up run during the catch-up.
  CatchUpTest() { session.clock = CalendarDate{2008, 3, 6}; }
};

TEST_F(CatchUpTest, StartUpFetchesTheMissingDaysWithProgressOnTheMainWindow) {
  site.pages[kEveningPath] = eveningChartPage();
  struct Seen {
    bool windowShown, progressShown;
    std::string status;
    int value, maximum;
  };
  std::optional<Seen> seen;
  site.duringFetch = [&](const std::string& path) {
    // At the evening page, the last date, the bar shows 179 of 180: the 180 days of the catch-up,
    // with 179 done before this one.
    if (path == kEveningPath)
      seen = Seen{window->isVisible(), control<QProgressBar>(*window, "ProgressBar1")->isVisible(),
                  control<PanelStatusBar>(*window, "sbStatus")->panel(1)->text().toStdString(),
                  control<QProgressBar>(*window, "ProgressBar1")->value(),
                  control<QProgressBar>(*window, "ProgressBar1")->maximum()};
  };

  ASSERT_TRUE(startUpWith(0));

  ASSERT_TRUE(seen);
  EXPECT_TRUE(seen->windowShown);
  EXPECT_TRUE(seen->progressShown);
  // Progress by day: the date being fetched, and the days of the catch-up on the bar.
  EXPECT_EQ(seen->status, "Downloading Derby Lane races from 3/5/2008");
  EXPECT_EQ(seen->value, 179);
  EXPECT_EQ(seen->maximum, 180);
  // Nothing stored yet: the catch-up reaches back as far as a fill would, one date at a time.
  ASSERT_EQ(site.asked.size(), 3u * 180u);
  EXPECT_EQ(site.asked.front(), "/EntriesResult/SP09-08-2007ARes.htm");
  EXPECT_EQ(site.asked.back(), "/EntriesResult/SP03-05-2008SRes.htm");
  // Only the evening page is served, so the catch-up stores that single race.
  const QueryResult races = session.db->dbTrack->query("SELECT Date, TimeofDay FROM Races");
  ASSERT_EQ(races.rowCount(), 1u);
  EXPECT_EQ(races.text(0, 0), "3/05/2008");
  EXPECT_EQ(control<PanelStatusBar>(*window, "sbStatus")->panel(1)->text().toStdString(),
            "Ready...");
  EXPECT_TRUE(control<QProgressBar>(*window, "ProgressBar1")->isHidden());
  EXPECT_FALSE(window->results().isVisible());
  EXPECT_FALSE(session.jobs.busy());
  EXPECT_TRUE(port.boxes.empty()) << port.boxes.front().text;
}

TEST_F(CatchUpTest, ResultsWindowOpenedDuringTheCatchUpDownloadsNothingButCloses) {
  std::optional<bool> downloadEnabled, refreshEnabled, closed;
  site.duringFetch = [&](const std::string& path) {
    // Acts once, at the evening page: it opens the results window during the catch-up, notes that
    // Download and Refresh DB are disabled, and hands back through Entries.
    if (path != kEveningPath || closed) return;
    control<QAction>(*window, "mnuDownloadResults")->trigger();
    frmResults& results = window->results();
    downloadEnabled = control<QPushButton>(results, "cmdDownload")->isEnabled();
    refreshEnabled = control<QAction>(results, "mnuRefreshDB")->isEnabled();
    control<QAction>(results, "mnuEntries")->trigger();
    closed = !results.isVisible();
  };

  ASSERT_TRUE(startUpWith(0));

  ASSERT_TRUE(closed);
  EXPECT_FALSE(*downloadEnabled);
  EXPECT_FALSE(*refreshEnabled);
  EXPECT_TRUE(*closed);
  // Once the catch-up is over, the window downloads again.
  EXPECT_TRUE(control<QPushButton>(window->results(), "cmdDownload")->isEnabled());
  EXPECT_EQ(site.asked.back(), "/EntriesResult/SP03-05-2008SRes.htm");
  EXPECT_TRUE(port.boxes.empty()) << port.boxes.front().text;
}

TEST_F(CatchUpTest, ExitDuringTheCatchUpStopsItAfterTheDayAndAsksOnceStarted) {
  // The exit is asked during the first page of 2/1/2008.
  const std::string stopDay = "/EntriesResult/SP02-01-2008ARes.htm";
  site.duringFetch = [&](const std::string& path) {
    if (path != stopDay) return;
    window->close();
    QTest::qWait(1);
    QCoreApplication::processEvents();
  };
  port.answers = {Answer::No};

  ASSERT_TRUE(startUpWith(0));

  // The day under way was finished; no later day was started.
  EXPECT_EQ(site.asked.back(), "/EntriesResult/SP02-01-2008SRes.htm");
  EXPECT_TRUE(port.boxes.empty());
  EXPECT_EQ(control<PanelStatusBar>(*window, "sbStatus")->panel(1)->text().toStdString(),
            "Ready...");

  // The question comes only after the catch-up, and the No keeps the window and the database.
  QTest::qWait(1);
  QCoreApplication::processEvents();
  EXPECT_EQ(port.boxTexts(), std::vector<std::string>{"Close Korvane?"});
  EXPECT_TRUE(window->isVisible());
  EXPECT_NE(session.db, nullptr);
  // The stop went with the catch-up: the next job starts afresh.
  const auto next = session.jobs.start(kTipSheetJob, port);
  ASSERT_TRUE(next);
  // A fresh job after the stopped catch-up does not inherit its stop request.
  EXPECT_FALSE(next->stopRequested());
}

}  // namespace
}  // namespace korvane::testing
