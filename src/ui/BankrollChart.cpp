#include "ui/BankrollChart.h"

#include <QChart>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QLegend>
#include <QLineSeries>
#include <QPen>
#include <QValueAxis>
#include <algorithm>

#include "core/bets/Money.h"

namespace korvane {

namespace {

constexpr qint64 kMsPerDay = 24LL * 60 * 60 * 1000;
// Date labels along the bottom, at most: more would run into each other.
constexpr qint64 kMaxDayTicks = 6;

qreal whenOf(const BankrollPoint& p) {
  const QDateTime midnight(QDate(p.date.year, p.date.month, p.date.day), QTime(0, 0));
  return static_cast<qreal>(midnight.toMSecsSinceEpoch()) + p.dayFraction * kMsPerDay;
}

}  // namespace

BankrollChart::BankrollChart(QWidget* parent)
    : QChartView(new QChart, parent),
      series_(new QLineSeries),
      dateAxis_(new QDateTimeAxis),
      valueAxis_(new QValueAxis) {
  setRenderHint(QPainter::Antialiasing);
  QChart* c = chart();
  c->setMargins(QMargins(2, 2, 2, 2));
  c->legend()->hide();
  QFont titleFont = c->titleFont();
  titleFont.setBold(true);
  c->setTitleFont(titleFont);
  c->setTitle(QStringLiteral("Bankroll after each bet"));

  QPen pen(QColor(30, 90, 170));
  pen.setWidthF(2);
  series_->setPen(pen);
  series_->setPointsVisible(true);
  c->addSeries(series_);
  dateAxis_->setFormat(QStringLiteral("M/d/yyyy"));
  dateAxis_->setTitleText(QStringLiteral("Race date"));
  c->addAxis(dateAxis_, Qt::AlignBottom);
  series_->attachAxis(dateAxis_);
  valueAxis_->setTitleText(QStringLiteral("Bankroll ($)"));
  valueAxis_->setLabelFormat(QStringLiteral("%.2f"));
  c->addAxis(valueAxis_, Qt::AlignLeft);
  series_->attachAxis(valueAxis_);
  setMinimumSize(360, 280);
}

QSize BankrollChart::sizeHint() const {
  return {380, 300};
}

void BankrollChart::showPoints(const std::vector<BankrollPoint>& points) {
  QList<QPointF> shown;
  for (const BankrollPoint& p : points) shown.append({whenOf(p), toDollars(p.bankroll)});
  series_->replace(shown);
  if (shown.isEmpty()) {
    const QDateTime today = QDateTime::currentDateTime();
    dateAxis_->setRange(today.addDays(-1), today);
    valueAxis_->setRange(0, 1);
    return;
  }
  const auto [lowX, highX] = std::minmax_element(
      shown.begin(), shown.end(), [](const QPointF& a, const QPointF& b) { return a.x() < b.x(); });
  const auto [lowY, highY] = std::minmax_element(
      shown.begin(), shown.end(), [](const QPointF& a, const QPointF& b) { return a.y() < b.y(); });
  // Whole days from the first bet's midnight, a tick on a midnight every step days: each date
  // label stands where its day begins, and the bets of a day lie between it and the next.
  const QDateTime first = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(lowX->x()));
  const QDateTime start(first.date(), QTime(0, 0));
  const qint64 spanDays =
      start.daysTo(QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(highX->x()))) + 1;
  const qint64 step = (spanDays + kMaxDayTicks - 2) / (kMaxDayTicks - 1);
  const qint64 steps = (spanDays + step - 1) / step;
  dateAxis_->setRange(start, start.addDays(steps * step));
  dateAxis_->setTickCount(static_cast<int>(steps) + 1);
  const qreal span = highY->y() - lowY->y();
  const qreal pad = span > 0 ? span * 0.1 : 1;
  valueAxis_->setRange(lowY->y() - pad, highY->y() + pad);
  valueAxis_->applyNiceNumbers();
}

}  // namespace korvane
