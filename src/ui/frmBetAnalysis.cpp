/*
 * Builds the bet analysis window and fills it once, from the constructor. FillBetAnalysis reads
 * the track database three times: the summary table, the stored bets for the bankroll chart, and
 * the tally by kind for the return chart. The window size is fixed only after that, so it fits the
 * filled table. Later shows only centre it the first time.
 */
#include "ui/frmBetAnalysis.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QShowEvent>
#include <QVBoxLayout>
#include <exception>

#include "core/base/UserPort.h"
#include "core/bets/BetAnalysis.h"
#include "core/db/Session.h"
#include "ui/BankrollChart.h"
#include "ui/CentreOnScreen.h"
#include "ui/FailureBox.h"
#include "ui/HelpViewer.h"
#include "ui/StatsChart.h"
#include "ui/StatsGrid.h"
#include "ui/WaitCursor.h"
#include "ui/Windows.h"

namespace korvane {

frmBetAnalysis::frmBetAnalysis(Session& session, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      session_(session),
      menuBar_(new QMenuBar(this)),
      GridBet(new StatsGrid),
      chartBankroll(new BankrollChart),
      chartReturns(new StatsChart) {
  setObjectName(QStringLiteral("frmBetAnalysis"));
  closesOnEscape(this);
  setAttribute(Qt::WA_DeleteOnClose);
  menuBar_->setObjectName(QStringLiteral("menuBar"));
  mnuHelp = menuBar_->addAction(QStringLiteral("&Help"));
  mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
  connect(mnuHelp, &QAction::triggered, this, [this] {
    HelpViewer::showTopic(this, session_.paths.helpFolder(), QStringLiteral("Betting.htm"));
  });
  GridBet->setObjectName(QStringLiteral("GridBet"));
  chartBankroll->setObjectName(QStringLiteral("chartBankroll"));
  chartReturns->setObjectName(QStringLiteral("chartReturns"));
  // The table beside the bankroll, the return of every kind below across the whole width (eleven
  // headings under their bars): no wider than the smallest screen the program runs on.
  chartReturns->setMinimumSize(560, 280);

  auto* top = new QHBoxLayout;
  top->addWidget(GridBet, 0, Qt::AlignVCenter);
  top->addWidget(chartBankroll, 1);
  auto* layout = new QVBoxLayout(this);
  layout->setMenuBar(menuBar_);
  layout->addLayout(top);
  layout->addWidget(chartReturns, 1);

  setWindowTitle(QStringLiteral("Bet Analysis") + QString::fromStdString(CaptionSuffix(session_)));
  FillBetAnalysis();
  // Must follow FillBetAnalysis, since the size hint depends on the table's fixed size.
  setFixedSize(sizeHint());
}

void frmBetAnalysis::FillBetAnalysis() {
  // Without an open database, the table and charts stay empty.
  if (!session_.db) return;
  WaitCursor hourglass;
  try {
    Database& db = *session_.db->dbTrack;
    GridBet->setCells(gridCells(korvane::FillBetAnalysis(db)));
    GridBet->setFixedSize(GridBet->fullWidth(), GridBet->fullHeight());
    const std::vector<StoredBet> bets = StoredBets(db);
    // The opening bankroll and the per-day balances both come from the same list of stored bets.
    chartBankroll->showDays(OpeningBankroll(bets), BankrollByDay(bets));

    StatsChart::Bars bars;
    bars.title = QStringLiteral("Return per dollar by bet kind");
    bars.valueAxisTitle = QStringLiteral("$ back per $1 bet");
    bars.labelFormat = QStringLiteral("%.2f");
    // A bar at 1.0 returned exactly what was staked, so bars below the line lost money.
    bars.reference = 1.0;
    bars.referenceName = QStringLiteral("Break-even");
    for (const KindTally& kind : TallyByKind(db)) {
      bars.categories << QString::fromStdString(kind.heading);
      bars.values.push_back(kind.tally.returnPerDollar());
    }
    chartReturns->showBars(bars);
  } catch (const std::exception& e) {
    // Whatever was filled before the failure stays on screen, and the box names FillBetAnalysis.
    hourglass.release();
    session_.port->message(failureBoxText(e, "FillBetAnalysis"), Icon::Critical);
  }
}

void frmBetAnalysis::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Centred on the first real show only. A restore from minimised is spontaneous and leaves the
  // window where it was.
  if (!event->spontaneous() && !placed_) centreOnScreen(this);
  placed_ = true;
}

}  // namespace korvane
