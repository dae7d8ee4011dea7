#pragma once

#include <QDialog>

#include "core/app/TrackCreation.h"
#include "core/results/PageFetch.h"

class QLabel;
class QProgressBar;

namespace korvane {

struct Session;

// The small window that stays on top while a track used for the first time gets its database:
// the creation's status texts and one progress step per day of the fill. It cannot be closed
// while the creation runs.
class frmCreateDB : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kWidthTwips = 7830;
  static constexpr int kHeightTwips = 1305;
  static constexpr int kFillDays = 180;
  static constexpr double kStatusPointSize = 13.5;
  static constexpr int kLabelHeightTwips = 615;

  explicit frmCreateDB(Session& session, QWidget* parent = nullptr);

  // Shows the window, runs the whole creation and closes the window. Returns how it went; the
  // person has been told of any failure.
  CreationResult StartFill(PageFetcher fetch);

  // Shows a status text whole, bold 13.5 points: on two lines where one would not hold it.
  void setStatus(const std::string& text);

  QLabel* lblStatus;
  QProgressBar* ProgressBar1;

 protected:
  void closeEvent(QCloseEvent* event) override;
  // Escape does not close it either.
  void reject() override;

 private:
  void Form_Load();
  void showStatus(const QString& text);

  // While the creation runs, the window cannot be closed.
  bool creating() const;

  Session& session_;
};

}  // namespace korvane
