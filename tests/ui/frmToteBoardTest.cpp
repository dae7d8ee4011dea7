// The tote board beside the main window's card of the simulated track, reading simulated tote
// viewers through a desktop without a display: the tables, the race the main window follows,
// the timer's rhythm, the post time alert and the settings it writes.
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include "MainWindowTest.h"
#include "ScreenViewer.h"
#include "TodaysCard.h"
#include "core/base/IniFile.h"
#include "core/base/JobGate.h"
#include "core/base/Numbers.h"
#include "core/bets/BetRecords.h"
#include "core/chances/ChanceStore.h"
#include "core/handicap/RaceProgram.h"
#include "core/tote/ToteOdds.h"
#include "core/tote/ToteParser.h"
#include "ui/PanelStatusBar.h"
#include "ui/RaceCardView.h"
#include "ui/frmToteBoard.h"

namespace korvane::testing {
namespace {

using toteview::ScreenOptions;
using toteview::ToteScreen;
using toteview::ViewerKind;

std::string text(const QTableWidget* grid, int row, int column) {
  return grid->item(row, column)->text().toStdString();
}

// A desktop shared between the test and the board: the board owns its viewer, the test keeps
// changing what the screens show.
class SharedViewer : public ToteViewer {
 public:
  explicit SharedViewer(ToteViewer& desktop) : desktop_(desktop) {}
  Search find(std::string_view title) override { return desktop_.find(title); }
  void bringToTop() override { desktop_.bringToTop(); }
  void movePointer(int x, int y) override { desktop_.movePointer(x, y); }
  void pressLeft() override { desktop_.pressLeft(); }
  void releaseLeft() override { desktop_.releaseLeft(); }
  void sendKeys(std::string_view keys) override { desktop_.sendKeys(keys); }
  void clearClipboard() override { desktop_.clearClipboard(); }
  std::string clipboardText() override { return desktop_.clipboardText(); }
  std::string title() override { return desktop_.title(); }
  std::string desktopProblem() const override { return desktop_.desktopProblem(); }

 private:
  ToteViewer& desktop_;
};

class NoDesktop : public ScreenViewer {
 public:
  Search find(std::string_view) override { return Search::NoDesktop; }
  std::string desktopProblem() const override { return "No X display here."; }
};

class ToteBoardTest : public MainWindowTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(startUpWith(0));
    window->makeToteViewer = [this] { return std::make_unique<SharedViewer>(*desktop); };
    showTodaysCard(session, *window);
    ASSERT_TRUE(window->raceCard->isCardShown());
    ASSERT_GE(window->program().raceCount(), 4);
    port.boxes.clear();
  }

  void showViewer(ViewerKind kind, int race, int minutes) {
    ScreenOptions o;
    o.kind = kind;
    o.race = race;
    o.minutesToPost = minutes;
    screens.screens = {ToteScreen(o)};
  }

  // Opens the board and lets its opening update run.
  frmToteBoard& openBoard() {
    board = window->mnuToteBoard_Click();
    EXPECT_TRUE(board);
    QTest::qWait(1);
    QCoreApplication::processEvents();
    return *board;
  }

  std::string status() { return board->sbStatus->panel(1)->text().toStdString(); }
  std::string mainRace() { return window->raceCard->lblRace->text().toStdString(); }

  ScreenViewer screens;
  ToteViewer* desktop = &screens;
  QPointer<frmToteBoard> board;
};

TEST_F(ToteBoardTest, OpeningReadsTheViewerAndTheMainWindowFollowsItsRace) {
  showViewer(ViewerKind::WebBet, 3, 5);
  frmToteBoard& b = openBoard();
  EXPECT_EQ(b.windowTitle().toStdString(), "Tote Board - Derby Lane - Korvane 1.1");
  EXPECT_EQ(b.mnuMouse[0]->text().toStdString(), "X = 340");
  EXPECT_EQ(b.mnuMouse[1]->text().toStdString(), "Y = 500");
  EXPECT_EQ(b.mnuTakeout->text().toStdString(),
            "Takeout = " + std::to_string(session.settings.Takeout));
  EXPECT_TRUE(b.mnuBoard[1]->isChecked());
  EXPECT_FALSE(b.mnuBoard[0]->isChecked());
  EXPECT_TRUE(b.mnuOdds[0]->isChecked());
  EXPECT_TRUE(b.mnuAutoUpdate[0]->isChecked());
  EXPECT_TRUE(b.mnuMTPAlert[1]->isChecked());
  EXPECT_EQ(b.cmdAuto->text().toStdString(), "AUTO ON");
  EXPECT_TRUE(b.ToteTimer->isActive());
  EXPECT_EQ(b.ToteTimer->interval(), 60000);

  EXPECT_EQ(mainRace(), "Race # 3");
  EXPECT_EQ(b.lblRaceNumber->text().toStdString(), "Race 3");
  EXPECT_EQ(b.lblMTP->text().toStdString(), "MTP: 5");
  EXPECT_EQ(status(), "Ready...");
  EXPECT_EQ(port.boxTexts(), std::vector<std::string>{});

  // The window shows the board's tables; the top pick of the card on screen is yellow.
  const ToteBoard& tote = b.board();
  for (const auto& [widget, grid] : {std::pair{b.GridWPS, &tote.GridWPS},
                                     {b.GridPerfecta, &tote.GridPerfecta},
                                     {b.GridQuinela, &tote.GridQuinela},
                                     {b.GridReturn, &tote.GridReturn}})
    for (int r = 0; r < grid->rows(); ++r)
      for (int c = 0; c < grid->columns(); ++c) EXPECT_EQ(text(widget, r, c), grid->at(r, c));
  EXPECT_EQ(text(b.GridWPS, 9, 0), "Total $");
  EXPECT_EQ(text(b.GridPerfecta, 0, 0), "PERF");
  EXPECT_EQ(text(b.GridQuinela, 0, 0), "QUIN");
  const int top = std::stoi(window->raceCard->card().cell(1, RaceCard::Post));
  for (int r = 1; r <= 8; ++r)
    EXPECT_EQ(b.GridWPS->item(r, 2)->background().color() == QColor(255, 255, 0), r == top) << r;
  // The top pick's own chances give its row a value in the win pool or a "-".
  EXPECT_FALSE(text(b.GridWPS, top, 5).empty());
}

TEST_F(ToteBoardTest, Link2ToteIsChosenFromTheMenuAndReadOnRefresh) {
  showViewer(ViewerKind::Link2Tote, 2, 4);
  frmToteBoard& b = openBoard();
  // The Racing Channel's viewer is not open: nothing was read, and the status bar says why.
  EXPECT_EQ(status(), "No window titled \"Web Bet\" is open: nothing was read.");
  EXPECT_EQ(text(b.GridWPS, 1, 1), "");
  EXPECT_EQ(mainRace(), "Race # 1");

  b.mnuBoard[0]->trigger();
  EXPECT_TRUE(b.mnuBoard[0]->isChecked());
  EXPECT_FALSE(b.mnuBoard[1]->isChecked());
  b.mnuRefresh->trigger();
  EXPECT_EQ(mainRace(), "Race # 2");
  EXPECT_EQ(text(b.GridWPS, 1, 0), "1");
  EXPECT_EQ(text(b.GridPerfecta, 1, 1), "x");
  EXPECT_EQ(text(b.GridQuinela, 1, 2), std::to_string(screens.screens[0].market().quinela(1, 2)));
  EXPECT_EQ(status(), "Ready...");

  // The tote moves on to race 4; the main window goes with it.
  showViewer(ViewerKind::Link2Tote, 4, 12);
  b.mnuRefresh->trigger();
  EXPECT_EQ(mainRace(), "Race # 4");
}

TEST_F(ToteBoardTest, TimerUpdatesEverySecondMinuteThenFasterNearPost) {
  showViewer(ViewerKind::WebBet, 1, 20);
  frmToteBoard& b = openBoard();
  // Twenty minutes out: the opening update is refused with the message.
  EXPECT_EQ(port.boxTexts(), std::vector<std::string>{kTooEarlyMessage});
  const int opened = screens.clicks;
  b.ToteTimer_Timer();
  EXPECT_EQ(screens.clicks, opened);  // the first tick of a minute is skipped
  b.ToteTimer_Timer();
  EXPECT_GT(screens.clicks, opened);
  EXPECT_EQ(port.boxTexts().size(), 2u);

  showViewer(ViewerKind::WebBet, 1, 5);
  b.ToteTimer_Timer();
  b.ToteTimer_Timer();  // reads 5 minutes
  EXPECT_EQ(b.ToteTimer->interval(), 60000);
  int before = screens.clicks;
  b.ToteTimer_Timer();  // still a skipped tick
  EXPECT_EQ(screens.clicks, before);
  b.ToteTimer_Timer();  // the first past the skip that sees 5
  EXPECT_EQ(b.ToteTimer->interval(), 59999);
  EXPECT_GT(screens.clicks, before);
  before = screens.clicks;
  b.ToteTimer_Timer();  // from now on every tick updates
  EXPECT_GT(screens.clicks, before);
  showViewer(ViewerKind::WebBet, 1, 1);
  b.ToteTimer_Timer();  // reads 1
  b.ToteTimer_Timer();
  EXPECT_EQ(b.ToteTimer->interval(), 15000);
}

TEST_F(ToteBoardTest, PostTimeAlertSwitchesTheUpdatesOff) {
  showViewer(ViewerKind::WebBet, 1, 0);
  frmToteBoard& b = openBoard();
  EXPECT_TRUE(port.boxes.empty());  // the alert is off when the window opens
  b.mnuMTPAlert[0]->trigger();
  EXPECT_TRUE(b.mnuMTPAlert[0]->isChecked());
  EXPECT_FALSE(b.mnuMTPAlert[1]->isChecked());
  b.mnuRefresh->trigger();
  EXPECT_EQ(port.boxTexts(),
            std::vector<std::string>{"Post Time Warning!  Auto-update interval decreased!"});
  EXPECT_EQ(b.cmdAuto->text().toStdString(), "AUTO OFF");
  EXPECT_TRUE(b.mnuAutoUpdate[1]->isChecked());
  EXPECT_FALSE(b.ToteTimer->isActive());

  // On again by the button, with an update at once (the alert stands: it warns again).
  b.mnuMTPAlert[1]->trigger();
  const int before = screens.clicks;
  QTest::mouseClick(b.cmdAuto, Qt::LeftButton);
  EXPECT_EQ(b.cmdAuto->text().toStdString(), "AUTO ON");
  EXPECT_GT(screens.clicks, before);
  EXPECT_TRUE(b.ToteTimer->isActive());
  EXPECT_TRUE(b.mnuAutoUpdate[0]->isChecked());
  QTest::mouseClick(b.cmdAuto, Qt::LeftButton);
  EXPECT_EQ(b.cmdAuto->text().toStdString(), "AUTO OFF");
}

// Post time settles the race's tote: the board leaves the viewer (and the person's pointer
// and keyboard) alone, looks at its title once a minute, and reads the next race at once.
TEST_F(ToteBoardTest, AfterPostOnlyTheViewersTitleIsLookedAtUntilANewRace) {
  showViewer(ViewerKind::WebBet, 3, 0);
  frmToteBoard& b = openBoard();
  EXPECT_EQ(b.lblMTP->text().toStdString(), "MTP: 0");
  EXPECT_NE(status().find("Post time: the viewer is read again when it shows the next race"),
            std::string::npos)
      << status();
  EXPECT_EQ(b.ToteTimer->interval(), 60000);

  const int clicks = screens.clicks, moves = screens.pointerMoves, keys = screens.keysSent;
  for (int tick = 0; tick < 3; ++tick) b.ToteTimer_Timer();
  EXPECT_EQ(screens.clicks, clicks);
  EXPECT_EQ(screens.pointerMoves, moves);
  EXPECT_EQ(screens.keysSent, keys);
  EXPECT_EQ(b.lblRaceNumber->text().toStdString(), "Race 3");

  // The viewer moves on to race 4: the next look at its title reads it, and the rhythm starts
  // over from the opening minute.
  showViewer(ViewerKind::WebBet, 4, 12);
  b.ToteTimer_Timer();
  EXPECT_GT(screens.clicks, clicks);
  EXPECT_EQ(b.lblRaceNumber->text().toStdString(), "Race 4");
  EXPECT_EQ(mainRace(), "Race # 4");
  EXPECT_EQ(status(), "Ready...");
  const int read = screens.clicks;
  b.ToteTimer_Timer();  // the first tick of a minute is skipped again
  EXPECT_EQ(screens.clicks, read);
  b.ToteTimer_Timer();
  EXPECT_GT(screens.clicks, read);
}

TEST_F(ToteBoardTest, RefreshStillReadsAfterPost) {
  showViewer(ViewerKind::WebBet, 3, 0);
  frmToteBoard& b = openBoard();
  const int clicks = screens.clicks;
  b.mnuRefresh->trigger();
  EXPECT_GT(screens.clicks, clicks);
}

// A capture moves the pointer and raises the viewer: the person gets back the pointer's place
// and the focus, and the figures say how old they are.
TEST_F(ToteBoardTest, AfterEachReadingThePointerAndTheFocusComeBack) {
  showViewer(ViewerKind::WebBet, 3, 5);
  frmToteBoard& b = openBoard();
  EXPECT_EQ(b.lblReadAgo->text().toStdString(), "read 0 s ago");
  EXPECT_TRUE(b.AgeTimer->isActive());

  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  QWidget* grid = control<QTableWidget>(*window->raceCard, "Grid1");
  grid->setFocus();
  const QPoint pointer(123, 45);
  QCursor::setPos(pointer);
  // The viewer takes the pointer and the focus while it is read, as the desktop's does.
  screens.duringClick = [&b] {
    QCursor::setPos(5, 5);
    b.activateWindow();
    b.cmdAuto->setFocus();
  };
  b.mnuRefresh->trigger();
  screens.duringClick = nullptr;
  QCoreApplication::processEvents();

  EXPECT_EQ(QCursor::pos(), pointer);
  EXPECT_EQ(QApplication::activeWindow(), window.get());
  EXPECT_EQ(QApplication::focusWidget(), grid);
}

TEST_F(ToteBoardTest, TakeoutAndClickPointAreWrittenToTheSettingsFiles) {
  showViewer(ViewerKind::WebBet, 1, 5);
  frmToteBoard& b = openBoard();
  port.inputs = {std::string("18")};
  b.mnuTakeout->trigger();
  EXPECT_EQ(port.prompts.back().prompt,
            "Enter your this track takeout % as a integer (e.g. 16, 20, 25)");
  EXPECT_EQ(b.mnuTakeout->text().toStdString(), "Takeout = 18");
  EXPECT_EQ(session.settings.Takeout, 18);
  EXPECT_EQ(ReadIni("HANDICAP", "TAKEOUT", session.handicapFile()), "18");
  // Cancelled or left empty: no answer, nothing told. Typed nonsense: refused and told.
  const struct {
    std::optional<std::string> answer;
    bool told;
  } takeouts[] = {{std::nullopt, false}, {"", false}, {"abc", true}, {"150", true}, {"-4", true}};
  for (const auto& c : takeouts) {
    SCOPED_TRACE(c.answer.value_or("<cancel>"));
    port.boxes.clear();
    port.inputs = {c.answer};
    b.mnuTakeout->trigger();
    EXPECT_EQ(ReadIni("HANDICAP", "TAKEOUT", session.handicapFile()), "18");
    EXPECT_EQ(session.settings.Takeout, 18);
    EXPECT_EQ(b.mnuTakeout->text().toStdString(), "Takeout = 18");
    ASSERT_EQ(port.boxes.size(), c.told ? 1u : 0u);
    if (c.told) {
      EXPECT_EQ(port.boxes[0].text, kTakeoutRefused);
    }
  }

  port.inputs = {std::string("12.5"), std::string("1000")};
  b.mnuMouse[0]->trigger();
  EXPECT_EQ(port.boxes.back().text, "Incorrect Format:  X must be an integer between 1 and 1000");
  EXPECT_EQ(port.boxes.back().icon, Icon::Critical);
  EXPECT_EQ(b.MouseX, 340);
  b.mnuMouse[0]->trigger();
  EXPECT_EQ(port.prompts.back().title, "X Position");
  EXPECT_EQ(port.prompts.back().defaultText, "340");
  EXPECT_EQ(b.MouseX, 1000);
  EXPECT_EQ(b.mnuMouse[0]->text().toStdString(), "X = 1000");
  EXPECT_EQ(ReadIni("SETTINGS", "MOUSEX", session.paths.globalSettings()), "1000");
  port.inputs = {std::string("0")};
  b.mnuMouse[1]->trigger();
  EXPECT_EQ(port.boxes.back().text, "Incorrect Format:  Y must be an integer between 1 and 1000");
  EXPECT_EQ(b.MouseY, 500);

  // A board opened later reads the point back.
  b.close();
  QCoreApplication::processEvents();
  EXPECT_EQ(openBoard().MouseX, 1000);
}

TEST_F(ToteBoardTest, OddsLinesFollowTheRacesCapturesAndLateMoneyIsMarked) {
  showViewer(ViewerKind::WebBet, 2, 3);
  frmToteBoard& b = openBoard();
  const int late = screens.screens[0].market().lateRunner();
  ASSERT_GT(late, 0);
  // Two minutes out the late bet comes in on one runner.
  screens.screens[0].minutePassed();
  b.mnuRefresh->trigger();
  const auto lateCell = [&b](int post) { return b.GridTrend->item(post, 2); };
  const QColor orange(255, 165, 0);
  EXPECT_EQ(b.trend().captures().size(), 2u);
  for (int post = 1; post <= 8; ++post) {
    SCOPED_TRACE(post);
    const double gain = *b.trend().winShareGain(post);
    EXPECT_EQ(lateCell(post)->text().toStdString(), (gain > 0 ? "+" : "") + FormatFixed(gain, 1));
    EXPECT_EQ(lateCell(post)->background().color() == orange, post == late);
    EXPECT_EQ(b.GridTrend->item(post, 1)->data(Qt::UserRole).toList().size(), 2);
  }
  EXPECT_GE(*b.trend().winShareGain(late), 3);

  // A higher figure, kept in the settings, takes the mark away.
  for (const char* refused : {"x", "-4"}) {
    port.boxes.clear();
    port.inputs = {std::string(refused)};
    b.mnuLateMoney->trigger();
    EXPECT_EQ(b.mnuLateMoney->text().toStdString(), "Late Money = 3") << refused;
    ASSERT_EQ(port.boxes.size(), 1u) << refused;
    EXPECT_EQ(port.boxes[0].text, kLateMoneyRefused);
  }
  port.inputs = {std::string("50")};
  b.mnuLateMoney->trigger();
  EXPECT_EQ(b.mnuLateMoney->text().toStdString(), "Late Money = 50");
  EXPECT_EQ(ReadIni("SETTINGS", "LATEMONEYPOINTS", session.paths.globalSettings()), "50");
  EXPECT_NE(lateCell(late)->background().color(), orange);

  // The tote moves on to the next race: its line starts again.
  showViewer(ViewerKind::WebBet, 3, 9);
  b.mnuRefresh->trigger();
  EXPECT_EQ(b.trend().captures().size(), 1u);
  EXPECT_EQ(lateCell(late)->text().toStdString(), "");
}

TEST_F(ToteBoardTest, WinChancesOfAStoredFitBesideTheCrowdsOddsWithStakes) {
  // A fit that gives every dog the same chance, and a bankroll of $1000.
  storeChanceReport(*session.db->dbTrack, ChanceReport{});
  ASSERT_TRUE(SetBankroll(*session.db, "1000"));
  showViewer(ViewerKind::WebBet, 1, 5);
  frmToteBoard& b = openBoard();
  const std::size_t dogs = window->raceCard->card().dogCount();
  ASSERT_GT(dogs, 0u);
  const double p = 1.0 / double(dogs);
  const auto cell = [&b](int post, int column) { return text(b.GridChances, post, column); };
  EXPECT_EQ(cell(0, 1), "Chance");
  EXPECT_EQ(cell(0, 4), "Stake");
  const toteview::ToteMarket& m = screens.screens[0].market();
  int marked = 0;
  for (int post = 1; post <= int(dogs); ++post) {
    SCOPED_TRACE(post);
    const double odds = *OddsValue(m.odds(post));
    EXPECT_EQ(cell(post, 1), FormatFixed(p * 100, 1) + "%");
    EXPECT_EQ(cell(post, 2), FormatFixed((1 - p) / p, 1));
    const double edge = p * (odds + 1) - 1;
    EXPECT_EQ(cell(post, 3), (edge > 0 ? "+" : "") + FormatFixed(edge * 100, 1) + "%");
    // A quarter of edge / odds of $1000, down to the bet window's amounts.
    const double stake = edge / odds / 4 * 1000;
    int offered = 0;
    for (int amount : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 15, 20, 25})
      if (amount <= stake) offered = amount;
    EXPECT_EQ(cell(post, 4), offered > 0 ? "$" + std::to_string(offered) : "");
    const bool green = b.GridChances->item(post, 3)->background().color() == QColor(144, 238, 144);
    EXPECT_EQ(green, edge * 100 > 5);
    marked += green;
  }
  EXPECT_GT(marked, 0);  // long odds beat an even chance here

  // A higher threshold, kept in the settings, marks nothing.
  port.inputs = {std::string("99")};
  b.mnuEdge->trigger();
  EXPECT_EQ(b.mnuEdge->text().toStdString(), "Edge Threshold = 99%");
  EXPECT_EQ(ReadIni("SETTINGS", "EDGETHRESHOLD", session.paths.globalSettings()), "99");
  for (int post = 1; post <= int(dogs); ++post)
    EXPECT_NE(b.GridChances->item(post, 3)->background().color(), QColor(144, 238, 144));

  // No bankroll left: no stakes.
  ASSERT_TRUE(SetBankroll(*session.db, "0"));
  b.mnuRefresh->trigger();
  for (int post = 1; post <= int(dogs); ++post) EXPECT_EQ(cell(post, 4), "");
}

TEST_F(ToteBoardTest, ClosedDuringAnUpdateItGoesWhenTheUpdateEnds) {
  showViewer(ViewerKind::WebBet, 2, 5);
  openBoard();
  showViewer(ViewerKind::WebBet, 3, 5);
  screens.duringClick = [this] {
    board->close();
    screens.duringClick = nullptr;
  };
  board->mnuRefresh->trigger();
  ASSERT_TRUE(board);
  EXPECT_EQ(board->lblRaceNumber->text().toStdString(), "Race 3");
  QTest::qWait(1);
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(board);
}

TEST_F(ToteBoardTest, TheJobGateRefusesAnUpdateWhileOtherWorkRunsOrAnUpdateRuns) {
  showViewer(ViewerKind::WebBet, 2, 5);
  frmToteBoard& b = openBoard();
  {
    auto tipSheet = session.jobs.start(kTipSheetJob, port);
    ASSERT_TRUE(tipSheet);
    const int before = screens.clicks;
    b.mnuRefresh->trigger();
    b.ToteTimer_Timer();
    b.ToteTimer_Timer();
    EXPECT_EQ(screens.clicks, before);
    EXPECT_EQ(status(), "The tote was not read: \"Tip sheet\" is running.");
  }
  // A Refresh or a tick that comes in between the clicks of an update is refused by the same
  // gate, and the main window's own long work waits for the update's end.
  int clicksInside = -1;
  bool downloadRefused = false;
  screens.duringClick = [&] {
    screens.duringClick = nullptr;
    const int before = screens.clicks;
    b.mnuRefresh->trigger();
    b.ToteTimer_Timer();
    b.ToteTimer_Timer();
    clicksInside = screens.clicks - before;
    downloadRefused = !session.jobs.start(kEntriesDownloadJob, port);
  };
  b.mnuRefresh->trigger();
  EXPECT_EQ(clicksInside, 0);
  EXPECT_TRUE(downloadRefused);
  EXPECT_EQ(status(), "Ready...");
  EXPECT_FALSE(session.jobs.busy());
}

TEST_F(ToteBoardTest, AnExitAskedDuringAnUpdateStopsItAtTheNextViewAndThenCloses) {
  showViewer(ViewerKind::WebBet, 2, 5);
  frmToteBoard& b = openBoard();
  showViewer(ViewerKind::WebBet, 3, 5);
  const int before = screens.clicks;
  screens.duringClick = [this] {
    screens.duringClick = nullptr;
    window->close();
  };
  b.mnuRefresh->trigger();
  EXPECT_EQ(screens.clicks - before, 1) << "the update ends after the view it was reading";
  EXPECT_EQ(b.lblRaceNumber->text().toStdString(), "Race 2") << "race 3's view was never read";
  EXPECT_EQ(mainRace(), "Race # 2");
  EXPECT_TRUE(port.boxTexts().empty()) << "no question while the update ran";
  QTest::qWait(1);
  QCoreApplication::processEvents();
  EXPECT_EQ(port.boxTexts(), std::vector<std::string>{"Close Korvane?"});
  EXPECT_EQ(session.db, nullptr);
}

TEST_F(ToteBoardTest, WithoutADesktopTheBoardSaysSo) {
  NoDesktop none;
  desktop = &none;
  frmToteBoard& b = openBoard();
  EXPECT_EQ(status(), "No X display here.");
  EXPECT_TRUE(port.boxes.empty());
  EXPECT_EQ(text(b.GridWPS, 0, 0), "");
}

}  // namespace
}  // namespace korvane::testing
