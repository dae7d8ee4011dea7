#pragma once

#include <QWidget>

class QAction;
class QMenuBar;

namespace korvane {

struct Session;
class BankrollChart;
class StatsChart;
class StatsGrid;

// The bet analysis window: the recorded bets by kind (count, won, staked, returned, share
// won, return, lower bound of the share won), the bankroll after each bet and the return per
// dollar of each kind. Computed once, when it opens; it only reads the bets. Opened not modal;
// it deletes itself when closed.
class frmBetAnalysis : public QWidget {
  Q_OBJECT

 public:
  frmBetAnalysis(Session& session, QWidget* parent);

  void FillBetAnalysis();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  Session& session_;
  bool placed_ = false;
  QMenuBar* menuBar_;
  QAction* mnuHelp;
  StatsGrid* GridBet;
  BankrollChart* chartBankroll;
  StatsChart* chartReturns;
};

}  // namespace korvane
