/*
 * Paints item view cells in two passes. The style draws the cell's background and selection with
 * its icon and text removed, then the cell's decoration pixmap is drawn centred at its own size.
 */
#include "ui/PostImageDelegate.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>

namespace korvane {

void PostImageDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
  QStyleOptionViewItem background = option;
  initStyleOption(&background, index);
  background.icon = QIcon();
  // With the icon, the decoration flag and the text cleared, the style draws only the background
  // and selection, so the picture is neither drawn twice nor pushed to one side.
  background.features &= ~QStyleOptionViewItem::HasDecoration;
  background.text.clear();
  const QWidget* widget = option.widget;
  QStyle* style = widget ? widget->style() : QApplication::style();
  style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);

  const QPixmap picture = index.data(Qt::DecorationRole).value<QPixmap>();
  // A cell with no pixmap keeps just its background.
  if (picture.isNull()) return;
  // The device-independent size keeps a high-DPI pixmap at its logical size.
  QRect place(QPoint(), picture.deviceIndependentSize().toSize());
  place.moveCenter(option.rect.center());
  painter->drawPixmap(place, picture);
}

}  // namespace korvane
