#pragma once

#include <QStyledItemDelegate>

namespace korvane {

// Draws a small line through the numbers a cell holds under Qt::UserRole (a list of doubles,
// NaN for a gap), scaled to the cell: how a runner's odds moved over the captures.
class SparklineDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
};

}  // namespace korvane
