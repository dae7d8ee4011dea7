#pragma once

#include <QStyledItemDelegate>

namespace korvane {

// Draws a cell's picture centred in the cell (the race card's post column), over the cell's
// ordinary background and selection.
class PostImageDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
};

}  // namespace korvane
