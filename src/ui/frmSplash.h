#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class QTimer;

namespace korvane {

class LogoPicture;

// The splash shown while the track database opens. It stays at least the timer's interval
// and until the main window reports that it is ready, whichever comes last.
class frmSplash : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kMinimumShowMs = 3000;

  // mainWindow is enabled again when the splash goes.
  explicit frmSplash(QWidget* mainWindow, int minimumShowMs = kMinimumShowMs);

  void ShowSplash();
  void ReadyToWork();
  void HideSplash();

  bool ReadyFlag = false;   // the main window is ready
  bool TimeUpFlag = false;  // the minimum display time has passed

  LogoPicture* picLogo;
  QLabel* lblProductName;
  QLabel* lblVersion;
  QLabel* lblCompany;
  QLabel* lblCopyright;
  QTimer* SplashTimer;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void SplashTimer_Timer();

  QPointer<QWidget> mainWindow_;
  int minimumShowMs_;
};

}  // namespace korvane
