#pragma once

#include <QTableWidgetItem>

namespace korvane {

// A grid cell that sorts the generic way of the card's grids: two numbers by value, other texts
// alphabetically without regard to case; empty cells first, then numbers, then other texts.
class GenericSortItem : public QTableWidgetItem {
 public:
  explicit GenericSortItem(const QString& text = {});

  bool operator<(const QTableWidgetItem& other) const override;

  // The comparison itself, for two cell texts.
  static bool less(const QString& a, const QString& b);
};

}  // namespace korvane
