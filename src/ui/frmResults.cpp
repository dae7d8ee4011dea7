#include "ui/frmResults.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCloseEvent>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <exception>
#include <string>
#include <system_error>

#include "core/base/NumberedError.h"
#include "core/base/UserPort.h"
#include "core/db/DatabaseLifecycle.h"
#include "core/db/Session.h"
#include "ui/FailureBox.h"
#include "ui/PanelStatusBar.h"
#include "ui/QtDates.h"
#include "ui/QtUserPort.h"
#include "ui/WaitCursor.h"
#include "ui/Windows.h"
#include "ui/frmEntries.h"

namespace korvane {

frmResults::frmResults(Session& session, frmEntries& mainWindow, PageFetcher fetch)
    : QDialog(&mainWindow, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                               Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint |
                               Qt::MSWindowsFixedSizeDialogHint),
      menuBar(new QMenuBar(this)),
      Calendar1(new QCalendarWidget),
      cmdDownload(new QPushButton(QStringLiteral("&Download"))),
      ProgressBar1(new QProgressBar),
      sbStatus(new PanelStatusBar),
      session_(session),
      mainWindow_(mainWindow),
      downloader_(session, std::move(fetch)) {
  setObjectName(QStringLiteral("frmResults"));
  setFixedSize(twipsToPixels(kWidthTwips), twipsToPixels(kHeightTwips));

  menuBar->setObjectName(QStringLiteral("menuBar"));
  mnuEntries = menuBar->addAction(QStringLiteral("Entries"));
  mnuEntries->setObjectName(QStringLiteral("mnuEntries"));
  mnuRefreshDB = menuBar->addAction(QStringLiteral("Refresh DB"));
  mnuRefreshDB->setObjectName(QStringLiteral("mnuRefreshDB"));

  Calendar1->setObjectName(QStringLiteral("Calendar1"));
  Calendar1->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
  cmdDownload->setObjectName(QStringLiteral("cmdDownload"));
  cmdDownload->setDefault(true);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1->setTextVisible(false);
  // The bar comes and goes with each download; the calendar should not jump with it.
  keepPlaceWhenHidden(ProgressBar1);
  ProgressBar1->hide();
  sbStatus->setObjectName(QStringLiteral("sbStatus"));

  auto* button = new QHBoxLayout;
  button->addStretch(1);
  button->addWidget(cmdDownload);
  button->addStretch(1);
  auto* work = new QVBoxLayout;
  work->setContentsMargins(8, 6, 8, 4);
  work->setSpacing(6);
  work->addWidget(Calendar1, 1);
  work->addLayout(button);
  work->addWidget(ProgressBar1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->setMenuBar(menuBar);
  layout->addLayout(work, 1);
  layout->addWidget(sbStatus);

  setWindowTitle(QStringLiteral("Download Race Results") +
                 QString::fromStdString(CaptionSuffix(session_)));

  connect(cmdDownload, &QPushButton::clicked, this, &frmResults::cmdDownload_Click);
  // A date picked with the mouse is ready to download: Enter or Space does it.
  connect(Calendar1, &QCalendarWidget::clicked, cmdDownload, [this] { cmdDownload->setFocus(); });
  connect(Calendar1, &QCalendarWidget::activated, this, &frmResults::cmdDownload_Click);
  connect(mnuEntries, &QAction::triggered, this, &QWidget::close);
  connect(mnuRefreshDB, &QAction::triggered, this, &frmResults::mnuRefreshDB_Click);
}

void frmResults::showFromMainWindow() {
  if (isVisible()) Form_Activate();
  show();
  raise();
  activateWindow();
}

void frmResults::Form_Activate() {
  setWindowTitle(QStringLiteral("Download Race Results") +
                 QString::fromStdString(CaptionSuffix(session_)));
  setFixedSize(twipsToPixels(kWidthTwips), twipsToPixels(kHeightTwips));
  // A job in progress here keeps its status and its date.
  if (jobShownHere_) return;
  sbStatus->panel(1)->setText(QStringLiteral("Ready"));
  Calendar1->setSelectedDate(toQDate(session_.today().addDays(-1)));
}

void frmResults::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) Form_Activate();
}

void frmResults::closeEvent(QCloseEvent* event) {
  // The window stays while its job runs, so that the job's messages and progress stay in view.
  if (jobShownHere_) {
    event->ignore();
    return;
  }
  event->accept();
  mainWindow_.ShowMainWindow();
}

void frmResults::reject() {
  close();
}

void frmResults::cmdDownload_Click() {
  // One job at a time on the database, whichever window started it.
  const auto ran = runWork(kResultsDownloadJob, sbStatus->panel(1), ProgressBar1,
                           "Error in Download", [this](Job& job) {
                             downloader_.Calendar1 = toCalendarDate(Calendar1->selectedDate());
                             downloader_.Download(job);
                           });
  if (ran) Calendar1->setSelectedDate(toQDate(downloader_.Calendar1));
}

void frmResults::AutoUpdateDatabase(QLabel* statusPanel, QProgressBar* progressBar) {
  runWork(kCatchUpJob, statusPanel, progressBar, "Error in AutoUpdateDatabase",
          [this](Job& job) { downloader_.AutoUpdateDatabase(job); });
}

void frmResults::mnuRefreshDB_Click() {
  auto outcome = ResultsDownloader::RefreshOutcome::Cancelled;
  const auto ran = runWork(kRefreshJob, sbStatus->panel(1), ProgressBar1, "Error in RefreshDB",
                           [&](Job& job) { outcome = downloader_.RefreshDB(job); });
  if (!ran) return;
  // Nothing changed: the database in use is open as it was.
  if (*ran && (outcome == ResultsDownloader::RefreshOutcome::Cancelled ||
               outcome == ResultsDownloader::RefreshOutcome::Failed))
    return;
  // A refresh that failed half-way has emptied or closed the database all the same: the program
  // cannot go on with it either.
  if (!*ran) {
    session_.FillingDatabase = false;
    if (session_.db) CloseTheDatabase(session_);
  }
  // The database is closed: the program ends without asking to close it again.
  mainWindow_.EndProgram();
}

std::optional<bool> frmResults::runWork(const char* name, QLabel* statusPanel,
                                        QProgressBar* progressBar, const char* procedure,
                                        const std::function<void(Job&)>& work) {
  auto job = session_.jobs.start(name, *session_.port);
  if (!job) return std::nullopt;
  jobShownHere_ = statusPanel == sbStatus->panel(1);
  enableCommands(false);
  std::string failure;
  {
    const auto shown = QtUserPort::workIn(*session_.port, statusPanel, progressBar);
    WaitCursor hourglass;
    try {
      work(*job);
    } catch (const std::exception& e) {
      failure = failureBoxText(e, procedure);
    }
    hourglass.release();
    if (!failure.empty()) {
      if (statusPanel) statusPanel->setText(QStringLiteral("Ready..."));
      if (progressBar) progressBar->hide();
      session_.port->message(failure, Icon::Critical);
    }
  }
  jobShownHere_ = false;
  enableCommands(true);
  job.reset();
  return failure.empty();
}

void frmResults::enableCommands(bool enabled) {
  cmdDownload->setEnabled(enabled);
  mnuRefreshDB->setEnabled(enabled);
  mnuEntries->setEnabled(enabled || !jobShownHere_);
}

}  // namespace korvane
