/*
 * Paints a small line chart inside a table cell, on top of the normal item painting, from the list
 * of numbers stored in the item's UserRole data. NaN entries break the line into separate pieces,
 * and a dot marks the last value drawn.
 */
#include "ui/SparklineDelegate.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <limits>

namespace korvane {

void SparklineDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
  QStyledItemDelegate::paint(painter, option, index);
  const QVariantList values = index.data(Qt::UserRole).toList();
  // The limits start inverted, so a list that holds only NaNs leaves low above high.
  double low = std::numeric_limits<double>::infinity(), high = -low;
  for (const QVariant& v : values) {
    const double x = v.toDouble();
    if (std::isnan(x)) continue;
    low = std::min(low, x);
    high = std::max(high, x);
  }
  // Fewer than two values, or none that is a number, draws no line.
  if (values.size() < 2 || low > high) return;
  const QRectF area = QRectF(option.rect).adjusted(4, 3, -4, -3);
  // Positions are spaced by index, NaN entries included, so a gap keeps its width.
  const double step = area.width() / double(values.size() - 1);
  // A line that did not move stays in the middle of the cell.
  const auto y = [&](double x) {
    return high == low ? area.center().y()
                       : area.bottom() - (x - low) / (high - low) * area.height();
  };
  QPainterPath path;
  bool drawing = false;
  QPointF last;
  for (qsizetype i = 0; i < values.size(); ++i) {
    const double x = values[i].toDouble();
    if (std::isnan(x)) {
      drawing = false;
      continue;
    }
    // Maps low to the bottom of the inset area and high to its top.
    last = QPointF(area.left() + step * double(i), y(x));
    if (drawing)
      path.lineTo(last);
    else
      path.moveTo(last);
    drawing = true;
  }
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  painter->setPen(QPen(option.palette.color(QPalette::Text), 1.2));
  painter->drawPath(path);
  painter->setBrush(option.palette.color(QPalette::Text));
  // The dot is filled in the text colour, like the line.
  painter->drawEllipse(last, 1.8, 1.8);
  painter->restore();
}

}  // namespace korvane
