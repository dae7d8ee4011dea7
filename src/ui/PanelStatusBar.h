#pragma once

#include <QStatusBar>

class QLabel;
class QTimer;

namespace korvane {

// A status bar of two panels: panel 1 holds status texts, panel 2 the time of day, kept
// current every second in the locale's short time format.
class PanelStatusBar : public QStatusBar {
  Q_OBJECT

 public:
  explicit PanelStatusBar(QWidget* parent = nullptr);

  // Panels are numbered from 1.
  QLabel* panel(int number) const;

 private:
  void showTime();

  QLabel* panel1_;
  QLabel* panel2_;
  QTimer* clock_;
};

}  // namespace korvane
