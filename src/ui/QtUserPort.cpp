/*
 * Implements the user port with Qt widgets. Messages, questions and inputs are converted from
 * UTF-8, with CR LF made LF, and passed to the virtual showBox and showInput, which run modal
 * dialogs owned by boxOwner. Status texts and progress follow the current Route, set directly with
 * setWorkWindow or for a scope with workIn, whose WorkWindowScope restores the previous route when
 * it ends. Boxes without a title take theirs from the title source.
 */
#include "ui/QtUserPort.h"

#include <algorithm>

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QTimer>

#include "core/base/Product.h"

namespace korvane {

namespace {

// Icon::None, and any value not listed, gives a box with no icon.
QMessageBox::Icon boxIcon(Icon icon) {
  switch (icon) {
    case Icon::Information:
      return QMessageBox::Information;
    case Icon::Warning:
      return QMessageBox::Warning;
    case Icon::Critical:
      return QMessageBox::Critical;
    case Icon::Question:
      return QMessageBox::Question;
    case Icon::None:
      break;
  }
  return QMessageBox::NoIcon;
}

}  // namespace

// Until setTitleSource is called, boxes without a title show the product name.
QtUserPort::QtUserPort() : appTitle_([] { return std::string(kProductName); }) {}

void QtUserPort::setTitleSource(std::function<std::string()> appTitle) {
  appTitle_ = std::move(appTitle);
}

void QtUserPort::setWorkWindow(QLabel* statusPanel, QProgressBar* progressBar) {
  // Setting a label also clears any status function, since status prefers the function.
  route_ = {statusPanel, {}, progressBar};
}

void QtUserPort::setWorkWindow(std::function<void(const QString&)> showStatus,
                               QProgressBar* progressBar) {
  route_ = {nullptr, std::move(showStatus), progressBar};
}

QtUserPort::WorkWindowScope QtUserPort::workIn(UserPort& port, QLabel* statusPanel,
                                               QProgressBar* progressBar) {
  // The scope restores whatever route was in place when it began, so nested scopes unwind
  // correctly as locals end in reverse order.
  return WorkWindowScope(port, {statusPanel, {}, progressBar});
}

QtUserPort::WorkWindowScope QtUserPort::workIn(UserPort& port,
                                               std::function<void(const QString&)> showStatus,
                                               QProgressBar* progressBar) {
  return WorkWindowScope(port, {nullptr, std::move(showStatus), progressBar});
}

QString QtUserPort::displayText(std::string_view text) {
  QString shown = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return shown;
}

QString QtUserPort::titleOr(std::string_view title) const {
  if (!title.empty()) return displayText(title);
  // An empty title function falls back to the product name as well.
  return QString::fromStdString(appTitle_ ? appTitle_() : std::string(kProductName));
}

void QtUserPort::message(std::string_view text, Icon icon, std::string_view title) {
  showBox({displayText(text), titleOr(title), icon, Buttons::OK});
}

Answer QtUserPort::ask(std::string_view text, Buttons buttons, Icon icon, std::string_view title) {
  return showBox({displayText(text), titleOr(title), icon, buttons});
}

Answer QtUserPort::askToDiscard(std::string_view text, Buttons buttons, Icon icon,
                                std::string_view title) {
  // The trailing true makes No or Cancel the default button.
  return showBox({displayText(text), titleOr(title), icon, buttons, true});
}

std::optional<std::string> QtUserPort::input(std::string_view prompt, std::string_view title,
                                             std::string_view defaultText) {
  // A cancelled input gives nullopt; otherwise the text is converted back to a UTF-8 string.
  const auto answer = showInput(displayText(prompt), titleOr(title), displayText(defaultText));
  if (!answer) return std::nullopt;
  return answer->toStdString();
}

void QtUserPort::status(std::string_view text) {
  // A function route wins over a label. With neither, or with a label that has since been deleted,
  // which the QPointer turns to null, the text is dropped.
  if (route_.showStatus)
    route_.showStatus(displayText(text));
  else if (route_.statusPanel)
    route_.statusPanel->setText(displayText(text));
}

void QtUserPort::progress(int value, int maximum) {
  QProgressBar* bar = route_.progressBar;
  if (!bar) return;
  // A negative maximum hides the bar. Otherwise value is clamped, so progress(12, 10) shows 10 of
  // 10; a maximum of 0 makes a range of 0 to 0, which QProgressBar shows as busy.
  if (maximum < 0) {
    bar->hide();
    return;
  }
  bar->setRange(0, maximum);
  bar->setValue(std::clamp(value, 0, maximum));
  bar->show();
}

void QtUserPort::pumpEvents() {
  QCoreApplication::processEvents();
}

void QtUserPort::wait(int milliseconds) {
  // The pause runs a local event loop, so windows keep being painted and events handled while it
  // waits; zero or less returns at once.
  if (milliseconds <= 0) return;
  QEventLoop loop;
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  loop.exec();
}

QWidget* QtUserPort::boxOwner() {
  const QWidgetList windows = QApplication::topLevelWidgets();
  // Dialogs are skipped even when kept on top, so a box never belongs to another box.
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
    QWidget* window = *it;
    if (window->isVisible() && window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) &&
        !qobject_cast<QDialog*>(window))
      return window;
  }
  // This may be null, and then the box has no parent.
  return QApplication::activeWindow();
}

namespace {

// A box over a window kept on top must be kept on top as well.
void keepAboveOwner(QDialog& dialog, const QWidget* owner) {
  if (owner && owner->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
    dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
}

}  // namespace

Answer QtUserPort::showBox(const Box& box) {
  QMessageBox::StandardButtons buttons = QMessageBox::Ok;
  if (box.buttons == Buttons::OKCancel) buttons = QMessageBox::Ok | QMessageBox::Cancel;
  if (box.buttons == Buttons::YesNo) buttons = QMessageBox::Yes | QMessageBox::No;
  QWidget* owner = boxOwner();
  QMessageBox dialog(boxIcon(box.icon), box.title, box.text, buttons, owner);
  keepAboveOwner(dialog, owner);
  // defaultNo has no effect on an OK-only box.
  if (box.defaultNo && box.buttons != Buttons::OK)
    dialog.setDefaultButton(box.buttons == Buttons::YesNo ? QMessageBox::No : QMessageBox::Cancel);
  const int pressed = dialog.exec();
  // An OK-only box always answers OK; otherwise any press but OK or Yes, closing the box included,
  // counts as Cancel or No.
  switch (box.buttons) {
    case Buttons::OK:
      return Answer::OK;
    case Buttons::OKCancel:
      return pressed == QMessageBox::Ok ? Answer::OK : Answer::Cancel;
    case Buttons::YesNo:
      return pressed == QMessageBox::Yes ? Answer::Yes : Answer::No;
  }
  // This is reached only for a buttons value outside the three listed.
  return Answer::Cancel;
}

std::optional<QString> QtUserPort::showInput(const QString& prompt, const QString& title,
                                             const QString& defaultText) {
  QWidget* owner = boxOwner();
  QInputDialog dialog(owner);
  keepAboveOwner(dialog, owner);
  dialog.setWindowTitle(title);
  dialog.setLabelText(prompt);
  dialog.setTextValue(defaultText);
  // Rejecting the dialog, by Cancel or by closing it, gives nullopt.
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.textValue();
}

}  // namespace korvane
