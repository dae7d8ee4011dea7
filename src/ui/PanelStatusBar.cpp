/*
 * Builds a status bar of a stretching text panel and a fixed clock panel, with a timer that
 * rewrites the clock every second. panel(n) hands out either label for callers to write into.
 */
#include "ui/PanelStatusBar.h"

#include <QLabel>
#include <QLocale>
#include <QTime>
#include <QTimer>

namespace korvane {

PanelStatusBar::PanelStatusBar(QWidget* parent)
    : QStatusBar(parent),
      panel1_(new QLabel(this)),
      panel2_(new QLabel(this)),
      clock_(new QTimer(this)) {
  setSizeGripEnabled(false);
  setContentsMargins(2, 0, 4, 2);
  panel1_->setObjectName(QStringLiteral("Panel1"));
  panel2_->setObjectName(QStringLiteral("Panel2"));
  panel1_->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  panel2_->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  panel2_->setAlignment(Qt::AlignCenter);
  panel2_->setMinimumWidth(90);
  addWidget(panel1_, 1);
  addPermanentWidget(panel2_);
  // The time is shown once at the start, since the timer's first tick comes only after a second.
  showTime();
  connect(clock_, &QTimer::timeout, this, &PanelStatusBar::showTime);
  clock_->start(1000);
}

QLabel* PanelStatusBar::panel(int number) const {
  // Any number but 2 gives panel 1, so 0 or 3 still return a label rather than null.
  return number == 2 ? panel2_ : panel1_;
}

void PanelStatusBar::showTime() {
  panel2_->setText(QLocale().toString(QTime::currentTime(), QLocale::ShortFormat));
}

}  // namespace korvane
