#pragma once

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QLabel>
#include <QProgressBar>
#include <QWidget>
#include <string>
#include <vector>

namespace korvane::testing {

// What a person would see wrong in a window as it first opens: a control cut by the window's
// edge, two controls drawn over each other, or a label whose text does not fit. Only the
// controls a person reads are looked at (labels, grids and charts, buttons, progress bars),
// not the parts they are made of.
inline std::vector<std::string> layoutFaults(QWidget* window) {
  std::vector<QWidget*> controls;
  const auto isControl = [](QWidget* w) {
    return qobject_cast<QLabel*>(w) || qobject_cast<QAbstractScrollArea*>(w) ||
           qobject_cast<QAbstractButton*>(w) || qobject_cast<QProgressBar*>(w);
  };
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (!w->isVisibleTo(window) || !isControl(w)) continue;
    bool inner = false;
    for (QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
      inner = inner || isControl(p);
    if (!inner) controls.push_back(w);
  }
  const auto name = [](const QWidget* w) {
    return w->objectName().isEmpty() ? std::string(w->metaObject()->className())
                                     : w->objectName().toStdString();
  };
  const auto placed = [window](const QWidget* w) {
    return QRect(w->mapTo(window, QPoint(0, 0)), w->size());
  };
  std::vector<std::string> faults;
  for (std::size_t i = 0; i < controls.size(); ++i) {
    const QWidget* w = controls[i];
    if (!window->rect().contains(placed(w))) faults.push_back(name(w) + " is cut by the window");
    for (std::size_t j = i + 1; j < controls.size(); ++j)
      if (placed(w).intersects(placed(controls[j])))
        faults.push_back(name(w) + " overlaps " + name(controls[j]));
    if (const auto* label = qobject_cast<const QLabel*>(w); label && !label->text().isEmpty()) {
      const int needed =
          label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().height();
      if (needed > label->height() ||
          (!label->wordWrap() && label->sizeHint().width() > label->width()))
        faults.push_back(name(w) + " cuts its text");
    }
  }
  return faults;
}

}  // namespace korvane::testing
