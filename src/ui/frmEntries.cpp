#include "ui/frmEntries.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <system_error>

#include "core/app/TrackCreation.h"
#include "core/base/NumberedError.h"
#include "core/base/Numbers.h"
#include "core/base/Product.h"
#include "core/base/UserPort.h"
#include "core/bets/BetRecords.h"
#include "core/db/DatabaseLifecycle.h"
#include "core/db/Session.h"
#include "core/handicap/EntriesDownloader.h"
#include "core/handicap/HandicapOptions.h"
#include "core/handicap/RaceProgram.h"
#include "core/handicap/TipSheet.h"
#include "ui/DownloadFrame.h"
#include "ui/FailureBox.h"
#include "ui/HelpViewer.h"
#include "ui/LogoPicture.h"
#include "ui/PanelStatusBar.h"
#include "ui/QtUserPort.h"
#include "ui/RaceCardView.h"
#include "ui/TipSheetPrinter.h"
#include "ui/WaitCursor.h"
#include "ui/Windows.h"
#include "ui/frmAddBet.h"
#include "ui/frmAvgTimes.h"
#include "ui/frmBetAnalysis.h"
#include "ui/frmCreateDB.h"
#include "ui/frmKennel.h"
#include "ui/frmOptimizeBackTest.h"
#include "ui/frmPostBias.h"
#include "ui/frmResults.h"
#include "ui/frmSplash.h"
#include "ui/frmStartUp.h"
#include "ui/frmWinChances.h"

namespace korvane {

namespace {

// A widget that lays its children out again whenever it is resized.
class ResizingArea : public QWidget {
 public:
  explicit ResizingArea(std::function<void()> layout) : layout_(std::move(layout)) {}

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    layout_();
  }

 private:
  std::function<void()> layout_;
};

// The window frame of a window not yet shown, which the toolkit cannot know yet.
constexpr int kAssumedFrame = 8;
constexpr int kAssumedTitleBar = 32;

const char* const kSmallScreenWarning =
    "Korvane is designed to runs at screen resolutions 1024 X 768 or higher.  Some screens may "
    "not be optimized at a lower screen resolution.";

constexpr std::array<const char*, 5> kFactorNames = {"Speed", "Break", "Close", "Class", "Trouble"};

QAction* addEntry(QMenu* menu, const char* objectName, const QString& text,
                  const QKeySequence& shortcut = {}) {
  QAction* action = menu->addAction(text);
  action->setObjectName(QString::fromLatin1(objectName));
  action->setShortcut(shortcut);
  return action;
}

QMenu* addMenu(QWidget* parent, const char* objectName, const QString& title) {
  auto* menu = new QMenu(title, parent);
  menu->setObjectName(QString::fromLatin1(objectName));
  return menu;
}

const char* const kFirstUseMessage =
    "It looks like this is the first time you have loaded this track.  Korvane will now create "
    "the database for this track and download the last six months of race data from this "
    "track.  Please standby...";
const char* const kUnfinishedCreationMessage =
    "The creation of the database for this track did not finish the last time.  Korvane will "
    "now complete it: the races not yet downloaded, the kennel statistics and the speed "
    "adjustments.  Please standby...";

}  // namespace

frmEntries::frmEntries(Session& session, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                              Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      showTrackSelection([](frmStartUp& selection) { selection.exec(); }),
      screenResolution(&ScreenResolution),
      splashMinimumMs(frmSplash::kMinimumShowMs),
      sbStatus(new PanelStatusBar(this)),
      ProgressBar1(new QProgressBar),
      Picture1(new LogoPicture(LogoPicture::Form::Wide)),
      session_(session),
      program_(std::make_unique<RaceProgram>()) {
  setObjectName(QStringLiteral("frmEntries"));
  setWindowTitle(QStringLiteral("Main Form"));
  resize(twipsToPixels(kWidthTwips), twipsToPixels(kHeightTwips));

  sbStatus->setObjectName(QStringLiteral("sbStatus"));
  setStatusBar(sbStatus);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1->hide();
  Picture1->setObjectName(QStringLiteral("Picture1"));

  printerInstalled = &TipSheetPrinter::printerInstalled;

  // The card area and the download frame stand where they were laid out; a larger window gives
  // the card the room (the frame keeps to the right edge), and a screen too small for the
  // layout scrolls it.
  auto* area = new ResizingArea([this] { layoutArea(); });
  area_ = area;
  raceCard = new RaceCardView(session_, *program_, area);
  Picture1->setParent(area);
  Picture1->setGeometry(twipsToPixels(2400), twipsToPixels(1440), twipsToPixels(7215),
                        twipsToPixels(3465));
  fraDownload = new DownloadFrame(area);
  auto* scroll = new QScrollArea;
  scroll->setObjectName(QStringLiteral("cardScroll"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setWidget(area);
  layoutArea();

  auto* central = new QWidget;
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(scroll, 1);
  layout->addWidget(ProgressBar1);
  setCentralWidget(central);

  buildMenus();
  connectHandicapping();
  connect(raceCard, &RaceCardView::cardShown, this, &frmEntries::cardShown);
  connect(fraDownload, &DownloadFrame::downloadRequested, this, &frmEntries::cmdDownload_Click);

  session_.UpdateMenus = [this] { UpdateMenus(); };
  session_.AutoUpdateDatabase = [this](Session&) { catchUp(); };
  session_.jobs.setJobEndedListener([this] { jobEnded(); });
  // A report a worker thread makes reaches the windows through the event loop.
  session_.jobs.setReportWaker([this] {
    QMetaObject::invokeMethod(
        this, [this] { session_.jobs.deliverReports(); }, Qt::QueuedConnection);
  });
  routePortHere();
}

frmEntries::~frmEntries() {
  session_.UpdateMenus = nullptr;
  session_.AutoUpdateDatabase = nullptr;
  session_.jobs.setJobEndedListener(nullptr);
  session_.jobs.setReportWaker(nullptr);
}

void frmEntries::buildMenus() {
  QMenuBar* bar = menuBar();

  mnuFile = addMenu(this, "mnuFile", QStringLiteral("&File"));
  mnuDownloadEntries = addEntry(mnuFile, "mnuDownloadEntries", QStringLiteral("Download Entries"),
                                QKeySequence(Qt::CTRL | Qt::Key_E));
  mnuDownloadResults = addEntry(mnuFile, "mnuDownloadResults", QStringLiteral("Download Results"),
                                QKeySequence(Qt::CTRL | Qt::Key_R));
  mnuFile->addSeparator();
  mnuExit = addEntry(mnuFile, "mnuExit", QStringLiteral("E&xit"));
  bar->addMenu(mnuFile);

  mnuPrint = addMenu(this, "mnuPrint", QStringLiteral("Print"));
  mnuPrintToPrinter = addEntry(mnuPrint, "mnuPrintToPrinter", QStringLiteral("Print to Printer"),
                               QKeySequence(Qt::CTRL | Qt::Key_P));
  mnuPrintToFile = addEntry(mnuPrint, "mnuPrintToFile", QStringLiteral("Print to File"),
                            QKeySequence(Qt::CTRL | Qt::Key_F));
  bar->addMenu(mnuPrint);

  mnuOptions = addMenu(this, "mnuOptions", QStringLiteral("&Options"));
  mnuHandicapping = addMenu(mnuOptions, "mnuHandicapping", QStringLiteral("Handicapping"));
  mnuNumberOfRaces =
      addEntry(mnuHandicapping, "mnuNumberOfRaces", QStringLiteral("Number of Races"));
  mnuUseTroubleRaces =
      addEntry(mnuHandicapping, "mnuUseTroubleRaces", QStringLiteral("Use Trouble Races"));
  mnuUseSchoolingRaces =
      addEntry(mnuHandicapping, "mnuUseSchoolingRaces", QStringLiteral("Use Schooling Races"));
  mnuUseSpeedAdjustPP =
      addEntry(mnuHandicapping, "mnuUseSpeedAdjustPP", QStringLiteral("Use Speed Adjust for PP"));
  for (QAction* flag : {mnuUseTroubleRaces, mnuUseSchoolingRaces, mnuUseSpeedAdjustPP})
    flag->setCheckable(true);
  mnuWeights = addMenu(mnuHandicapping, "mnuWeights", QStringLiteral("Weights"));
  mnuWeights5 = addMenu(mnuWeights, "mnuWeights5", QStringLiteral("545/550 yard races"));
  mnuWeights6 = addMenu(mnuWeights, "mnuWeights6", QStringLiteral("660/685 yard races"));
  for (size_t i = 0; i < kFactorNames.size(); ++i) {
    const QString name = QString::fromLatin1(kFactorNames[i]);
    mnuWeight5[i] =
        addEntry(mnuWeights5, ("mnu" + std::string(kFactorNames[i]) + "5").c_str(), name);
    mnuWeight6[i] =
        addEntry(mnuWeights6, ("mnu" + std::string(kFactorNames[i]) + "6").c_str(), name);
  }
  mnuWeights->addMenu(mnuWeights5);
  mnuWeights->addMenu(mnuWeights6);
  mnuHandicapping->addMenu(mnuWeights);
  mnuOptions->addMenu(mnuHandicapping);
  bar->addMenu(mnuOptions);

  mnuTools = addMenu(this, "mnuTools", QStringLiteral("&Tools"));
  mnuBetting = addMenu(mnuTools, "mnuBetting", QStringLiteral("Betting"));
  mnuAddBet = addEntry(mnuBetting, "mnuAddBet", QStringLiteral("Add Bet to DB"),
                       QKeySequence(Qt::CTRL | Qt::Key_B));
  mnuAnalyzeBets = addEntry(mnuBetting, "mnuAnalyzeBets", QStringLiteral("Analyze Bets"));
  mnuClearBets = addEntry(mnuBetting, "mnuClearBets", QStringLiteral("Clear Bet Database"));
  mnuTools->addMenu(mnuBetting);
  mnuTools->addSeparator();
  mnuTrackStatistics =
      addEntry(mnuTools, "mnuTrackStatistics", QStringLiteral("Compute Track Statistics"));
  mnuPostBias = addEntry(mnuTools, "mnuPostBias", QStringLiteral("Compute Post Bias"));
  mnuTools->addSeparator();
  mnuKennelAnalysis = addEntry(mnuTools, "mnuKennelAnalysis", QStringLiteral("Kennel Analysis"));
  mnuTools->addSeparator();
  mnuOptimization = addEntry(mnuTools, "mnuOptimization", QStringLiteral("Optimization"),
                             QKeySequence(Qt::CTRL | Qt::Key_O));
  mnuWinChances = addEntry(mnuTools, "mnuWinChances", QStringLiteral("Win Chances"));
  mnuTools->addSeparator();
  mnuToteBoard = addEntry(mnuTools, "mnuToteBoard", QStringLiteral("Tote Board"),
                          QKeySequence(Qt::CTRL | Qt::Key_T));
  bar->addMenu(mnuTools);

  mnuHelp = addMenu(this, "mnuHelp", QStringLiteral("&Help"));
  mnuHelpContents =
      addEntry(mnuHelp, "mnuHelpContents", QStringLiteral("Help"), QKeySequence(Qt::Key_F1));
  mnuHelp->addSeparator();
  mnuAbout = addEntry(mnuHelp, "mnuAbout", QStringLiteral("&About Korvane"),
                      QKeySequence(Qt::CTRL | Qt::Key_A));
  bar->addMenu(mnuHelp);

  // These work on the race card on screen: none yet.
  cardShown(false);

  connect(mnuDownloadEntries, &QAction::triggered, this, &frmEntries::mnuDownloadEntries_Click);
  connect(mnuDownloadResults, &QAction::triggered, this,
          [this] { results().showFromMainWindow(); });
  connect(mnuPrintToFile, &QAction::triggered, this, [this] { mnuPrintToFile_Click(); });
  connect(mnuPrintToPrinter, &QAction::triggered, this, &frmEntries::mnuPrintToPrinter_Click);
  connect(mnuExit, &QAction::triggered, this, &QWidget::close);
  connect(mnuToteBoard, &QAction::triggered, this, [this] { mnuToteBoard_Click(); });
  connect(mnuAddBet, &QAction::triggered, this, &frmEntries::mnuAddBet_Click);
  connect(mnuAnalyzeBets, &QAction::triggered, this, &frmEntries::mnuAnalyzeBets_Click);
  connect(mnuClearBets, &QAction::triggered, this, &frmEntries::mnuClearBets_Click);
  connect(mnuTrackStatistics, &QAction::triggered, this,
          [this] { showStatistics([this] { return new frmAvgTimes(session_, *this); }); });
  connect(mnuPostBias, &QAction::triggered, this,
          [this] { showStatistics([this] { return new frmPostBias(session_, *this); }); });
  connect(mnuKennelAnalysis, &QAction::triggered, this,
          [this] { showStatistics([this] { return new frmKennel(session_, *this); }); });
  connect(mnuOptimization, &QAction::triggered, this, &frmEntries::mnuOptimization_Click);
  connect(mnuWinChances, &QAction::triggered, this, &frmEntries::mnuWinChances_Click);
  connect(mnuHelpContents, &QAction::triggered, this,
          [this] { showHelp(QStringLiteral("Main Menu.htm")); });
  connect(mnuAbout, &QAction::triggered, this, [this] { showAbout(); });
}

void frmEntries::UpdateMenus() {
  const HandicapSettings& s = session_.settings;
  mnuNumberOfRaces->setText(QStringLiteral("Number of Races to use = ") +
                            QString::number(s.NumberOfRaces));
  mnuUseTroubleRaces->setChecked(s.UseTroubleRaces);
  mnuUseSpeedAdjustPP->setChecked(s.UseSpeedAdjustPP);
  mnuUseSchoolingRaces->setChecked(s.UseSchoolingRaces);
  const std::array<double, 5> weights5 = {s.SpeedWeight5, s.BreakWeight5, s.CloseWeight5,
                                          s.ClassWeight5, s.TroubleWeight5};
  const std::array<double, 5> weights6 = {s.SpeedWeight6, s.BreakWeight6, s.CloseWeight6,
                                          s.ClassWeight6, s.TroubleWeight6};
  for (size_t i = 0; i < kFactorNames.size(); ++i) {
    const std::string name = std::string(kFactorNames[i]) + " = ";
    mnuWeight5[i]->setText(QString::fromStdString(name + ShortestDecimal(weights5[i])));
    mnuWeight6[i]->setText(QString::fromStdString(name + ShortestDecimal(weights6[i])));
  }
}

bool frmEntries::StartUp() {
  UserPort& port = *session_.port;
  std::error_code ignored;
  std::filesystem::current_path(session_.paths.home(), ignored);

  if (const auto width = resolutionWidth(screenResolution()); width && *width < 1024)
    port.message(kSmallScreenWarning, Icon::Critical);

  port.pumpEvents();
  port.pumpEvents();
  if (!chooseTrack()) return false;

  splash_ = std::make_unique<frmSplash>(this, splashMinimumMs);
  splash_->ShowSplash();

  if (!LoadedOnce) {
    // A creation stopped part way is completed before the database is used.
    const OpenResult opened = creationUnfinished(session_.paths, session_.track())
                                  ? OpenResult{OpenOutcome::Missing, {}, {}}
                                  : OpenTheDatabase(session_);
    if (opened.outcome == OpenOutcome::Missing) {
      if (!createTrackDatabase()) return false;
    } else if (opened.outcome != OpenOutcome::Opened) {
      // A file that exists is somebody's data, even when it will not open: never replaced.
      splash_->HideSplash();
      port.message(opened.message, Icon::Critical);
      return false;
    }
    LoadedOnce = true;
  }

  LoadSettings(session_);
  splash_->ReadyToWork();
  port.pumpEvents();
  setWindowTitle(QStringLiteral("Main Form") + QString::fromStdString(CaptionSuffix(session_)));
  sbStatus->panel(1)->setText(QStringLiteral("Ready..."));
  startedUp_ = true;
  if (exitPending_) {
    exitPending_ = false;
    queueExit();
  }
  return true;
}

bool frmEntries::chooseTrack() {
  UserPort& port = *session_.port;
  while (true) {
    {
      frmStartUp selection(session_);
      showTrackSelection(selection);
    }
    // The track is this program's before its database is touched: one program at a time.
    const ClaimResult claim = ClaimTheTrack(session_);
    if (claim.outcome == ClaimOutcome::Claimed) return true;
    if (claim.outcome != ClaimOutcome::InUse) {
      port.message(claim.message, Icon::Critical);
      return false;
    }
    if (port.ask(claim.message + "\n\nChoose another track?", Buttons::YesNo, Icon::Warning) !=
        Answer::Yes)
      return false;
  }
}

frmResults& frmEntries::results() {
  if (!results_) results_ = new frmResults(session_, *this, fetchPage);
  return *results_;
}

bool frmEntries::workRunning() const {
  return session_.jobs.busy();
}

void frmEntries::catchUp() {
  // Missing days can take a while to fetch: the person watches them come in on this window's
  // status bar rather than a splash that seems to hang.
  showCentred();
  results().AutoUpdateDatabase(sbStatus->panel(1), ProgressBar1);
}

void frmEntries::showCentred() {
  if (!isVisible()) {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
      // The first size fits the screen's free area (a large scale factor shrinks a laptop's
      // screen below the layout), its title bar and menus within it.
      const QRect free = screen->availableGeometry();
      const QSize frameSize = frameGeometry().size() - size();
      const QSize chrome = frameSize.isEmpty() ? QSize(kAssumedFrame, kAssumedTitleBar) : frameSize;
      resize(size().boundedTo(free.size() - chrome));
      QRect frame = frameGeometry();
      frame.setSize(size() + chrome);
      frame.moveCenter(free.center());
      frame.moveLeft(std::max(frame.left(), free.left()));
      frame.moveTop(std::max(frame.top(), free.top()));
      move(frame.topLeft());
    }
  }
  show();
  // The track selection has gone: the keyboard comes here, not to nowhere.
  activateWindow();
}

void frmEntries::ShowMainWindow() {
  if (exitRunning_ || exitConfirmed_) return;
  show();
  raise();
  activateWindow();
}

void frmEntries::EndProgram() {
  exitConfirmed_ = true;
  UnloadAllForms(true);
}

bool frmEntries::Exit() {
  if (exitRunning_ || exitConfirmed_) return exitConfirmed_;
  const bool backtestRuns = session_.jobs.running() == kBacktestJob;
  // The start-up must finish, and closing the database under a running download would cut
  // its day short: the exit waits (a job stops at its next safe point) and then follows.
  if (!startedUp_ || (workRunning() && !backtestRuns)) {
    exitPending_ = true;
    session_.jobs.requestStop();
    return false;
  }
  exitRunning_ = true;
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{exitRunning_};

  UserPort& port = *session_.port;
  if (backtestRuns) {
    const std::string question =
        "There is a backtest in progress.  Do you want to stop the backtest and close " +
        session_.AppTitle + "?";
    if (port.ask(question, Buttons::YesNo, Icon::Question) != Answer::Yes) return false;
    // The backtest's own stop asks its confirmation; kept running, nothing closes.
    if (!session_.jobs.requestStop()) return false;
    port.pumpEvents();
    port.wait(1000);
    // It ends at its next race: the database closes once it has, without another question.
    if (workRunning()) {
      exitPending_ = true;
      exitAnswered_ = true;
      return false;
    }
  } else if (!exitAnswered_ &&
             port.ask("Close Korvane?", Buttons::YesNo, Icon::Question) != Answer::Yes) {
    return false;
  }

  // Nothing to close and rotate when start-up never opened the database.
  if (session_.db) CloseTheDatabase(session_);
  port.pumpEvents();
  exitConfirmed_ = true;
  UnloadAllForms(true);
  return true;
}

void frmEntries::closeEvent(QCloseEvent* event) {
  if (exitConfirmed_) {
    event->accept();
    return;
  }
  // The exit asks questions and closes every window, this one included: run it outside the
  // close in progress, which it would otherwise have to nest inside.
  event->ignore();
  queueExit();
}

void frmEntries::queueExit() {
  if (exitRunning_ || exitQueued_) return;
  exitQueued_ = true;
  QTimer::singleShot(0, this, [this] {
    exitQueued_ = false;
    Exit();
  });
}

void frmEntries::jobEnded() {
  if (!exitPending_ || !startedUp_) return;
  exitPending_ = false;
  queueExit();
}

void frmEntries::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // The first show counts as an activation even where the window system activates nothing.
  if (!activatedOnce_) {
    activatedOnce_ = true;
    Form_Activate();
  }
  // The splash may still be waiting out its time: it stays in front.
  if (splash_ && splash_->isVisible()) splash_->raise();
}

void frmEntries::showHelp(const QString& topic) {
  HelpViewer::showTopic(this, session_.paths.helpFolder(), topic);
}

void frmEntries::showAbout() {
  // Beside the topic, the version and the folder where the program keeps the person's files.
  HelpViewer::showTopic(this, session_.paths.helpFolder(), QStringLiteral("About.htm"))
      ->setNote(QStringLiteral("%1 %2    Application home: %3")
                    .arg(QString::fromUtf8(kProductName), QString::fromUtf8(kVersionText),
                         QString::fromStdString(session_.paths.home().string())));
}

bool frmEntries::createTrackDatabase() {
  UserPort& port = *session_.port;
  splash_->HideSplash();
  port.message(creationUnfinished(session_.paths, session_.track()) &&
                       std::filesystem::exists(session_.trackDatabaseFile())
                   ? kUnfinishedCreationMessage
                   : kFirstUseMessage,
               Icon::Information);
  CreationResult result;
  try {
    frmCreateDB creation(session_);
    result = creation.StartFill(fetchPage);
  } catch (const std::exception& e) {
    // What was stored stays: the next start's catch-up goes on from the last stored day.
    port.message(failureBoxText(e, "Error in StartFill"), Icon::Critical);
    return false;
  }
  port.pumpEvents();
  return result.outcome == CreationOutcome::Created;
}

void frmEntries::showStatistics(const std::function<QWidget*()>& open) {
  // Not while a download writes to the database: the person watches it on this window, and
  // the kennel analysis writes its ratings.
  if (workRunning() || !session_.db) return;
  WaitCursor hourglass;
  open()->show();
  hide();
}

// The window while a download or tip sheet of the card runs as a job: the hourglass, its
// status and progress here, the download button off. The gate refuses the commands that
// would start another job meanwhile (its events let the person click), and an exit waits for
// the job's end.
class frmEntries::CardWork {
 public:
  explicit CardWork(frmEntries& window) : window_(window) {
    window_.fraDownload->cmdDownload->setEnabled(false);
    window_.routePortHere();
  }
  ~CardWork() {
    hourglass_.release();
    window_.fraDownload->cmdDownload->setEnabled(true);
  }
  CardWork(const CardWork&) = delete;
  CardWork& operator=(const CardWork&) = delete;

 private:
  frmEntries& window_;
  WaitCursor hourglass_;
};

void frmEntries::routePortHere() {
  if (auto* port = dynamic_cast<QtUserPort*>(session_.port))
    port->setWorkWindow(sbStatus->panel(1), ProgressBar1);
}

void frmEntries::connectHandicapping() {
  connect(mnuNumberOfRaces, &QAction::triggered, this, [this] { ChangeNumberOfRaces(session_); });
  connect(mnuUseTroubleRaces, &QAction::triggered, this, [this](bool checked) {
    ChangeUseTroubleRaces(session_, checked);
    // The red marking of the dog's history follows the new state at once.
    raceCard->Grid1_Click();
  });
  connect(mnuUseSchoolingRaces, &QAction::triggered, this,
          [this](bool checked) { ChangeUseSchoolingRaces(session_, checked); });
  connect(mnuUseSpeedAdjustPP, &QAction::triggered, this,
          [this](bool checked) { ChangeUseSpeedAdjustPP(session_, checked); });
  for (size_t i = 0; i < kFactorNames.size(); ++i) {
    const auto factor = static_cast<WeightFactor>(i);
    connect(mnuWeight5[i], &QAction::triggered, this,
            [this, factor] { ChangeWeight(session_, factor, LengthClass::Short); });
    connect(mnuWeight6[i], &QAction::triggered, this,
            [this, factor] { ChangeWeight(session_, factor, LengthClass::Long); });
  }
}

void frmEntries::cardShown(bool shown) {
  mnuPrint->menuAction()->setEnabled(shown);
  mnuPrintToPrinter->setEnabled(shown);
  mnuPrintToFile->setEnabled(shown);
  mnuAddBet->setEnabled(shown);
  mnuToteBoard->setEnabled(shown);
}

void frmEntries::setWidthTwips(int twips) {
  frameShown_ = twips > kNarrowWidthTwips;
  fraDownload->setVisible(frameShown_);
  layoutArea();
  if (isMaximized() || isFullScreen()) return;
  // A window the person made wider than the layout keeps its width.
  const int layoutWidth = twipsToPixels(twips);
  if (frameShown_ ? width() < layoutWidth : width() <= twipsToPixels(kWideWidthTwips))
    resize(layoutWidth, height());
}

void frmEntries::layoutArea() {
  const int narrow = twipsToPixels(kNarrowWidthTwips);
  const int frameWidth = twipsToPixels(kFrameWidthTwips);
  area_->setMinimumSize(frameShown_ ? narrow + frameWidth + 4 : narrow,
                        twipsToPixels(kCardAreaHeightTwips));
  const int frameLeft =
      frameShown_ ? std::max(narrow, area_->width() - frameWidth - 11) : area_->width();
  fraDownload->setGeometry(frameLeft, twipsToPixels(60), frameWidth, twipsToPixels(4200));
  raceCard->setGeometry(0, 0, frameShown_ ? frameLeft : area_->width(), area_->height());
}

void frmEntries::ShowLogo() {
  Picture1->show();
}

frmToteBoard* frmEntries::mnuToteBoard_Click() {
  if (!raceCard->isCardShown()) return nullptr;
  if (!toteBoard_) toteBoard_ = new frmToteBoard(session_, *this, makeToteViewer);
  toteBoard_->show();
  toteBoard_->raise();
  return toteBoard_;
}

void frmEntries::mnuAddBet_Click() {
  if (!raceCard->isCardShown() || !session_.db) return;
  if (!addBet_) {
    addBet_ = new frmAddBet(session_, raceCard->card(), this);
    addBet_->showAnalysis = [this] { mnuAnalyzeBets_Click(); };
  }
  addBet_->show();
  addBet_->raise();
  addBet_->activateWindow();
  addBet_->SetRaceKey(program_->CardDate, program_->CardTimeOfDay, program_->CardRaceNumber);
}

void frmEntries::mnuAnalyzeBets_Click() {
  if (!session_.db) return;
  // Computed when it opens: an open one is brought forward as it is.
  if (!betAnalysis_) betAnalysis_ = new frmBetAnalysis(session_, this);
  betAnalysis_->show();
  betAnalysis_->raise();
  betAnalysis_->activateWindow();
}

void frmEntries::mnuClearBets_Click() {
  if (!session_.db) return;
  UserPort& port = *session_.port;
  if (workRunning()) {
    port.message(BetsBusyMessage(session_.jobs.running()), Icon::Information);
    return;
  }
  if (!ConfirmClearBets(port)) return;
  WaitCursor hourglass;
  try {
    ClearBets(*session_.db);
  } catch (const std::exception& e) {
    hourglass.release();
    port.message(failureBoxText(e, "mnuClearBets_Click"), Icon::Critical);
    return;
  }
  ReportBetsCleared(port);
}

void frmEntries::mnuDownloadEntries_Click() {
  fraDownload->setDate(session_.today());
  setWidthTwips(kWideWidthTwips);
}

void frmEntries::cmdDownload_Click() {
  if (!session_.db) return;
  auto job = session_.jobs.start(kEntriesDownloadJob, *session_.port);
  if (!job) return;
  CardWork work(*this);
  // A card on screen stays in view until a new program replaces it: a download that fails
  // leaves the person where they were. Meanwhile it is not to be worked on.
  const bool hadCard = raceCard->isCardShown();
  raceCard->setEnabled(false);
  cardShown(false);
  Picture1->hide();

  EntriesDownloader downloader(session_, *program_, fetchPage);
  EntriesDownloader::Outcome outcome = EntriesDownloader::Outcome::NoConnection;
  try {
    outcome = downloader.Download(*job, fraDownload->date(), fraDownload->timeOfDay());
  } catch (const std::exception& e) {
    session_.port->message(failureBoxText(e, "cmdDownload_Click Sub"), Icon::Critical);
  }
  raceCard->setEnabled(true);
  if (outcome == EntriesDownloader::Outcome::Parsed) {
    raceCard->lblTrack->setText(QString::fromStdString(session_.TrackName));
    raceCard->cmdFirst_Click();
    setWidthTwips(kNarrowWidthTwips);
  } else if (hadCard) {
    cardShown(true);
  } else {
    ShowLogo();
  }
}

std::optional<std::filesystem::path> frmEntries::writeTipSheet(Job& job) {
  CardWork work(*this);
  const ShowRace show = [this](int race) -> std::optional<RaceCard> {
    raceCard->GoToRace(race);
    if (!raceCard->isCardShown()) return std::nullopt;
    return raceCard->card();
  };
  return PrintToFile(job, session_, *program_, show);
}

std::optional<std::filesystem::path> frmEntries::mnuPrintToFile_Click() {
  if (!raceCard->isCardShown()) return std::nullopt;
  try {
    std::optional<std::filesystem::path> file;
    {
      auto job = session_.jobs.start(kTipSheetJob, *session_.port);
      if (!job) return std::nullopt;
      file = writeTipSheet(*job);
    }
    // Kept as it was: the person did not want it replaced.
    if (!file) return std::nullopt;
    // Where the sheet went, in the status bar: the person need not look for it.
    sbStatus->panel(1)->setText(QStringLiteral("Tip sheet written to ") +
                                QString::fromStdString(file->string()));
    return file;
  } catch (const std::exception& e) {
    // A sheet that could not be written is told, not lost without a word.
    session_.port->message(failureBoxText(e, "Print to File"), Icon::Critical);
  }
  return std::nullopt;
}

void frmEntries::mnuPrintToPrinter_Click() {
  if (!raceCard->isCardShown()) return;
  try {
    std::optional<std::filesystem::path> file;
    {
      auto job = session_.jobs.start(kTipSheetJob, *session_.port);
      if (!job) return;
      file = writeTipSheet(*job);
    }
    if (!file) return;
    WaitCursor hourglass;
    TipSheetPrinter::print(*file, printerInstalled && printerInstalled(), *session_.port);
  } catch (const std::exception& e) {
    session_.port->message(failureBoxText(e, "MnuFilePrint Sub"), Icon::Critical);
  }
}

frmOptimizeBackTest* frmEntries::backtestWindow() const {
  return backtestWindow_;
}

void frmEntries::mnuOptimization_Click() {
  if (!session_.db) return;
  if (backtestWindow_) {
    backtestWindow_->show();
    backtestWindow_->raise();
    backtestWindow_->activateWindow();
    return;
  }
  WaitCursor hourglass;
  try {
    backtestWindow_ = new frmOptimizeBackTest(session_, this);
  } catch (const NumberedError& e) {
    hourglass.release();
    session_.port->message(std::to_string(e.number()) + ", " + e.description(), Icon::Critical);
    return;
  } catch (const std::exception& e) {
    hourglass.release();
    session_.port->message(e.what(), Icon::Critical);
    return;
  }
  backtestWindow_->show();
}

frmWinChances* frmEntries::mnuWinChances_Click() {
  if (!session_.db) return nullptr;
  if (!winChancesWindow_) winChancesWindow_ = new frmWinChances(session_, this);
  winChancesWindow_->show();
  winChancesWindow_->raise();
  winChancesWindow_->activateWindow();
  return winChancesWindow_;
}

void frmEntries::Form_Activate() {
  fraDownload->setDate(session_.today());
  raceCard->SetColumnWidths();
}

bool frmEntries::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate) {
    // Only a return from another of the program's windows counts as the window's activation,
    // not the close of a message box it showed, which would reset the date just chosen.
    if (leftForOwnWindow_) Form_Activate();
    leftForOwnWindow_ = false;
  } else if (event->type() == QEvent::WindowDeactivate) {
    const QWidget* now = QApplication::activeWindow();
    leftForOwnWindow_ = now && now != this && !now->isModal();
  }
  return QMainWindow::event(event);
}

}  // namespace korvane
