/*
 * Draws the running net return of the Win, Place and Show series against RaceID, and shades the
 * held-out span. Each showReturns call throws away every series and axis and rebuilds the chart
 * from its arguments. The lines_ and shade_ members keep pointers to what was drawn, so lines()
 * and shadedSpan() can read the chart back. clearReturns is showReturns with no data, which leaves
 * a title and no axes.
 */
#include "ui/ReturnChart.h"

#include <QAreaSeries>
#include <QChart>
#include <QLegend>
#include <QLineSeries>
#include <QPen>
#include <QValueAxis>
#include <algorithm>

namespace korvane {

namespace {

// Indexed like the three series passed to showReturns: Win, Place, then Show.
constexpr std::array<const char*, 3> kNames = {"Win", "Place", "Show"};
const std::array<QColor, 3> kColours = {QColor(0x1f, 0x77, 0xb4), QColor(0x2c, 0xa0, 0x2c),
                                        QColor(0xd6, 0x27, 0x28)};

}  // namespace

ReturnChart::ReturnChart(QWidget* parent) : QChartView(new QChart, parent) {
  setRenderHint(QPainter::Antialiasing);
  chart()->setMargins(QMargins(2, 2, 2, 2));
  chart()->legend()->setAlignment(Qt::AlignBottom);
  QFont small = chart()->legend()->font();
  small.setPointSizeF(small.pointSizeF() * 0.85);
  chart()->legend()->setFont(small);
  setMinimumSize(240, 200);
  clearReturns();
}

QSize ReturnChart::sizeHint() const {
  return {260, 300};
}

void ReturnChart::clearReturns() {
  showReturns({}, std::nullopt);
}

void ReturnChart::showReturns(const std::array<std::vector<ReturnPoint>, 3>& series,
                              std::optional<std::int64_t> holdoutFrom) {
  QChart* c = chart();
  // removeAllSeries deletes the series it removes, so lines_ and shade_ would be left dangling;
  // they are reset below.
  c->removeAllSeries();
  for (QAbstractAxis* axis : c->axes()) {
    c->removeAxis(axis);
    // removeAxis hands ownership back to the caller, so each removed axis is deleted here.
    delete axis;
  }
  lines_.clear();
  shade_ = nullptr;
  QFont titleFont = c->titleFont();
  titleFont.setBold(true);
  c->setTitleFont(titleFont);
  c->setTitle(QStringLiteral("Best ROI sets, race by race"));

  auto* x = new QValueAxis;
  x->setTitleText(QStringLiteral("RaceID"));
  x->setLabelFormat(QStringLiteral("%d"));
  auto* y = new QValueAxis;
  y->setTitleText(QStringLiteral("Net return ($)"));
  y->setLabelFormat(QStringLiteral("%.0f"));
  c->addAxis(x, Qt::AlignBottom);
  c->addAxis(y, Qt::AlignLeft);

  double lo = 0, hi = 0, first = 0, last = 1;
  bool any = false;
  for (std::size_t k = 0; k < series.size(); ++k) {
    if (series[k].empty()) continue;
    auto* line = new QLineSeries;
    line->setName(QString::fromLatin1(kNames[k]));
    line->setPen(QPen(kColours[k], 1.5));
    for (const ReturnPoint& p : series[k]) {
      line->append(static_cast<double>(p.raceID), p.net);
      // The first point also brings in zero, so the y range always contains the break-even line.
      lo = any ? std::min(lo, p.net) : std::min(0.0, p.net);
      hi = any ? std::max(hi, p.net) : std::max(0.0, p.net);
      any = true;
    }
    // The x range comes from the last non-empty series, in Win, Place, Show order.
    first = static_cast<double>(series[k].front().raceID);
    last = static_cast<double>(series[k].back().raceID);
    c->addSeries(line);
    line->attachAxis(x);
    line->attachAxis(y);
    lines_.push_back(line);
  }
  // Before a run there is nothing to draw: no axes either.
  x->setVisible(any);
  y->setVisible(any);
  if (!any) return;
  // Equal limits happen only when every point is zero; the range is then 0 to 1, so it still has
  // some height.
  if (hi == lo) hi = lo + 1;
  const double margin = (hi - lo) * 0.05;
  // Adds five percent of the span at each end: from -50 to 150, the range becomes -60 to 160
  // before applyNiceNumbers rounds it.
  y->setRange(lo - margin, hi + margin);
  y->applyNiceNumbers();
  x->setRange(first, std::max(last, first + 1));

  // A held-out start after the last race has no span to shade.
  if (holdoutFrom && static_cast<double>(*holdoutFrom) <= last) {
    auto* upper = new QLineSeries;
    auto* lower = new QLineSeries;
    // The band's edges use the y range after applyNiceNumbers, so the shading fills the plot from
    // top to bottom.
    upper->append(static_cast<double>(*holdoutFrom), y->max());
    upper->append(last, y->max());
    lower->append(static_cast<double>(*holdoutFrom), y->min());
    lower->append(last, y->min());
    shade_ = new QAreaSeries(upper, lower);
    // "Scored" as in the row of figures for this span; the longer name did not fit the legend.
    shade_->setName(QStringLiteral("Scored"));
    shade_->setBrush(QColor(0, 0, 0, 28));
    shade_->setPen(Qt::NoPen);
    c->addSeries(shade_);
    shade_->attachAxis(x);
    shade_->attachAxis(y);
  }
}

std::optional<std::pair<double, double>> ReturnChart::shadedSpan() const {
  // Reads the two x values of the band's upper edge, which are the held-out start and the last
  // RaceID.
  if (!shade_ || !shade_->upperSeries() || shade_->upperSeries()->count() < 2) return std::nullopt;
  return std::make_pair(shade_->upperSeries()->at(0).x(), shade_->upperSeries()->at(1).x());
}

}  // namespace korvane
