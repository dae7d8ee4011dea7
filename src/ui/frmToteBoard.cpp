#include "ui/frmToteBoard.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "core/app/ToteChances.h"
#include "core/base/IniFile.h"
#include "core/base/JobGate.h"
#include "core/base/Numbers.h"
#include "core/base/Text.h"
#include "core/base/UserPort.h"
#include "core/db/Session.h"
#include "core/handicap/RaceProgram.h"
#include "core/tote/ToteParser.h"
#include "ui/HelpViewer.h"
#include "ui/PanelStatusBar.h"
#include "ui/QtUserPort.h"
#include "ui/RaceCardView.h"
#include "ui/SparklineDelegate.h"
#include "ui/Windows.h"
#include "ui/frmEntries.h"

namespace korvane {

namespace {

constexpr const char* kCaption = "Tote Board";
constexpr const char* kTakeoutPrompt =
    "Enter your this track takeout % as a integer (e.g. 16, 20, 25)";
constexpr const char* kPostTimeWarning = "Post Time Warning!  Auto-update interval decreased!";
constexpr const char* kAfterPostNote =
    "Post time: the viewer is read again when it shows the next race (its title is looked at "
    "once a minute).  Refresh reads it now.";
constexpr const char* kSettingsSection = "SETTINGS";
constexpr int kRowHeight = 18;
constexpr int kCellWidth = 68;
constexpr int kReturnCellWidth = 78;
constexpr int kProbableCellWidth = 48;
constexpr int kTrendCellWidth = 84;
constexpr int kTrendColumns = 3;
constexpr int kTotalRowOfTrend = 9;
enum TrendColumn { TrendPost = 0, OddsLine, LateMoney };
constexpr std::array<const char*, kTrendColumns> kTrendHeadings = {"Post", "Odds Line",
                                                                   "Late Money"};
constexpr const char* kLateMoneyPrompt =
    "Enter the points of the win pool a runner must gain between the last two captures to show "
    "as late money";
const QColor kLateMoneyColour(255, 165, 0);
constexpr int kChanceCellWidth = kCellWidth;
constexpr const char* kEdgePrompt =
    "Enter the edge in percent from which a runner's value against the crowd's odds is marked";

struct Axis {
  const char* name;  // "X", "Y"
  const char* writeKey;
  const char* prompt;
  const char* title;
  const char* rejected;
};
constexpr std::array<Axis, 2> kAxes = {{
    {"X", "MOUSEX", "Enter a value for X where the first click occurs", "X Position",
     "Incorrect Format:  X must be an integer between 1 and 1000"},
    {"Y", "MOUSEY", "Enter a value for Y where the first click occurs", "Y Position",
     "Incorrect Format:  Y must be an integer between 1 and 1000"},
}};

QAction* entry(QMenu* menu, const char* objectName, const char* text, bool checkable = true) {
  QAction* action = menu->addAction(QString::fromLatin1(text));
  action->setObjectName(QString::fromLatin1(objectName));
  action->setCheckable(checkable);
  return action;
}

QMenu* submenu(QWidget* parent, const char* objectName, const char* title) {
  auto* menu = new QMenu(QString::fromLatin1(title), parent);
  menu->setObjectName(QString::fromLatin1(objectName));
  return menu;
}

QLabel* boldLabel(const char* objectName, const char* text) {
  auto* label = new QLabel(QString::fromLatin1(text));
  label->setObjectName(QString::fromLatin1(objectName));
  QFont font = label->font();
  font.setBold(true);
  font.setPointSizeF(13.5);
  label->setFont(font);
  return label;
}

// A table of the board: every cell centred, the headings row and column as fixed cells.
QTableWidget* grid(const char* objectName, int rows, int columns, int cellWidth = kCellWidth) {
  auto* table = new QTableWidget(rows, columns);
  table->setObjectName(QString::fromLatin1(objectName));
  table->horizontalHeader()->hide();
  table->verticalHeader()->hide();
  table->verticalHeader()->setDefaultSectionSize(kRowHeight);
  table->verticalHeader()->setMinimumSectionSize(kRowHeight);
  table->horizontalHeader()->setDefaultSectionSize(cellWidth);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setSelectionMode(QAbstractItemView::NoSelection);
  table->setFocusPolicy(Qt::NoFocus);
  table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      auto* item = new QTableWidgetItem;
      item->setTextAlignment(Qt::AlignCenter);
      table->setItem(r, c, item);
    }
  const int frame = 2 * table->frameWidth();
  table->setFixedSize(columns * cellWidth + frame, rows * kRowHeight + frame);
  return table;
}

void showGrid(QTableWidget* table, const ToteGrid& grid, const QColor& marked) {
  const QBrush fixed = table->palette().button();
  const QBrush window = table->palette().base();
  for (int r = 0; r < grid.rows(); ++r)
    for (int c = 0; c < grid.columns(); ++c) {
      QTableWidgetItem* item = table->item(r, c);
      item->setText(QString::fromStdString(grid.at(r, c)));
      item->setBackground(r == 0 || c == 0 ? fixed : grid.marked(r, c) ? QBrush(marked) : window);
    }
}

}  // namespace

frmToteBoard::frmToteBoard(Session& session, frmEntries& mainWindow,
                           const ViewerFactory& makeViewer)
    : QMainWindow(&mainWindow, Qt::Window),
      cmdAuto(new QPushButton(QStringLiteral("AUTO ON"))),
      lblRaceNumber(boldLabel("lblRaceNumber", "Race ")),
      lblMTP(boldLabel("lblMTP", "MTP: ")),
      lblReadAgo(new QLabel),
      GridWPS(grid("GridWPS", ToteBoard::kWpsRows, ToteBoard::kWpsColumns)),
      GridReturn(
          grid("GridReturn", ToteBoard::kWpsRows, ToteBoard::kReturnColumns, kReturnCellWidth)),
      GridTrend(grid("GridTrend", ToteBoard::kWpsRows, kTrendColumns, kTrendCellWidth)),
      GridChances(grid("GridChances", kToteChanceRows, kToteChanceColumns, kChanceCellWidth)),
      GridPerfecta(grid("GridPerfecta", ToteBoard::kProbableRows, ToteBoard::kProbableColumns,
                        kProbableCellWidth)),
      GridQuinela(grid("GridQuinela", ToteBoard::kProbableRows, ToteBoard::kProbableColumns,
                       kProbableCellWidth)),
      ToteTimer(new QTimer(this)),
      AgeTimer(new QTimer(this)),
      sbStatus(new PanelStatusBar(this)),
      session_(session),
      mainWindow_(mainWindow),
      viewer_(makeViewer ? makeViewer() : nullptr) {
  setObjectName(QStringLiteral("frmToteBoard"));
  closesOnEscape(this);
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QString::fromLatin1(kCaption));
  cmdAuto->setObjectName(QStringLiteral("cmdAuto"));
  sbStatus->setObjectName(QStringLiteral("sbStatus"));
  setStatusBar(sbStatus);
  GridReturn->setToolTip(
      QStringLiteral("Expected return of a $1 bet to place and to show, from the pools; "
                     "green from 1.14 on."));

  auto* top = new QHBoxLayout;
  top->addWidget(cmdAuto);
  top->addSpacing(20);
  top->addWidget(lblRaceNumber);
  top->addSpacing(20);
  top->addWidget(lblMTP);
  top->addSpacing(20);
  lblReadAgo->setObjectName(QStringLiteral("lblReadAgo"));
  lblReadAgo->setToolTip(QStringLiteral("How long ago the figures were read from the viewer"));
  top->addWidget(lblReadAgo);
  top->addStretch(1);
  GridTrend->setItemDelegateForColumn(OddsLine, new SparklineDelegate(GridTrend));
  GridTrend->setToolTip(
      QStringLiteral("Win odds over this race's captures; late money: the points of the win pool "
                     "gained since the capture before, orange from the set figure on."));
  auto* pools = new QHBoxLayout;
  pools->addWidget(GridWPS);
  pools->addWidget(GridReturn);
  pools->addWidget(GridTrend);
  pools->addStretch(1);
  GridChances->setToolTip(
      QStringLiteral("Win chances of the card's dogs from the fit stored for the track; edge: "
                     "chance x (crowd odds + 1) - 1, green above the set threshold; stake: a "
                     "quarter of the Kelly fraction of the bankroll."));
  auto* probables = new QHBoxLayout;
  probables->addWidget(GridPerfecta);
  probables->addWidget(GridQuinela);
  probables->addWidget(GridChances);
  probables->addStretch(1);
  auto* central = new QWidget;
  auto* layout = new QVBoxLayout(central);
  layout->addLayout(top);
  layout->addLayout(pools);
  layout->addLayout(probables);
  layout->addStretch(1);
  setCentralWidget(central);

  buildMenus();
  connect(cmdAuto, &QPushButton::clicked, this, &frmToteBoard::cmdAuto_Click);
  ToteTimer->setObjectName(QStringLiteral("ToteTimer"));
  ToteTimer->setInterval(rhythm_.Interval);
  connect(ToteTimer, &QTimer::timeout, this, &frmToteBoard::ToteTimer_Timer);
  ToteTimer->start();
  AgeTimer->setObjectName(QStringLiteral("AgeTimer"));
  AgeTimer->setInterval(1000);
  connect(AgeTimer, &QTimer::timeout, this, &frmToteBoard::showAge);
  chances_ = ToteChanceTable({}, board_.wps, toteSettings_.edgePercent, {});
  showBoard();
}

frmToteBoard::~frmToteBoard() = default;

void frmToteBoard::buildMenus() {
  QMenuBar* bar = menuBar();
  mnuSettings = submenu(this, "mnuSettings", "Settings");
  QMenu* autoUpdate = submenu(mnuSettings, "mnuAuto", "Auto Update");
  mnuAutoUpdate = {entry(autoUpdate, "mnuAutoOn", "On"), entry(autoUpdate, "mnuAutoOff", "Off")};
  mnuSettings->addMenu(autoUpdate);
  QMenu* alert = submenu(mnuSettings, "mnuAlert", "MTP Alert");
  mnuMTPAlert = {entry(alert, "mnuAlertOn", "On"), entry(alert, "mnuAlertOff", "Off")};
  mnuSettings->addMenu(alert);
  mnuTakeout = entry(mnuSettings, "mnuTakeout", "Takeout = ", false);
  mnuLateMoney = entry(mnuSettings, "mnuLateMoney", "Late Money = ", false);
  mnuEdge = entry(mnuSettings, "mnuEdge", "Edge Threshold = ", false);
  bar->addMenu(mnuSettings);

  mnuOptions = submenu(this, "mnuOptions", "&Options");
  QMenu* mouse = submenu(mnuOptions, "mnuMousePositioning", "Mouse Positioning");
  mnuMouse = {entry(mouse, "mnuMouseX", "X = ", false), entry(mouse, "mnuMouseY", "Y = ", false)};
  mnuOptions->addMenu(mouse);
  QMenu* odds = submenu(mnuOptions, "mnuOddsChoice", "Odds");
  mnuOdds = {entry(odds, "mnuMyOdds", "Use My Odds"),
             entry(odds, "mnuCrowdOdds", "Use Crowd Odds")};
  mnuOptions->addMenu(odds);
  QMenu* boards = submenu(mnuOptions, "mnuToteBoardToUse", "Tote Board to Use");
  mnuBoard = {entry(boards, "mnuLink2Tote", "Link2Tote"),
              entry(boards, "mnuRacingChannel", "Racing Channel")};
  mnuOptions->addMenu(boards);
  bar->addMenu(mnuOptions);

  mnuRefresh = bar->addAction(QStringLiteral("&Refresh"));
  mnuRefresh->setObjectName(QStringLiteral("mnuRefresh"));
  mnuHelp = bar->addAction(QStringLiteral("&Help"));
  mnuHelp->setObjectName(QStringLiteral("mnuHelp"));

  check(mnuAutoUpdate, 0);
  check(mnuMTPAlert, 1);
  check(mnuOdds, int(OddsChoice::MyOdds));
  check(mnuBoard, int(ToteSource::RacingChannel));

  connect(mnuAutoUpdate[0], &QAction::triggered, this, &frmToteBoard::AutoUpdateOn);
  connect(mnuAutoUpdate[1], &QAction::triggered, this, &frmToteBoard::AutoUpdateOff);
  for (int i : {0, 1}) {
    connect(mnuMTPAlert[std::size_t(i)], &QAction::triggered, this,
            [this, i] { mnuMTPAlert_Click(i); });
    connect(mnuMouse[std::size_t(i)], &QAction::triggered, this, [this, i] { mnuMouse_Click(i); });
    connect(mnuOdds[std::size_t(i)], &QAction::triggered, this, [this, i] { mnuOdds_Click(i); });
    connect(mnuBoard[std::size_t(i)], &QAction::triggered, this, [this, i] { mnuBoard_Click(i); });
  }
  connect(mnuTakeout, &QAction::triggered, this, &frmToteBoard::mnuTakeout_Click);
  connect(mnuLateMoney, &QAction::triggered, this, &frmToteBoard::mnuLateMoney_Click);
  connect(mnuEdge, &QAction::triggered, this, &frmToteBoard::mnuEdge_Click);
  connect(mnuRefresh, &QAction::triggered, this, &frmToteBoard::UpdateTote);
  connect(mnuHelp, &QAction::triggered, this, [this] {
    HelpViewer::showTopic(this, session_.paths.helpFolder(), QStringLiteral("Tote Board.htm"));
  });
}

void frmToteBoard::check(const std::array<QAction*, 2>& pair, int index) {
  pair[0]->setChecked(index == 0);
  pair[1]->setChecked(index == 1);
}

void frmToteBoard::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // The window shows first; the first capture follows once it is drawn.
  if (!loaded_) QTimer::singleShot(0, this, &frmToteBoard::Form_Load);
}

void frmToteBoard::closeEvent(QCloseEvent* event) {
  // An update lets events run between its clicks: the window goes once it has finished.
  if (session_.jobs.running() == kToteUpdateJob) {
    closePending_ = true;
    event->ignore();
    return;
  }
  ToteTimer->stop();
  QMainWindow::closeEvent(event);
}

void frmToteBoard::Form_Load() {
  if (loaded_) return;
  loaded_ = true;
  setWindowTitle(QString::fromLatin1(kCaption) + QString::fromStdString(CaptionSuffix(session_)));
  const ClickPoint first = ReadClickPoint(session_.paths.globalSettings());
  MouseX = std::int16_t(first.x);
  MouseY = std::int16_t(first.y);
  for (std::size_t i = 0; i < kAxes.size(); ++i)
    mnuMouse[i]->setText(QString::fromLatin1(kAxes[i].name) + " = " +
                         QString::number(i == 0 ? MouseX : MouseY));
  mnuTakeout->setText(QStringLiteral("Takeout = ") + QString::number(session_.settings.Takeout));
  toteSettings_ = ToteSettings::read(session_.paths.globalSettings());
  showFigures();
  UpdateTote();
}

ToteContext frmToteBoard::context() {
  ToteContext c;
  c.source = source_;
  c.odds = odds_;
  c.Takeout = session_.settings.Takeout;
  c.port = session_.port;
  c.SyncMainRace = [this](int toteRace) { followRace(toteRace); };
  c.raceCard = [this]() -> const RaceCard* {
    const RaceCardView& card = *mainWindow_.raceCard;
    return card.isCardShown() ? &card.card() : nullptr;
  };
  return c;
}

void frmToteBoard::followRace(int toteRace) {
  RaceCardView& card = *mainWindow_.raceCard;
  const int races = mainWindow_.program().raceCount();
  const auto current = RaceLabelNumber(card.lblRace->text().toStdString());
  if (!card.isCardShown() || !current || races < 1) return;
  // The main window stops at its last race when the tote is beyond it.
  SyncMainRace(
      std::min(toteRace, races), *current, [&card] { card.cmdNext_Click(); },
      [&card] { card.cmdPrev_Click(); }, *session_.port);
}

void frmToteBoard::UpdateTote() {
  if (!viewer_) {
    sbStatus->panel(1)->setText(QStringLiteral("No way to reach a tote viewer in this program."));
    return;
  }
  // An update lets events run between its clicks: the gate refuses a second one started
  // meanwhile (a tick, a Refresh) and any update while other long work runs.
  auto job = session_.jobs.start(kToteUpdateJob, *session_.port);
  if (!job) {
    const std::string running = session_.jobs.running();
    if (running != kToteUpdateJob)
      sbStatus->panel(1)->setText(
          QString::fromStdString("The tote was not read: \"" + running + "\" is running."));
    return;
  }
  // The capture takes the pointer and raises the viewer: what the person had comes back after.
  const QPoint pointer = QCursor::pos();
  const QPointer<QWidget> activeWindow = QApplication::activeWindow();
  const QPointer<QWidget> focus = QApplication::focusWidget();
  ToteUpdateResult result;
  {
    const auto route = QtUserPort::workIn(*session_.port, sbStatus->panel(1), nullptr);
    job->status("Reading the tote...");
    board_.wps = {};
    result = korvane::UpdateTote(*job, *viewer_, board_, context(), {MouseX, MouseY});
    if (!board_.wps.empty()) {
      trend_.add(board_.wps);
      computeChances();
      readClock_.start();
    }
  }
  job.reset();
  if (result.outcome != ToteUpdateResult::Outcome::NoViewer) {
    if (activeWindow) activeWindow->activateWindow();
    if (focus) focus->setFocus();
    raise();
    QCursor::setPos(pointer);
  }
  showBoard();
  showAge();
  if (result.captured()) {
    // Post time: the race's tote is settled; the viewer is left alone until its next race.
    if (board_.MinutesToPost == 0) {
      postWatch_.postReached(board_.ToteRaceNumber, viewer_->title());
      ToteTimer->setInterval(ToteTimerRhythm::kOpeningInterval);
    } else {
      postWatch_.stop();
    }
  }
  std::string notes;
  for (const std::string& note : result.notes) notes += (notes.empty() ? "" : "  ") + note;
  if (!chancesProblem_.empty()) notes += (notes.empty() ? "" : "  ") + chancesProblem_;
  if (postWatch_.waiting()) notes += std::string(notes.empty() ? "" : "  ") + kAfterPostNote;
  sbStatus->panel(1)->setText(notes.empty() ? QStringLiteral("Ready...")
                                            : QString::fromStdString(notes));
  if (result.captured() && board_.MinutesToPost == 0 && alert_) {
    session_.port->message(kPostTimeWarning, Icon::None);
    AutoUpdateOff();
  }
  if (closePending_) QTimer::singleShot(0, this, &QWidget::close);
}

void frmToteBoard::showBoard() {
  const QColor yellow(255, 255, 0);
  showGrid(GridWPS, board_.GridWPS, yellow);
  showGrid(GridPerfecta, board_.GridPerfecta, yellow);
  showGrid(GridQuinela, board_.GridQuinela, yellow);
  showGrid(GridReturn, board_.GridReturn, QColor(144, 238, 144));
  showTrend();
  showGrid(GridChances, chances_, QColor(144, 238, 144));
  lblRaceNumber->setText(QString::fromStdString(board_.lblRaceNumber));
  lblMTP->setText(QString::fromStdString(board_.lblMTP));
}

void frmToteBoard::computeChances() {
  chancesProblem_.clear();
  const RaceCardView& card = *mainWindow_.raceCard;
  std::optional<ToteGrid> table;
  try {
    if (card.isCardShown())
      table = ToteChances(session_, card.card(), board_.wps, toteSettings_.edgePercent);
  } catch (const std::exception& e) {
    // The tables read stay on the board; the status bar says why the chances are missing.
    chancesProblem_ = std::string("No win chances: ") + e.what();
  }
  // Without a stored fit or a card of this race: the headings and posts only.
  chances_ = table ? *table : ToteChanceTable({}, board_.wps, toteSettings_.edgePercent, {});
}

void frmToteBoard::showTrend() {
  const QBrush fixed = GridTrend->palette().button();
  const QBrush window = GridTrend->palette().base();
  for (int c = 0; c < kTrendColumns; ++c) {
    GridTrend->item(0, c)->setText(QString::fromLatin1(kTrendHeadings[std::size_t(c)]));
    GridTrend->item(0, c)->setBackground(fixed);
  }
  for (int post = 1; post <= WpsCapture::kRunners; ++post) {
    GridTrend->item(post, TrendPost)->setText(QString::number(post));
    GridTrend->item(post, TrendPost)->setBackground(fixed);
    QVariantList line;
    for (const auto& odds : trend_.oddsLine(post)) line << odds.value_or(std::nan(""));
    GridTrend->item(post, OddsLine)->setData(Qt::UserRole, line);
    const auto gain = trend_.winShareGain(post);
    QTableWidgetItem* late = GridTrend->item(post, LateMoney);
    late->setText(gain ? QString::fromStdString((*gain > 0 ? "+" : "") + FormatFixed(*gain, 1))
                       : QString());
    late->setBackground(
        trend_.lateMoney(post, toteSettings_.lateMoneyPoints) ? QBrush(kLateMoneyColour) : window);
  }
  GridTrend->item(kTotalRowOfTrend, TrendPost)->setBackground(fixed);
}

void frmToteBoard::cmdAuto_Click() {
  if (cmdAuto->text().contains(QStringLiteral("ON")))
    AutoUpdateOff();
  else
    AutoUpdateOn();
}

void frmToteBoard::AutoUpdateOff() {
  cmdAuto->setText(QStringLiteral("AUTO OFF"));
  check(mnuAutoUpdate, 1);
  ToteTimer->stop();
}

void frmToteBoard::AutoUpdateOn() {
  cmdAuto->setText(QStringLiteral("AUTO ON"));
  UpdateTote();
  check(mnuAutoUpdate, 0);
  ToteTimer->start();
}

void frmToteBoard::mnuMTPAlert_Click(int index) {
  alert_ = index == 0;
  check(mnuMTPAlert, index);
}

void frmToteBoard::mnuOdds_Click(int index) {
  odds_ = static_cast<OddsChoice>(index);
  check(mnuOdds, index);
}

void frmToteBoard::mnuBoard_Click(int index) {
  source_ = static_cast<ToteSource>(index);
  check(mnuBoard, index);
}

void frmToteBoard::mnuTakeout_Click() {
  const auto answer =
      session_.port->input(kTakeoutPrompt, "", std::to_string(session_.settings.Takeout));
  if (!answer || trimSpaces(*answer).empty()) return;
  const auto takeout = ReadTakeout(*answer);
  if (!takeout) {
    session_.port->message(kTakeoutRefused, Icon::Warning);
    return;
  }
  session_.settings.Takeout = *takeout;
  WriteIni(kHandicapSection, "TAKEOUT", std::to_string(*takeout), session_.handicapFile());
  mnuTakeout->setText(QStringLiteral("Takeout = ") + QString::number(*takeout));
}

void frmToteBoard::mnuLateMoney_Click() {
  if (askFigure(kLateMoneyPrompt, toteSettings_.lateMoneyPoints, ToteSettings::kLateMoneyKey,
                kLateMoneyRefused))
    showTrend();
}

void frmToteBoard::mnuEdge_Click() {
  if (!askFigure(kEdgePrompt, toteSettings_.edgePercent, ToteSettings::kEdgeKey, kEdgeRefused))
    return;
  if (!board_.wps.empty()) computeChances();
  showBoard();
}

bool frmToteBoard::askFigure(const char* prompt, double& figure, std::string_view key,
                             const char* refused) {
  const auto answer = session_.port->input(prompt, "", ShortestDecimal(figure));
  if (!answer || trimSpaces(*answer).empty()) return false;
  const auto read = ReadToteFigure(*answer);
  if (!read) {
    session_.port->message(refused, Icon::Warning);
    return false;
  }
  figure = *read;
  WriteIni(kSettingsSection, key, ShortestDecimal(*read), session_.paths.globalSettings());
  showFigures();
  return true;
}

void frmToteBoard::showFigures() {
  mnuLateMoney->setText(QStringLiteral("Late Money = ") +
                        QString::fromStdString(ShortestDecimal(toteSettings_.lateMoneyPoints)));
  mnuEdge->setText(QStringLiteral("Edge Threshold = ") +
                   QString::fromStdString(ShortestDecimal(toteSettings_.edgePercent)) + "%");
}

void frmToteBoard::mnuMouse_Click(int index) {
  const Axis& axis = kAxes[std::size_t(index)];
  std::int16_t& value = index == 0 ? MouseX : MouseY;
  const auto answer = session_.port->input(axis.prompt, axis.title, std::to_string(value));
  if (!answer || answer->empty()) return;
  if (!IsValidPosition(*answer)) {
    session_.port->message(axis.rejected, Icon::Critical);
    return;
  }
  WriteIni(kSettingsSection, axis.writeKey, *answer, session_.paths.globalSettings());
  mnuMouse[std::size_t(index)]->setText(QString::fromLatin1(axis.name) + " = " +
                                        QString::fromStdString(*answer));
  value = ToInteger16(*answer).value_or(value);
}

void frmToteBoard::ToteTimer_Timer() {
  if (postWatch_.waiting()) {
    WatchViewerTitle();
    return;
  }
  if (!rhythm_.Tick(board_.MinutesToPost)) return;
  if (ToteTimer->interval() != rhythm_.Interval) ToteTimer->setInterval(rhythm_.Interval);
  UpdateTote();
}

void frmToteBoard::WatchViewerTitle() {
  // A search in the middle of an update would lose the viewer it is reading.
  if (!viewer_ || session_.jobs.busy()) return;
  const auto title = ViewerTitle(*viewer_, source_);
  if (!title || !postWatch_.showsNewRace(*title)) return;
  rhythm_ = ToteTimerRhythm();
  ToteTimer->setInterval(rhythm_.Interval);
  UpdateTote();
}

void frmToteBoard::showAge() {
  if (!readClock_.isValid()) {
    lblReadAgo->clear();
    AgeTimer->stop();
    return;
  }
  lblReadAgo->setText(QString::fromStdString(ReadAgoText(readClock_.elapsed() / 1000)));
  if (!AgeTimer->isActive()) AgeTimer->start();
}

}  // namespace korvane
