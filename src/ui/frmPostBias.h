#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;

namespace korvane {

struct Session;
class frmEntries;
class StatsChart;
class StatsGrid;

// The post bias window: the average running position of each post's dogs at the break, the
// stretch, the final turn and the finish. Computed each time it is shown; nothing is written.
// The main window is hidden while it is open and comes back when it closes. It deletes itself
// when closed.
class frmPostBias : public QWidget {
  Q_OBJECT

 public:
  frmPostBias(Session& session, frmEntries& mainWindow);

  void ComputePostBias();

  StatsGrid* Grid2;
  QLabel* Label1;  // what the table means
  QProgressBar* ProgressBar1;
  StatsChart* chartFinish;  // average finish position by post

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void Form_Activate();

  Session& session_;
  frmEntries& mainWindow_;
  bool placed_ = false;
};

}  // namespace korvane
