#pragma once

#include <QWidget>

#include "core/chances/ChanceFit.h"

class QChart;
class QChartView;
class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace korvane {

struct Session;
class PanelStatusBar;
class StatsGrid;

// "Win Chances": fits the track's win chances on a range of races (the earlier part fitted,
// the later scored), and shows the stored fit: its coefficients, each model's scores on the
// later races, and the calibration of the predicted chances against the diagonal. The fit runs
// as a job of the session's gate. It deletes itself when closed.
class frmWinChances : public QWidget {
  Q_OBJECT

 public:
  explicit frmWinChances(Session& session, QWidget* parent = nullptr);

  // "&Fit": refused while other work runs; returns once the fit has ended, the window showing
  // its progress meanwhile.
  void cmdFit_Click();

  QLineEdit* txtFromRaceID;
  QLineEdit* txtToRaceID;
  QCheckBox* chkWithOdds;
  QPushButton* cmdFit;
  QPushButton* cmdHelp;
  QLabel* lblSummary;
  StatsGrid* GridCoefficients;
  StatsGrid* GridEvaluation;
  StatsGrid* GridCalibration;
  QChartView* chartCalibration;
  QProgressBar* ProgressBar1;
  PanelStatusBar* StatusBar1;

 private:
  void showReport(const ChanceReport& report);
  void plotCalibration(const ChanceEvaluation& evaluation);

  Session& session_;
};

}  // namespace korvane
