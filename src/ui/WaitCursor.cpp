/*
 * Sets the wait cursor when built and restores it once, at release or in the destructor.
 */
#include "ui/WaitCursor.h"

#include <QApplication>

namespace korvane {

WaitCursor::WaitCursor() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor() {
  release();
}

void WaitCursor::release() {
  if (!active_) return;
  active_ = false;
  QApplication::restoreOverrideCursor();
}

}  // namespace korvane
