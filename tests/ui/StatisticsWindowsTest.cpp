/*
 * Drives the three statistics windows through the main window's menu entries with a scripted user
 * port, and checks that their grids, charts, labels and buttons match the core computations run
 * directly on the same track database. Each test starts the main window shown, adds the small
 * hand-made history if it needs data, triggers a menu action, and finds the opened window as a
 * direct child of the main window by type or object name. After a window is closed, settle() must
 * run before visibility or QPointer checks, so that its delete-on-close deletion has happened.
 * Parameterized suites repeat one body for each window's opening, for saving post adjustments by
 * the person or during a fill, and for a failing query once the race history table is dropped.
 */
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QValueAxis>

#include "HelpViewerProbe.h"
#include "LayoutFaults.h"
#include "MainWindowTest.h"
#include "core/base/IniFile.h"
#include "core/db/Database.h"
#include "core/stats/GradeTimes.h"
#include "core/stats/KennelStats.h"
#include "core/stats/PostBias.h"
#include "core/stats/PostStatistics.h"
#include "support/Controls.h"
#include "support/StatsHistory.h"
#include "ui/QtUserPort.h"
#include "ui/StatsChart.h"
#include "ui/StatsGrid.h"
#include "ui/frmAvgTimes.h"
#include "ui/frmKennel.h"
#include "ui/frmPostBias.h"

namespace korvane::testing {
namespace {

using Table = std::vector<std::vector<std::string>>;

// Every cell of a grid, headings in row 0, as the window shows it.
Table shownCells(const StatsGrid* grid) {
  Table cells;
  // Rows() counts the heading row, so a grid with only headings gives a one-row table, as the
  // empty kennel grid does.
  for (int r = 0; r < grid->Rows(); ++r) {
    std::vector<std::string> row;
    for (int c = 0; c < grid->Cols(); ++c) row.push_back(grid->TextMatrix(r, c).toStdString());
    cells.push_back(row);
  }
  return cells;
}

// Lets windows closed with delete-on-close go.
void settle() {
  // Deferred deletions are flushed explicitly, because processEvents alone does not run them at
  // this level; without this a closed window would still exist and QPointer checks would fail.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}

// Reads a key from the HANDICAP section of the given ini file, as text, so saved values compare as
// strings such as "0.000".
std::string setting(const std::filesystem::path& file, const std::string& key) {
  return ReadIni("HANDICAP", key, file);
}

// The main window started on Derby Lane with a small history, shown as the person sees it.
class StatisticsWindowTest : public MainWindowTest {
 protected:
  // An ASSERT here stops the test when the start fails; the window is shown so that later
  // isVisible checks can tell whether a statistics window hid it.
  void SetUp() override {
    ASSERT_TRUE(startUpWith(0));
    window->show();
  }

  // Only tests that need data call this; the empty-database test relies on it not being called.
  void addHistory() { StatsHistory(*session.db).addSmallHistory(); }

  // Expects the entry to be enabled, triggers it, and returns the first direct child of the given
  // type, or nullptr if none opened, which each caller asserts.
  template <typename Window>
  Window* open(QAction* entry) {
    EXPECT_TRUE(entry->isEnabled());
    entry->trigger();
    auto* opened = window->findChild<Window*>(QString(), Qt::FindDirectChildrenOnly);
    EXPECT_NE(opened, nullptr);
    return opened;
  }

  // The open track database, used both for the expected computations and for raw SQL changes
  // before a window opens.
  Database& db() { return *session.db->dbTrack; }
};

// A pointer to the QAction member of frmEntries, so one test body can trigger each menu entry;
// window is the opened widget's objectName and caption its expected title.
struct EntryCase {
  const char* name;
  QAction* frmEntries::*entry;
  const char* window;
  const char* caption;
};

class ToolsEntryTest : public StatisticsWindowTest,
                       public ::testing::WithParamInterface<EntryCase> {};

// The main window must be hidden while the statistics window is open and visible again once it
// closes; the QPointer turns null only when the closed window has really been deleted.
TEST_P(ToolsEntryTest, ShowsItsWindowInPlaceOfTheMainWindowUntilClosed) {
  addHistory();
  (window.get()->*GetParam().entry)->trigger();

  QWidget* opened = window->findChild<QWidget*>(QString::fromLatin1(GetParam().window),
                                                Qt::FindDirectChildrenOnly);
  ASSERT_NE(opened, nullptr);
  QPointer<QWidget> alive(opened);
  EXPECT_TRUE(opened->isVisible());
  EXPECT_TRUE(opened->isWindow());
  EXPECT_EQ(opened->windowTitle().toStdString(), GetParam().caption);
  EXPECT_FALSE(window->isVisible());
  // The hourglass was the opening's only.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  // The streamed front() is evaluated only when the expectation fails, that is when the list is
  // not empty.
  EXPECT_TRUE(port.boxes.empty()) << port.boxes.front().text;

  opened->close();
  settle();
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(alive.isNull());
}

// Each case's name becomes the suffix of its test's name.
INSTANTIATE_TEST_SUITE_P(
    Statistics, ToolsEntryTest,
    ::testing::Values(EntryCase{"TrackStatistics", &frmEntries::mnuTrackStatistics, "frmAvgTimes",
                                "Post Adjust - Derby Lane - Korvane 1.1"},
                      EntryCase{"PostBias", &frmEntries::mnuPostBias, "frmPostBias",
                                "Compute Post Bias - Derby Lane - Korvane 1.1"},
                      EntryCase{"KennelAnalysis", &frmEntries::mnuKennelAnalysis, "frmKennel",
                                "Kennel Analysis - Derby Lane - Korvane 1.1"}),
    [](const auto& info) { return std::string(info.param.name); });

// The expected tables are computed before the window opens, so both see the same history and
// gridCells must give exactly the shown cells.
TEST_F(StatisticsWindowTest, AvgTimesShowsTheTablesAndChartsOfTheDatabase) {
  addHistory();
  const GradeTimes grades = ComputeGradeTimes(db(), kDerbyLane);
  const PostStatistics posts = ComputePostStatistics(db(), kDerbyLane);

  frmAvgTimes* avg = open<frmAvgTimes>(control<QAction>(*window, "mnuTrackStatistics"));
  ASSERT_NE(avg, nullptr);

  EXPECT_EQ(shownCells(control<StatsGrid>(*avg, "Grid2")), gridCells(grades.cells));
  EXPECT_EQ(shownCells(control<StatsGrid>(*avg, "Grid4")), gridCells(posts.cells));
  // What those are on this history: A and B only, B alone at 660; post 1 is the reference.
  EXPECT_EQ(control<StatsGrid>(*avg, "Grid2")->TextMatrix(0, 6).toStdString(), "Scl");
  EXPECT_EQ(control<StatsGrid>(*avg, "Grid2")->TextMatrix(1, 0).toStdString(), "550");
  // 30.50 is the mean of grade A's two 550-yard winning times, 30.40 and 30.60; row 2 is 660
  // yards, where only grade B ran, at 39.10.
  EXPECT_EQ(control<StatsGrid>(*avg, "Grid2")->TextMatrix(1, 1).toStdString(), "30.50");
  EXPECT_EQ(control<StatsGrid>(*avg, "Grid2")->TextMatrix(2, 1).toStdString(), "N/A");
  EXPECT_EQ(control<StatsGrid>(*avg, "Grid2")->TextMatrix(2, 2).toStdString(), "39.10");
  EXPECT_EQ(control<StatsGrid>(*avg, "Grid4")->TextMatrix(0, 1).toStdString(), "Avg Time 550");
  EXPECT_EQ(control<StatsGrid>(*avg, "Grid4")->TextMatrix(1, 1).toStdString(), "0.000");
  EXPECT_EQ(control<StatsGrid>(*avg, "Grid4")->TextMatrix(5, 1).toStdString(),
            "N/A");  // nobody ran from post 5

  EXPECT_TRUE(control<QPushButton>(*avg, "cmdSpeedAdj")->isEnabled());
  EXPECT_EQ(control<QPushButton>(*avg, "cmdSpeedAdj")->text().toStdString(),
            "Save Post Time Adjust");
  EXPECT_EQ(control<QPushButton>(*avg, "cmdSpeedAdj")->toolTip().toStdString(),
            "This button saves the average time for each post position and length race.");
  // Only the bar's end state is checked: hidden again, and full, with its value equal to its
  // maximum.
  EXPECT_TRUE(control<QProgressBar>(*avg, "ProgressBar1")->isHidden());
  EXPECT_EQ(control<QProgressBar>(*avg, "ProgressBar1")->maximum(), 18);
  EXPECT_EQ(control<QProgressBar>(*avg, "ProgressBar1")->value(), 18);

  // The charts: a bar per grade with its average, none where the table says N/A.
  const std::vector<std::optional<double>> none(6);
  EXPECT_EQ(control<StatsChart>(*avg, "chartGradeTimesShort")->title().toStdString(),
            "Average winning time, 550 yards");
  EXPECT_EQ(control<StatsChart>(*avg, "chartGradeTimesShort")->categories(),
            (QStringList{"A", "B", "C", "D", "M", "Scl"}));
  std::vector<std::optional<double>> shortTimes = none;
  // Grade A at 550 averages 30.5 and grade B has the single 31.05, the same numbers the table
  // shows.
  shortTimes[0] = 30.5;
  shortTimes[1] = 31.05;
  std::vector<std::optional<double>> longTimes = none;
  longTimes[1] = 39.1;
  ASSERT_EQ(control<StatsChart>(*avg, "chartGradeTimesShort")->barValues().size(), 6u);
  for (std::size_t g = 0; g < 6; ++g) {
    EXPECT_EQ(control<StatsChart>(*avg, "chartGradeTimesShort")->barValues()[g].has_value(),
              shortTimes[g].has_value());
    if (shortTimes[g]) {
      EXPECT_NEAR(*control<StatsChart>(*avg, "chartGradeTimesShort")->barValues()[g],
                  *shortTimes[g], 1e-9);
    }
    // For the long chart only the presence of each bar is compared; its one value, B's 39.1, is
    // covered by the axis check below.
    EXPECT_EQ(control<StatsChart>(*avg, "chartGradeTimesLong")->barValues()[g].has_value(),
              longTimes[g].has_value());
  }
  // Every value axis starts at zero: a bar's height is its value, not its distance from the
  // smallest one.
  for (const char* chart : {"chartGradeTimesShort", "chartGradeTimesLong", "chartWinPercent"}) {
    EXPECT_EQ(control<StatsChart>(*avg, chart)->valueAxis()->min(), 0) << chart;
    EXPECT_GT(control<StatsChart>(*avg, chart)->valueAxis()->max(), 0) << chart;
  }
  // The long chart's axis must reach at least the tallest bar, B's 39.1, or the bar would be cut
  // off.
  EXPECT_GE(control<StatsChart>(*avg, "chartGradeTimesLong")->valueAxis()->max(), 39.1);
  // The column that is no standard deviation says what it is.
  EXPECT_TRUE(control<StatsGrid>(*avg, "Grid4")
                  ->horizontalHeaderItem(PostStatistics::kStDev)
                  ->toolTip()
                  .startsWith("Not a standard deviation: 4.5 minus the average first-turn"));
  EXPECT_EQ(control<StatsChart>(*avg, "chartGradeTimesLong")->title().toStdString(),
            "Average winning time, 660 yards");

  EXPECT_EQ(control<StatsChart>(*avg, "chartWinPercent")->title().toStdString(), "Win % by post");
  // Each of the eight win bars is compared with the computed win percentage of that post,
  // including posts without runs.
  const auto winBars = control<StatsChart>(*avg, "chartWinPercent")->barValues();
  ASSERT_EQ(winBars.size(), 8u);
  for (std::size_t p = 0; p < 8; ++p)
    EXPECT_EQ(winBars[p], posts.winPercent[p]) << "post " << p + 1;
}

TEST_F(StatisticsWindowTest, AvgTimesHelpOpensItsTopic) {
  frmAvgTimes* avg = open<frmAvgTimes>(control<QAction>(*window, "mnuTrackStatistics"));
  ASSERT_NE(avg, nullptr);
  // The window's menu bar holds exactly one entry, Help.
  ASSERT_EQ(control<QMenuBar>(*avg, "menuBar")->actions().size(), 1);
  EXPECT_EQ(control<QAction>(*avg, "mnuHelp")->text().toStdString(), "&Help");

  control<QAction>(*avg, "mnuHelp")->trigger();

  // The viewer opened for this window must name the topic file, and its text must not be the
  // viewer's not-found message.
  const HelpViewer* viewer = openHelp(avg);
  ASSERT_NE(viewer, nullptr);
  EXPECT_EQ(viewer->topic().toStdString(), "Compute Track Statistics.htm");
  EXPECT_FALSE(viewer->browser()->toPlainText().contains(QStringLiteral("Topic not found")));
}

// One saving situation: whether the session is filling a new track database during the click, and
// whether the confirmation box and the main window's return are expected.
struct SaveCase {
  const char* name;
  bool filling;      // a new track database is being filled
  bool toldAndBack;  // the message is shown and the main window comes back
};

class SavePostTimeAdjustTest : public StatisticsWindowTest,
                               public ::testing::WithParamInterface<SaveCase> {};

// The shown adjustments are copied out of Grid4 before the click, because saving closes and
// deletes the window; column 1 holds the 550-yard values and column 2 the 660-yard ones.
TEST_P(SavePostTimeAdjustTest, WritesTheShownTimesReloadsAndCloses) {
  addHistory();
  frmAvgTimes* avg = open<frmAvgTimes>(control<QAction>(*window, "mnuTrackStatistics"));
  ASSERT_NE(avg, nullptr);
  QPointer<frmAvgTimes> alive(avg);
  std::vector<std::string> shortShown, longShown;
  for (int post = 1; post <= 8; ++post) {
    shortShown.push_back(control<StatsGrid>(*avg, "Grid4")->TextMatrix(post, 1).toStdString());
    longShown.push_back(control<StatsGrid>(*avg, "Grid4")->TextMatrix(post, 2).toStdString());
  }
  // FillingDatabase is set only around the click and reset right after, so the checks below and
  // later steps of the test run as a normal session.
  session.FillingDatabase = GetParam().filling;

  control<QPushButton>(*avg, "cmdSpeedAdj")->click();
  settle();
  session.FillingDatabase = false;

  const auto file = home.paths().handicapFile(Track(0));
  // Each post has one key per length, SPEEDADJUST5_n for 550 and SPEEDADJUST6_n for 660, e.g.
  // SPEEDADJUST6_3 for post 3's 660 value.
  for (std::size_t post = 1; post <= 8; ++post) {
    const std::string n = std::to_string(post);
    // A post without runs has nothing to adjust by.
    const std::string shortSaved = shortShown[post - 1] == "N/A" ? "0.000" : shortShown[post - 1];
    const std::string longSaved = longShown[post - 1] == "N/A" ? "0.000" : longShown[post - 1];
    EXPECT_EQ(setting(file, "SPEEDADJUST5_" + n), shortSaved) << "post " << n;
    EXPECT_EQ(setting(file, "SPEEDADJUST6_" + n), longSaved) << "post " << n;
    // Reloaded: the handicapping reads the new values.
    EXPECT_EQ(session.settings.SpeedAdjustTable[post], shortSaved);
    EXPECT_EQ(session.settings.SpeedAdjustTable[8 + post], longSaved);
  }
  // Post 1, the reference, saves 0.000, while post 2's shown value is not zero, so the loop above
  // does not only compare zeros.
  EXPECT_EQ(setting(file, "SPEEDADJUST5_1"), "0.000");
  EXPECT_EQ(setting(file, "SPEEDADJUST5_2"), shortShown[1]);
  EXPECT_NE(shortShown[1], "0.000");

  // Saving during a fill shows no box and leaves the main window hidden; in both cases the
  // statistics window is deleted.
  if (GetParam().toldAndBack) {
    ASSERT_EQ(port.boxes.size(), 1u);
    EXPECT_EQ(port.boxes[0].text, "Speed adjustments by post saved!");
    EXPECT_EQ(port.boxes[0].title, "Average Time File Updated!");
    EXPECT_EQ(port.boxes[0].buttons, Buttons::OK);
  } else {
    // front() is only read when the list turns out not to be empty.
    EXPECT_TRUE(port.boxes.empty()) << port.boxes.front().text;
  }
  EXPECT_TRUE(alive.isNull());
  EXPECT_EQ(window->isVisible(), GetParam().toldAndBack);
}

INSTANTIATE_TEST_SUITE_P(Saving, SavePostTimeAdjustTest,
                         ::testing::Values(SaveCase{"ByThePerson", false, true},
                                           SaveCase{"WhileFilling", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StatisticsWindowTest, PostBiasShowsTheAveragesTheExplanationAndTheFinishChart) {
  addHistory();
  // Computed before the window opens, from the same history the window reads.
  const PostBias bias = ComputePostBias(db());

  frmPostBias* postBias = open<frmPostBias>(control<QAction>(*window, "mnuPostBias"));
  ASSERT_NE(postBias, nullptr);

  EXPECT_EQ(shownCells(control<StatsGrid>(*postBias, "Grid2")), gridCells(bias.cells));
  EXPECT_EQ(control<StatsGrid>(*postBias, "Grid2")->TextMatrix(0, 4).toStdString(), "Finish");
  // Post 4: finishes 4, 3, 3 and a 0 that is left out.
  EXPECT_EQ(control<StatsGrid>(*postBias, "Grid2")->TextMatrix(4, 4).toStdString(), "3.333");
  // The history's races have four runners on posts 1 to 4, so posts 5 to 8 have no averages.
  EXPECT_EQ(control<StatsGrid>(*postBias, "Grid2")->TextMatrix(6, 1).toStdString(), "N/A");
  // At 15 twips per pixel, 500 twips is 33.3, shown as 33 whole pixels.
  EXPECT_EQ(control<StatsGrid>(*postBias, "Grid2")->columnWidth(0), 33);  // 500 twips
  // The label shows the explanation text as the user port displays it, and it must keep its line
  // breaks.
  EXPECT_EQ(control<QLabel>(*postBias, "Label1")->text(),
            QtUserPort::displayText(PostBiasLabelText()));
  EXPECT_TRUE(control<QLabel>(*postBias, "Label1")->text().contains(QLatin1Char('\n')));
  EXPECT_TRUE(control<QProgressBar>(*postBias, "ProgressBar1")->isHidden());
  EXPECT_EQ(control<QProgressBar>(*postBias, "ProgressBar1")->maximum(), 8);

  EXPECT_EQ(control<StatsChart>(*postBias, "chartFinish")->title().toStdString(),
            "Average finish position by post");
  const auto bars = control<StatsChart>(*postBias, "chartFinish")->barValues();
  ASSERT_EQ(bars.size(), 8u);
  // Each bar is the fourth average of its post, the finish column of the grid; post 6 had no
  // runner, so it has no bar.
  for (std::size_t p = 0; p < 8; ++p) EXPECT_EQ(bars[p], bias.averages[p][3]) << "post " << p + 1;
  EXPECT_FALSE(bars[5].has_value());
  EXPECT_EQ(control<StatsChart>(*postBias, "chartFinish")->valueAxis()->min(), 0);
}

// The Kennels table's TrackID of each kennel, by name.
std::map<std::string, std::string> storedRatings(Database& db) {
  // The kennel window stores each kennel's rating in TrackID, so this map is what the test reads
  // after opening; a repeated name keeps its last row.
  const QueryResult rows = db.query("SELECT Name, TrackID FROM Kennels");
  std::map<std::string, std::string> ratings;
  for (std::size_t r = 0; r < rows.rowCount(); ++r) ratings[rows.text(r, 0)] = rows.text(r, 1);
  return ratings;
}

std::vector<std::string> column(const StatsGrid* grid, int c) {
  std::vector<std::string> cells;
  // Starts at row 1 to leave out the headings.
  for (int r = 1; r < grid->Rows(); ++r) cells.push_back(grid->TextMatrix(r, c).toStdString());
  return cells;
}

TEST_F(StatisticsWindowTest, KennelAnalysisShowsRatesAndStoresEveryKennel) {
  addHistory();
  // Every kennel starts with TrackID 7, so the hidden old-rating column shows 7 and the stored
  // values can only match by being written during the opening.
  db().execute("UPDATE Kennels SET TrackID = 7");
  const KennelStats expected = ComputeKennelStats(db());

  frmKennel* kennels = open<frmKennel>(control<QAction>(*window, "mnuKennelAnalysis"));
  ASSERT_NE(kennels, nullptr);

  // The expected table is the computed headings followed by each kennel row's cells, in the
  // computation's order.
  Table cells = {{expected.headers.begin(), expected.headers.end()}};
  for (const KennelRow& row : expected.rows) {
    const auto shown = row.cells();
    cells.emplace_back(shown.begin(), shown.end());
  }
  EXPECT_EQ(shownCells(control<StatsGrid>(*kennels, "gridKennel")), cells);
  EXPECT_EQ(column(control<StatsGrid>(*kennels, "gridKennel"), 1),
            (std::vector<std::string>{"Fast Kennel", "Slow Kennel", "Idle Kennel"}));
  // The rating as it was before this opening stays hidden.
  EXPECT_TRUE(control<StatsGrid>(*kennels, "gridKennel")->isColumnHidden(2));
  EXPECT_EQ(column(control<StatsGrid>(*kennels, "gridKennel"), 2),
            (std::vector<std::string>{"7", "7", "7"}));
  // The ratings shown are the ones that end up stored: 100, 55 and 0.
  EXPECT_EQ(column(control<StatsGrid>(*kennels, "gridKennel"), 8),
            (std::vector<std::string>{"100", "55", "0"}));
  // 1.88 matches Fast Kennel's eight finishes 1, 2, 3, 1, 2, 1, 1, 4 averaged (15/8); 2.63 matches
  // Slow Kennel's 21/8 with the 0 of the 660 race counted; Idle has no runs.
  EXPECT_EQ(column(control<StatsGrid>(*kennels, "gridKennel"), 3),
            (std::vector<std::string>{"1.88", "2.63", "N/A"}));

  const auto stored = storedRatings(db());
  EXPECT_EQ(stored.at("Fast Kennel"), "100");
  EXPECT_EQ(stored.at("Slow Kennel"), "55");
  EXPECT_EQ(stored.at("Idle Kennel"), "0");
}

TEST_F(StatisticsWindowTest, KennelHeadingClicksSortAscendingThenAlternately) {
  addHistory();
  frmKennel* kennels = open<frmKennel>(control<QAction>(*window, "mnuKennelAnalysis"));
  ASSERT_NE(kennels, nullptr);
  QHeaderView* header = control<StatsGrid>(*kennels, "gridKennel")->horizontalHeader();
  // Clicks the middle of heading section c inside the header's viewport, as a person would.
  const auto click = [&](int c) {
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(c) + header->sectionSize(c) / 2,
                             header->height() / 2));
  };

  // The first click on a heading sorts ascending.
  click(8);
  EXPECT_EQ(column(control<StatsGrid>(*kennels, "gridKennel"), 8),
            (std::vector<std::string>{"0", "55", "100"}));
  click(8);
  EXPECT_EQ(column(control<StatsGrid>(*kennels, "gridKennel"), 8),
            (std::vector<std::string>{"100", "55", "0"}));
  // The direction alternates with every heading clicked: the third click is ascending again.
  click(1);
  EXPECT_EQ(column(control<StatsGrid>(*kennels, "gridKennel"), 1),
            (std::vector<std::string>{"Fast Kennel", "Idle Kennel", "Slow Kennel"}));
  click(3);  // numbers as numbers, the text "N/A" after them
  // This fourth click is descending, so N/A, which sorts after the numbers, comes first.
  EXPECT_EQ(column(control<StatsGrid>(*kennels, "gridKennel"), 3),
            (std::vector<std::string>{"N/A", "2.63", "1.88"}));
  // Each row keeps its kennel together.
  EXPECT_EQ(column(control<StatsGrid>(*kennels, "gridKennel"), 1),
            (std::vector<std::string>{"Idle Kennel", "Slow Kennel", "Fast Kennel"}));
}

TEST_F(StatisticsWindowTest, KennelWindowGrowsWithItsRowsAsFarAsTheScreenAllows) {
  StatsHistory history(*session.db);
  // Adds kennels named after the current count until there are the asked number, opens the window,
  // lets its layout run, and returns its frame height and the grid's vertical scroll range before
  // closing it.
  const auto openHeight = [&](int kennels) {
    while (static_cast<int>(session.db->rsKennels.RecordCount()) < kennels)
      history.addKennel("Kennel " + std::to_string(session.db->rsKennels.RecordCount()));
    frmKennel* opened = open<frmKennel>(control<QAction>(*window, "mnuKennelAnalysis"));
    QCoreApplication::processEvents();
    const int height = opened->frameGeometry().height();
    const int scroll = control<StatsGrid>(*opened, "gridKennel")->verticalScrollBar()->maximum();
    opened->close();
    settle();
    return std::pair{height, scroll};
  };

  // Three and ten rows both fit without scrolling, and ten rows make the window taller.
  const auto [three, threeScroll] = openHeight(3);
  const auto [ten, tenScroll] = openHeight(10);
  EXPECT_GT(ten, three);
  EXPECT_EQ(threeScroll, 0);
  EXPECT_EQ(tenScroll, 0);
  // With 400 kennels the window stops at the screen's available height and the grid scrolls
  // instead.
  const auto [many, manyScroll] = openHeight(400);
  EXPECT_LE(many, QGuiApplication::primaryScreen()->availableGeometry().height());
  EXPECT_GT(manyScroll, 0);
}

// Each statistics window opens at the size its content needs, within 1024 x 768: nothing cut,
// nothing drawn over something else.
TEST_F(StatisticsWindowTest, EachWindowOpensAtTheSizeItsContentNeeds) {
  addHistory();
  const std::vector<std::pair<const char*, const char*>> entries = {
      {"frmPostBias", "mnuPostBias"},
      {"frmAvgTimes", "mnuTrackStatistics"},
      {"frmKennel", "mnuKennelAnalysis"}};
  for (const auto& [name, entry] : entries) {
    SCOPED_TRACE(name);
    // Events are processed after the opening so the layout has its final geometry before faults
    // and sizes are measured.
    control<QAction>(*window, entry)->trigger();
    auto* opened =
        window->findChild<QWidget*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
    ASSERT_NE(opened, nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(layoutFaults(opened), std::vector<std::string>{});
    EXPECT_LE(opened->frameGeometry().width(), 1024);
    EXPECT_LE(opened->frameGeometry().height(), 768);
    opened->close();
    settle();
  }
}

// One failing opening: the menu entry, the opened window's object name, and the expected last line
// of the error box.
struct FailureCase {
  const char* name;
  QAction* frmEntries::*entry;
  const char* window;
  const char* label;
};

class FailingQueryTest : public StatisticsWindowTest,
                         public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FailingQueryTest, IsToldWithItsProcedureAndTheWindowStaysUsable) {
  addHistory();
  // The native drop removes the race history table under the windows, so their statistics queries
  // fail.
  db().executeNative("DROP TABLE DogRaceHistory");

  (window.get()->*GetParam().entry)->trigger();

  ASSERT_EQ(port.boxes.size(), 1u);
  const std::string& text = port.boxes[0].text;
  // The text after the last newline is the procedure's label; with no newline rfind gives npos,
  // and npos + 1 is 0, so the whole text is compared.
  EXPECT_EQ(text.substr(text.rfind('\n') + 1), GetParam().label) << text;
  // std::stoi reads the leading digits; a text that does not start with a number throws and fails
  // the test.
  EXPECT_GT(std::stoi(text), 0) << text;  // the error's number comes first
  EXPECT_EQ(port.boxes[0].icon, Icon::Critical);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  QWidget* opened = window->findChild<QWidget*>(QString::fromLatin1(GetParam().window),
                                                Qt::FindDirectChildrenOnly);
  ASSERT_NE(opened, nullptr);
  EXPECT_TRUE(opened->isVisible());
  // Nothing half-computed can be saved.
  if (auto* avg = qobject_cast<frmAvgTimes*>(opened)) {
    EXPECT_FALSE(control<QPushButton>(*avg, "cmdSpeedAdj")->isEnabled());
  }
  opened->close();
  settle();
  EXPECT_TRUE(window->isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Statistics, FailingQueryTest,
    ::testing::Values(FailureCase{"TrackStatistics", &frmEntries::mnuTrackStatistics, "frmAvgTimes",
                                  "Error in ComputePostStatistics"},
                      FailureCase{"PostBias", &frmEntries::mnuPostBias, "frmPostBias",
                                  "Error in ComputePostBias"},
                      FailureCase{"KennelAnalysis", &frmEntries::mnuKennelAnalysis, "frmKennel",
                                  "Error in ComputeKennelStats"}),
    [](const auto& info) { return std::string(info.param.name); });

// No history is added, so every statistic has no runs to average.
TEST_F(StatisticsWindowTest, EmptyDatabaseShowsNotAvailableWithoutBars) {
  frmAvgTimes* avg = open<frmAvgTimes>(control<QAction>(*window, "mnuTrackStatistics"));
  ASSERT_NE(avg, nullptr);
  for (int r = 1; r <= 2; ++r)
    for (int c = 1; c <= 6; ++c)
      EXPECT_EQ(control<StatsGrid>(*avg, "Grid2")->TextMatrix(r, c).toStdString(), "N/A");
  for (int r = 1; r <= 8; ++r)
    for (int c = 1; c <= 8; ++c)
      EXPECT_EQ(control<StatsGrid>(*avg, "Grid4")->TextMatrix(r, c).toStdString(), "N/A");
  for (const StatsChart* chart : {control<StatsChart>(*avg, "chartGradeTimesShort"),
                                  control<StatsChart>(*avg, "chartGradeTimesLong"),
                                  control<StatsChart>(*avg, "chartWinPercent")})
    for (const auto& bar : chart->barValues()) EXPECT_FALSE(bar.has_value());
  // Unlike after a failed query, the save button stays enabled on an empty database.
  EXPECT_TRUE(control<QPushButton>(*avg, "cmdSpeedAdj")->isEnabled());
  avg->close();
  settle();

  frmPostBias* postBias = open<frmPostBias>(control<QAction>(*window, "mnuPostBias"));
  ASSERT_NE(postBias, nullptr);
  for (int r = 1; r <= 8; ++r)
    for (int c = 1; c <= 4; ++c)
      EXPECT_EQ(control<StatsGrid>(*postBias, "Grid2")->TextMatrix(r, c).toStdString(), "N/A");
  postBias->close();
  settle();

  frmKennel* kennels = open<frmKennel>(control<QAction>(*window, "mnuKennelAnalysis"));
  ASSERT_NE(kennels, nullptr);
  // One row means only the headings: no kennels are listed, and no box was shown for the empty
  // data.
  EXPECT_EQ(control<StatsGrid>(*kennels, "gridKennel")->Rows(), 1);
  EXPECT_TRUE(port.boxes.empty()) << port.boxes.front().text;
}

}  // namespace
}  // namespace korvane::testing
