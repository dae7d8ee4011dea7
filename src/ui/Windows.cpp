#include "ui/Windows.h"

#include <QApplication>
#include <QLayout>
#include <QPointer>
#include <QScreen>
#include <QShortcut>
#include <QWidget>
#include <algorithm>
#include <exception>

namespace korvane {

namespace {

// Menus and tool tips are windows to Qt but not to the person.
bool isForm(const QWidget* w) {
  const Qt::WindowType type = w->windowType();
  return w->isWindow() && type != Qt::Popup && type != Qt::ToolTip && type != Qt::Desktop;
}

}  // namespace

void closesOnEscape(QWidget* window, std::function<bool()> allowed) {
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), window);
  escape->setObjectName(QStringLiteral("escapeCloses"));
  escape->setContext(Qt::WindowShortcut);
  QObject::connect(escape, &QShortcut::activated, window, [window, allowed = std::move(allowed)] {
    if (!allowed || allowed()) window->close();
  });
}

bool UnloadAllForms(bool activeFirst) {
  try {
    if (activeFirst) {
      if (QWidget* active = QApplication::activeWindow()) active->close();
    }
    // Closing one window may delete another: hold them by guarded pointers.
    QList<QPointer<QWidget>> windows;
    for (QWidget* w : QApplication::topLevelWidgets()) windows.append(w);
    // Hidden windows are still open (a window hides the main one while it works): close them too.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
      if (*it && isForm(*it)) (*it)->close();
    for (QWidget* w : QApplication::topLevelWidgets())
      if (isForm(w) && w->isVisible()) return false;
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

QString ScreenResolution() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return QStringLiteral("0 X 0");
  const QSize size = screen->size();
  return QStringLiteral("%1 X %2").arg(size.width()).arg(size.height());
}

std::optional<int> resolutionWidth(const QString& resolution) {
  // The whole number before " X ": a cut to a fixed count of characters would misread
  // widths of five digits.
  const QString width = resolution.section(QLatin1Char('X'), 0, 0).trimmed();
  bool ok = false;
  const int value = width.toInt(&ok);
  if (!ok) return std::nullopt;
  return value;
}

void fitToContent(QWidget* window) {
  if (QLayout* layout = window->layout()) layout->activate();
  const QSize wanted = window->sizeHint().expandedTo(window->minimumSizeHint());
  const QRect free = window->screen()->availableGeometry();
  window->resize(
      wanted.boundedTo(QSize(std::min(1024, free.width()), std::min(768, free.height()))));
}

void keepPlaceWhenHidden(QWidget* widget) {
  QSizePolicy policy = widget->sizePolicy();
  policy.setRetainSizeWhenHidden(true);
  widget->setSizePolicy(policy);
}

}  // namespace korvane
