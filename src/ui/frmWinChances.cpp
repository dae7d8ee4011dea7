/*
 * Builds the Win Chances window: a row with From and To RaceID boxes, an odds checkbox and Fit,
 * above a summary, three stats grids and a calibration chart. The constructor fills the range with
 * the track's race span and shows any report that loadChanceReport returns. cmdFit_Click checks
 * the range and runs FitWinChances under a session job, with its progress sent to the status bar
 * and the progress bar. It passes a successful report to showReport, which fills the summary and
 * grids and then calls plotCalibration to replace the chart.
 */
#include "ui/frmWinChances.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QProgressBar>
#include <QPushButton>
#include <QScatterSeries>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "core/backtest/RaceSpan.h"
#include "core/base/JobGate.h"
#include "core/base/Numbers.h"
#include "core/chances/ChanceJob.h"
#include "core/chances/ChanceStore.h"
#include "core/chances/ChanceTexts.h"
#include "core/db/Session.h"
#include "ui/HelpViewer.h"
#include "ui/PanelStatusBar.h"
#include "ui/QtUserPort.h"
#include "ui/StatsGrid.h"
#include "ui/WaitCursor.h"
#include "ui/Windows.h"

namespace korvane {

namespace {

QString text(const std::string& s) {
  return QString::fromStdString(s);
}

// Makes a named StatsGrid parented to the window, passing the given column indexes as its
// left-aligned columns.
StatsGrid* grid(QWidget* parent, const char* name, std::vector<int> leftAligned) {
  auto* g = new StatsGrid(parent);
  g->setObjectName(name);
  g->setLeftAligned(std::move(leftAligned));
  return g;
}

}  // namespace

frmWinChances::frmWinChances(Session& session, QWidget* parent)
    : QWidget(parent, Qt::Window), session_(session) {
  // The window frees itself when closed, so no caller may keep a pointer to it after that.
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName("frmWinChances");
  // Not during a fit, which needs the window until it ends.
  closesOnEscape(this, [this] { return cmdFit->isEnabled(); });
  setWindowTitle(QStringLiteral("Win Chances") + text(CaptionSuffix(session_)));

  txtFromRaceID = new QLineEdit(this);
  txtFromRaceID->setObjectName("txtFromRaceID");
  txtToRaceID = new QLineEdit(this);
  txtToRaceID->setObjectName("txtToRaceID");
  chkWithOdds = new QCheckBox(QStringLiteral("With the crowd's odds"), this);
  chkWithOdds->setObjectName("chkWithOdds");
  // Checked by default, so each fit sets withOdds unless the user clears the box.
  chkWithOdds->setChecked(true);
  cmdFit = new QPushButton(QStringLiteral("&Fit"), this);
  cmdFit->setObjectName("cmdFit");
  cmdHelp = new QPushButton(QStringLiteral("&Help"), this);
  cmdHelp->setObjectName("cmdHelp");
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName("ProgressBar1");
  // Hidden until a fit starts; cmdFit_Click shows it for the fit and hides it again afterwards.
  ProgressBar1->hide();
  // This text stays only when no stored report is loaded and no fit has run.
  lblSummary = new QLabel(QStringLiteral("No win chances are fitted for this track yet."), this);
  lblSummary->setObjectName("lblSummary");
  lblSummary->setWordWrap(true);
  GridCoefficients = grid(this, "GridCoefficients", {0});
  GridEvaluation = grid(this, "GridEvaluation", {0});
  // Unlike the other two grids, the calibration grid left-aligns its first two columns.
  GridCalibration = grid(this, "GridCalibration", {0, 1});
  chartCalibration = new QChartView(this);
  chartCalibration->setObjectName("chartCalibration");
  chartCalibration->setRenderHint(QPainter::Antialiasing);
  chartCalibration->setMinimumSize(360, 320);
  StatusBar1 = new PanelStatusBar(this);
  StatusBar1->setObjectName("StatusBar1");

  auto* range = new QHBoxLayout;
  range->addWidget(new QLabel(QStringLiteral("From RaceID"), this));
  range->addWidget(txtFromRaceID);
  range->addWidget(new QLabel(QStringLiteral("To RaceID"), this));
  range->addWidget(txtToRaceID);
  range->addWidget(chkWithOdds);
  range->addWidget(cmdFit);
  range->addWidget(ProgressBar1, 1);
  range->addStretch();
  range->addWidget(cmdHelp);

  auto* tables = new QVBoxLayout;
  tables->addWidget(lblSummary);
  tables->addWidget(GridCoefficients);
  tables->addWidget(GridEvaluation);
  tables->addWidget(GridCalibration, 1);
  auto* body = new QHBoxLayout;
  // The tables take three parts of the width and the chart takes two.
  body->addLayout(tables, 3);
  body->addWidget(chartCalibration, 2);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(range);
  layout->addLayout(body, 1);
  layout->addWidget(StatusBar1);
  resize(1000, 640);

  // Both the span and the stored report are read in one try block, so if ReadRaceSpan throws, the
  // boxes stay empty and no stored report is shown.
  try {
    const RaceSpan span = ReadRaceSpan(*session_.db->dbTrack);
    txtFromRaceID->setText(QString::number(span.first));
    txtToRaceID->setText(QString::number(span.last));
    if (const auto stored = loadChanceReport(*session_.db->dbTrack)) showReport(*stored);
  } catch (const std::exception&) {
    // A track without races: nothing to offer yet; the fit tells why when asked.
  }
  connect(cmdFit, &QPushButton::clicked, this, &frmWinChances::cmdFit_Click);
  connect(cmdHelp, &QPushButton::clicked, this, [this] {
    HelpViewer::showTopic(this, session_.paths.helpFolder(), QStringLiteral("Win Chances.htm"));
  });
}

void frmWinChances::cmdFit_Click() {
  UserPort& port = *session_.port;
  // Both boxes are trimmed before parsing. If readWholeNumber rejects either one, a warning is
  // shown before any job starts; the order of from and to is not checked here.
  const auto from = readWholeNumber(txtFromRaceID->text().trimmed().toStdString());
  const auto to = readWholeNumber(txtToRaceID->text().trimmed().toStdString());
  if (!from || !to) {
    port.message("The range needs a RaceID in both boxes.", Icon::Warning);
    return;
  }
  // A null job means the session's gate refused the start, and the window is left untouched.
  auto job = session_.jobs.start(kWinChancesJob, port);
  if (!job) return;
  ChanceFitRequest request;
  request.from = *from;
  request.to = *to;
  request.withOdds = chkWithOdds->isChecked();
  // Disabling Fit also blocks Escape, because the closesOnEscape predicate tests whether Fit is
  // enabled.
  cmdFit->setEnabled(false);
  ProgressBar1->setValue(0);
  ProgressBar1->show();
  // This starts as an empty error; either the fit's result or a caught exception's text replaces
  // it before it is read.
  std::expected<ChanceReport, std::string> report = std::unexpected(std::string());
  {
    // The wait cursor and the progress routing end at the closing brace, so they are gone before
    // the job is released and the bar is hidden.
    WaitCursor hourglass;
    const auto scope = QtUserPort::workIn(port, StatusBar1->panel(1), ProgressBar1);
    try {
      report = FitWinChances(session_, *job, request);
    } catch (const std::exception& e) {
      report = std::unexpected(std::string(e.what()));
    }
    job->showReady();
  }
  // The job is released before Fit is enabled again, so the next click can start a new job.
  job.reset();
  ProgressBar1->hide();
  cmdFit->setEnabled(true);
  if (!report) {
    port.message(report.error(), Icon::Warning);
    return;
  }
  showReport(*report);
}

void frmWinChances::showReport(const ChanceReport& report) {
  std::string summary = fitSummary(report);
  // A line about left-out races is added only when leftOutText returns something.
  if (const std::string left = leftOutText(report.leftOut); !left.empty()) summary += "\n" + left;
  lblSummary->setText(text(summary));
  GridCoefficients->setCells(coefficientTable(report.model));
  GridEvaluation->setCells(evaluationTable(report.evaluation));
  GridCalibration->setCells(calibrationTable(report.evaluation));
  plotCalibration(report.evaluation);
}

void frmWinChances::plotCalibration(const ChanceEvaluation& evaluation) {
  auto* chart = new QChart;
  chart->setTitle(QStringLiteral("Calibration"));
  double top = 0.1;
  std::vector<QScatterSeries*> points;
  for (const ModelScore& m : evaluation.models) {
    // Models with no bands, and the uniform model, get no series. A model whose bands all have
    // zero runners still gets a series, but it is empty.
    if (m.bands.empty() || m.model == kUniformModel) continue;
    auto* series = new QScatterSeries;
    series->setName(text(m.model));
    series->setMarkerSize(9);
    for (const CalibrationBand& b : m.bands)
      if (b.runners > 0) {
        series->append(b.predicted, b.observed);
        top = std::max({top, b.predicted, b.observed});
      }
    points.push_back(series);
  }
  // The top is rounded up to a whole tenth and capped at 1. For example, a largest point of 0.34
  // gives ceil(3.4)/10 = 0.4 and 5 ticks (0, 0.1 … 0.4). With no points the top stays at 0.1,
  // which gives 2 ticks.
  top = std::min(1.0, std::ceil(top * 10) / 10);
  auto* diagonal = new QLineSeries;
  diagonal->setName(QStringLiteral("Diagonal"));
  diagonal->append(0, 0);
  diagonal->append(top, top);
  chart->addSeries(diagonal);
  for (QScatterSeries* s : points) chart->addSeries(s);

  // A tick at every tenth: the top is a whole tenth, so the labels stay round.
  const int ticks = std::max(2, static_cast<int>(std::lround(top * 10)) + 1);
  auto* x = new QValueAxis;
  x->setRange(0, top);
  x->setTitleText(QStringLiteral("Predicted chance"));
  x->setLabelFormat(QStringLiteral("%.1f"));
  x->setTickCount(ticks);
  auto* y = new QValueAxis;
  y->setRange(0, top);
  y->setTitleText(QStringLiteral("Observed win rate"));
  y->setLabelFormat(QStringLiteral("%.1f"));
  y->setTickCount(ticks);
  chart->addAxis(x, Qt::AlignBottom);
  chart->addAxis(y, Qt::AlignLeft);
  // Every series, including the diagonal, is attached to both axes so all of them share the same
  // 0-to-top square.
  for (QAbstractSeries* s : chart->series()) {
    s->attachAxis(x);
    s->attachAxis(y);
  }
  // The view gives up its previous chart without deleting it, so it is deleted here after the
  // swap. On the first call this is the view's default chart.
  QChart* old = chartCalibration->chart();
  chartCalibration->setChart(chart);
  delete old;
}

}  // namespace korvane
