#include "ui/CentreOnScreen.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace korvane {

void centreOnScreen(QWidget* window) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  QRect frame = window->frameGeometry();
  frame.moveCenter(screen->availableGeometry().center());
  // A window taller than the screen keeps its title bar in view.
  frame.moveTop(std::max(frame.top(), screen->availableGeometry().top()));
  window->move(frame.topLeft());
}

}  // namespace korvane
