/*
 * Builds a bar chart from a Bars description and lets callers read back what it shows. showBars
 * clears the chart's old series and axes, then adds one bar set, a category axis, a value axis
 * that always spans zero, and a dashed reference line when one is given. The bar set, the value
 * axis and the present_ flags are kept as members, so barValues and valueAxis report the last
 * chart drawn. barValues returns an empty list before the first showBars.
 */
#include "ui/StatsChart.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPen>
#include <QValueAxis>
#include <algorithm>

namespace korvane {

StatsChart::StatsChart(QWidget* parent) : QChartView(new QChart, parent) {
  setRenderHint(QPainter::Antialiasing);
  chart()->setMargins(QMargins(2, 2, 2, 2));
  chart()->legend()->hide();
  setMinimumSize(240, 200);
}

QSize StatsChart::sizeHint() const {
  return {300, 250};
}

void StatsChart::showBars(const Bars& bars) {
  QChart* c = chart();
  c->removeAllSeries();
  // Axes are removed and deleted by hand; without this, each call would add new axes beside the
  // old ones.
  for (QAbstractAxis* axis : c->axes()) {
    c->removeAxis(axis);
    delete axis;
  }
  QFont titleFont = c->titleFont();
  titleFont.setBold(true);
  c->setTitleFont(titleFont);
  c->setTitle(bars.title);

  // A value the table cannot give stands at zero: a bar of no height.
  present_.clear();
  // set_ and present_ are rebuilt together, one entry per category, so barValues can tell a real
  // zero from a missing value.
  set_ = new QBarSet(bars.valueAxisTitle);
  double lo = 0;
  double hi = 0;
  bool any = false;
  for (std::size_t i = 0; i < static_cast<std::size_t>(bars.categories.size()); ++i) {
    // Fewer values than categories leaves the later bars missing, and values beyond the categories
    // are ignored. Example: categories A, B, C with values {2, nullopt} give bars 2, 0, 0 with
    // present true, false, false.
    const std::optional<double> value = i < bars.values.size() ? bars.values[i] : std::nullopt;
    present_.push_back(value.has_value());
    set_->append(value.value_or(0));
    if (!value) continue;
    // lo and hi start from the first present value rather than from zero; zero is brought in only
    // when the axis range is set.
    lo = any ? std::min(lo, *value) : *value;
    hi = any ? std::max(hi, *value) : *value;
    any = true;
  }
  // The reference widens the range so the dashed line stays inside the value axis.
  if (bars.reference) {
    lo = any ? std::min(lo, *bars.reference) : *bars.reference;
    hi = any ? std::max(hi, *bars.reference) : *bars.reference;
    any = true;
  }

  auto* series = new QBarSeries;
  series->append(set_);
  series->setBarWidth(0.6);
  c->addSeries(series);

  auto* categoryAxis = new QBarCategoryAxis;
  categoryAxis->append(bars.categories);
  categoryAxis->setTitleText(bars.categoryAxisTitle);
  c->addAxis(categoryAxis, Qt::AlignBottom);
  series->attachAxis(categoryAxis);

  valueAxis_ = new QValueAxis;
  valueAxis_->setTitleText(bars.valueAxisTitle);
  valueAxis_->setLabelFormat(bars.labelFormat);
  const double floor = std::min(lo, 0.0);
  const double top = std::max(hi, 0.0);
  // With no value at all, or only zeros, the axis gets 0..1 so that it still has a height.
  if (!any || (floor == 0 && top == 0)) {
    valueAxis_->setRange(0, 1);
  } else {
    // Adds 10% room past each extreme that lies away from zero, then rounds with applyNiceNumbers.
    // Example: values 3 and 8 give 0..8.8 before rounding, and values −2 and 5 give −2.2..5.5.
    valueAxis_->setRange(floor < 0 ? floor * 1.1 : 0, top > 0 ? top * 1.1 : 0);
    valueAxis_->applyNiceNumbers();
  }
  c->addAxis(valueAxis_, Qt::AlignLeft);
  series->attachAxis(valueAxis_);

  if (bars.reference) {
    auto* level = new QLineSeries;
    level->setName(bars.referenceName);
    // Categories sit at x = 0..n−1, so the line runs from −0.5 to n−0.5 and crosses the full width
    // of the outer bars. Example: 4 categories give −0.5 to 3.5.
    const qreal last = static_cast<qreal>(bars.categories.size()) - 0.5;
    level->append(-0.5, *bars.reference);
    level->append(last, *bars.reference);
    QPen pen(QColor(200, 40, 40));
    pen.setStyle(Qt::DashLine);
    pen.setWidthF(1.5);
    level->setPen(pen);
    c->addSeries(level);
    level->attachAxis(categoryAxis);
    level->attachAxis(valueAxis_);
    // The legend appears only when there is a reference line, and it shows only that line's name.
    c->legend()->setAlignment(Qt::AlignBottom);
    c->legend()->show();
    // The value axis already names the bars; two entries did not fit the legend's width.
    for (QLegendMarker* marker : c->legend()->markers(series)) marker->setVisible(false);
  } else {
    c->legend()->hide();
  }
}

QString StatsChart::title() const {
  return chart()->title();
}

QStringList StatsChart::categories() const {
  // Read back from the chart's own horizontal bar category axis; the list is empty when no such
  // axis exists.
  for (QAbstractAxis* axis : chart()->axes(Qt::Horizontal))
    if (auto* categories = qobject_cast<QBarCategoryAxis*>(axis)) return categories->categories();
  return {};
}

std::vector<std::optional<double>> StatsChart::barValues() const {
  std::vector<std::optional<double>> values;
  if (!set_) return values;
  for (int i = 0; i < set_->count(); ++i) {
    // A bar counts only where present_ marks it, so the zero stored for a missing value reads back
    // as nullopt.
    const bool shown =
        static_cast<std::size_t>(i) < present_.size() && present_[static_cast<std::size_t>(i)];
    values.push_back(shown ? std::optional<double>(set_->at(i)) : std::nullopt);
  }
  return values;
}

}  // namespace korvane
