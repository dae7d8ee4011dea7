#pragma once

#include <QGroupBox>
#include <array>

#include "core/base/CalendarDate.h"
#include "core/handicap/EntriesUrl.h"

class QCalendarWidget;
class QPushButton;
class QRadioButton;

namespace korvane {

// The main window's "Download Race Entries" frame: the date and the card of the program to
// download, and the button that starts it. A click on a date moves the focus to the button; a
// double-click on a date downloads at once.
class DownloadFrame : public QGroupBox {
  Q_OBJECT

 public:
  explicit DownloadFrame(QWidget* parent = nullptr);

  QCalendarWidget* Calendar1;
  std::array<QRadioButton*, 2> optTOD;  // 0 "Afternoon", 1 "Evening"
  QPushButton* cmdDownload;

  CalendarDate date() const;
  void setDate(const CalendarDate& date);
  CardTime timeOfDay() const;

 signals:
  // The person asked for the program of the chosen date and card.
  void downloadRequested();
};

}  // namespace korvane
