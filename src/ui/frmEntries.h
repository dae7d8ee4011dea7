#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "core/results/PageFetch.h"
#include "ui/frmToteBoard.h"

class QAction;
class QMenu;
class QProgressBar;

namespace korvane {

struct Session;
class Job;
class DownloadFrame;
class frmAddBet;
class frmBetAnalysis;
class RaceCardView;
class RaceProgram;
class frmOptimizeBackTest;
class frmWinChances;
class frmResults;
class frmSplash;
class frmStartUp;
class LogoPicture;
class PanelStatusBar;

// The main window: the start-up window of the program and the hub whose menus open every
// other window. Its start-up opens the chosen track; closing it ends the program.
class frmEntries : public QMainWindow {
  Q_OBJECT

 public:
  static constexpr int kWidthTwips = 14745;
  static constexpr int kHeightTwips = 7710;
  // With the download frame in view, and without it (once a card is downloaded).
  static constexpr int kWideWidthTwips = 14835;
  static constexpr int kNarrowWidthTwips = 11460;
  static constexpr int kFrameWidthTwips = 3210;
  // The card area down to the foot of the history grid.
  static constexpr int kCardAreaHeightTwips = 6990;

  explicit frmEntries(Session& session, QWidget* parent = nullptr);
  ~frmEntries() override;

  // The start-up: small-screen warning, track selection, splash, database, settings. False
  // when the program cannot go on and must end (the person has been told why).
  bool StartUp();

  // Shows the in-memory handicapping settings in the Options menu.
  void UpdateMenus();

  // The exit: confirmation (and stopping a running backtest), closing and rotating the
  // database, closing every window. False when the person chose to stay.
  bool Exit();

  // Shows the window centred on the screen the first time, where it is afterwards.
  void showCentred();

  // Shows the main window again when another window hands back to it, unless the program is
  // ending.
  void ShowMainWindow();

  // Ends the program without the exit question, for when the database has already been closed.
  void EndProgram();

  // The results window, loaded on first use and kept: the start-up catch-up works through it
  // without showing it.
  frmResults& results();
  // Whether a job of the session's gate (a download, the catch-up, a fill, a tip sheet, a
  // backtest) is running on the database.
  bool workRunning() const;

  // Hooks, replaceable by the program's later windows and by tests.
  std::function<void(frmStartUp&)> showTrackSelection;  // shows the selection modally
  std::function<QString()> screenResolution;            // the screen size as text
  int splashMinimumMs;
  PageFetcher fetchPage = FetchPage;  // how the downloads fetch the track's pages

  // Whether the tip sheet can go to a printer; replaceable by tests.
  std::function<bool()> printerInstalled;
  // How the tote board reaches the tote viewer on the desktop; set by the program.
  frmToteBoard::ViewerFactory makeToteViewer;

  frmSplash* splash() const { return splash_.get(); }

  // The downloaded race program (replaced by each download) and the race card area showing it.
  RaceProgram& program() { return *program_; }
  RaceCardView* raceCard;
  DownloadFrame* fraDownload;

  // "&Download": the program of the frame's date and card, then its race 1.
  void cmdDownload_Click();
  // "Download Entries": today in the calendar, and the window widened to show the frame.
  void mnuDownloadEntries_Click();
  // "Optimization": the backtest window (the one already open, if any); a track database it
  // cannot load from is told as the error number, ", " and the description.
  void mnuOptimization_Click();
  // Tools > "Win Chances": the window, opened or brought forward; null without a database.
  frmWinChances* mnuWinChances_Click();
  frmOptimizeBackTest* backtestWindow() const;
  // "Print to File": the tip sheet of the program; the file written, or nullopt when none was
  // (the person has been told why, or another job runs).
  std::optional<std::filesystem::path> mnuPrintToFile_Click();
  // "Print to Printer": the same file, then printed.
  void mnuPrintToPrinter_Click();
  void ShowLogo();
  // "Tote Board": opens the tote board beside the card, or brings the open one forward.
  frmToteBoard* mnuToteBoard_Click();
  // "Add Bet to DB": the bet window on the race shown (brought forward when open, with the race
  // key of the race now shown). "Analyze Bets": the analysis window. "Clear Bet Database".
  void mnuAddBet_Click();
  void mnuAnalyzeBets_Click();
  void mnuClearBets_Click();

  PanelStatusBar* sbStatus;
  QProgressBar* ProgressBar1;
  LogoPicture* Picture1;

  QMenu* mnuFile;
  QAction* mnuDownloadEntries;
  QAction* mnuDownloadResults;
  QAction* mnuExit;
  QMenu* mnuPrint;
  QAction* mnuPrintToPrinter;
  QAction* mnuPrintToFile;
  QMenu* mnuOptions;
  QMenu* mnuHandicapping;
  QAction* mnuNumberOfRaces;
  QAction* mnuUseTroubleRaces;
  QAction* mnuUseSchoolingRaces;
  QAction* mnuUseSpeedAdjustPP;
  QMenu* mnuWeights;
  QMenu* mnuWeights5;
  QMenu* mnuWeights6;
  // Speed, Break, Close, Class, Trouble of each length class.
  std::array<QAction*, 5> mnuWeight5;
  std::array<QAction*, 5> mnuWeight6;
  QMenu* mnuTools;
  QMenu* mnuBetting;
  QAction* mnuAddBet;
  QAction* mnuAnalyzeBets;
  QAction* mnuClearBets;
  QAction* mnuTrackStatistics;
  QAction* mnuPostBias;
  QAction* mnuKennelAnalysis;
  QAction* mnuOptimization;
  QAction* mnuWinChances;
  QAction* mnuToteBoard;
  QMenu* mnuHelp;
  QAction* mnuHelpContents;
  QAction* mnuAbout;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void buildMenus();
  void showHelp(const QString& topic);
  void showAbout();
  // Shows a statistics window, made by open, in place of this one.
  void showStatistics(const std::function<QWidget*()>& open);
  // The track selection, then the track's claim; while another program holds the chosen track
  // the person is told so and may choose another. False when the program cannot go on.
  bool chooseTrack();
  // First use of the track: creates, fills and opens its database. False when the program
  // cannot go on (the person has been told why).
  bool createTrackDatabase();
  void catchUp();
  void queueExit();
  void jobEnded();
  void Form_Activate();
  void setWidthTwips(int twips);
  // Places the card and the download frame in the area as it is now.
  void layoutArea();
  void cardShown(bool shown);
  void connectHandicapping();
  void routePortHere();
  std::optional<std::filesystem::path> writeTipSheet(Job& job);
  class CardWork;

  Session& session_;
  std::unique_ptr<frmSplash> splash_;
  frmResults* results_ = nullptr;
  QPointer<frmOptimizeBackTest> backtestWindow_;
  QPointer<frmWinChances> winChancesWindow_;
  QWidget* area_ = nullptr;
  bool frameShown_ = true;  // the download frame, at the right of the card
  bool LoadedOnce = false;
  bool startedUp_ = false;
  bool exitPending_ = false;  // an exit asked for during the start-up or a download
  bool exitRunning_ = false;
  bool exitQueued_ = false;
  bool exitConfirmed_ = false;
  bool exitAnswered_ = false;  // the person agreed to stop a backtest and close
  std::unique_ptr<RaceProgram> program_;
  QPointer<frmToteBoard> toteBoard_;
  QPointer<frmAddBet> addBet_;
  QPointer<frmBetAnalysis> betAnalysis_;
  bool activatedOnce_ = false;     // the window has been shown before
  bool leftForOwnWindow_ = false;  // it last gave way to another window of the program
};

}  // namespace korvane
