#pragma once

#include <QDialog>
#include <functional>

#include "core/results/PageFetch.h"
#include "core/results/ResultsDownloader.h"

class QAction;
class QCalendarWidget;
class QLabel;
class QMenuBar;
class QProgressBar;
class QPushButton;

namespace korvane {

struct Session;
class frmEntries;
class PanelStatusBar;

// The results window: downloads the result charts of a chosen past date, and refreshes the
// whole race database. It also runs the start-up catch-up without being shown. The work itself
// is the downloader's; the window shows it and keeps a second job from starting meanwhile.
class frmResults : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kWidthTwips = 5385;
  static constexpr int kHeightTwips = 4365;

  frmResults(Session& session, frmEntries& mainWindow, PageFetcher fetch = FetchPage);

  // Shows the window, or brings it forward when it is already open.
  void showFromMainWindow();

  // The start-up catch-up. The window is not shown then: status and progress go to the given
  // panel and bar.
  void AutoUpdateDatabase(QLabel* statusPanel, QProgressBar* progressBar);

  // True while a download, the catch-up or a refresh runs.
  bool working() const { return working_; }

  ResultsDownloader& downloader() { return downloader_; }

  QMenuBar* menuBar;
  QAction* mnuEntries;
  QAction* mnuRefreshDB;
  QCalendarWidget* Calendar1;
  QPushButton* cmdDownload;
  QProgressBar* ProgressBar1;
  PanelStatusBar* sbStatus;

 signals:
  // A job has ended and the window takes requests again.
  void workEnded();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // Escape does not close this window: it has no Cancel button.
  void reject() override;

 private:
  void Form_Activate();
  void cmdDownload_Click();
  void mnuRefreshDB_Click();
  // Runs one job with its status and progress routed to the given panel and bar, the hourglass
  // pointer on, and the commands that would start another job disabled. A failure that escapes
  // the job is shown in a box labelled with the procedure; the result is then false.
  bool runWork(QLabel* statusPanel, QProgressBar* progressBar, const char* procedure,
               const std::function<void()>& job);
  void enableCommands(bool enabled);

  Session& session_;
  frmEntries& mainWindow_;
  ResultsDownloader downloader_;
  bool working_ = false;
  bool jobShownHere_ = false;  // the running job reports on this window (not the catch-up)
};

}  // namespace korvane
