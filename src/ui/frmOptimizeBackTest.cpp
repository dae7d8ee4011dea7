/*
 * Builds and drives the optimization window. The constructor lays out the menu, the parameter and
 * factor frames, the database span, the command column, the results table and the returns chart,
 * and Form_Load then fills them from the track database. StartBacktest reads every box into a
 * BacktestForm through readForm, opens a job on the session's gate and keeps the launched run in
 * run_. While the run goes on, the poll_ timer calls showProgress to copy the sweep's progress,
 * best sets and latest finished table onto the window. runEnded shows the outcome, may add a
 * walk-forward, resets run_ and emits backtestEnded. A non-null run_ is the shared sign of a
 * running backtest, checked by Escape, close, Start and Stop alike.
 */
#include "ui/frmOptimizeBackTest.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/backtest/BacktestTexts.h"
#include "core/backtest/RaceCalendar.h"
#include "core/backtest/RaceSpan.h"
#include "core/backtest/SweepLuck.h"
#include "core/backtest/WalkForward.h"
#include "core/base/JobGate.h"
#include "core/base/Numbers.h"
#include "core/base/UserPort.h"
#include "core/db/Session.h"
#include "ui/HelpViewer.h"
#include "ui/ReturnChart.h"
#include "ui/StatsGrid.h"
#include "ui/Windows.h"

namespace korvane {

namespace {

// The fixed pixel width of every box made by box(). The best-set boxes and the Copy buttons use
// the wider kHeadingWidth so they line up with their two-line headings.
constexpr int kBoxWidth = 48;
constexpr int kHeadingWidth = 62;
// The interval of poll_ in milliseconds, so showProgress runs about ten times a second while a run
// goes.
constexpr int kPollMs = 100;

// Tool tips for the four rule check boxes. buildFactors sets a tip only where a row's tip is
// non-null, so Bet Multiple has none.
const char* const kLowPRTip =
    "If checked, then the #2 pick dog must have a PR lower than or equal to this row to enable a "
    "bet.  If both 'Low PR' and 'High PR' are checked then the #2 dog PR must be between or equal "
    "to the two values to enable a bet.";
const char* const kHighPRTip =
    "If checked, then the #2 pick dog must have a PR greater than or equal to this row to enable "
    "a bet.  If both 'Low PR' and 'High PR' are checked then the #2 dog PR must be between or "
    "equal to the two values to enable a bet.";
const char* const kLowOddsTip =
    "If checked, then odds lower than or equal to this row enable a bet.  If both 'Low Odds' and "
    "'High Odds' are checked then odds between or equal to the two values enable a bet.";
const char* const kHighOddsTip =
    "If checked, then odds greater than or equal to this row enable a bet.  If both 'Low Odds' "
    "and 'High Odds' are checked then odds between or equal to the two values enable a bet.";

// The warning that showRulesOff shows while a PR or odds rule is ticked but Always Bet is the
// mode.
constexpr const char* kRulesOffText =
    "\"Always Bet\" is on, so the ticked rules are off.  Choose Options > Selective Bet to use "
    "them.";
// Set on the current-value boxes at the start of each run, chosen by whether that run sweeps the
// weights.
constexpr const char* kSweepWeightsTip = "The weights of the iteration being replayed.";
constexpr const char* kSinglePassWeightsTip =
    "The weights this run uses: with no factor ticked it is a single pass with the 545/550 yard "
    "weights of Options > Handicapping, not the Minimum column.";

// Makes a centred, fixed-width line edit with an object name for lookup. A read-only box also
// refuses focus, so Tab skips the figures the window fills in itself.
QLineEdit* box(const char* name, const QString& text = {}, bool readOnly = false) {
  auto* edit = new QLineEdit(text);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setFixedWidth(kBoxWidth);
  edit->setAlignment(Qt::AlignCenter);
  edit->setReadOnly(readOnly);
  if (readOnly) edit->setFocusPolicy(Qt::NoFocus);
  return edit;
}

// A column heading over the boxes, on two lines where it is longer than they are wide.
QLabel* heading(const QString& text) {
  auto* label = new QLabel(text);
  label->setAlignment(Qt::AlignCenter);
  label->setWordWrap(true);
  label->setMaximumWidth(kHeadingWidth);
  return label;
}

// A frame with its boxes on a tight grid.
QGridLayout* frameGrid(QGroupBox*& frame, const char* caption, const char* name) {
  // The frame is handed back through the reference, so fraParameters or fraFactors exists before
  // the grid is filled and before setRunning enables or disables it.
  frame = new QGroupBox(QString::fromLatin1(caption));
  frame->setObjectName(QString::fromLatin1(name));
  auto* grid = new QGridLayout(frame);
  grid->setHorizontalSpacing(4);
  grid->setVerticalSpacing(3);
  return grid;
}

// qt and text convert between the core's std::string and the widgets' QString.
QString qt(const std::string& text) {
  return QString::fromStdString(text);
}

std::string text(const QLineEdit* edit) {
  return edit->text().toStdString();
}

// Reads N boxes in order, so the ten per-kind boxes of one rule row become, for example,
// bets.prLow[0] to bets.prLow[9].
template <std::size_t N>
std::array<std::string, N> texts(const std::array<QLineEdit*, N>& boxes) {
  std::array<std::string, N> out;
  for (std::size_t i = 0; i < N; ++i) out[i] = text(boxes[i]);
  return out;
}

}  // namespace

// The flags give a separate top-level window whose title bar shows only the hints named (system
// menu, minimise, close), on a fixed-size frame. menuBar is created in the initialiser so the
// menus can be added to it at once.
frmOptimizeBackTest::frmOptimizeBackTest(Session& session, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                          Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint),
      menuBar(new QMenuBar(this)),
      session_(session) {
  setObjectName(QStringLiteral("frmOptimizeBackTest"));
  // Not while a run goes on: its close asks to stop the run.
  closesOnEscape(this, [this] { return !run_; });
  // A close that closeEvent accepts destroys the window. closeEvent ignores a close while run_ is
  // set, so the object outlives the run going on inside StartBacktest.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Optimization"));

  mnuOptions = menuBar->addMenu(QStringLiteral("&Options"));
  mnuOptions->setObjectName(QStringLiteral("mnuOptions"));
  mnuAlwaysBet = mnuOptions->addAction(QStringLiteral("Always Bet"));
  mnuAlwaysBet->setObjectName(QStringLiteral("mnuAlwaysBet"));
  mnuSelectiveBet = mnuOptions->addAction(QStringLiteral("Selective Bet"));
  mnuSelectiveBet->setObjectName(QStringLiteral("mnuSelectiveBet"));
  // The two entries act as a pair kept in step by swapBetMode, not by an action group. Always Bet
  // starts ticked to match selectiveBet_ = false.
  for (QAction* mode : {mnuAlwaysBet, mnuSelectiveBet}) {
    mode->setCheckable(true);
    connect(mode, &QAction::triggered, this, [this] { swapBetMode(); });
  }
  mnuAlwaysBet->setChecked(true);
  mnuHelp = menuBar->addAction(QStringLiteral("&Help"));
  mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
  connect(mnuHelp, &QAction::triggered, this, [this] {
    HelpViewer::showTopic(this, session_.paths.helpFolder(), QStringLiteral("Optimization.htm"));
  });

  // Both builders store member pointers (the frames, the boxes, lblRulesOff) that the layout below
  // and Form_Load use, so they must run first.
  buildParameters();
  buildFactors();

  auto* fraDatabase = new QGroupBox(QStringLiteral("Database Information"));
  fraDatabase->setObjectName(QStringLiteral("fraDatabase"));
  lblNumberofRaces = new QLabel;
  lblNumberofRaces->setObjectName(QStringLiteral("lblNumberofRaces"));
  lblEarliestRaceDate = new QLabel;
  lblEarliestRaceDate->setObjectName(QStringLiteral("lblEarliestRaceDate"));
  auto* database = new QVBoxLayout(fraDatabase);
  database->addWidget(lblNumberofRaces);
  database->addWidget(lblEarliestRaceDate);

  cmdOptimize = new QPushButton(QStringLiteral("Start to Optimize Backtest"));
  cmdOptimize->setObjectName(QStringLiteral("cmdOptimize"));
  cmdOptimize->setDefault(true);
  cmdOptimize->setAutoDefault(true);
  cmdStopBackTesting = new QPushButton(QStringLiteral("Stop Backtesting"));
  cmdStopBackTesting->setObjectName(QStringLiteral("cmdStopBackTesting"));
  lblPercentComplete = new QLabel;
  lblPercentComplete->setObjectName(QStringLiteral("lblPercentComplete"));
  lblTimeFinished = new QLabel;
  lblTimeFinished->setObjectName(QStringLiteral("lblTimeFinished"));
  // Both labels keep their space while hidden. Showing them at the start of a run then cannot
  // shift the layout, whose size Form_Load freezes with them hidden.
  for (QLabel* label : {lblPercentComplete, lblTimeFinished}) {
    QSizePolicy keep = label->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    label->setSizePolicy(keep);
    label->hide();
  }
  // Reserves the width of a long date and time, so a changing finish estimate never needs more
  // room than the fixed window has.
  lblTimeFinished->setMinimumWidth(
      fontMetrics().horizontalAdvance(QStringLiteral("12/31/2008 12:59:59 PM")) + 8);
  // Stays hidden until setRunning(true) shows it.
  cmdStopBackTesting->hide();

  auto* customLabel = new QLabel(QStringLiteral("Custom Bet Option Selected"));
  cboCustomBet = new QComboBox;
  cboCustomBet->setObjectName(QStringLiteral("cboCustomBet"));
  // The combo is editable so typing renames the custom column live through textEdited and
  // customBetTyped. NoInsert keeps typed text out of the list.
  cboCustomBet->setEditable(true);
  cboCustomBet->setInsertPolicy(QComboBox::NoInsert);
  cboCustomBet->setMinimumContentsLength(18);

  GridBackTest = new StatsGrid;
  GridBackTest->setObjectName(QStringLiteral("GridBackTest"));
  GridBackTest->setCentred(true);
  GridBackTest->setSelectionMode(QAbstractItemView::NoSelection);
  chartReturns = new ReturnChart;
  chartReturns->setObjectName(QStringLiteral("chartReturns"));

  ProgressBar1 = new QProgressBar;
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1->setRange(0, 100);
  // Same reason as for the labels: the bar's row keeps its height while the bar is hidden.
  QSizePolicy keep = ProgressBar1->sizePolicy();
  keep.setRetainSizeWhenHidden(true);
  ProgressBar1->setSizePolicy(keep);
  ProgressBar1->hide();

  // The frames on the left, above the results table; the commands and the running state on the
  // right, above the chart.
  auto* controls = new QVBoxLayout;
  controls->addWidget(fraDatabase);
  controls->addWidget(customLabel);
  controls->addWidget(cboCustomBet);
  controls->addSpacing(6);
  controls->addWidget(cmdOptimize);
  controls->addWidget(cmdStopBackTesting);
  controls->addWidget(lblPercentComplete);
  controls->addWidget(lblTimeFinished);
  controls->addStretch(1);

  // Row 0 holds the parameters and the command column, row 1 the factors, row 2 the results table,
  // and row 3 the progress bar across both columns. The chart spans rows 1 and 2 of column 1, and
  // only column 1 stretches.
  auto* layout = new QGridLayout(this);
  layout->setMenuBar(menuBar);
  layout->addWidget(fraParameters, 0, 0);
  layout->addLayout(controls, 0, 1);
  layout->addWidget(fraFactors, 1, 0);
  layout->addWidget(GridBackTest, 2, 0, Qt::AlignLeft | Qt::AlignTop);
  layout->addWidget(chartReturns, 1, 1, 2, 1);
  layout->addWidget(ProgressBar1, 3, 0, 1, 2);
  layout->setColumnStretch(1, 1);

  connect(cmdOptimize, &QPushButton::clicked, this, &frmOptimizeBackTest::StartBacktest);
  connect(cmdStopBackTesting, &QPushButton::clicked, this, &frmOptimizeBackTest::StopBacktest);
  connect(cboCustomBet->lineEdit(), &QLineEdit::textEdited, this,
          &frmOptimizeBackTest::customBetTyped);
  // The timer is connected here but only started by setRunning(true) and stopped by
  // setRunning(false).
  connect(&poll_, &QTimer::timeout, this, &frmOptimizeBackTest::showProgress);

  // Runs last so that every widget it fills and sizes already exists.
  Form_Load();
}

frmOptimizeBackTest::~frmOptimizeBackTest() = default;

// Rows 1 to 5 hold one sweep factor each: a check box and Minimum, Maximum and Step boxes. Column
// 4 holds six read-only current values, the sixth being the race id in row 6. The best-set columns
// start at column 5, and rows 6 to 9 hold the RaceID range, out of sample, luck p and walk
// forward. The stretch on column 11 pushes everything to the left.
void frmOptimizeBackTest::buildParameters() {
  QGridLayout* grid = frameGrid(fraParameters, "Optimization Parameters", "fraParameters");
  const QStringList headings = {QStringLiteral("Factor"), QStringLiteral("Minimum"),
                                QStringLiteral("Maximum"), QStringLiteral("Step"),
                                QStringLiteral("Current Values")};
  for (int c = 0; c < headings.size(); ++c)
    grid->addWidget(heading(headings[c]), 0, c, c == 0 ? Qt::AlignLeft : Qt::Alignment());
  grid->setColumnStretch(11, 1);
  for (std::size_t s = 0; s < BestValues::kSets; ++s)
    grid->addWidget(heading(QString::fromLatin1(kBestSetCaptions[s])), 0, 5 + int(s));

  // A default-constructed form supplies the starting Minimum, Maximum and Step text of each
  // factor.
  const BacktestForm defaults;
  const std::array<const char*, 5> names = {"txtSpeed", "txtBreak", "txtClose", "txtClass",
                                            "txtTrouble"};
  const std::array<const char*, 6> bestNames = {"txtBestWinValue",   "txtBestWinROI",
                                                "txtBestPlaceValue", "txtBestPlaceROI",
                                                "txtBestShowValue",  "txtBestShowROI"};
  for (std::size_t f = 0; f < kSweepFactors; ++f) {
    const int row = 1 + int(f);
    ChkFactor[f] = new QCheckBox(QString::fromLatin1(kSweepFactorNames[f]));
    ChkFactor[f]->setObjectName(QStringLiteral("ChkFactor%1").arg(f));
    connect(ChkFactor[f], &QCheckBox::clicked, this, [this, f] { ChkFactor_Click(f); });
    grid->addWidget(ChkFactor[f], row, 0);
    const FactorBoxes& d = defaults.factors[f];
    const std::array<std::string, 3> values = {d.minimum, d.maximum, d.step};
    for (std::size_t i = 0; i < 3; ++i) {
      // The three boxes of a factor are named by suffix, for example txtSpeed0, txtSpeed1 and
      // txtSpeed2 for Minimum, Maximum and Step.
      const std::string name = std::string(names[f]) + std::to_string(i);
      factorBoxes(f)[i] = box(name.c_str(), qt(values[i]));
      grid->addWidget(factorBoxes(f)[i], row, 1 + int(i));
    }
  }
  for (std::size_t i = 0; i < 6; ++i) {
    txtCurrentValue[i] = box(("txtCurrentValue" + std::to_string(i)).c_str(), {}, true);
    grid->addWidget(txtCurrentValue[i], 1 + int(i), 4);
  }
  for (std::size_t s = 0; s < BestValues::kSets; ++s) {
    // Column s is the set s of bestSets(). Boxes 0 to 4 take that set's five weights, and box 5
    // takes its value, as showBest fills them.
    std::array<QLineEdit*, 6>& set = *bestSets()[s];
    for (std::size_t i = 0; i < 6; ++i) {
      set[i] = box((std::string(bestNames[s]) + std::to_string(i)).c_str(), {}, true);
      // Best-set figures get the heading width, wider than a parameter box.
      set[i]->setFixedWidth(kHeadingWidth);
      grid->addWidget(set[i], 1 + int(i), 5 + int(s));
    }
  }
  grid->addWidget(new QLabel(QStringLiteral("RaceID")), 6, 0);
  for (std::size_t i = 0; i < 2; ++i) {
    txtRaceID[i] = box(("txtRaceID" + std::to_string(i)).c_str());
    txtRaceID[i]->setFixedWidth(kBoxWidth + 12);
    grid->addWidget(txtRaceID[i], 6, 1 + int(i));
  }

  chkOutOfSample = new QCheckBox(QStringLiteral("Out of sample"));
  chkOutOfSample->setObjectName(QStringLiteral("chkOutOfSample"));
  chkOutOfSample->setToolTip(
      QStringLiteral("If checked, the weights are swept on the earlier races of the range only, "
                     "and the best sets are then scored on the later races, which the sweep never "
                     "saw: the figures in this row."));
  // Starts at 30, the share in percent of the later races held out when the option is ticked.
  txtOutOfSample = box("txtOutOfSample", QStringLiteral("30"));
  auto* share = new QLabel(QStringLiteral("% last races"));
  auto* scored = new QLabel(QStringLiteral("Scored:"));
  scored->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  grid->addWidget(chkOutOfSample, 7, 0);
  grid->addWidget(txtOutOfSample, 7, 1);
  grid->addWidget(share, 7, 2, 1, 2);
  grid->addWidget(scored, 7, 4);
  for (std::size_t s = 0; s < BestValues::kSets; ++s) {
    txtOutOfSampleValue[s] = box(("txtOutOfSampleValue" + std::to_string(s)).c_str(), {}, true);
    txtOutOfSampleValue[s]->setFixedWidth(kHeadingWidth);
    grid->addWidget(txtOutOfSampleValue[s], 7, 5 + int(s));
  }

  auto* luck = new QLabel(QStringLiteral("Luck p:"));
  luck->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  luck->setToolTip(
      QStringLiteral("The chance that a set at least this good would turn up by luck among all "
                     "the sets swept, if none of them truly beats break-even."));
  grid->addWidget(luck, 8, 4);
  for (std::size_t s = 0; s < BestValues::kSets; ++s) {
    txtLuckP[s] = box(("txtLuckP" + std::to_string(s)).c_str(), {}, true);
    txtLuckP[s]->setFixedWidth(kHeadingWidth);
    grid->addWidget(txtLuckP[s], 8, 5 + int(s));
  }

  chkWalkForward = new QCheckBox(QStringLiteral("Walk forward"));
  chkWalkForward->setObjectName(QStringLiteral("chkWalkForward"));
  chkWalkForward->setToolTip(
      QStringLiteral("If checked, the range is also split into blocks in race order; each block "
                     "from the second is bet with the best Win, Place and Show ROI sets of a "
                     "sweep on the blocks before it. The chart then shows the chained returns."));
  // Starts at 6 blocks. walkForward refuses anything below 2 or not a whole number.
  txtWalkForward = box("txtWalkForward", QStringLiteral("6"));
  auto* blocks = new QLabel(QStringLiteral("blocks"));
  lblWalkForward = new QLabel;
  lblWalkForward->setObjectName(QStringLiteral("lblWalkForward"));
  grid->addWidget(chkWalkForward, 9, 0);
  grid->addWidget(txtWalkForward, 9, 1);
  grid->addWidget(blocks, 9, 2);
  grid->addWidget(lblWalkForward, 9, 3, 1, 8);
}

// One heading per bet kind sits in columns 1 onward. Each of the five rule rows then gets its
// check box, one box per kind and a Copy button in column 11, which copies the first kind's box
// across the row.
void frmOptimizeBackTest::buildFactors() {
  QGridLayout* grid = frameGrid(fraFactors, "Optimization Factors", "fraFactors");
  for (std::size_t k = 0; k < kBetKinds; ++k)
    grid->addWidget(heading(QString::fromLatin1(kBetKindInfo[k].frameCaption)), 0, 1 + int(k));

  // Row holds references to members, so filling row.check and row.boxes in the loop below stores
  // the widgets in this object, not in the local array.
  struct Row {
    QCheckBox*& check;
    const char* caption;
    const char* name;
    std::array<QLineEdit*, 10>& boxes;
    const char* boxName;
    const char* value;
    const char* tip;
  };
  Row rows[] = {
      {chkPRLow, "Low PR", "chkPRLow", txtPRLow, "txtPRLow", "0", kLowPRTip},
      {chkPRHigh, "High PR", "chkPRHigh", txtPRHigh, "txtPRHigh", "100", kHighPRTip},
      {chkOddsLow, "Low Odds", "chkOddsLow", txtOddsLow, "txtOddsLow", "0", kLowOddsTip},
      {chkOddsHigh, "High Odds", "chkOddsHigh", txtOddsHigh, "txtOddsHigh", "100", kHighOddsTip},
      {chkBetMultiple, "Bet Multiple", "chkBetMultiple", txtBetMultiple, "txtBetMultiple", "1",
       nullptr},
  };
  for (std::size_t r = 0; r < 5; ++r) {
    Row& row = rows[r];
    row.check = new QCheckBox(QString::fromLatin1(row.caption));
    row.check->setObjectName(QString::fromLatin1(row.name));
    if (row.tip) row.check->setToolTip(QString::fromLatin1(row.tip));
    grid->addWidget(row.check, 1 + int(r), 0);
    for (std::size_t k = 0; k < kBetKinds; ++k) {
      row.boxes[k] = box((std::string(row.boxName) + std::to_string(k)).c_str(),
                         QString::fromLatin1(row.value));
      grid->addWidget(row.boxes[k], 1 + int(r), 1 + int(k));
    }
    cmdCopy[r] = new QPushButton(QStringLiteral("Copy"));
    cmdCopy[r]->setObjectName(QStringLiteral("cmdCopy%1").arg(r));
    cmdCopy[r]->setAutoDefault(false);
    cmdCopy[r]->setFixedWidth(kHeadingWidth);
    connect(cmdCopy[r], &QPushButton::clicked, this, [this, r] { cmdCopy_Click(r); });
    grid->addWidget(cmdCopy[r], 1 + int(r), 11);
  }
  grid->setColumnStretch(12, 1);
  connect(chkBetMultiple, &QCheckBox::clicked, this, &frmOptimizeBackTest::chkBetMultiple_Click);

  // The warning keeps its space while hidden, so ticking a rule cannot resize the fixed-size
  // window.
  lblRulesOff = new QLabel(QString::fromLatin1(kRulesOffText));
  lblRulesOff->setObjectName(QStringLiteral("lblRulesOff"));
  lblRulesOff->setStyleSheet(QStringLiteral("color: #b00000;"));
  QSizePolicy keep = lblRulesOff->sizePolicy();
  keep.setRetainSizeWhenHidden(true);
  lblRulesOff->setSizePolicy(keep);
  lblRulesOff->hide();
  grid->addWidget(lblRulesOff, 6, 0, 1, 12);
  // toggled rather than clicked, so a state set from code updates the warning too.
  for (QCheckBox* rule : {chkPRLow, chkPRHigh, chkOddsLow, chkOddsHigh})
    connect(rule, &QCheckBox::toggled, this, &frmOptimizeBackTest::showRulesOff);
}

// Maps a factor index to its member array in the order Speed, Break, Close, Class, Trouble. The
// index must be below 5; nothing checks it.
std::array<QLineEdit*, 3>& frmOptimizeBackTest::factorBoxes(std::size_t factor) {
  std::array<std::array<QLineEdit*, 3>*, 5> rows = {&txtSpeed, &txtBreak, &txtClose, &txtClass,
                                                    &txtTrouble};
  return *rows[factor];
}

// The array order is the column order, and showBest pairs entry s with BestValues::Set s through a
// cast. The two orders must stay the same.
std::array<std::array<QLineEdit*, 6>*, 6> frmOptimizeBackTest::bestSets() {
  return {&txtBestWinValue, &txtBestWinROI,    &txtBestPlaceValue,
          &txtBestPlaceROI, &txtBestShowValue, &txtBestShowROI};
}

// Fills the window from the track: the title suffix, the race count and dates, and the default
// From and To race ids. It then loads the custom patterns, shows the empty table and freezes the
// window at its size hint.
void frmOptimizeBackTest::Form_Load() {
  setWindowTitle(QStringLiteral("Optimization") + qt(CaptionSuffix(session_)));
  const RaceSpan span = ReadRaceSpan(*session_.db->dbTrack);
  lblNumberofRaces->setText(qt(span.numberOfRacesText()));
  lblEarliestRaceDate->setText(qt(span.datesText()));
  txtRaceID[0]->setText(QString::number(span.defaultFrom()));
  txtRaceID[1]->setText(QString::number(span.defaultTo()));

  for (const CustomPattern& pattern : CustomPatterns())
    cboCustomBet->addItem(qt(std::string(pattern.text)));
  cboCustomBet->setCurrentText(qt(std::string(kDefaultCustomPattern)));
  // The table is empty here: no question.
  backtest_.ClearBackTestGrid(true, cboCustomBet->currentText().toStdString(), *session_.port);
  showResults();
  adjustSize();
  setFixedSize(sizeHint());
}

void frmOptimizeBackTest::ChkFactor_Click(std::size_t k) {
  const bool ticked = ChkFactor[k]->isChecked();
  const auto collapse = [this](std::size_t f) {
    factorBoxes(f)[1]->setText(factorBoxes(f)[0]->text());
    factorBoxes(f)[2]->setText(QStringLiteral("1"));
  };
  if (!ticked) collapse(k);
  for (std::size_t f = 0; f < kSweepFactors; ++f) {
    if (ChkFactor[f]->isChecked() == ticked) continue;
    ChkFactor[f]->setChecked(ticked);
    if (!ticked) collapse(f);
  }
}

// Copies the first kind's box of a rule row to every other kind in that row.
void frmOptimizeBackTest::cmdCopy_Click(std::size_t row) {
  const std::array<std::array<QLineEdit*, 10>*, 5> rows = {&txtPRLow, &txtPRHigh, &txtOddsLow,
                                                           &txtOddsHigh, &txtBetMultiple};
  std::array<QLineEdit*, 10>& boxes = *rows[row];
  for (std::size_t k = 1; k < kBetKinds; ++k) boxes[k]->setText(boxes[0]->text());
}

// Unticking Bet Multiple puts every kind's multiple back to 1; ticking it leaves the boxes as they
// are.
void frmOptimizeBackTest::chkBetMultiple_Click() {
  if (chkBetMultiple->isChecked()) return;
  for (QLineEdit* multiple : txtBetMultiple) multiple->setText(QStringLiteral("1"));
}

void frmOptimizeBackTest::swapBetMode() {
  // Either entry swaps the two, the ticked one too, so exactly one stays ticked.
  selectiveBet_ = !selectiveBet_;
  mnuAlwaysBet->setChecked(!selectiveBet_);
  mnuSelectiveBet->setChecked(selectiveBet_);
  showRulesOff();
}

// The warning shows only when at least one PR or odds rule is ticked and Always Bet is the mode.
void frmOptimizeBackTest::showRulesOff() {
  const bool ticked = chkPRLow->isChecked() || chkPRHigh->isChecked() || chkOddsLow->isChecked() ||
                      chkOddsHigh->isChecked();
  lblRulesOff->setVisible(ticked && !selectiveBet_);
}

// Renames the custom column of the shown results straight away, with no run needed.
void frmOptimizeBackTest::customBetTyped(const QString& typed) {
  backtest_.results.setCustomHeader(typed.toStdString());
  showResults();
}

// Copies the boxes as raw text; checking them is left to backtest_.StartBacktest. The sweep flag
// comes from the first factor alone, which holds because ChkFactor_Click keeps all five alike. The
// walk-forward boxes are not part of the form: walkForward reads them after the run.
BacktestForm frmOptimizeBackTest::readForm() {
  BacktestForm form;
  form.from = text(txtRaceID[0]);
  form.to = text(txtRaceID[1]);
  for (std::size_t f = 0; f < kSweepFactors; ++f)
    form.factors[f] = {text(factorBoxes(f)[0]), text(factorBoxes(f)[1]), text(factorBoxes(f)[2])};
  form.sweep = ChkFactor[0]->isChecked();
  SelectiveBetForm& bets = form.bets;
  bets.selectiveBet = selectiveBet_;
  bets.lowPR = chkPRLow->isChecked();
  bets.highPR = chkPRHigh->isChecked();
  bets.lowOdds = chkOddsLow->isChecked();
  bets.highOdds = chkOddsHigh->isChecked();
  bets.betMultiple = chkBetMultiple->isChecked();
  bets.prLow = texts(txtPRLow);
  bets.prHigh = texts(txtPRHigh);
  bets.oddsLow = texts(txtOddsLow);
  bets.oddsHigh = texts(txtOddsHigh);
  bets.multiple = texts(txtBetMultiple);
  form.customPattern = cboCustomBet->currentText().toStdString();
  form.outOfSample = chkOutOfSample->isChecked();
  form.outOfSamplePercent = text(txtOutOfSample);
  return form;
}

void frmOptimizeBackTest::StartBacktest() {
  // Guards against starting a second run while one is running.
  if (run_) return;
  UserPort& port = *session_.port;
  // Refused, with nothing changed, while other work runs on the database.
  auto job = session_.jobs.start(kBacktestJob, port);
  if (!job) return;
  // A refused form returns before any widget has changed. The callback shows backtest_.best on the
  // window.
  auto prepared = backtest_.StartBacktest(readForm(), session_.settings, port,
                                          [this] { showBest(backtest_.best); });
  if (!prepared) return;
  // Stop then goes through Backtest::StopBacktest, which asks the user first. port belongs to the
  // session, which outlives the job.
  job->setStopHandler([&port] { return Backtest::StopBacktest(port); });
  setRunning(true);
  // Clears the previous run's holdout, luck, walk-forward and chart figures, which this run may
  // not give again.
  for (QLineEdit* figure : txtOutOfSampleValue) figure->clear();
  for (QLineEdit* figure : txtLuckP) figure->clear();
  lblWalkForward->clear();
  chartReturns->clearReturns();
  // run_ is set before run() so that showProgress and closeEvent see a running backtest.
  run_ = backtest_.LaunchBacktest(std::move(*prepared), session_.settings, port);
  // The weights of the run from its start: in a single pass those of the Options menu, which
  // the factor rows do not show.
  const BacktestParameters& p = run_->sweep().parameters();
  showWeights(p.combination(0));
  for (std::size_t f = 0; f < kSweepFactors; ++f)
    txtCurrentValue[f]->setToolTip(
        QString::fromLatin1(p.sweep ? kSweepWeightsTip : kSinglePassWeightsTip));
  showResults();
  // The factory gets only a session pointer and hands out a read-only connection each time it is
  // called during the run.
  const Session* session = &session_;
  // Returns once the run has ended.
  run_->run(*job, [session] { return session->readOnlyConnection(); });
  // runEnded clears run_ and shows the outcome while the job still holds the gate. Only then is
  // the job released.
  runEnded();
  job.reset();
  // A close asked for during the run waited for its end.
  if (closeAfterRun_) close();
}

void frmOptimizeBackTest::StopBacktest() {
  // Does nothing when idle. Otherwise the gate calls the stop handler set in StartBacktest.
  if (run_) session_.jobs.requestStop();
}

// While running, every input and the Options menu are disabled, so the form and the bet mode
// cannot change under the run. The wait cursor lives in hourglass_ for the run's length.
// lblPercentComplete is not hidden at the end, so the final text set by runEnded stays on show.
void frmOptimizeBackTest::setRunning(bool running) {
  cmdOptimize->setEnabled(!running);
  cboCustomBet->setEnabled(!running);
  mnuOptions->menuAction()->setEnabled(!running);
  fraParameters->setEnabled(!running);
  fraFactors->setEnabled(!running);
  cmdStopBackTesting->setVisible(running);
  if (running) {
    hourglass_.emplace();
    lblPercentComplete->clear();
    lblPercentComplete->show();
    lblTimeFinished->setText(QString::fromLatin1(kCalculatingText));
    lblTimeFinished->show();
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    poll_.start(kPollMs);
  } else {
    poll_.stop();
    lblTimeFinished->hide();
    ProgressBar1->hide();
    hourglass_.reset();
  }
}

// A set not found yet shows empty boxes rather than old weights or a starting value.
void frmOptimizeBackTest::showBest(const BestValues& best) {
  const auto sets = bestSets();
  for (std::size_t s = 0; s < BestValues::kSets; ++s) {
    const BestValues::Best& set = best[static_cast<BestValues::Set>(s)];
    // Empty until an iteration of this run has given the set: no start value, no old weights.
    for (std::size_t i = 0; i < 5; ++i)
      (*sets[s])[i]->setText(set.found ? qt(set.weights[i]) : QString());
    (*sets[s])[5]->setText(set.found ? qt(set.value) : QString());
  }
}

// Widens columns to minimums, for example column 0 to at least 92 pixels, and fixes the table at
// its full size so it never scrolls.
void frmOptimizeBackTest::showResults() {
  GridBackTest->setCells(gridCells(backtest_.results.cells()));
  // The row labels and the custom pattern need more room than the numbers.
  const int last = GridBackTest->columnCount() - 1;
  GridBackTest->setColumnWidth(0, std::max(GridBackTest->columnWidth(0), 92));
  GridBackTest->setColumnWidth(last, std::max(GridBackTest->columnWidth(last), 120));
  for (int c = 1; c < last; ++c)
    GridBackTest->setColumnWidth(c, std::max(GridBackTest->columnWidth(c), 54));
  GridBackTest->setFixedSize(GridBackTest->fullWidth(), GridBackTest->fullHeight());
}

// The weights go in factor-row order, matching the Speed to Trouble boxes.
void frmOptimizeBackTest::showWeights(const FactorWeights& w) {
  const std::array<double, 5> weights = {w.speed, w.breakAverage, w.closeAverage, w.classRating,
                                         w.troubleRating};
  for (std::size_t f = 0; f < kSweepFactors; ++f)
    txtCurrentValue[f]->setText(qt(WeightText(weights[f])));
}

// Only a sweep updates the weights. The iteration is clamped to the last combination, so with 4
// combinations and iteration 4 reported after the last one, combination 3 is shown. The results
// table is copied and redrawn only when the last finished table differs from the one shown.
void frmOptimizeBackTest::showProgress() {
  if (!run_) return;
  const WeightSweep& sweep = run_->sweep();
  const WeightSweep::Progress progress = sweep.progress();
  const BacktestParameters& p = sweep.parameters();
  if (p.sweep) showWeights(p.combination(std::min(progress.iteration, p.combinations() - 1)));
  if (progress.raceID > 0) txtCurrentValue[5]->setText(QString::number(progress.raceID));
  if (progress.processed > 0) lblPercentComplete->setText(qt(run_->percentText()));
  ProgressBar1->setValue(run_->progressValue());
  if (const auto estimate = run_->estimateText()) lblTimeFinished->setText(qt(*estimate));
  showBest(sweep.bestSoFar());
  if (const auto table = sweep.lastCompletedTable(); table && !(*table == backtest_.results)) {
    backtest_.results = *table;
    showResults();
  }
}

// outcome and p refer into run_, so everything read from them must come before run_.reset below.
void frmOptimizeBackTest::runEnded() {
  const BacktestOutcome& outcome = run_->outcome();
  const BacktestParameters& p = run_->sweep().parameters();
  backtest_.EndBacktest(*run_);
  showResults();
  showBest(backtest_.best);
  // Weights are shown after at least one finished iteration, or after a stop during any iteration.
  // For example, a stop in the first one gives 0 + 1 > 0.
  if (p.sweep && outcome.completedIterations + (outcome.stopped ? 1 : 0) > 0)
    showWeights(outcome.shownWeights);
  if (outcome.lastRace > 0) txtCurrentValue[5]->setText(QString::number(outcome.lastRace));
  if (outcome.holdoutValues)
    for (std::size_t s = 0; s < BestValues::kSets; ++s)
      txtOutOfSampleValue[s]->setText(qt((*outcome.holdoutValues)[s]));
  // The chart first gets the best sets' running returns, marked at the holdout start. A
  // walk-forward below replaces it with the chained line.
  chartReturns->showReturns(outcome.runningReturns, p.holdoutFrom);
  for (std::size_t s = 0; s < BestValues::kSets; ++s)
    txtLuckP[s]->setText(outcome.luck[s] ? qt(LuckText(*outcome.luck[s])) : QString());
  if (!outcome.luckNote.empty()) txtLuckP[0]->setToolTip(qt(outcome.luckNote));
  // Walk-forward runs only after a run that went to its end without failure, and before run_ is
  // reset, since it reads run_'s races.
  if (chkWalkForward->isChecked() && !outcome.stopped && !outcome.failure) walkForward(p);
  // Copied because the outcome goes with run_ two lines later, while the message after that still
  // needs it.
  const std::optional<std::string> failure = outcome.failure;

  // Back to idle: "100.0% COMPLETE" only for a run that went to its end.
  lblPercentComplete->setText(
      outcome.stopped || failure
          ? qt(StoppedText(outcome.processed, run_->planned(), outcome.lastRace))
          : QString::fromLatin1(kAllCompleteText));
  setRunning(false);
  run_.reset();
  // The failure message comes after the window is idle again.
  if (failure) session_.port->message(*failure, Icon::Critical);
  emit backtestEnded();
}

// Splits the races the run read, in race order, into the given number of blocks and chains the
// results. The chained ROI of each walk-forward set goes on the label, and the chained line goes
// on the chart.
void frmOptimizeBackTest::walkForward(const BacktestParameters& p) {
  const std::optional<int> blocks = ToInteger16(text(txtWalkForward));
  if (!blocks || *blocks < 2) {
    lblWalkForward->setText(
        QStringLiteral("Walk forward: the number of blocks must be 2 or more."));
    return;
  }
  const std::vector<RaceFacts> ordered =
      InRaceOrder(run_->sweep().races(), ReadRaceOrders(*session_.db->dbTrack));
  const WalkForwardResult walk = WalkForward(ordered, *blocks, p);
  QStringList totals;
  for (std::size_t k = 0; k < kWalkForwardSets.size(); ++k) {
    const BacktestKind kind = BestValues::kindOf(kWalkForwardSets[k]);
    totals << QStringLiteral("%1 %2").arg(
        QString::fromLatin1(infoOf(kind).header),
        qt(walk.chained[k].cell(BacktestResults::kPercentROI, kind)));
  }
  lblWalkForward->setText(QStringLiteral("Chained ROI: ") + totals.join(QStringLiteral(", ")));
  chartReturns->showReturns(walk.chainedLine, std::nullopt);
}

// Idle windows close at once. During a run the close is always ignored, and a confirmed close only
// sets closeAfterRun_, so StartBacktest closes the window after runEnded.
void frmOptimizeBackTest::closeEvent(QCloseEvent* event) {
  if (!run_) {
    event->accept();
    return;
  }
  // The run goes on below this close on the window thread: the window stays until it has
  // ended, then closes.
  event->ignore();
  // A second close while the first one waits for the run to stop adds nothing.
  if (closeAfterRun_) return;
  UserPort& port = *session_.port;
  if (port.ask(kCloseDuringRunQuestion, Buttons::YesNo, Icon::Question) != Answer::Yes) return;
  // StopBacktest's own question answered No keeps the window and its run.
  if (!session_.jobs.requestStop()) return;
  // Lets pending events run and gives the stop a second before the close is remembered.
  port.pumpEvents();
  port.wait(1000);
  closeAfterRun_ = true;
}

}  // namespace korvane
