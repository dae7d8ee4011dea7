#pragma once

#include <QDialog>
#include <functional>
#include <optional>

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

  ResultsDownloader& downloader() { return downloader_; }

  QMenuBar* menuBar;
  QAction* mnuEntries;
  QAction* mnuRefreshDB;
  QCalendarWidget* Calendar1;
  QPushButton* cmdDownload;
  QProgressBar* ProgressBar1;
  PanelStatusBar* sbStatus;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // Escape closes the window as its close box does (refused while its job runs).
  void reject() override;

 private:
  void Form_Activate();
  void cmdDownload_Click();
  void mnuRefreshDB_Click();
  // Runs one job of the session's gate with its status and progress routed to the given panel
  // and bar, the hourglass pointer on, and this window's commands disabled. nullopt when the
  // gate refused it (another job runs); false when a failure escaped the job, which is then
  // shown in a box labelled with the procedure.
  std::optional<bool> runWork(const char* name, QLabel* statusPanel, QProgressBar* progressBar,
                              const char* procedure, const std::function<void(Job&)>& work);
  void enableCommands(bool enabled);

  Session& session_;
  frmEntries& mainWindow_;
  ResultsDownloader downloader_;
  bool jobShownHere_ = false;  // a job runs and reports on this window (not the catch-up)
};

}  // namespace korvane
