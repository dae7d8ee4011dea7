#pragma once

#include <QDialog>
#include <array>

class QGroupBox;
class QMenuBar;
class QPushButton;
class QRadioButton;

namespace korvane {

struct Session;

// The track selection shown once at start-up. However it is closed, the track of the first
// selected option becomes the session's track.
class frmStartUp : public QDialog {
  Q_OBJECT

 public:
  explicit frmStartUp(Session& session, QWidget* parent = nullptr);

  QMenuBar* menuBar;
  QGroupBox* fraTracks;
  std::array<QRadioButton*, 4> optTrack;
  QPushButton* cmdGo;

  void done(int result) override;

 private:
  void setChosenTrack();

  Session& session_;
};

}  // namespace korvane
