/*
 * Sorts table cells by handing both texts to less, which ranks each text's kind first and only
 * then its value or letters.
 */
#include "ui/GenericSortItem.h"

namespace korvane {

namespace {

// 0 empty, 1 number, 2 other text.
int kindOf(const QString& text, double& number) {
  // Trimming lets " 12 " count as the number 12 and a cell of spaces count as empty.
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return 0;
  bool ok = false;
  number = trimmed.toDouble(&ok);
  return ok ? 1 : 2;
}

}  // namespace

GenericSortItem::GenericSortItem(const QString& text) : QTableWidgetItem(text) {}

bool GenericSortItem::operator<(const QTableWidgetItem& other) const {
  return less(text(), other.text());
}

bool GenericSortItem::less(const QString& a, const QString& b) {
  double x = 0, y = 0;
  const int ka = kindOf(a, x), kb = kindOf(b, y);
  // Mixed kinds order by kind alone, so "" comes before "7" and "7" before "abc".
  if (ka != kb) return ka < kb;
  if (ka == 1) return x < y;
  // Two other texts, or two empty cells, fall back to a case-insensitive comparison of the
  // untrimmed texts.
  return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}

}  // namespace korvane
