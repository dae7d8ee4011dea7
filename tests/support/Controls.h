#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <stdexcept>
#include <vector>

namespace korvane::testing {

// A control of a window found by its object name, as the windows name their controls, instead
// of through the window's members. The search goes down the window's parts but not into the
// other windows it owns (its dialogs); a path "fraDownload/Calendar1" names the part first.
// A control that is not there fails the test (the lookup throws).
template <typename Control = QWidget>
Control* control(const QObject& window, const QString& path) {
  const QObject* at = &window;
  const QStringList names = path.split(QLatin1Char('/'));
  for (qsizetype i = 0; i < names.size(); ++i) {
    const QObject* found = nullptr;
    std::vector<const QObject*> level = {at};
    while (!found && !level.empty()) {
      std::vector<const QObject*> next;
      for (const QObject* parent : level) {
        for (const QObject* child : parent->children()) {
          const auto* widget = qobject_cast<const QWidget*>(child);
          // Menus are windows of their own kind, and hold the window's menu entries.
          if (widget && widget->isWindow() && widget->windowType() != Qt::Popup) continue;
          if (child->objectName() == names[i] &&
              (i + 1 < names.size() || qobject_cast<const Control*>(child))) {
            found = child;
            break;
          }
          next.push_back(child);
        }
        if (found) break;
      }
      level = std::move(next);
    }
    if (!found)
      throw std::runtime_error("no control " + path.toStdString() + " in " +
                               window.objectName().toStdString());
    at = found;
  }
  return qobject_cast<Control*>(const_cast<QObject*>(at));
}

}  // namespace korvane::testing
