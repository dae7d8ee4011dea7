/*
 * Builds the download frame's calendar, its two time-of-day buttons and the download button,
 * stacked vertically with a stretch below. Both a calendar activation and a button click are
 * turned into the one downloadRequested signal. date, setDate and timeOfDay read or set the
 * controls on demand through the QtDates conversions, so the frame keeps no copy of the person's
 * choice.
 */
#include "ui/DownloadFrame.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "ui/QtDates.h"

namespace korvane {

DownloadFrame::DownloadFrame(QWidget* parent)
    : QGroupBox(QStringLiteral("Download Race Entries"), parent),
      Calendar1(new QCalendarWidget),
      optTOD{new QRadioButton(QStringLiteral("Afternoon")),
             new QRadioButton(QStringLiteral("Evening"))},
      cmdDownload(new QPushButton(QStringLiteral("&Download"))) {
  setObjectName(QStringLiteral("fraDownload"));
  Calendar1->setObjectName(QStringLiteral("Calendar1"));
  Calendar1->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
  Calendar1->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
  Calendar1->setGridVisible(true);
  optTOD[0]->setObjectName(QStringLiteral("optTOD0"));
  optTOD[1]->setObjectName(QStringLiteral("optTOD1"));
  // Evening starts checked, so one of the two buttons is on from the start and timeOfDay never
  // meets a state with neither checked.
  optTOD[1]->setChecked(true);
  cmdDownload->setObjectName(QStringLiteral("cmdDownload"));
  cmdDownload->setToolTip(QStringLiteral("Click this to download and handicap a race"));

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Calendar1);
  auto* times = new QHBoxLayout;
  times->addWidget(optTOD[0]);
  times->addWidget(optTOD[1]);
  layout->addLayout(times);
  layout->addWidget(cmdDownload);
  layout->addStretch(1);

  // A single click only moves the focus, so Enter or Space then presses the download button. The
  // button is the context object, so the connection ends when the button goes.
  connect(Calendar1, &QCalendarWidget::clicked, cmdDownload,
          [this] { cmdDownload->setFocus(Qt::OtherFocusReason); });
  connect(Calendar1, &QCalendarWidget::activated, this, &DownloadFrame::downloadRequested);
  connect(cmdDownload, &QPushButton::clicked, this, &DownloadFrame::downloadRequested);
}

CalendarDate DownloadFrame::date() const {
  return toCalendarDate(Calendar1->selectedDate());
}

void DownloadFrame::setDate(const CalendarDate& date) {
  Calendar1->setSelectedDate(toQDate(date));
}

// Any state but Afternoon checked counts as Evening.
CardTime DownloadFrame::timeOfDay() const {
  return optTOD[0]->isChecked() ? CardTime::Afternoon : CardTime::Evening;
}

}  // namespace korvane
