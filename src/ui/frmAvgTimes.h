#pragma once

#include <QWidget>
#include <array>

#include "core/stats/PostStatistics.h"

class QAction;
class QLabel;
class QMenuBar;
class QProgressBar;
class QPushButton;

namespace korvane {

struct Session;
class frmEntries;
class StatsChart;
class StatsGrid;

// The track statistics window ("Post Adjust"): average winning times by grade and length,
// statistics by post, and the command that saves the time differences by post as the speed
// adjustments. The tables are computed each time the window is shown. The main window is
// hidden while it is open and comes back when it closes, unless a new database is being
// filled. It deletes itself when closed.
class frmAvgTimes : public QWidget {
  Q_OBJECT

 public:
  frmAvgTimes(Session& session, frmEntries& mainWindow);

  void ComputeGradeTimes();
  void ComputePostStatistics();
  // "Save Post Time Adjust": writes the 16 keys, reloads the settings and closes the window.
  void cmdSpeedAdj_Click();

  QMenuBar* menuBar;
  QAction* mnuHelp;
  StatsGrid* Grid2;  // average winning times by grade
  StatsGrid* Grid4;  // statistics by post
  QPushButton* cmdSpeedAdj;
  QProgressBar* ProgressBar1;
  // Average winning time by grade at the short and the long length; win % by post.
  std::array<StatsChart*, 2> chartGradeTimes;
  StatsChart* chartWinPercent;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void Form_Activate();
  void showGradeChart(std::size_t length, const std::array<std::optional<double>, 6>& averages);

  Session& session_;
  frmEntries& mainWindow_;
  bool placed_ = false;
  PostStatistics shown_;  // the post table as displayed: what the save writes
};

}  // namespace korvane
