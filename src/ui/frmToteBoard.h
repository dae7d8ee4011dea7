#pragma once

#include <QElapsedTimer>
#include <QMainWindow>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/app/ToteChances.h"
#include "core/tote/PostWatch.h"
#include "core/tote/ToteBoard.h"
#include "core/tote/ToteCapture.h"
#include "core/tote/ToteSettings.h"
#include "core/tote/ToteTimerRhythm.h"
#include "core/tote/ToteTrend.h"

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTableWidget;
class QTimer;

namespace korvane {

struct Session;
class frmEntries;
class PanelStatusBar;

// The tote board: the live pools, odds and probables of the race on the main window's card,
// read from a tote viewer on the desktop when the window opens, on Refresh, and on a timer that
// runs faster as post time nears. The main window follows the tote's race. It deletes itself
// when closed.
class frmToteBoard : public QMainWindow {
  Q_OBJECT

 public:
  using ViewerFactory = std::function<std::unique_ptr<ToteViewer>()>;

  frmToteBoard(Session& session, frmEntries& mainWindow, const ViewerFactory& makeViewer);
  ~frmToteBoard() override;

  // The opening: caption, click point and takeout captions, the first update. Runs once, when
  // the window is first shown.
  void Form_Load();
  // Reads the viewer and shows the tables; then the post time alert.
  void UpdateTote();
  void cmdAuto_Click();
  void AutoUpdateOn();
  void AutoUpdateOff();
  void mnuMTPAlert_Click(int index);  // 0 On, 1 Off
  void mnuTakeout_Click();
  void mnuLateMoney_Click();
  void mnuEdge_Click();
  void mnuMouse_Click(int index);  // 0 X, 1 Y
  void mnuOdds_Click(int index);   // 0 Use My Odds, 1 Use Crowd Odds
  void mnuBoard_Click(int index);  // 0 Link2Tote, 1 Racing Channel
  void ToteTimer_Timer();
  // After post: the viewer's title only; a new race is read at once.
  void WatchViewerTitle();

  const ToteBoard& board() const { return board_; }
  const ToteTrend& trend() const { return trend_; }
  ToteSource source() const { return source_; }
  std::int16_t MouseX = 340;
  std::int16_t MouseY = 500;

  QPushButton* cmdAuto;
  QLabel* lblRaceNumber;
  QLabel* lblMTP;
  QLabel* lblReadAgo;  // how old the figures are
  QTableWidget* GridWPS;
  QTableWidget* GridReturn;   // the expected return of place and show bets
  QTableWidget* GridTrend;    // each runner's odds over this race's captures, and late money
  QTableWidget* GridChances;  // the win chances against the crowd's odds, and stakes
  QTableWidget* GridPerfecta;
  QTableWidget* GridQuinela;
  QTimer* ToteTimer;
  QTimer* AgeTimer;
  PanelStatusBar* sbStatus;

  QMenu* mnuSettings;
  std::array<QAction*, 2> mnuAutoUpdate;  // On, Off
  std::array<QAction*, 2> mnuMTPAlert;    // On, Off
  QAction* mnuTakeout;
  QAction* mnuLateMoney;
  QAction* mnuEdge;
  QMenu* mnuOptions;
  std::array<QAction*, 2> mnuMouse;  // X, Y
  std::array<QAction*, 2> mnuOdds;
  std::array<QAction*, 2> mnuBoard;
  QAction* mnuRefresh;
  QAction* mnuHelp;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void buildMenus();
  void showBoard();
  void showTrend();
  void computeChances();
  // Asks for one of the board's own figures and keeps a usable answer in the settings; false
  // when nothing changed.
  bool askFigure(const char* prompt, double& figure, std::string_view key, const char* refused);
  void showFigures();
  void showAge();
  ToteContext context();
  void followRace(int toteRace);
  static void check(const std::array<QAction*, 2>& pair, int index);

  Session& session_;
  frmEntries& mainWindow_;
  std::unique_ptr<ToteViewer> viewer_;
  ToteBoard board_;
  ToteTrend trend_;
  ToteGrid chances_{kToteChanceRows, kToteChanceColumns};
  std::string chancesProblem_;  // why the last update has no chances, for the status bar
  ToteSettings toteSettings_;
  ToteTimerRhythm rhythm_;
  PostWatch postWatch_;
  QElapsedTimer readClock_;  // since the tables were last read; invalid before
  ToteSource source_ = ToteSource::RacingChannel;
  OddsChoice odds_ = OddsChoice::MyOdds;
  bool alert_ = false;
  bool loaded_ = false;
  bool closePending_ = false;  // closed during an update: closes when it ends
};

}  // namespace korvane
