// The race card of the main window: the download frame, the card and the dog's history, the
// navigation, the Options > Handicapping entries and the tip sheets, on a hand-made Derby Lane
// program of two races whose dogs are given past races by the test.
#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <fstream>
#include <iterator>
#include <regex>

#include "MainWindowTest.h"
#include "core/base/IniFile.h"
#include "core/handicap/EntriesUrl.h"
#include "core/handicap/HandicapOptions.h"
#include "core/handicap/RaceCardBuilder.h"
#include "core/handicap/RaceProgram.h"
#include "core/handicap/TipSheet.h"
#include "core/results/PageFetch.h"
#include "support/Controls.h"
#include "ui/DownloadFrame.h"
#include "ui/LogoPicture.h"
#include "ui/PanelStatusBar.h"
#include "ui/PostPictures.h"
#include "ui/RaceCardView.h"
#include "ui/TipSheetPrinter.h"
#include "ui/Windows.h"
#include "ui/frmResults.h"

namespace korvane::testing {
namespace {

// The card's date. SetUp serves the fixture under its evening entries path, which the tests see
// asked as "/EntriesResult/SP03-05-2008eENT.htm"; the afternoon path of the same date ends in
// "aENT.htm" and has no page.
const CalendarDate kCardDate{2008, 3, 5};

// Read in binary so that the "\r\n" line ends of a written tip sheet reach the byte comparison
// unchanged.
std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A missing item reads as empty text, so absent and blank cells compare alike.
std::string text(const QTableWidgetItem* item) {
  return item ? item->text().toStdString() : std::string();
}

// Clicks a day of the month the calendar shows, once or twice as a window system sends it.
void clickDay(QCalendarWidget* calendar, int day, bool twice) {
  auto* view = calendar->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
  ASSERT_NE(view, nullptr);
  const QAbstractItemModel* model = view->model();
  bool inMonth = false;
  // Row 0 of the calendar's model holds the weekday names, so the search starts at row 1. Days
  // shown before the first cell reading 1 belong to the previous month and are skipped.
  for (int row = 1; row < model->rowCount(); ++row) {
    for (int column = 0; column < model->columnCount(); ++column) {
      const QModelIndex cell = model->index(row, column);
      const int shown = cell.data().toInt();
      if (shown == 1) inMonth = true;
      if (!inMonth || shown != day) continue;
      const QPoint at = view->visualRect(cell).center();
      QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
      // A double click is sent as a plain click, then the double-click press, then the release.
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

class CardTest : public MainWindowTest {
 protected:
  void SetUp() override {
    // Starts on track 0, shown on the card as Derby Lane, and waits until the window is exposed so
    // that mouse clicks land on visible widgets.
    ASSERT_TRUE(startUpWith(0));
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    site.pages[EntriesPath(kDerbyLane, kCardDate, CardTime::Evening)] = readFile(
        std::filesystem::path(KORVANE_FIXTURES_DIR) / "entries" / "derby_lane_evening.htm");
    // A database in use holds past races (with none at all, the race key lookup fails).
    addRace("3/01/2008", 1, "C");
    // The start-up's boxes and pages are cleared, so each test sees only what its own actions
    // produced.
    port.boxes.clear();
    site.asked.clear();
  }

  RaceCardView& card() { return *control<RaceCardView>(*window, "RaceCardView"); }

  // Joins the box texts, each in brackets, for failure messages.
  std::string shownBoxes() {
    std::string all;
    for (const std::string& box : port.boxTexts()) all += "[" + box + "]\n";
    return all;
  }

  // The time of day picks the radio button: optTOD0 for the afternoon, optTOD1 for the evening.
  void download(const CalendarDate& date = kCardDate, CardTime time = CardTime::Evening) {
    control<DownloadFrame>(*window, "fraDownload")->setDate(date);
    control<QRadioButton>(
        *window, QStringLiteral("fraDownload/optTOD%1").arg(time == CardTime::Afternoon ? 0 : 1))
        ->click();
    QTest::mouseClick(control<QPushButton>(*window, "fraDownload/cmdDownload"), Qt::LeftButton);
  }

  // The grid row (0-based) of a dog on the card, by name.
  int gridRowOf(const std::string& name) {
    for (int r = 0; r < control<QTableWidget>(card(), "Grid1")->rowCount(); ++r)
      if (text(control<QTableWidget>(card(), "Grid1")->item(r, RaceCard::Name)) == name) return r;
    return -1;
  }

  void clickCell(QTableWidget* grid, int row, int column) {
    // Clicks at the centre of the cell's rectangle, given in viewport coordinates, so the click
    // goes through the grid's own mouse handling.
    const QRect place = grid->visualItemRect(grid->item(row, column));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, place.center());
  }

  void clickHeading(QTableWidget* grid, int column) {
    QHeaderView* header = grid->horizontalHeader();
    // Aims at the heading's centre: a section starting at 120 with a width of 60 is clicked at x
    // 150, halfway down the header.
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                    header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
  }

  // Adds a 550 evening race on the given month/day/year date; its row id is the RaceID that addRun
  // takes.
  std::int64_t addRace(const std::string& date, int number, const std::string& grade) {
    Database& db = *session.db->dbTrack;
    db.execute(
        "INSERT INTO Races (Date, RaceNumber, Length, Grade, TimeofDay) VALUES (?, ?, 550, "
        "?, 'Evening')",
        {Value(date), Value(std::int64_t(number)), Value(grade)});
    return db.lastInsertRowId();
  }

  // Post, turn positions, odds and weight are fixed; only the finish, time and comment vary
  // between the runs the tests add.
  void addRun(std::int64_t race, std::int64_t dog, int finish, double time, const char* comment) {
    session.db->dbTrack->execute(
        "INSERT INTO DogRaceHistory (RaceID, DogID, PostPosition, FirstTurnPosition, "
        "StretchPosition, FinalTurnPosition, FinishPosition, FinishTime, Comments, OddsOff, "
        "Weight) VALUES (?, ?, 3, 2, 2, 2, ?, ?, ?, '4.20', '75')",
        {Value(race), Value(dog), Value(std::int64_t(finish)), Value(time),
         Value(std::string(comment))});
  }

  // Looks the dog up by name among the dogs the download stored.
  std::int64_t dogID(const std::string& name) {
    return std::stoll(
        session.db->dbTrack->query("SELECT DogID FROM Dogs WHERE Name = ?", {Value(name)})
            .scalar());
  }

  // Whether the whole row of the history grid is painted red.
  std::vector<bool> redRows() {
    // A cell counts as red when its brush is set and its colour is pure red. The expectation
    // inside requires each row to be red in all of its cells or in none.
    std::vector<bool> red;
    for (int r = 0; r < control<QTableWidget>(card(), "Grid2")->rowCount(); ++r) {
      int painted = 0;
      for (int c = 0; c < control<QTableWidget>(card(), "Grid2")->columnCount(); ++c)
        painted +=
            control<QTableWidget>(card(), "Grid2")->item(r, c)->foreground().color() ==
                QColor(255, 0, 0) &&
            control<QTableWidget>(card(), "Grid2")->item(r, c)->foreground().style() != Qt::NoBrush;
      EXPECT_TRUE(painted == 0 || painted == control<QTableWidget>(card(), "Grid2")->columnCount())
          << "row " << r;
      red.push_back(painted > 0);
    }
    return red;
  }

  struct NavState {
    bool first, prev, next, last;
    // Defaulted equality lets EXPECT_EQ compare all four buttons at once, in first, previous,
    // next, last order.
    bool operator==(const NavState&) const = default;
  };
  NavState navState() {
    return {control<QPushButton>(card(), "cmdFirst")->isEnabled(),
            control<QPushButton>(card(), "cmdPrev")->isEnabled(),
            control<QPushButton>(card(), "cmdNext")->isEnabled(),
            control<QPushButton>(card(), "cmdLast")->isEnabled()};
  }

  bool cardMenusEnabled() {
    return control<QMenu>(*window, "mnuPrint")->menuAction()->isEnabled() &&
           control<QAction>(*window, "mnuPrintToFile")->isEnabled() &&
           control<QAction>(*window, "mnuPrintToPrinter")->isEnabled() &&
           control<QAction>(*window, "mnuAddBet")->isEnabled() &&
           control<QAction>(*window, "mnuToteBoard")->isEnabled();
  }
  // Not the negation of cardMenusEnabled: this one needs every entry off, whereas
  // !cardMenusEnabled() would hold with a single entry off.
  bool cardMenusDisabled() {
    return !control<QMenu>(*window, "mnuPrint")->menuAction()->isEnabled() &&
           !control<QAction>(*window, "mnuPrintToFile")->isEnabled() &&
           !control<QAction>(*window, "mnuPrintToPrinter")->isEnabled() &&
           !control<QAction>(*window, "mnuAddBet")->isEnabled() &&
           !control<QAction>(*window, "mnuToteBoard")->isEnabled();
  }

  // The tip sheet the core writes for the same program, with the file's own time line.
  std::string expectedTipSheet(const std::string& title, const std::string& printedAt) {
    // Works on a copy of the window's program and builds every race from 1 to raceCount(). The
    // time line read from the written file is passed in, so the two sheets can match byte for
    // byte.
    RaceProgram copy = window->program();
    std::vector<RaceCard> cards;
    for (int race = 1; race <= copy.raceCount(); ++race)
      cards.push_back(*LoadGrid1(session, copy, race));
    std::string bytes;
    for (const std::string& line : TipSheetLines(title, printedAt, cards)) bytes += line + "\r\n";
    return bytes;
  }
};

TEST_F(CardTest, NoCardShowsTheLogoWithTheCardControlsHiddenAndItsMenusDisabled) {
  // Before any download only the logo and the download frame are visible, and all of the card's
  // menus are off.
  EXPECT_TRUE(control<LogoPicture>(*window, "Picture1")->isVisible());
  EXPECT_FALSE(control<QTableWidget>(card(), "Grid1")->isVisible());
  EXPECT_FALSE(control<QTableWidget>(card(), "Grid2")->isVisible());
  EXPECT_FALSE(control<QPushButton>(card(), "cmdNext")->isVisible());
  EXPECT_TRUE(cardMenusDisabled());
  EXPECT_TRUE(control<DownloadFrame>(*window, "fraDownload")->isVisible());
  EXPECT_EQ(control<DownloadFrame>(*window, "fraDownload")->title().toStdString(),
            "Download Race Entries");
  EXPECT_EQ(control<QPushButton>(*window, "fraDownload/cmdDownload")->text().toStdString(),
            "&Download");
  EXPECT_EQ(control<QPushButton>(*window, "fraDownload/cmdDownload")->toolTip().toStdString(),
            "Click this to download and handicap a race");
  EXPECT_EQ(control<QRadioButton>(*window, QStringLiteral("fraDownload/optTOD%1").arg(0))
                ->text()
                .toStdString(),
            "Afternoon");
  EXPECT_EQ(control<QRadioButton>(*window, QStringLiteral("fraDownload/optTOD%1").arg(1))
                ->text()
                .toStdString(),
            "Evening");
  EXPECT_TRUE(
      control<QRadioButton>(*window, QStringLiteral("fraDownload/optTOD%1").arg(1))->isChecked());
}

TEST_F(CardTest, DownloadShowsRaceOneAndTheButtonsWalkTheRaces) {
  download();

  // Exactly one page is asked, the evening page of the card's date, and nothing is told in a box.
  EXPECT_EQ(site.asked, std::vector<std::string>{"/EntriesResult/SP03-05-2008eENT.htm"});
  EXPECT_TRUE(port.boxes.empty()) << shownBoxes();
  EXPECT_FALSE(control<LogoPicture>(*window, "Picture1")->isVisible());
  EXPECT_TRUE(control<QTableWidget>(card(), "Grid1")->isVisible());
  EXPECT_TRUE(control<QTableWidget>(card(), "Grid2")->isVisible());
  EXPECT_TRUE(cardMenusEnabled());
  // Once a card is shown, the window takes its narrow design width.
  EXPECT_EQ(window->width(), twipsToPixels(frmEntries::kNarrowWidthTwips));
  EXPECT_EQ(control<QLabel>(card(), "lblTrack")->text().toStdString(), "Derby Lane");
  EXPECT_EQ(control<QLabel>(card(), "lblRace")->text().toStdString(), "Race # 1");
  EXPECT_EQ(control<QLabel>(card(), "lblRaceInfo")->text().toStdString(),
            window->program().RaceHeaders[1]);
  EXPECT_EQ(control<PanelStatusBar>(*window, "sbStatus")->panel(1)->text().toStdString(),
            "Ready...");
  EXPECT_TRUE(control<QProgressBar>(*window, "ProgressBar1")->isHidden());
  // Three dogs: the scratched line is no dog's line.
  EXPECT_EQ(control<QTableWidget>(card(), "Grid1")->rowCount(), 3);
  EXPECT_EQ(control<QTableWidget>(card(), "Grid1")
                ->horizontalHeaderItem(RaceCard::PR)
                ->text()
                .toStdString(),
            "PR");
  EXPECT_EQ(control<QTableWidget>(card(), "Grid1")
                ->horizontalHeaderItem(RaceCard::Kennel)
                ->text()
                .toStdString(),
            "Kennel");
  EXPECT_TRUE(control<QTableWidget>(card(), "Grid1")->isColumnHidden(RaceCard::Post));
  EXPECT_TRUE(control<QTableWidget>(card(), "Grid1")->isColumnHidden(RaceCard::DogID));
  // The grid shows the core's card, row for row, with each dog's post picture.
  ASSERT_EQ(card().card().dogCount(), 3u);
  // The grid's text cells from column 1 on must match the core's card, with grid row r compared
  // against card row r + 1. The post picture is checked through its decoration, not its text.
  for (int r = 0; r < 3; ++r) {
    for (std::size_t c = 1; c < RaceCard::kColumns; ++c)
      EXPECT_EQ(text(control<QTableWidget>(card(), "Grid1")->item(r, int(c))),
                card().card().rows[std::size_t(r) + 1][c]);
    EXPECT_FALSE(card()
                     .Grid1->item(r, RaceCard::PostImage)
                     ->data(Qt::DecorationRole)
                     .value<QPixmap>()
                     .isNull());
  }
  // The top dog is selected and its history shown.
  EXPECT_EQ(card().selectedRow(), 1);
  EXPECT_EQ(control<QLabel>(card(), "lblDogHistoryCount")->text().toStdString(),
            " " + card().card().rows[1][RaceCard::Name] + " has 0  Races in the Database");
  EXPECT_FALSE(control<QLabel>(card(), "picNumber")->pixmap().isNull());

  // On race 1 of 2, first and previous are off and next and last are on; on race 2 the pattern is
  // reversed.
  EXPECT_EQ(navState(), (NavState{false, false, true, true}));
  QTest::mouseClick(control<QPushButton>(card(), "cmdNext"), Qt::LeftButton);
  EXPECT_EQ(control<QLabel>(card(), "lblRace")->text().toStdString(), "Race # 2");
  EXPECT_EQ(window->program().CurrentRace, 2);
  EXPECT_EQ(navState(), (NavState{true, true, false, false}));
  EXPECT_EQ(control<QTableWidget>(card(), "Grid1")->rowCount(), 2);
  QTest::mouseClick(control<QPushButton>(card(), "cmdPrev"), Qt::LeftButton);
  EXPECT_EQ(control<QLabel>(card(), "lblRace")->text().toStdString(), "Race # 1");
  QTest::mouseClick(control<QPushButton>(card(), "cmdLast"), Qt::LeftButton);
  EXPECT_EQ(control<QLabel>(card(), "lblRace")->text().toStdString(), "Race # 2");
  QTest::mouseClick(control<QPushButton>(card(), "cmdFirst"), Qt::LeftButton);
  EXPECT_EQ(control<QLabel>(card(), "lblRace")->text().toStdString(), "Race # 1");
  EXPECT_EQ(navState(), (NavState{false, false, true, true}));
  EXPECT_TRUE(cardMenusEnabled());
}

TEST_F(CardTest, FailedDownloadsTellWhyOnceAndKeepTheCardShown) {
  struct Case {
    const char* name;
    CalendarDate date;
    CardTime time;
    bool siteDown;
    const char* path;
    const char* message;
  };
  const char* const noRace = "There is no race at that selected date and time";
  const std::string noAnswer = NoAnswerStatus(trackHost(session.paths, Track(0)));
  for (const Case& c :
       {Case{"another date",
             {2008, 3, 6},
             CardTime::Evening,
             false,
             "/EntriesResult/SP03-06-2008eENT.htm",
             noRace},
        Case{"the afternoon", kCardDate, CardTime::Afternoon, false,
             "/EntriesResult/SP03-05-2008aENT.htm", noRace},
        Case{"no connection", kCardDate, CardTime::Evening, true,
             "/EntriesResult/SP03-05-2008eENT.htm", "Check your internet connection."}}) {
    // Each case starts from a working card moved to race 2, so the checks can show that the
    // failure left that race and its info in place.
    download();
    ASSERT_TRUE(card().isCardShown());
    control<QPushButton>(card(), "cmdNext")->click();
    const std::string info = control<QLabel>(card(), "lblRaceInfo")->text().toStdString();
    port.boxes.clear();
    site.asked.clear();
    // Set only after the good download, so that only the failing download meets the unreachable
    // site.
    site.down = c.siteDown;

    download(c.date, c.time);

    EXPECT_EQ(site.asked, std::vector<std::string>{c.path}) << c.name;
    EXPECT_EQ(port.boxTexts(), std::vector<std::string>{c.message}) << c.name;
    // The card shown before stays, on the race it was on, and works as before.
    EXPECT_FALSE(control<LogoPicture>(*window, "Picture1")->isVisible()) << c.name;
    EXPECT_TRUE(control<QTableWidget>(card(), "Grid1")->isVisible()) << c.name;
    EXPECT_TRUE(card().isEnabled()) << c.name;
    EXPECT_EQ(control<QLabel>(card(), "lblRace")->text().toStdString(), "Race # 2") << c.name;
    EXPECT_EQ(control<QLabel>(card(), "lblRaceInfo")->text().toStdString(), info) << c.name;
    EXPECT_TRUE(cardMenusEnabled()) << c.name;
    // Only the unreachable site changes the status panel; a date or time with no race keeps
    // "Ready...".
    EXPECT_EQ(control<PanelStatusBar>(*window, "sbStatus")->panel(1)->text().toStdString(),
              c.siteDown ? noAnswer : std::string("Ready..."))
        << c.name;
    EXPECT_TRUE(control<QProgressBar>(*window, "ProgressBar1")->isHidden()) << c.name;
    // Reset, so that the next case's first download succeeds.
    site.down = false;
  }
}

TEST_F(CardTest, AFailedFirstDownloadShowsTheLogo) {
  // With no card shown before, the failure leaves the logo up and the menus off.
  site.down = true;
  download();
  EXPECT_EQ(port.boxTexts(), std::vector<std::string>{"Check your internet connection."});
  EXPECT_TRUE(control<LogoPicture>(*window, "Picture1")->isVisible());
  EXPECT_FALSE(control<QTableWidget>(card(), "Grid1")->isVisible());
  EXPECT_TRUE(cardMenusDisabled());
}

TEST_F(CardTest, ExitAndASecondDownloadAskedDuringADownloadWaitForIt) {
  // The start values are the opposite of the expected ones, so a hook that never ran fails the
  // checks.
  std::size_t boxesDuringDownload = 99;
  bool buttonEnabledDuringDownload = true;
  bool once = false;
  site.duringFetch = [&](const std::string&) {
    // std::exchange returns the old value, so only the first fetch acts and every later fetch
    // returns.
    if (std::exchange(once, true)) return;
    buttonEnabledDuringDownload =
        control<QPushButton>(*window, "fraDownload/cmdDownload")->isEnabled();
    // The second download, the results window's download and refresh, and the exit all arrive
    // while the first download is still fetching; none of them may start work or show a box yet.
    window->cmdDownload_Click();  // as a double click on the calendar would
    control<QPushButton>(window->results(), "cmdDownload")
        ->click();  // nor may the results window start one
    control<QAction>(window->results(), "mnuRefreshDB")->trigger();
    window->close();
    QTest::qWait(1);
    QCoreApplication::processEvents();
    boxesDuringDownload = port.boxes.size();
  };
  // The "Close Korvane?" question asked after the download ends is answered No, so the window
  // stays open.
  port.answers = {Answer::No};

  download();

  EXPECT_FALSE(buttonEnabledDuringDownload);
  EXPECT_EQ(boxesDuringDownload, 0u);
  EXPECT_EQ(site.asked.size(), 1u);
  EXPECT_TRUE(card().isCardShown());
  // The held-back exit is processed only after the download has ended, and its question is the
  // only box shown.
  QTest::qWait(1);
  QCoreApplication::processEvents();
  EXPECT_EQ(port.boxTexts(), std::vector<std::string>{"Close Korvane?"});
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(control<QPushButton>(*window, "fraDownload/cmdDownload")->isEnabled());
}

TEST_F(CardTest, DownloadEntriesBringsTheFrameBackWithToday) {
  download();
  ASSERT_EQ(window->width(), twipsToPixels(frmEntries::kNarrowWidthTwips));
  control<DownloadFrame>(*window, "fraDownload")->setDate({2008, 1, 1});

  // The menu entry restores the wide width, resets the date to today and leaves the whole frame
  // inside the window.
  control<QAction>(*window, "mnuDownloadEntries")->trigger();

  EXPECT_EQ(window->width(), twipsToPixels(frmEntries::kWideWidthTwips));
  EXPECT_EQ(control<DownloadFrame>(*window, "fraDownload")->date(), session.today());
  EXPECT_GT(window->width(), control<DownloadFrame>(*window, "fraDownload")->geometry().right());
}

TEST_F(CardTest, CalendarClickFocusesTheButtonAndDoubleClickDownloads) {
  control<DownloadFrame>(*window, "fraDownload")->setDate({2008, 3, 1});
  // The date set first keeps the calendar on March 2008, so day 5 is the card's date. A single
  // click only moves the focus to the Download button, without fetching.
  clickDay(control<QCalendarWidget>(*window, "fraDownload/Calendar1"), 5, false);
  EXPECT_TRUE(site.asked.empty());
  EXPECT_TRUE(control<QPushButton>(*window, "fraDownload/cmdDownload")->hasFocus());

  clickDay(control<QCalendarWidget>(*window, "fraDownload/Calendar1"), 5, true);
  EXPECT_EQ(site.asked, std::vector<std::string>{"/EntriesResult/SP03-05-2008eENT.htm"});
  EXPECT_TRUE(card().isCardShown());
}

TEST_F(CardTest, ActivationSetsTodayAndTheColumnWidths) {
  control<DownloadFrame>(*window, "fraDownload")->setDate({2008, 1, 1});
  // Both are changed first, so the checks show that activation resets them.
  control<QTableWidget>(card(), "Grid1")->setColumnWidth(RaceCard::Name, 10);
  // Another window of the program takes the focus, then the main window gets it back.
  QWidget other;
  other.show();
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));

  EXPECT_EQ(control<DownloadFrame>(*window, "fraDownload")->date(), session.today());
  // Widths are given in twips; at fifteen twips a pixel, 750 twips make 50 pixels.
  EXPECT_EQ(control<QTableWidget>(card(), "Grid1")->columnWidth(RaceCard::Name),
            twipsToPixels(1700));
  EXPECT_EQ(control<QTableWidget>(card(), "Grid1")->columnWidth(RaceCard::Color),
            twipsToPixels(750));
  EXPECT_EQ(control<QTableWidget>(card(), "Grid1")->columnWidth(RaceCard::PR), twipsToPixels(500));
  EXPECT_EQ(control<QTableWidget>(card(), "Grid1")->columnWidth(RaceCard::Kennel),
            twipsToPixels(1700));
}

TEST_F(CardTest, ClickedDogShowsItsHistoryWithTroubleRacesInRed) {
  download();
  const std::int64_t ace = dogID("Flying Ace");
  const std::vector<std::pair<const char*, bool>> runs = {
      // oldest first; whether the row is red while trouble races are not used
      {"Bumped 1st turn", true},
      {"BUMPED AT BREAK", false},
      {"Evenly", false},
      {"Crowded early", true},
  };
  // Run i falls on 2/(20 + i)/2008 with a time of 30.5 + 0.1 × i, so the newest run, i = 3, is on
  // 2/23/2008 in 30.80.
  for (std::size_t i = 0; i < runs.size(); ++i)
    addRun(addRace("2/" + std::to_string(20 + i) + "/2008", 3, "C"), ace, 2, 30.5 + 0.1 * i,
           runs[i].first);

  const int row = gridRowOf("Flying Ace");
  ASSERT_GE(row, 0);
  clickCell(control<QTableWidget>(card(), "Grid1"), row, RaceCard::Name);

  // The card's selection counts from 1, so grid row r selects card row r + 1.
  EXPECT_EQ(card().selectedRow(), row + 1);
  EXPECT_EQ(control<QLabel>(card(), "lblDogHistoryCount")->text().toStdString(),
            " Flying Ace has 4  Races in the Database");
  EXPECT_TRUE(control<QLabel>(card(), "lblDogHistoryCount")->isVisible());
  EXPECT_TRUE(control<QLabel>(card(), "picNumber")->isVisible());
  ASSERT_EQ(control<QTableWidget>(card(), "Grid2")->rowCount(), 4);
  // Newest first.
  EXPECT_EQ(text(control<QTableWidget>(card(), "Grid2")->item(0, 9)), "Crowded early");
  EXPECT_EQ(text(control<QTableWidget>(card(), "Grid2")->item(0, 0)), "C");
  EXPECT_EQ(text(control<QTableWidget>(card(), "Grid2")->item(0, 1)), "2/23/2008");
  EXPECT_EQ(text(control<QTableWidget>(card(), "Grid2")->item(0, 7)), "30.80");
  EXPECT_EQ(control<QTableWidget>(card(), "Grid2")->horizontalHeaderItem(4)->text().toStdString(),
            "1/8");
  // The comments take at least their design width, and the room the grid has beyond it.
  EXPECT_GE(control<QTableWidget>(card(), "Grid2")->columnWidth(9), twipsToPixels(2000));
  EXPECT_EQ(control<QTableWidget>(card(), "Grid2")->item(0, 9)->textAlignment() &
                Qt::AlignHorizontal_Mask,
            Qt::AlignLeft);
  EXPECT_EQ(control<QTableWidget>(card(), "Grid2")->item(0, 8)->textAlignment() &
                Qt::AlignHorizontal_Mask,
            Qt::AlignHCenter);
  // Newest first, the comments read Crowded early, Evenly, BUMPED AT BREAK, Bumped 1st turn, so
  // the red rows are the first and the last.
  EXPECT_EQ(redRows(), (std::vector<bool>{true, false, false, true}));

  // "Use Trouble Races" on: the marking goes at once, and the choice is kept in the file.
  control<QAction>(*window, "mnuUseTroubleRaces")->trigger();
  EXPECT_TRUE(control<QAction>(*window, "mnuUseTroubleRaces")->isChecked());
  EXPECT_TRUE(session.settings.UseTroubleRaces);
  // The file stores -1 for on and 0 for off.
  EXPECT_EQ(ReadIni("HANDICAP", "USETROUBLERACES", session.handicapFile()), "-1");
  EXPECT_EQ(control<QLabel>(card(), "lblDogHistoryCount")->text().toStdString(),
            " Flying Ace has 4  Races in the Database");
  EXPECT_EQ(redRows(), (std::vector<bool>{false, false, false, false}));

  control<QAction>(*window, "mnuUseTroubleRaces")->trigger();
  EXPECT_FALSE(control<QAction>(*window, "mnuUseTroubleRaces")->isChecked());
  EXPECT_EQ(ReadIni("HANDICAP", "USETROUBLERACES", session.handicapFile()), "0");
  EXPECT_EQ(redRows(), (std::vector<bool>{true, false, false, true}));
  EXPECT_TRUE(port.boxes.empty());
}

// The fixed widths cut long details: each cell gives its whole text on hover, and the person
// can widen the columns.
TEST_F(CardTest, CutCellsShowTheirWholeTextAndColumnsCanBeWidened) {
  download();
  // A comment longer than the history column's width, so its cell is cut.
  const std::string comment = "Bumped hard first turn, steadied, rallied wide in the stretch";
  addRun(addRace("2/20/2008", 3, "C"), dogID("Flying Ace"), 2, 30.5, comment.c_str());
  const int row = gridRowOf("Flying Ace");
  ASSERT_GE(row, 0);
  clickCell(control<QTableWidget>(card(), "Grid1"), row, RaceCard::Name);

  QTableWidget* grid = control<QTableWidget>(card(), "Grid1");
  // Columns 12 to 14 are given by index. Each of the six listed cells must carry its whole text as
  // a tooltip and sit in a column the person can resize.
  for (int c : {int(RaceCard::Name), int(RaceCard::Color), 12, 13, 14, int(RaceCard::Kennel)}) {
    const QTableWidgetItem* item = grid->item(row, c);
    ASSERT_NE(item, nullptr) << c;
    EXPECT_EQ(item->toolTip(), item->text()) << c;
    EXPECT_EQ(grid->horizontalHeader()->sectionResizeMode(c), QHeaderView::Interactive) << c;
  }
  QTableWidget* history = control<QTableWidget>(card(), "Grid2");
  ASSERT_EQ(history->rowCount(), 1);
  EXPECT_EQ(history->item(0, 9)->toolTip().toStdString(), comment);
  EXPECT_EQ(history->horizontalHeader()->sectionResizeMode(9), QHeaderView::Interactive);
}

// The races are walked from the keyboard as well, with the grid holding the focus; each
// button's tooltip names its key.
TEST_F(CardTest, RaceKeysWalkTheRacesAndTheTooltipsNameThem) {
  download();
  // The cases run in order against two races. GoToRace sets each case's starting race, so no case
  // depends on where the previous one ended.
  ASSERT_EQ(window->program().raceCount(), 2);
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  struct Case {
    const char* button;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* tip;
    int from;
    int to;
  };
  const Case cases[] = {
      {"cmdNext", Qt::Key_PageDown, Qt::NoModifier, "Next race (PgDown)", 1, 2},
      {"cmdPrev", Qt::Key_PageUp, Qt::NoModifier, "Previous race (PgUp)", 2, 1},
      {"cmdLast", Qt::Key_End, Qt::ControlModifier, "Last race (Ctrl+End)", 1, 2},
      {"cmdFirst", Qt::Key_Home, Qt::ControlModifier, "First race (Ctrl+Home)", 2, 1},
      // Where no race lies that way, the key does nothing.
      {"cmdPrev", Qt::Key_PageUp, Qt::NoModifier, "Previous race (PgUp)", 1, 1},
      {"cmdNext", Qt::Key_PageDown, Qt::NoModifier, "Next race (PgDown)", 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    card().GoToRace(c.from);
    EXPECT_EQ(control<QPushButton>(card(), c.button)->toolTip().toStdString(), c.tip);
    // The key is the button's shortcut; the keys-only run under Xvfb presses it for real.
    QPushButton* button = control<QPushButton>(card(), c.button);
    EXPECT_EQ(button->shortcut(), QKeySequence(c.modifiers | c.key));
    // A disabled button is not clicked, which stands for the key doing nothing: from race 1,
    // PageUp leaves race 1.
    if (button->isEnabled()) button->click();
    EXPECT_EQ(window->program().CurrentRace, c.to);
    EXPECT_EQ(control<QLabel>(card(), "lblRace")->text().toStdString(),
              "Race # " + std::to_string(c.to));
  }
}

// A larger window gives the card its room: the details are no longer cut and the columns
// fill the grid; the history's comments take the history grid's room.
TEST_F(CardTest, AGrownWindowShowsTheCardsTextsWhole) {
  download();
  QTableWidget* grid = control<QTableWidget>(card(), "Grid1");
  QTableWidget* history = control<QTableWidget>(card(), "Grid2");
  const int designWidth = grid->width();
  EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
  // Grows the window past its design size; processEvents lets the resize reach the layout before
  // the widths are read.
  window->resize(1300, 720);
  QCoreApplication::processEvents();

  EXPECT_GT(grid->width(), designWidth);
  EXPECT_GT(history->height(), twipsToPixels(2655));
  // The visible columns must share the viewport exactly. From the name column on, each must be at
  // least as wide as its content's size hint, so nothing is cut.
  int sum = 0;
  for (int c = 0; c < grid->columnCount(); ++c) {
    if (grid->isColumnHidden(c)) continue;
    sum += grid->columnWidth(c);
    if (c >= int(RaceCard::Name)) {
      EXPECT_GE(grid->columnWidth(c), static_cast<QAbstractItemView*>(grid)->sizeHintForColumn(c))
          << "column " << c;
    }
  }
  EXPECT_EQ(sum, grid->viewport()->width());
  EXPECT_GT(history->columnWidth(9), twipsToPixels(2000));
  // The history's column 10 keeps its 700 twips while column 9 takes the extra room.
  EXPECT_EQ(history->columnWidth(10), twipsToPixels(700));

  // Back to the design's size: the design's widths.
  window->resize(twipsToPixels(frmEntries::kNarrowWidthTwips),
                 twipsToPixels(frmEntries::kHeightTwips));
  QCoreApplication::processEvents();
  EXPECT_EQ(grid->width(), designWidth);
  // Between 2000 and 3000 twips, the comments column is back near its design width.
  EXPECT_LT(history->columnWidth(9), twipsToPixels(3000));
  EXPECT_GE(history->columnWidth(9), twipsToPixels(2000));
}

// Escape closes each secondary window, as its close box does.
TEST_F(CardTest, EscapeClosesEverySecondaryWindow) {
  download();
  struct Case {
    const char* menu;
    const char* window;
  };
  const Case cases[] = {
      {"mnuHelpContents", "HelpViewer"},    {"mnuDownloadResults", "frmResults"},
      {"mnuPostBias", "frmPostBias"},       {"mnuTrackStatistics", "frmAvgTimes"},
      {"mnuKennelAnalysis", "frmKennel"},   {"mnuAddBet", "frmAddBet"},
      {"mnuAnalyzeBets", "frmBetAnalysis"}, {"mnuOptimization", "frmOptimizeBackTest"},
      {"mnuWinChances", "frmWinChances"},   {"mnuToteBoard", "frmToteBoard"},
  };
  // Each menu's window is found among the visible top-level widgets by object name, then activated
  // and sent Escape.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window);
    control<QAction>(*window, c.menu)->trigger();
    QCoreApplication::processEvents();
    QWidget* opened = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == QLatin1String(c.window) && w->isVisible()) opened = w;
    ASSERT_NE(opened, nullptr);
    opened->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(opened));
    QTest::keyClick(opened, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_FALSE(opened->isVisible());
    window->show();
  }
}

TEST_F(CardTest, KeyboardMovesTheHistoryWithTheRow) {
  download();
  // The dog in card row 2 is given one run, so its history count differs from the first dog's
  // zero.
  const std::int64_t second = std::stoll(card().card().rows[2][RaceCard::DogID]);
  addRun(addRace("2/20/2008", 1, "B"), second, 1, 30.1, "Led throughout");
  control<QTableWidget>(card(), "Grid1")->setFocus();
  // Down moves the selection from row 1 to row 2, and the history label follows the newly selected
  // dog.
  QTest::keyClick(control<QTableWidget>(card(), "Grid1"), Qt::Key_Down);
  EXPECT_EQ(card().selectedRow(), 2);
  EXPECT_EQ(control<QLabel>(card(), "lblDogHistoryCount")->text().toStdString(),
            " " + card().card().rows[2][RaceCard::Name] + " has 1  Races in the Database");
}

TEST_F(CardTest, HeadingClicksSortTheCardAndTheHistory) {
  download();
  const std::int64_t ace = dogID("Flying Ace");
  const char* comments[] = {"Evenly", "Blocked", "Wide", "Closed"};
  // Run i finishes 4 - i in 31.0 - 0.2 × i seconds, giving finishes 4 down to 1 and times 31.0
  // down to 30.4, with the comments in the order listed.
  for (int i = 0; i < 4; ++i)
    addRun(addRace("2/2" + std::to_string(i) + "/2008", 1, "C"), ace, 4 - i, 31.0 - 0.2 * i,
           comments[i]);
  // Give the card distinct ratings by showing race 1 again with that history.
  QTest::mouseClick(control<QPushButton>(card(), "cmdNext"), Qt::LeftButton);
  QTest::mouseClick(control<QPushButton>(card(), "cmdFirst"), Qt::LeftButton);

  const auto prColumn = [this] {
    std::vector<double> values;
    for (int r = 0; r < control<QTableWidget>(card(), "Grid1")->rowCount(); ++r)
      values.push_back(
          std::stod(text(control<QTableWidget>(card(), "Grid1")->item(r, RaceCard::PR))));
    return values;
  };
  const auto cardNames = [this] {
    std::vector<std::string> names;
    for (std::size_t r = 1; r < card().card().rows.size(); ++r)
      names.push_back(card().card().rows[r][RaceCard::Name]);
    return names;
  };
  const auto gridNames = [this] {
    std::vector<std::string> names;
    for (int r = 0; r < control<QTableWidget>(card(), "Grid1")->rowCount(); ++r)
      names.push_back(text(control<QTableWidget>(card(), "Grid1")->item(r, RaceCard::Name)));
    return names;
  };

  clickHeading(control<QTableWidget>(card(), "Grid1"), RaceCard::PR);
  // Grid1SortOrder reads 1 after the first PR click (ascending) and 2 after the second
  // (descending); the core's card rows are reordered along with the grid.
  EXPECT_EQ(card().Grid1SortOrder, 1);
  const auto ascending = prColumn();
  EXPECT_TRUE(std::is_sorted(ascending.begin(), ascending.end()));
  // The first and last ratings must differ, or a sorted column would prove nothing.
  EXPECT_NE(ascending.front(), ascending.back());
  EXPECT_EQ(cardNames(), gridNames());
  clickHeading(control<QTableWidget>(card(), "Grid1"), RaceCard::PR);
  EXPECT_EQ(card().Grid1SortOrder, 2);
  const auto descending = prColumn();
  EXPECT_TRUE(std::is_sorted(descending.rbegin(), descending.rend()));
  EXPECT_EQ(cardNames(), gridNames());
  // Past the PR the headings do not sort.
  const auto before = gridNames();
  // The name column lies past PR, so its heading changes neither the order nor the sort state.
  clickHeading(control<QTableWidget>(card(), "Grid1"), RaceCard::Name);
  EXPECT_EQ(card().Grid1SortOrder, 2);
  EXPECT_EQ(gridNames(), before);

  clickCell(control<QTableWidget>(card(), "Grid1"), gridRowOf("Flying Ace"), RaceCard::Name);
  ASSERT_EQ(control<QTableWidget>(card(), "Grid2")->rowCount(), 4);
  const auto historyColumn = [this](int column) {
    std::vector<std::string> cells;
    for (int r = 0; r < control<QTableWidget>(card(), "Grid2")->rowCount(); ++r)
      cells.push_back(text(control<QTableWidget>(card(), "Grid2")->item(r, column)));
    return cells;
  };
  const auto dates = historyColumn(1);
  // A cell click, as opposed to a heading click.
  clickCell(control<QTableWidget>(card(), "Grid2"), 0, 1);  // the date column never sorts
  EXPECT_EQ(historyColumn(1), dates);
  EXPECT_EQ(card().Grid2SortOrder, 0);
  clickHeading(control<QTableWidget>(card(), "Grid2"), 9);
  // The first heading click sorts the comments ascending.
  EXPECT_EQ(historyColumn(9), (std::vector<std::string>{"Blocked", "Closed", "Evenly", "Wide"}));
  // A click on a race selects it and leaves the order; the next heading sorts the other way.
  for (int column : {6, 9, 1}) {
    clickCell(control<QTableWidget>(card(), "Grid2"), 2, column);
    EXPECT_EQ(historyColumn(9), (std::vector<std::string>{"Blocked", "Closed", "Evenly", "Wide"}))
        << column;
  }
  EXPECT_EQ(card().Grid2SortOrder, 1);
  // Grid2SortOrder is now 1, so this heading sorts descending: column 6, holding the finishes 1 to
  // 4 given above, reads 4, 3, 2, 1.
  clickHeading(control<QTableWidget>(card(), "Grid2"), 6);
  EXPECT_EQ(historyColumn(6), (std::vector<std::string>{"4", "3", "2", "1"}));
  clickHeading(control<QTableWidget>(card(), "Grid2"), 1);  // nor does the date heading
  EXPECT_EQ(historyColumn(6), (std::vector<std::string>{"4", "3", "2", "1"}));
}

TEST_F(CardTest, TipSheetMatchesTheCoresLayoutByteForByteAndLeavesRaceOneShown) {
  download();
  QTest::mouseClick(control<QPushButton>(card(), "cmdNext"),
                    Qt::LeftButton);  // the sheet is named from the race shown
  // The title is built from race 2's header, the race shown when the sheet is printed.
  const std::string title =
      TipSheetTitle("Derby Lane", window->program().RaceHeaders[2], window->program().CardDate,
                    window->program().CardTimeOfDay);

  const auto file = window->mnuPrintToFile_Click();

  ASSERT_TRUE(file);
  EXPECT_EQ(*file, home.paths().picksFolder() / (title + ".txt"));
  const std::string written = readFile(*file);
  std::smatch printedAt;
  // The printed time is taken from the written file, so the expected sheet can be built with the
  // same time line.
  ASSERT_TRUE(std::regex_search(
      written, printedAt,
      std::regex("\r\n \r\nPrinted at time (\\d{1,2}/\\d{1,2}/\\d{4} \\d{1,2}:\\d\\d:\\d\\d [AP]M)"
                 "\r\n")));
  EXPECT_EQ(written, expectedTipSheet(title, printedAt[1]));
  EXPECT_TRUE(port.boxes.empty());
  // After printing, race 1 is shown and the navigation is back in its first-race state.
  EXPECT_EQ(control<QLabel>(card(), "lblRace")->text().toStdString(), "Race # 1");
  EXPECT_EQ(navState(), (NavState{false, false, true, true}));
  EXPECT_TRUE(cardMenusEnabled());
  // Where the sheet was written, in the status bar and in no box.
  EXPECT_EQ(control<PanelStatusBar>(*window, "sbStatus")->panel(1)->text().toStdString(),
            "Tip sheet written to " + file->string());
  EXPECT_TRUE(control<QProgressBar>(*window, "ProgressBar1")->isHidden());

  // Written again: the file holds the second copy only.
  ASSERT_TRUE(window->mnuPrintToFile_Click());
  const std::string again = readFile(*file);
  // The line count equals the first copy's, so the second write replaced the file rather than
  // adding to it.
  EXPECT_EQ(std::count(again.begin(), again.end(), '\n'),
            std::count(written.begin(), written.end(), '\n'));
}

TEST_F(CardTest, PrintWithoutPrinterOffersAPdfInThePicksFolder) {
  download();
  // Reports that no printer is installed, so printing falls back to files.
  window->printerInstalled = [] { return false; };
  const std::string title =
      TipSheetTitle("Derby Lane", window->program().RaceHeaders[1], window->program().CardDate,
                    window->program().CardTimeOfDay);
  const auto pdf = home.paths().picksFolder() / (title + ".pdf");

  // No to the no-printer question: the text sheet is written, but no PDF.
  port.answers = {Answer::No};
  control<QAction>(*window, "mnuPrintToPrinter")->trigger();
  EXPECT_TRUE(std::filesystem::exists(home.paths().picksFolder() / (title + ".txt")));
  EXPECT_FALSE(std::filesystem::exists(pdf));
  ASSERT_EQ(port.boxes.size(), 1u);
  EXPECT_EQ(port.boxes[0].text, kNoPrinterQuestion);
  EXPECT_EQ(port.boxes[0].buttons, Buttons::YesNo);

  // The sheet written before is replaced only when asked.
  port.boxes.clear();
  // The first Yes replaces the sheet written before and the second accepts the PDF; the last box
  // gives the PDF's path.
  port.answers = {Answer::Yes, Answer::Yes};
  control<QAction>(*window, "mnuPrintToPrinter")->trigger();
  ASSERT_TRUE(std::filesystem::exists(pdf));
  EXPECT_EQ(readFile(pdf).substr(0, 5), "%PDF-");
  EXPECT_EQ(port.boxTexts(),
            (std::vector<std::string>{TipSheetReplaceQuestion(title), kNoPrinterQuestion,
                                      kSavedAsPdfMessage + pdf.string()}));
  EXPECT_EQ(control<QLabel>(card(), "lblRace")->text().toStdString(), "Race # 1");
}

TEST_F(CardTest, TipSheetThatCannotBeWrittenIsToldWithTheProcedure) {
  download();
  window->printerInstalled = [] { return false; };
  // A plain file takes the picks folder's place, so writing the sheet into it fails.
  std::filesystem::remove_all(home.paths().picksFolder());
  std::ofstream(home.paths().picksFolder()) << "a file where the folder should be";

  control<QAction>(*window, "mnuPrintToPrinter")->trigger();
  ASSERT_EQ(port.boxes.size(), 1u) << shownBoxes();
  // The box ends with the chain of procedures: the writing routine first, then the menu routine
  // that called it.
  EXPECT_TRUE(port.boxes[0].text.ends_with("WriteToFile Sub\nMnuFilePrint Sub"))
      << port.boxes[0].text;

  port.boxes.clear();
  // The failed write returns an empty result and leaves the card shown with the status at
  // "Ready...".
  EXPECT_FALSE(window->mnuPrintToFile_Click());
  ASSERT_EQ(port.boxes.size(), 1u);
  EXPECT_TRUE(port.boxes[0].text.ends_with("WriteToFile Sub\nPrint to File")) << port.boxes[0].text;
  EXPECT_TRUE(card().isCardShown());
  EXPECT_EQ(control<PanelStatusBar>(*window, "sbStatus")->panel(1)->text().toStdString(),
            "Ready...");
}

// The shipped Pictures/N.JPG files are the drawn saddle cloths, written once by writeFiles.
TEST(PostPicturesFiles, ShippedFilesAreTheDrawnCloths) {
  for (int post = 1; post <= 8; ++post) {
    const auto file =
        std::filesystem::path(KORVANE_BIN_DIR) / "Pictures" / (std::to_string(post) + ".JPG");
    const QImage shipped(QString::fromStdString(file.string()));
    ASSERT_FALSE(shipped.isNull()) << file;
    ASSERT_EQ(shipped.size(), PostPictures::kFileSize) << file;
    const QImage drawn = PostPictures::draw(post, PostPictures::kFileSize);
    // Sums the absolute red, green and blue differences over every pixel; divided by three times
    // the pixel count, this gives the mean difference per channel on the 0 to 255 scale.
    double difference = 0;
    for (int y = 0; y < drawn.height(); ++y) {
      for (int x = 0; x < drawn.width(); ++x) {
        const QColor a = shipped.pixelColor(x, y), b = drawn.pixelColor(x, y);
        difference += std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                      std::abs(a.blue() - b.blue());
      }
    }
    // JPEG compression only: well under a tenth of the scale on average.
    EXPECT_LT(difference / (3.0 * drawn.width() * drawn.height()), 12.0) << file;
  }
}

TEST_F(CardTest, MissingPictureFileStillShowsTheDogsHistory) {
  // The pictures folder is removed before the download, yet the number picture is still set.
  std::filesystem::remove_all(home.paths().picturesFolder());
  download();
  EXPECT_FALSE(control<QLabel>(card(), "picNumber")->pixmap().isNull());
  EXPECT_EQ(control<QLabel>(card(), "lblDogHistoryCount")->text().toStdString(),
            " " + card().card().rows[1][RaceCard::Name] + " has 0  Races in the Database");
}

TEST(TipSheetPrinterTabs, ExpandToEveryEighthColumn) {
  // Tabs stop at every eighth column: "  100" ends at column 5, so its tab adds 3 spaces; "93"
  // then ends at column 10, so the next tab adds 6 to reach 16.
  EXPECT_EQ(TipSheetPrinter::expandTabs("  100\t93\t").toStdString(), "  100   93      ");
  EXPECT_EQ(TipSheetPrinter::expandTabs("\tx").toStdString(), "        x");
  // Text already at a stop still gets a full tab: "12345678" ends at column 8, and the tab adds 8
  // spaces.
  EXPECT_EQ(TipSheetPrinter::expandTabs("12345678\t9").toStdString(), "12345678        9");
}

// The Options > Handicapping entries as the person uses them.
struct EntryCase {
  const char* name;
  QAction* frmEntries::*menu;  // or null for a weight entry
  int weight;                  // 0..4 of the 545/550 entries, 5..9 of the 660/685 ones
  // No value stands for a cancelled prompt.
  std::optional<std::string> answer;
  const char* prompt;
  const char* key;
  const char* stored;   // the key's value afterwards
  const char* caption;  // the entry's caption afterwards
  const char* message;  // or null
};

class HandicappingEntryTest : public CardTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(HandicappingEntryTest, AsksWritesAndShows) {
  const EntryCase& c = GetParam();
  // A null menu picks a weight entry: 0 to 4 index mnuWeight5, and 5 to 9 index mnuWeight6 from 0,
  // so weight 9 is mnuWeight6[4] and weight 6 is mnuWeight6[1].
  QAction* entry = c.menu ? window.get()->*c.menu
                          : (c.weight < 5 ? window->mnuWeight5[std::size_t(c.weight)]
                                          : window->mnuWeight6[std::size_t(c.weight - 5)]);
  ASSERT_TRUE(entry->isEnabled());
  // The one queued answer is used by the entry's one prompt.
  port.inputs = {c.answer};

  entry->trigger();

  ASSERT_EQ(port.prompts.size(), 1u);
  EXPECT_EQ(port.prompts[0].prompt, c.prompt);
  EXPECT_EQ(port.prompts[0].title, "Korvane");
  EXPECT_EQ(ReadIni("HANDICAP", c.key, session.handicapFile()), c.stored);
  EXPECT_EQ(entry->text().toStdString(), c.caption);
  EXPECT_EQ(port.boxTexts(),
            c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
}

const char* const kMustBeInteger = "Number of races must be an integer";
const char* const kRacesPrompt = "Enter the number of races you would like to use";

// 7.5 is stored as 8 and 6.5 as 6, so halves round to the even neighbour, and 2.6 rounds to 3. A
// cancelled or non-numeric race count keeps 10 and says it must be an integer. A cancelled weight
// keeps its value without a message, while a non-numeric one is refused with one.
INSTANTIATE_TEST_SUITE_P(
    Entries, HandicappingEntryTest,
    ::testing::Values(
        EntryCase{"RacesHalfUp", &frmEntries::mnuNumberOfRaces, 0, "7.5", kRacesPrompt,
                  "NUMBEROFRACES", "8", "Number of Races to use = 8", nullptr},
        EntryCase{"RacesHalfEven", &frmEntries::mnuNumberOfRaces, 0, "6.5", kRacesPrompt,
                  "NUMBEROFRACES", "6", "Number of Races to use = 6", nullptr},
        EntryCase{"RacesCancelled", &frmEntries::mnuNumberOfRaces, 0, std::nullopt, kRacesPrompt,
                  "NUMBEROFRACES", "10", "Number of Races to use = 10", kMustBeInteger},
        EntryCase{"RacesNotANumber", &frmEntries::mnuNumberOfRaces, 0, "abc", kRacesPrompt,
                  "NUMBEROFRACES", "10", "Number of Races to use = 10", kMustBeInteger},
        EntryCase{"ShortSpeed", nullptr, 0, "7.5", "Enter your new speed weight", "SPEEDWEIGHT5",
                  "8", "Speed = 8", nullptr},
        EntryCase{"ShortClass", nullptr, 3, "2.6", "Enter your new Class weight", "CLASSWEIGHT5",
                  "3", "Class = 3", nullptr},
        EntryCase{"LongTroubleCancelled", nullptr, 9, std::nullopt, "Enter your new Trouble weight",
                  "TROUBLEWEIGHT6", "3", "Trouble = 3", nullptr},
        EntryCase{"LongBreakNotANumber", nullptr, 6, "abc", "Enter your new Break weight",
                  "BREAKWEIGHT6", "4", "Break = 4", kWeightRefused}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CardTest, FlagEntriesFlipTheirCheckMarkAndKey) {
  struct Flag {
    QAction* entry;
    const char* key;
  };
  for (const Flag& f :
       {Flag{control<QAction>(*window, "mnuUseSchoolingRaces"), "USESCHOOLINGRACES"},
        Flag{control<QAction>(*window, "mnuUseSpeedAdjustPP"), "USESPEEDADJUSTPP"}}) {
    // Each flag is triggered twice, so it ends as it started. The file is checked after the first
    // flip only: -1 when the flag became checked, 0 when it became unchecked.
    const bool was = f.entry->isChecked();
    f.entry->trigger();
    EXPECT_EQ(f.entry->isChecked(), !was) << f.key;
    EXPECT_EQ(ReadIni("HANDICAP", f.key, session.handicapFile()), was ? "0" : "-1") << f.key;
    f.entry->trigger();
    EXPECT_EQ(f.entry->isChecked(), was) << f.key;
  }
  EXPECT_TRUE(port.boxes.empty());
}

}  // namespace
}  // namespace korvane::testing
