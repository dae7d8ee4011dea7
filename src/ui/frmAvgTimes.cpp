/*
 * Builds the track statistics window and fills it each time it is opened. Form_Activate runs
 * ComputeGradeTimes and then ComputePostStatistics. These fill the two tables and the three charts
 * from the track database, and keep the post table in shown_. The save command is enabled only
 * after both succeed, and it writes exactly that kept table. On close, the main window, hidden by
 * the opener, is shown again.
 */
#include "ui/frmAvgTimes.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <exception>

#include "core/base/UserPort.h"
#include "core/db/Session.h"
#include "core/stats/GradeTimes.h"
#include "core/stats/SpeedAdjustments.h"
#include "core/stats/TrackStatsLayout.h"
#include "ui/CentreOnScreen.h"
#include "ui/FailureBox.h"
#include "ui/HelpViewer.h"
#include "ui/QtUserPort.h"
#include "ui/StatsChart.h"
#include "ui/StatsGrid.h"
#include "ui/WaitCursor.h"
#include "ui/Windows.h"
#include "ui/frmEntries.h"

namespace korvane {

namespace {

// Tooltip for the post table's StDev column heading, which keeps its old title although the column
// holds the first-turn figure described here.
constexpr const char* kStDevTip =
    "Not a standard deviation: 4.5 minus the average first-turn position of the dogs from this "
    "post.  Above 0 they reach the first turn ahead of the middle of an eight-dog field, below 0 "
    "behind it.";

}  // namespace

// A top-level window owned by the main window; with WA_DeleteOnClose each opening builds a new
// one.
frmAvgTimes::frmAvgTimes(Session& session, frmEntries& mainWindow)
    : QWidget(&mainWindow, Qt::Window),
      menuBar(new QMenuBar(this)),
      Grid2(new StatsGrid),
      Grid4(new StatsGrid),
      cmdSpeedAdj(new QPushButton(QStringLiteral("Save Post Time Adjust"))),
      ProgressBar1(new QProgressBar),
      chartGradeTimes{new StatsChart, new StatsChart},
      chartWinPercent(new StatsChart),
      session_(session),
      mainWindow_(mainWindow) {
  setObjectName(QStringLiteral("frmAvgTimes"));
  closesOnEscape(this);
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Post Adjust"));

  menuBar->setObjectName(QStringLiteral("menuBar"));
  mnuHelp = menuBar->addAction(QStringLiteral("&Help"));
  mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
  connect(mnuHelp, &QAction::triggered, this, [this] {
    HelpViewer::showTopic(this, session_.paths.helpFolder(),
                          QStringLiteral("Compute Track Statistics.htm"));
  });

  Grid2->setObjectName(QStringLiteral("Grid2"));
  Grid4->setObjectName(QStringLiteral("Grid4"));
  chartGradeTimes[0]->setObjectName(QStringLiteral("chartGradeTimesShort"));
  chartGradeTimes[1]->setObjectName(QStringLiteral("chartGradeTimesLong"));
  chartWinPercent->setObjectName(QStringLiteral("chartWinPercent"));
  cmdSpeedAdj->setObjectName(QStringLiteral("cmdSpeedAdj"));
  cmdSpeedAdj->setToolTip(
      QStringLiteral("This button saves the average time for each post position and length race."));
  // Stays off until Form_Activate has filled both tables, so a save can never write a table that
  // was never computed.
  cmdSpeedAdj->setEnabled(false);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1->setTextVisible(false);
  keepPlaceWhenHidden(ProgressBar1);

  // Each table with its charts beside it.
  auto* gradeRow = new QHBoxLayout;
  gradeRow->addWidget(Grid2, 0, Qt::AlignVCenter);
  gradeRow->addWidget(chartGradeTimes[0], 1);
  gradeRow->addWidget(chartGradeTimes[1], 1);
  auto* postRow = new QHBoxLayout;
  postRow->addWidget(Grid4, 0, Qt::AlignVCenter);
  postRow->addWidget(chartWinPercent, 1);
  auto* command = new QHBoxLayout;
  command->addWidget(ProgressBar1, 1);
  command->addWidget(cmdSpeedAdj);
  auto* layout = new QVBoxLayout(this);
  layout->setMenuBar(menuBar);
  layout->addLayout(gradeRow, 1);
  layout->addLayout(postRow, 1);
  layout->addLayout(command);

  connect(cmdSpeedAdj, &QPushButton::clicked, this, &frmAvgTimes::cmdSpeedAdj_Click);
}

void frmAvgTimes::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Shown again after being minimised is no new opening.
  if (event->spontaneous()) return;
  Form_Activate();
  // Sized and placed once its tables have given it its width.
  if (!placed_) {
    adjustSize();
    centreOnScreen(this);
  }
  placed_ = true;
}

void frmAvgTimes::Form_Activate() {
  setWindowTitle(QStringLiteral("Post Adjust") + QString::fromStdString(CaptionSuffix(session_)));
  cmdSpeedAdj->setEnabled(false);
  if (!session_.db) return;
  WaitCursor hourglass;
  // Tracks which step is running, so the failure box names it. For example, if
  // ComputePostStatistics throws, the box reads "Error in ComputePostStatistics" and the grade
  // table already shown stays.
  const char* procedure = "Error in ComputeGradeTimes";
  try {
    ComputeGradeTimes();
    procedure = "Error in ComputePostStatistics";
    ComputePostStatistics();
  } catch (const std::exception& e) {
    ProgressBar1->hide();
    // The hourglass is dropped before the message box, so the box is not shown under a wait
    // cursor. The save button stays disabled.
    hourglass.release();
    session_.port->message(failureBoxText(e, procedure), Icon::Critical);
    return;
  }
  cmdSpeedAdj->setEnabled(true);
}

void frmAvgTimes::ComputeGradeTimes() {
  // The bar is reset and shown before the computation starts. The value returned by workIn is held
  // until this function returns, and it routes the port's progress reports to this bar, with no
  // status text.
  ProgressBar1->setRange(0, 18);
  ProgressBar1->setValue(0);
  ProgressBar1->show();
  const auto shown = QtUserPort::workIn(*session_.port, nullptr, ProgressBar1);
  const GradeTimes times =
      korvane::ComputeGradeTimes(*session_.db->dbTrack, session_.track(), session_.port);
  Grid2->setCells(gridCells(times.cells));
  // Fixed to the full size of its cells, so the charts beside it take all the spare width.
  Grid2->setFixedSize(Grid2->fullWidth(), Grid2->fullHeight());
  showGradeChart(0, times.averages[0]);
  showGradeChart(1, times.averages[1]);
  ProgressBar1->hide();
}

void frmAvgTimes::showGradeChart(std::size_t length,
                                 const std::array<std::optional<double>, 6>& averages) {
  // length is 0 or 1 and picks both the yard length in the title and the chart. The six averages
  // pair with layout.grades by position.
  const TrackStatsLayout& layout = trackStatsLayout(session_.track());
  StatsChart::Bars bars;
  bars.title = QStringLiteral("Average winning time, %1 yards").arg(layout.lengths[length]);
  bars.categoryAxisTitle = QStringLiteral("Grade");
  bars.valueAxisTitle = QStringLiteral("Seconds");
  for (const std::string& grade : layout.grades) bars.categories << QString::fromStdString(grade);
  bars.values.assign(averages.begin(), averages.end());
  bars.labelFormat = QStringLiteral("%.2f");
  chartGradeTimes[length]->showBars(bars);
}

void frmAvgTimes::ComputePostStatistics() {
  // Kept as a member: cmdSpeedAdj_Click saves this very table rather than recomputing it.
  shown_ = korvane::ComputePostStatistics(*session_.db->dbTrack, session_.track());
  Grid4->setCells(gridCells(shown_.cells));
  // The heading is kept as it always read; what the column holds is told where it is read.
  if (QTableWidgetItem* heading = Grid4->horizontalHeaderItem(PostStatistics::kStDev))
    heading->setToolTip(QString::fromLatin1(kStDevTip));
  Grid4->setFixedSize(Grid4->fullWidth(), Grid4->fullHeight());

  StatsChart::Bars bars;
  bars.title = QStringLiteral("Win % by post");
  bars.categoryAxisTitle = QStringLiteral("Post");
  bars.valueAxisTitle = QStringLiteral("Win %");
  for (int post = 1; post <= 8; ++post) bars.categories << QString::number(post);
  // One value per post, paired by position with the categories "1" to "8".
  bars.values.assign(shown_.winPercent.begin(), shown_.winPercent.end());
  bars.labelFormat = QStringLiteral("%.0f");
  // With eight dogs a race, a post without bias wins one race in eight.
  bars.reference = 12.5;
  bars.referenceName = QStringLiteral("Even 12.5%");
  chartWinPercent->showBars(bars);
  ProgressBar1->hide();
}

void frmAvgTimes::cmdSpeedAdj_Click() {
  // Only what the window shows is saved: a table not (yet) filled saves nothing.
  if (!cmdSpeedAdj->isEnabled()) return;
  SaveSpeedAdjustments(session_, shown_);
  close();
}

void frmAvgTimes::closeEvent(QCloseEvent* event) {
  event->accept();
  // During a database fill the main window stays hidden. ShowMainWindow itself does nothing once
  // an exit has started.
  if (!session_.FillingDatabase) mainWindow_.ShowMainWindow();
}

}  // namespace korvane
