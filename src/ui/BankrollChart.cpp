/*
 * Draws the end-of-day bankroll as a line over a category axis of dates and a dollar value axis.
 * The constructor builds the chart and a hidden "No bets yet" label over the viewport. showDays
 * rebuilds the points and labels from scratch each time, and swaps the axes for the label when
 * there are no days. resizeEvent keeps the label over the viewport.
 */
#include "ui/BankrollChart.h"

#include <QCategoryAxis>
#include <QChart>
#include <QLabel>
#include <QLegend>
#include <QLineSeries>
#include <QPen>
#include <QResizeEvent>
#include <QValueAxis>
#include <algorithm>

#include "core/bets/Money.h"

namespace korvane {

namespace {

// Day labels along the bottom, at most: more would run into each other.
constexpr int kMostLabels = 6;

}  // namespace

// The label is a child of the viewport, so it paints over the chart area.
BankrollChart::BankrollChart(QWidget* parent)
    : QChartView(new QChart, parent),
      series_(new QLineSeries),
      dayAxis_(new QCategoryAxis),
      valueAxis_(new QValueAxis),
      lblNoBets_(new QLabel(QString::fromLatin1(kNoBetsText), viewport())) {
  setRenderHint(QPainter::Antialiasing);
  QChart* c = chart();
  c->setMargins(QMargins(2, 2, 2, 2));
  c->legend()->hide();
  QFont titleFont = c->titleFont();
  titleFont.setBold(true);
  c->setTitleFont(titleFont);
  c->setTitle(QStringLiteral("Bankroll at the end of each day"));

  QPen pen(QColor(30, 90, 170));
  pen.setWidthF(2);
  series_->setPen(pen);
  series_->setPointsVisible(true);
  // The series must be in the chart before attachAxis can bind it to an axis.
  c->addSeries(series_);
  dayAxis_->setTitleText(QStringLiteral("Race date"));
  // Each label sits on its point's x value rather than between category bounds.
  dayAxis_->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
  c->addAxis(dayAxis_, Qt::AlignBottom);
  series_->attachAxis(dayAxis_);
  valueAxis_->setTitleText(QStringLiteral("Bankroll ($)"));
  valueAxis_->setLabelFormat(QStringLiteral("%.2f"));
  c->addAxis(valueAxis_, Qt::AlignLeft);
  series_->attachAxis(valueAxis_);

  lblNoBets_->setObjectName(QStringLiteral("lblNoBets"));
  lblNoBets_->setAlignment(Qt::AlignCenter);
  lblNoBets_->hide();
  setMinimumSize(360, 280);
}

QSize BankrollChart::sizeHint() const {
  return {380, 300};
}

void BankrollChart::resizeEvent(QResizeEvent* event) {
  QChartView::resizeEvent(event);
  // The label fills the whole viewport so its text stays centred after any resize.
  lblNoBets_->setGeometry(viewport()->rect());
}

QStringList BankrollChart::dayLabels() const {
  return dayAxis_->categoriesLabels();
}

void BankrollChart::showDays(std::optional<Cents> opening, const std::vector<BankrollDay>& days) {
  // Old categories must be removed one by one; left in place, they would mix with the new ones.
  for (const QString& label : dayAxis_->categoriesLabels()) dayAxis_->remove(label);
  const bool none = days.empty();
  lblNoBets_->setVisible(none);
  dayAxis_->setVisible(!none);
  valueAxis_->setVisible(!none);
  if (none) {
    // With no days the old points are cleared, and the label stands alone.
    series_->clear();
    return;
  }

  // One point a day, evenly spaced; the starting balance stands before the first day.
  QList<QPointF> shown;
  QStringList labels;
  if (opening) {
    // The opening balance takes x=0, so the first day lands at x=1; without an opening it lands at
    // 0.
    shown.append({0, toDollars(*opening)});
    labels << QStringLiteral("Start");
  }
  for (const BankrollDay& day : days) {
    // x is the point's index, so gaps between dates do not change the spacing.
    shown.append({qreal(shown.size()), toDollars(day.bankroll)});
    labels << QString::fromStdString(day.date.text());
  }
  series_->replace(shown);

  const int points = int(shown.size());
  // This is the ceiling of points over 6. For example, 14 points give a step of 3 and label
  // indices 0, 3, 6, 9 and 12; six or fewer points label every one.
  const int step = (points + kMostLabels - 1) / kMostLabels;
  for (int i = 0; i < points; i += step) dayAxis_->append(labels[i], i);
  // Half a step of room on each side keeps the first and last points off the axis ends.
  dayAxis_->setStartValue(-0.5);
  dayAxis_->setRange(-0.5, points - 0.5);

  const auto [low, high] = std::minmax_element(
      shown.begin(), shown.end(), [](const QPointF& a, const QPointF& b) { return a.y() < b.y(); });
  const qreal span = high->y() - low->y();
  // The range is padded by 10% of the spread, so 100..200 becomes 90..210 before applyNiceNumbers
  // adjusts it. A flat line gets one dollar of padding so the range is not empty.
  const qreal pad = span > 0 ? span * 0.1 : 1;
  valueAxis_->setRange(low->y() - pad, high->y() + pad);
  valueAxis_->applyNiceNumbers();
}

}  // namespace korvane
