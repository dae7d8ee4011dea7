#pragma once

#include <QWidget>
#include <array>
#include <functional>
#include <string>

#include "core/bets/BetKinds.h"
#include "core/bets/BetRecords.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QMenuBar;
class QPushButton;
class QRadioButton;

namespace korvane {

struct Session;
struct RaceCard;

// The bet window: one bet on the race the main window shows, stored with the running
// bankroll. Opened not modal; its picks are the card's four best-rated dogs when it opens, its
// race key is set by every opening from the main window. It deletes itself when closed.
class frmAddBet : public QWidget {
  Q_OBJECT

 public:
  frmAddBet(Session& session, const RaceCard& card, QWidget* parent);

  // The race key labels: the card's date, time of day and race number.
  void SetRaceKey(const std::string& date, const std::string& timeOfDay, int raceNumber);

  void UpdateBetLabel();
  void ShowBankroll();
  void cmdSaveBet_Click();
  void mnuUpdateBankroll_Click();
  void mnuResetBankroll_Click();

  // The bet as the controls hold it.
  BetEntry entry() const;

  // Shows the bet analysis window (the main window owns it).
  std::function<void()> showAnalysis;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Form_Load(const RaceCard& card);
  void optBetType_Click(int kind);
  void txtAmountWon_Change();
  // Refuses a change to the bets while a job runs on the database (a download's transaction
  // would take the change with it on a rollback); true when refused.
  bool refusedWhileBusy();
  // Runs work; a failure is told in the box naming the procedure.
  void tell(const char* procedure, const std::function<void()>& work);

  Session& session_;
  bool placed_ = false;
  int betKind_ = kDefaultBetKind;
  bool updatingLabel_ = false;

  QMenuBar* menuBar_;
  QMenu* mnuOptions;
  QAction* mnuUpdateBankroll;
  QAction* mnuResetBankroll;
  QAction* mnuAnalyzeBets;
  QAction* mnuHelp;
  std::array<QRadioButton*, kBetKindCount> optBetType;
  QComboBox* cboAmount;
  std::array<QListWidget*, kPickLists> lstPicks;
  QLineEdit* txtAmountWon;
  QLabel* lblDate;
  QLabel* lblTimeofDay;
  QLabel* lblRaceNumber;
  QLabel* lblBet;
  QLabel* lblBankRoll;
  QLabel* lblBetTotal;
  QPushButton* cmdSaveBet;
};

}  // namespace korvane
