#pragma once

#include <QTextBrowser>
#include <QWidget>

#include "ui/HelpViewer.h"

namespace korvane::testing {

// The help viewer a window opened, if any.
inline HelpViewer* openHelp(QWidget* owner) {
  return owner->findChild<HelpViewer*>(QString(), Qt::FindDirectChildrenOnly);
}

}  // namespace korvane::testing
