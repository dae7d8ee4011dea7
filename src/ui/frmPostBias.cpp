#include "ui/frmPostBias.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QShowEvent>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

#include "core/base/UserPort.h"
#include "core/db/Session.h"
#include "core/stats/PostBias.h"
#include "ui/CentreOnScreen.h"
#include "ui/FailureBox.h"
#include "ui/QtUserPort.h"
#include "ui/StatsChart.h"
#include "ui/StatsGrid.h"
#include "ui/WaitCursor.h"
#include "ui/Windows.h"
#include "ui/frmEntries.h"

namespace korvane {

frmPostBias::frmPostBias(Session& session, frmEntries& mainWindow)
    : QWidget(&mainWindow, Qt::Window),
      Grid2(new StatsGrid),
      Label1(new QLabel),
      ProgressBar1(new QProgressBar),
      chartFinish(new StatsChart),
      session_(session),
      mainWindow_(mainWindow) {
  setObjectName(QStringLiteral("frmPostBias"));
  closesOnEscape(this);
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Compute Post Bias"));

  Grid2->setObjectName(QStringLiteral("Grid2"));
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setWordWrap(true);
  Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Label1->setText(QtUserPort::displayText(PostBiasLabelText()));
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1->setTextVisible(false);
  keepPlaceWhenHidden(ProgressBar1);
  chartFinish->setObjectName(QStringLiteral("chartFinish"));

  auto* left = new QVBoxLayout;
  left->addWidget(Grid2, 0, Qt::AlignTop);
  left->addWidget(Label1, 1);
  left->addWidget(ProgressBar1);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left);
  layout->addWidget(chartFinish, 1);
}

void frmPostBias::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (event->spontaneous()) return;
  Form_Activate();
  // Placed once its tables have given it its size.
  if (!placed_) {
    fitToContent(this);
    centreOnScreen(this);
  }
  placed_ = true;
}

void frmPostBias::Form_Activate() {
  setWindowTitle(QStringLiteral("Compute Post Bias") +
                 QString::fromStdString(CaptionSuffix(session_)));
  if (!session_.db) return;
  WaitCursor hourglass;
  session_.port->pumpEvents();
  try {
    ComputePostBias();
  } catch (const std::exception& e) {
    ProgressBar1->hide();
    hourglass.release();
    session_.port->message(failureBoxText(e, "Error in ComputePostBias"), Icon::Critical);
  }
}

void frmPostBias::ComputePostBias() {
  ProgressBar1->setRange(0, 8);
  ProgressBar1->setValue(0);
  ProgressBar1->show();
  const auto shown = QtUserPort::workIn(*session_.port, nullptr, ProgressBar1);
  const PostBias bias = korvane::ComputePostBias(*session_.db->dbTrack, session_.port);
  Grid2->setCells(gridCells(bias.cells));
  Grid2->setColumnWidth(PostBias::kPost, twipsToPixels(500));
  for (int c = PostBias::kBreak; c < PostBias::kColumns; ++c)
    Grid2->setColumnWidth(c, std::max(Grid2->columnWidth(c), 64));
  Grid2->setFixedSize(Grid2->fullWidth(), Grid2->fullHeight());
  Label1->setFixedWidth(Grid2->width());
  // The explanation wraps within the table's width: the window must make room for all of it.
  Label1->setMinimumHeight(Label1->heightForWidth(Label1->width()));

  StatsChart::Bars bars;
  bars.title = QStringLiteral("Average finish position by post");
  bars.categoryAxisTitle = QStringLiteral("Post");
  bars.valueAxisTitle = QStringLiteral("Finish position (lower is better)");
  for (int post = 1; post <= 8; ++post) {
    bars.categories << QString::number(post);
    bars.values.push_back(bias.averages[static_cast<std::size_t>(post) - 1][3]);
  }
  bars.labelFormat = QStringLiteral("%.1f");
  // Eight dogs a race finish 4.5th on average; lower is better.
  bars.reference = 4.5;
  bars.referenceName = QStringLiteral("Field average (4.5)");
  chartFinish->showBars(bars);
  ProgressBar1->hide();
}

void frmPostBias::closeEvent(QCloseEvent* event) {
  event->accept();
  mainWindow_.ShowMainWindow();
}

}  // namespace korvane
