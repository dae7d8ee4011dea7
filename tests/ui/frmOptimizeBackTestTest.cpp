// The optimization window on a track database filled from the simulated site: what it shows
// when it opens, its switches and copy buttons, a small sweep run to its end, a long one
// stopped, closing it during a run, refusals, out of sample, and the single pass that may add
// to the totals shown.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <functional>

#include "MainWindowTest.h"
#include "SimulatedSite.h"
#include "core/backtest/BacktestTexts.h"
#include "core/backtest/SweepLuck.h"
#include "core/backtest/WeightSweep.h"
#include "core/base/JobGate.h"
#include "core/results/ResultsDownloader.h"
#include "ui/ReturnChart.h"
#include "ui/StatsGrid.h"
#include "ui/frmOptimizeBackTest.h"

namespace korvane::testing {
namespace {

constexpr int kHistoryDays = 30;

class OptimizeWindowTest : public MainWindowTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(startOnSimulatedHistory(kHistoryDays));
    window->mnuOptimization->trigger();
    form = window->backtestWindow();
    ASSERT_NE(form, nullptr);
    last = std::stoll(sql().query("SELECT Max(RaceID) FROM Races").scalar());
    first = std::stoll(sql().query("SELECT Min(RaceID) FROM Races").scalar());
  }

  Database& sql() { return *session.db->dbTrack; }

  void setRange(std::int64_t from, std::int64_t to) {
    form->txtRaceID[0]->setText(QString::number(from));
    form->txtRaceID[1]->setText(QString::number(to));
  }

  void setFactor(std::array<QLineEdit*, 3>& boxes, const char* min, const char* max,
                 const char* step) {
    boxes[0]->setText(QString::fromLatin1(min));
    boxes[1]->setText(QString::fromLatin1(max));
    boxes[2]->setText(QString::fromLatin1(step));
  }

  // A sweep of 40,000 combinations, long enough to stop.
  void tickALongSweep() {
    form->ChkFactor[0]->click();
    setFactor(form->txtSpeed, "0", "99", "1");
    setFactor(form->txtBreak, "0", "99", "1");
  }

  // Clicks "Start to Optimize Backtest": the click returns once the run has ended.
  void runToTheEnd() {
    QSignalSpy ended(form, &frmOptimizeBackTest::backtestEnded);
    QTest::mouseClick(form->cmdOptimize, Qt::LeftButton);
    EXPECT_EQ(ended.count(), 1);
    EXPECT_FALSE(form->running());
  }

  // Starts a run from the button and acts as the person once its progress shows: the run goes
  // on workers while the window thread lets events run, among them this check. Returns when
  // the run has ended.
  void whileRunning(const std::function<void()>& act) {
    bool acted = false;
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
      if (acted || !form || !form->running() || form->lblPercentComplete->text().isEmpty()) return;
      acted = true;
      act();
    });
    watch.start();
    QTest::mouseClick(form->cmdOptimize, Qt::LeftButton);
    EXPECT_TRUE(acted) << "the run ended before its progress showed";
  }

  // What the core's sweep gives for the window's parameters.
  BacktestOutcome coreRun(const BacktestForm& f) {
    const auto p = ReadBacktestParameters(f, session.settings);
    EXPECT_TRUE(p) << p.error();
    WeightSweep run(*p, session.settings, BacktestResults(p->customPattern), BestValues());
    run.run(sql());
    return run.outcome();
  }

  // Reads one grid row as strings across every column the grid has, so rows can be compared whole
  // with the core's cells.
  std::vector<std::string> gridRow(int row) {
    std::vector<std::string> cells;
    for (int c = 0; c < form->GridBackTest->Cols(); ++c)
      cells.push_back(form->GridBackTest->TextMatrix(row, c).toStdString());
    return cells;
  }

  // Each grid row must equal the core's row. Then, for each of the six best sets, boxes 0 to 4
  // must hold the five weights and box 5 the value, with the luck text beside it. The order of
  // `sets` must follow BestValues::Set, because index s names the same set on both sides. The
  // ASSERT on luck stops before an empty optional is dereferenced.
  void expectShows(const BacktestOutcome& outcome) {
    const auto cells = outcome.results.cells();
    for (int r = 0; r < int(cells.size()); ++r) {
      const std::vector<std::string> want(cells[std::size_t(r)].begin(),
                                          cells[std::size_t(r)].end());
      EXPECT_EQ(gridRow(r), want) << "row " << r;
    }
    const std::array<std::array<QLineEdit*, 6>*, 6> sets = {
        &form->txtBestWinValue, &form->txtBestWinROI,    &form->txtBestPlaceValue,
        &form->txtBestPlaceROI, &form->txtBestShowValue, &form->txtBestShowROI};
    for (std::size_t s = 0; s < 6; ++s) {
      const BestValues::Best& best = outcome.best[static_cast<BestValues::Set>(s)];
      for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ((*sets[s])[i]->text().toStdString(), best.weights[i]) << kBestSetCaptions[s];
      EXPECT_EQ((*sets[s])[5]->text().toStdString(), best.value) << kBestSetCaptions[s];
      ASSERT_TRUE(outcome.luck[s]) << kBestSetCaptions[s];
      EXPECT_EQ(form->txtLuckP[s]->text().toStdString(), LuckText(*outcome.luck[s]));
    }
  }

  // The Best boxes: each set whole, or all six empty before a set is found; never a start value.
  void expectBestSetsWholeOrEmpty() {
    const std::array<std::array<QLineEdit*, 6>*, 6> sets = {
        &form->txtBestWinValue, &form->txtBestWinROI,    &form->txtBestPlaceValue,
        &form->txtBestPlaceROI, &form->txtBestShowValue, &form->txtBestShowROI};
    for (std::size_t s = 0; s < 6; ++s) {
      // Box 5 holds the value, and whether it has text decides "found"; the five weight boxes must
      // then all be filled or all be empty with it, so a set written in part fails.
      const bool found = !(*sets[s])[5]->text().isEmpty();
      EXPECT_TRUE(!found || (*sets[s])[5]->text().endsWith("%")) << kBestSetCaptions[s];
      for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ((*sets[s])[i]->text().isEmpty(), !found) << kBestSetCaptions[s];
    }
  }

  // Everything a run hides or disables must be back: only the percent label stays visible, holding
  // the given text, while the stop button, the finish time and the bar are hidden, inputs and the
  // Options menu are enabled, the job gate is free and no override cursor is left. A stopped run
  // passes its own label in place of the full-run text.
  void expectIdle(const QString& label = QStringLiteral("100.0% COMPLETE")) {
    EXPECT_FALSE(form->running());
    EXPECT_FALSE(session.jobs.busy());
    EXPECT_EQ(form->lblPercentComplete->text(), label);
    EXPECT_TRUE(form->lblPercentComplete->isVisibleTo(form));
    EXPECT_FALSE(form->lblTimeFinished->isVisibleTo(form));
    EXPECT_FALSE(form->cmdStopBackTesting->isVisibleTo(form));
    EXPECT_FALSE(form->ProgressBar1->isVisibleTo(form));
    EXPECT_TRUE(form->cmdOptimize->isEnabled());
    EXPECT_TRUE(form->cboCustomBet->isEnabled());
    EXPECT_TRUE(form->fraParameters->isEnabled());
    EXPECT_TRUE(form->fraFactors->isEnabled());
    EXPECT_TRUE(form->mnuOptions->menuAction()->isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  }

  // A QPointer, so it reads null once the window has been deleted; the guard in whileRunning and
  // the check after the close test both rely on this.
  QPointer<frmOptimizeBackTest> form;
  // Lowest and highest RaceID in Races, read once in SetUp; tests anchor their ranges on `last`,
  // so setRange(last - 150, last) covers 151 races because both ends count.
  std::int64_t first = 0, last = 0;
};

TEST_F(OptimizeWindowTest, OpensOnTheDatabasesSpanWithTheDefaults) {
  EXPECT_EQ(form->windowTitle(), "Optimization - Derby Lane - Korvane 1.1");
  EXPECT_EQ(form->lblNumberofRaces->text().toStdString(),
            "Number of Races = " + std::to_string(last - first + 1));
  const std::string firstDate =
      sql().query("SELECT Date FROM Races WHERE RaceID = ?", {Value(first)}).scalar();
  const std::string lastDate =
      sql().query("SELECT Date FROM Races WHERE RaceID = ?", {Value(last)}).scalar();
  EXPECT_EQ(form->lblEarliestRaceDate->text().toStdString(),
            "Earliest Race Date = " + firstDate + "\nLatest Race Date = " + lastDate);
  // The From box defaults to 1000 races before the newest, never below 1: with last = 5000 it
  // shows 4000, and with last = 600 it shows 1.
  EXPECT_EQ(form->txtRaceID[0]->text().toLongLong(), std::max<std::int64_t>(last - 1000, 1));
  EXPECT_EQ(form->txtRaceID[1]->text().toLongLong(), last);
  EXPECT_EQ(form->txtSpeed[0]->text(), "20");
  EXPECT_EQ(form->txtSpeed[1]->text(), "40");
  EXPECT_EQ(form->txtTrouble[1]->text(), "5");
  for (QCheckBox* factor : form->ChkFactor) EXPECT_FALSE(factor->isChecked());
  EXPECT_EQ(form->txtPRHigh[9]->text(), "100");
  EXPECT_EQ(form->txtBetMultiple[4]->text(), "1");
  EXPECT_EQ(form->cboCustomBet->count(), 11);
  EXPECT_EQ(form->cboCustomBet->currentText(), "123/123/12345");
  EXPECT_EQ(form->GridBackTest->TextMatrix(0, 10), "123/123/12345");
  EXPECT_EQ(form->GridBackTest->TextMatrix(0, 0), "0");
  EXPECT_EQ(form->GridBackTest->TextMatrix(3, 5), "0");
  EXPECT_TRUE(form->mnuAlwaysBet->isChecked());
  EXPECT_FALSE(form->mnuSelectiveBet->isChecked());
  EXPECT_FALSE(form->cmdStopBackTesting->isVisibleTo(form));
  EXPECT_FALSE(form->lblPercentComplete->isVisibleTo(form));
  EXPECT_TRUE(form->cmdOptimize->isDefault());
  EXPECT_TRUE(form->chkOddsHigh->toolTip().startsWith(
      "If checked, then odds greater than or equal to this row enable a bet.  If both"));
  // Opening raised no message box.
  EXPECT_TRUE(port.boxes.empty());
}

TEST_F(OptimizeWindowTest, FactorSwitchesCopyButtonsMultiplesAndTheBetMode) {
  // Ticking the fourth switch ticks all five factors, and the next click unticks them all; once a
  // factor is off, its Maximum copies its Minimum and its Step goes back to "1".
  form->ChkFactor[3]->click();
  for (QCheckBox* factor : form->ChkFactor) EXPECT_TRUE(factor->isChecked());
  form->ChkFactor[0]->click();
  for (QCheckBox* factor : form->ChkFactor) EXPECT_FALSE(factor->isChecked());
  for (auto* boxes :
       {&form->txtSpeed, &form->txtBreak, &form->txtClose, &form->txtClass, &form->txtTrouble}) {
    EXPECT_EQ((*boxes)[1]->text(), (*boxes)[0]->text());
    EXPECT_EQ((*boxes)[2]->text(), "1");
  }

  form->txtOddsHigh[0]->setText("8");
  // cmdCopy[3] copies the first odds-high box into every odds-high box.
  form->cmdCopy[3]->click();
  for (QLineEdit* odds : form->txtOddsHigh) EXPECT_EQ(odds->text(), "8");

  form->chkBetMultiple->click();
  form->txtBetMultiple[2]->setText("3");
  // Unticking the bet multiple resets every multiple to "1", so the "3" typed while it was on does
  // not stay.
  form->chkBetMultiple->click();
  for (QLineEdit* multiple : form->txtBetMultiple) EXPECT_EQ(multiple->text(), "1");

  // Always Bet and Selective Bet exclude each other: triggering Always Bet while it is on switches
  // to Selective Bet, and the second trigger switches back.
  form->mnuAlwaysBet->trigger();
  EXPECT_FALSE(form->mnuAlwaysBet->isChecked());
  EXPECT_TRUE(form->mnuSelectiveBet->isChecked());
  form->mnuAlwaysBet->trigger();
  EXPECT_TRUE(form->mnuAlwaysBet->isChecked());
  EXPECT_FALSE(form->mnuSelectiveBet->isChecked());

  // A typed pattern heads the custom column at once.
  QTest::keyClicks(form->cboCustomBet->lineEdit(), "x");
  EXPECT_EQ(form->GridBackTest->TextMatrix(0, 10), form->cboCustomBet->currentText());
}

TEST_F(OptimizeWindowTest, ASmallSweepRunsToItsEndOnWorkersAndShowsTheCoresResults) {
  // 151 races from last - 150 to last. With Speed 20 and 30 and Class 5 and 10 (the tuple in f),
  // and one value for each other factor, the sweep makes 2 × 2 = 4 iterations, which is the count
  // in the question.
  setRange(last - 150, last);
  form->ChkFactor[0]->click();
  setFactor(form->txtSpeed, "20", "30", "10");
  setFactor(form->txtBreak, "5", "5", "5");
  setFactor(form->txtClose, "10", "10", "5");
  runToTheEnd();

  EXPECT_EQ(port.boxTexts(),
            std::vector<std::string>{"There will be 4 iterations across 151 races.  Continue?"});
  expectIdle();
  // f repeats the window's form for the core: triples of Minimum, Maximum and Step in the order
  // Speed, Break, Close, Class, Trouble.
  BacktestForm f;
  f.from = std::to_string(last - 150);
  f.to = std::to_string(last);
  f.sweep = true;
  f.factors = {
      {{"20", "30", "10"}, {"5", "5", "5"}, {"10", "10", "5"}, {"5", "10", "5"}, {"5", "5", "5"}}};
  const BacktestOutcome expected = coreRun(f);
  expectShows(expected);
  // The current-value boxes keep the last pass: Speed 30, the top of its range, and, in box 5, the
  // last RaceID replayed.
  EXPECT_EQ(form->txtCurrentValue[0]->text(), "30");
  EXPECT_EQ(form->txtCurrentValue[5]->text().toLongLong(), last);
  ASSERT_EQ(form->chartReturns->lines().size(), 3u);
  // The chart has three lines, and the first has one point per race of the 151; a shaded span
  // appears only with out of sample.
  EXPECT_EQ(form->chartReturns->lines()[0]->count(), 151);
  EXPECT_FALSE(form->chartReturns->shadedSpan());
}

TEST_F(OptimizeWindowTest, ALongSweepStoppedKeepsItsLabelsAndGoesIdle) {
  tickALongSweep();
  QSignalSpy ended(form, &frmOptimizeBackTest::backtestEnded);
  whileRunning([&] {
    // The window thread stays free: the progress comes in while the run goes on.
    EXPECT_EQ(session.jobs.running(), kBacktestJob);
    EXPECT_TRUE(form->cmdStopBackTesting->isVisibleTo(form));
    EXPECT_FALSE(form->fraParameters->isEnabled());
    EXPECT_FALSE(form->cmdOptimize->isEnabled());
    EXPECT_FALSE(form->mnuOptions->menuAction()->isEnabled());
    EXPECT_TRUE(form->lblPercentComplete->text().endsWith("% COMPLETE"));
    EXPECT_GE(form->ProgressBar1->value(), 0);
    EXPECT_LE(form->ProgressBar1->value(), 100);
    // The answer is queued before the click, because the stop question is asked inside it.
    port.answers = {Answer::Yes};
    QTest::mouseClick(form->cmdStopBackTesting, Qt::LeftButton);
  });
  EXPECT_EQ(ended.count(), 1);
  EXPECT_EQ(port.boxTexts().back(), "Are you sure you want to stop backtesting?");
  // The label says where the run stopped: the share replayed and the last race.
  const QString label = form->lblPercentComplete->text();
  EXPECT_TRUE(label.startsWith("Stopped at ")) << label.toStdString();
  EXPECT_TRUE(label.endsWith(", RaceID " + form->txtCurrentValue[5]->text()))
      << label.toStdString();
  expectIdle(label);
  // The sets found before the stop, or nothing: never "-1" or "-100000".
  expectBestSetsWholeOrEmpty();
}

TEST_F(OptimizeWindowTest, BestBoxesStayEmptyUntilAnIterationGivesThem) {
  // Before any run, every Win ROI box is empty.
  for (QLineEdit* value : form->txtBestWinROI) EXPECT_EQ(value->text(), "");
  tickALongSweep();
  whileRunning([&] {
    expectBestSetsWholeOrEmpty();
    port.answers = {Answer::Yes};
    form->cmdStopBackTesting->click();
  });
  expectBestSetsWholeOrEmpty();
}

TEST_F(OptimizeWindowTest, StopAnsweredNoAndCloseAnsweredNoKeepTheRunGoing) {
  tickALongSweep();
  whileRunning([&] {
    // A No to the stop question leaves the run on; a No to the close question keeps the window
    // open with the run still going, and the question carries the Question icon.
    port.answers = {Answer::No};
    form->cmdStopBackTesting->click();
    EXPECT_TRUE(form->running());
    port.answers = {Answer::No};
    form->close();
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->running());
    EXPECT_EQ(port.boxes.back().text, "Do you want to stop the backtest and close this form?");
    EXPECT_EQ(port.boxes.back().icon, Icon::Question);

    // Yes to both: the run stops, the window waits a second and closes once the run has ended.
    port.answers = {Answer::Yes, Answer::Yes};
    form->close();
    // The close waited one second (1000 ms) through the port, and the window is still shown while
    // the run winds down.
    EXPECT_EQ(port.waits, std::vector<int>{1000});
    EXPECT_TRUE(form->isVisible());
  });
  EXPECT_FALSE(session.jobs.busy());
  // The closed window is deleted later, so deferred deletes are run here before the QPointer is
  // checked for null.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(form, nullptr);
}

TEST_F(OptimizeWindowTest, TheMainWindowsExitStopsARunningBacktestBeforeClosingTheDatabase) {
  tickALongSweep();
  whileRunning([&] {
    // Two answers in the order they are asked: the main window's close question, then the stop
    // question.
    port.answers = {Answer::Yes, Answer::Yes};
    window->close();
  });
  // The exit waited for the run to end; it goes on without another question.
  closeMainWindow();
  ASSERT_GE(port.boxes.size(), 2u);
  EXPECT_EQ(port.boxes[port.boxes.size() - 2].text,
            "There is a backtest in progress.  Do you want to stop the backtest and close "
            "Korvane?");
  EXPECT_EQ(port.boxes.back().text, "Are you sure you want to stop backtesting?");
  // The session's database is closed only after the job gate is free.
  EXPECT_EQ(port.waits, std::vector<int>{1000});
  EXPECT_FALSE(session.jobs.busy());
  EXPECT_EQ(session.db, nullptr);
}

TEST_F(OptimizeWindowTest, RefusedWhileOtherWorkRunsOnTheDatabase) {
  // Holding the download job in the gate makes the optimize click do nothing: it asks no question,
  // starts no run and writes no best value. `download` holds the job until the test ends.
  auto download = session.jobs.start(kResultsDownloadJob, port);
  ASSERT_TRUE(download);
  QTest::mouseClick(form->cmdOptimize, Qt::LeftButton);
  EXPECT_FALSE(form->running());
  EXPECT_TRUE(port.boxes.empty());
  EXPECT_EQ(form->txtBestWinValue[5]->text(), "");
}

TEST_F(OptimizeWindowTest, ParametersThatCannotRunAreRefusedBeforeTheQuestion) {
  form->ChkFactor[0]->click();
  // A Step of 0, and then a Minimum that is not a number, are each refused with their own message.
  // Neither click reaches the iteration question, so there are exactly two boxes.
  setFactor(form->txtClose, "0", "10", "0");
  QTest::mouseClick(form->cmdOptimize, Qt::LeftButton);
  form->txtClose[2]->setText("5");
  form->txtBreak[0]->setText("lots");
  QTest::mouseClick(form->cmdOptimize, Qt::LeftButton);
  EXPECT_EQ(port.boxTexts(),
            (std::vector<std::string>{
                "The Close Step is 0: the Close weight would never get from its Minimum to its "
                "Maximum.  Enter a Step other than 0.",
                "The Break Minimum box does not hold a number: \"lots\"."}));
  EXPECT_FALSE(form->running());
  EXPECT_EQ(form->txtBestWinValue[5]->text(), "");
}

TEST_F(OptimizeWindowTest, AReversedRangeOrAnUnknownPatternIsRefusedAndTheResultsStay) {
  // A first run over 20 races with no factor ticked gives the results and best value the refusals
  // must leave alone.
  setRange(last - 19, last);
  runToTheEnd();
  const std::vector<std::string> results = gridRow(1);
  const QString best = form->txtBestWinValue[5]->text();
  ASSERT_TRUE(best.endsWith("%"));

  const struct {
    const char* name;
    std::function<void()> set;
    const char* message;
  } cases[] = {
      {"FromAboveTo", [&] { setRange(last, last - 1000); }, "is above the RaceID To"},
      {"UnknownPattern",
       [&] {
         setRange(last - 19, last);
         form->cboCustomBet->setEditText(QStringLiteral("12/34"));
       },
       "\"12/34\" is not one of the custom bet patterns"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The boxes are cleared on every case, so the size check counts only this click's messages.
    port.boxes.clear();
    c.set();
    QTest::mouseClick(form->cmdOptimize, Qt::LeftButton);
    // Refused before the question: one message, nothing run, the last results on view.
    ASSERT_EQ(port.boxes.size(), 1u);
    EXPECT_NE(port.boxes[0].text.find(c.message), std::string::npos) << port.boxes[0].text;
    EXPECT_FALSE(form->running());
    EXPECT_EQ(gridRow(1), results);
    EXPECT_EQ(form->txtBestWinValue[5]->text(), best);
  }

  // A run answered No leaves the best sets of the last one too.
  form->cboCustomBet->setEditText(QStringLiteral("12/12"));
  port.boxes.clear();
  port.answers = {Answer::No};
  QTest::mouseClick(form->cmdOptimize, Qt::LeftButton);
  EXPECT_EQ(port.boxes.size(), 1u);
  EXPECT_EQ(form->txtBestWinValue[5]->text(), best);
  EXPECT_EQ(gridRow(1), results);
}

// Each of the four rules, ticked while Always Bet is on, shows the note pointing to Selective Bet.
// Selective Bet hides the note and Always Bet brings it back; unticking the rule hides it again.
// The bet multiple never shows the note.
TEST_F(OptimizeWindowTest, ARuleTickedUnderAlwaysBetSaysItIsOff) {
  const std::array<QCheckBox*, 4> rules = {form->chkPRLow, form->chkPRHigh, form->chkOddsLow,
                                           form->chkOddsHigh};
  EXPECT_FALSE(form->lblRulesOff->isVisibleTo(form));
  for (QCheckBox* rule : rules) {
    SCOPED_TRACE(rule->text().toStdString());
    rule->click();
    EXPECT_TRUE(form->lblRulesOff->isVisibleTo(form));
    EXPECT_TRUE(form->lblRulesOff->text().contains("Options > Selective Bet"));
    form->mnuSelectiveBet->trigger();
    EXPECT_FALSE(form->lblRulesOff->isVisibleTo(form));
    form->mnuAlwaysBet->trigger();
    EXPECT_TRUE(form->lblRulesOff->isVisibleTo(form));
    rule->click();
    EXPECT_FALSE(form->lblRulesOff->isVisibleTo(form));
  }
  // The multiple counts in both modes: no note for it.
  form->chkBetMultiple->click();
  EXPECT_FALSE(form->lblRulesOff->isVisibleTo(form));
}

TEST_F(OptimizeWindowTest, OutOfSampleFiguresStandBesideTheBestSetsAndTheChartShadesThem) {
  // 200 races with 25% held out: the sweep uses the first 150, and the last 50, from last - 49 to
  // last, are scored and shaded on the chart.
  setRange(last - 199, last);
  form->ChkFactor[0]->click();
  setFactor(form->txtSpeed, "20", "30", "10");
  form->chkOutOfSample->click();
  form->txtOutOfSample->setText("25");
  runToTheEnd();
  EXPECT_EQ(port.boxTexts().front(),
            "There will be 16 iterations across 150 races, and the best sets will be scored on "
            "the 50 races after them.  Continue?");
  // Every out-of-sample box holds a percentage.
  for (QLineEdit* figure : form->txtOutOfSampleValue) EXPECT_TRUE(figure->text().endsWith("%"));
  const auto shaded = form->chartReturns->shadedSpan();
  ASSERT_TRUE(shaded);
  EXPECT_EQ(shaded->first, double(last - 49));
  EXPECT_EQ(shaded->second, double(last));
}

TEST_F(OptimizeWindowTest, AWalkForwardPutsItsChainedLineOnTheChart) {
  // 150 races in 3 blocks of 50: the first block only tunes, so the chart holds 100 points, one
  // for each race of blocks two and three.
  setRange(last - 149, last);
  form->ChkFactor[0]->click();
  setFactor(form->txtSpeed, "20", "30", "10");
  form->chkWalkForward->click();
  form->txtWalkForward->setText("3");
  runToTheEnd();
  expectIdle();
  EXPECT_TRUE(form->lblWalkForward->text().startsWith("Chained ROI: Win "))
      << form->lblWalkForward->text().toStdString();
  // Blocks two and three, 100 of the 150 races, are bet; the first only tunes.
  ASSERT_EQ(form->chartReturns->lines().size(), 3u);
  EXPECT_EQ(form->chartReturns->lines()[0]->count(), 100);

  // A block count of 1 is reported in the walk-forward label and not in a box; the run still ends,
  // and the chart then has a point for each of the 150 races.
  form->txtWalkForward->setText("1");
  runToTheEnd();
  EXPECT_EQ(form->lblWalkForward->text(), "Walk forward: the number of blocks must be 2 or more.");
  EXPECT_EQ(form->chartReturns->lines()[0]->count(), 150);
}

TEST_F(OptimizeWindowTest, ASinglePassAgainMayAddToTheTotalsShown) {
  // No factor is ticked, so this is a single pass over 100 races using the session's handicapping
  // weights, and the Best Win weight shows SpeedWeight5.
  setRange(last - 99, last);
  runToTheEnd();
  const std::string races = form->GridBackTest->TextMatrix(0, 0).toStdString();
  EXPECT_EQ(form->txtBestWinValue[0]->text().toDouble(), session.settings.SpeedWeight5);
  // The weights the pass used are those shown beside its results, not the Minimum column.
  const HandicapSettings& w = session.settings;
  const std::array<double, 5> used = {w.SpeedWeight5, w.BreakWeight5, w.CloseWeight5,
                                      w.ClassWeight5, w.TroubleWeight5};
  for (std::size_t f = 0; f < 5; ++f) {
    EXPECT_EQ(form->txtCurrentValue[f]->text().toStdString(), WeightText(used[f])) << f;
    EXPECT_TRUE(form->txtCurrentValue[f]->toolTip().contains("Options > Handicapping")) << f;
  }
  // Yes starts the second pass and No answers "Clear BackTest Grid?", so the grid keeps its totals
  // and the race count in cell (0, 0) doubles, for example from 100 to 200.
  port.answers = {Answer::Yes, Answer::No};
  runToTheEnd();
  EXPECT_EQ(port.boxTexts().back(), "Clear BackTest Grid?");
  EXPECT_EQ(form->GridBackTest->TextMatrix(0, 0).toStdString(),
            std::to_string(2 * std::stoi(races)));
}

class OptimizeWindowOnAnEmptyTrack : public MainWindowTest {};

// On a track with no races, the menu entry opens no window, shows a single message and leaves no
// wait cursor.
TEST_F(OptimizeWindowOnAnEmptyTrack, IsNotOpenedAndTheMenuEntryTellsWhy) {
  ASSERT_TRUE(startUpWith(0));
  port.boxes.clear();
  window->mnuOptimization->trigger();
  EXPECT_EQ(window->backtestWindow(), nullptr);
  EXPECT_EQ(port.boxTexts(), std::vector<std::string>{"3021, No current record."});
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
}  // namespace korvane::testing
