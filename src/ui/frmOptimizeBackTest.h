#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <array>
#include <memory>
#include <optional>

#include "core/backtest/Backtest.h"
#include "ui/WaitCursor.h"

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QProgressBar;
class QPushButton;

namespace korvane {

struct Session;
class ReturnChart;
class StatsGrid;

// The optimization window ("Optimization"): the run parameters with their defaults, the
// selective-bet settings, the span of the database, the running state of a backtest, the best
// weights found, the results table and the running return of the best sets. The run goes on
// worker threads; this window only shows its progress. It deletes itself when closed.
class frmOptimizeBackTest : public QWidget {
  Q_OBJECT

 public:
  // Loads the window: fails (with the database's error) when the track holds no race.
  explicit frmOptimizeBackTest(Session& session, QWidget* parent = nullptr);
  ~frmOptimizeBackTest() override;

  // "Start to Optimize Backtest": the run goes as a job of the session's gate (refused while
  // other work runs), on worker threads; this returns once it has ended, the window showing
  // its progress meanwhile. "Stop Backtesting" asks the gate to stop it, which asks first.
  void StartBacktest();
  void StopBacktest();
  bool running() const { return run_ != nullptr; }

  // Parameters, by factor (Speed, Break, Close, Class, Trouble): Minimum, Maximum, Step.
  std::array<QCheckBox*, 5> ChkFactor;
  std::array<QLineEdit*, 3> txtSpeed, txtBreak, txtClose, txtClass, txtTrouble;
  std::array<QLineEdit*, 2> txtRaceID;
  std::array<QLineEdit*, 6> txtCurrentValue;
  std::array<QLineEdit*, 6> txtBestWinValue, txtBestWinROI, txtBestPlaceValue, txtBestPlaceROI,
      txtBestShowValue, txtBestShowROI;
  // Out of sample: the option, the later share of the races, and each best set's figure there.
  QCheckBox* chkOutOfSample;
  QLineEdit* txtOutOfSample;
  std::array<QLineEdit*, 6> txtOutOfSampleValue;
  // "Luck p" of each best set once a run has tried every set (empty otherwise).
  std::array<QLineEdit*, 6> txtLuckP;
  // Walk-forward: the option, its number of blocks, and the chained totals it gave.
  QCheckBox* chkWalkForward;
  QLineEdit* txtWalkForward;
  QLabel* lblWalkForward;

  // Selective bets: the rules' check boxes, and per kind (Win ... Custom) their boxes.
  QCheckBox *chkPRLow, *chkPRHigh, *chkOddsLow, *chkOddsHigh, *chkBetMultiple;
  std::array<QLineEdit*, 10> txtPRLow, txtPRHigh, txtOddsLow, txtOddsHigh, txtBetMultiple;
  std::array<QPushButton*, 5> cmdCopy;
  // Shown while a rule is ticked under "Always Bet", which leaves the rules off.
  QLabel* lblRulesOff;

  QGroupBox* fraParameters;
  QGroupBox* fraFactors;
  QLabel* lblNumberofRaces;
  QLabel* lblEarliestRaceDate;
  QPushButton* cmdOptimize;
  QPushButton* cmdStopBackTesting;
  QLabel* lblPercentComplete;
  QLabel* lblTimeFinished;
  QComboBox* cboCustomBet;
  StatsGrid* GridBackTest;
  ReturnChart* chartReturns;
  QProgressBar* ProgressBar1;
  QMenuBar* menuBar;
  QMenu* mnuOptions;
  QAction* mnuAlwaysBet;
  QAction* mnuSelectiveBet;
  QAction* mnuHelp;

 signals:
  // A run has ended and the window is idle again.
  void backtestEnded();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void buildParameters();
  void buildFactors();
  void Form_Load();
  void ChkFactor_Click(std::size_t k);
  void cmdCopy_Click(std::size_t row);
  void chkBetMultiple_Click();
  void swapBetMode();
  void showRulesOff();
  void customBetTyped(const QString& text);

  std::array<QLineEdit*, 3>& factorBoxes(std::size_t factor);
  std::array<std::array<QLineEdit*, 6>*, 6> bestSets();
  BacktestForm readForm();
  void setRunning(bool running);
  void showBest(const BestValues& best);
  void showResults();
  void showWeights(const FactorWeights& weights);
  void showProgress();
  void runEnded();
  // The walk-forward over the races the run read; its chained line goes on the chart.
  void walkForward(const BacktestParameters& p);

  Session& session_;
  Backtest backtest_;
  std::unique_ptr<BacktestRun> run_;
  std::optional<WaitCursor> hourglass_;
  bool selectiveBet_ = false;   // "Selective Bet" ticked rather than "Always Bet"
  bool closeAfterRun_ = false;  // a close was confirmed during the run
  QTimer poll_;
};

}  // namespace korvane
