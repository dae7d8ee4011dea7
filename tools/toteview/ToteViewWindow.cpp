/*
 * Shows a ToteScreen as a fixed-size Qt window: a bold name label, a read-only monospace text box
 * over the screen's text area and a push button per screen button. Button clicks and ticks of the
 * minute clock change the screen, and refresh then brings the title, the buttons' checked marks
 * and the text in line with it.
 */
#include "ToteViewWindow.h"

#include <QFont>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace korvane::toteview {

ToteViewWindow::ToteViewWindow(ScreenOptions options, int minuteMs)
    : screen_(std::move(options)), text_(new QPlainTextEdit(this)) {
  setObjectName(QStringLiteral("ToteViewWindow"));
  setFixedSize(screen_.width(), screen_.height());

  auto* name = new QLabel(
      QString::fromStdString(screen_.title()).section(QStringLiteral(" - "), 0, 0), this);
  QFont big = name->font();
  big.setBold(true);
  big.setPointSize(14);
  name->setFont(big);
  name->move(12, 12);

  const Rect area = screen_.textArea();
  text_->setObjectName(QStringLiteral("viewText"));
  text_->setGeometry(area.x, area.y, area.width, area.height);
  text_->setReadOnly(true);
  // Read-only yet selectable, so select-all and copy still take the view's text.
  text_->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
  // No wrapping and a fixed-width font keep the columns of the views aligned.
  text_->setLineWrapMode(QPlainTextEdit::NoWrap);
  text_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

  for (std::size_t i = 0; i < screen_.buttons().size(); ++i) {
    const Button& b = screen_.buttons()[i];
    auto* button = new QPushButton(QString::fromStdString(b.caption), this);
    button->setGeometry(b.place.x, b.place.y, b.place.width, b.place.height);
    // Select-all and copy go to the text, whatever was clicked.
    button->setFocusPolicy(Qt::NoFocus);
    button->setCheckable(true);
    // The captured index matches the screen's button order, since both lists are built in the same
    // order.
    connect(button, &QPushButton::clicked, this, [this, i] {
      screen_.press(i);
      refresh();
    });
    buttons_.push_back(button);
  }

  connect(&clock_, &QTimer::timeout, this, [this] {
    screen_.minutePassed();
    refresh();
  });
  // A length of zero or less never starts the clock, so minutes to post stay put.
  if (minuteMs > 0) clock_.start(minuteMs);
  refresh();
  text_->setFocus();
}

void ToteViewWindow::refresh() {
  setWindowTitle(QString::fromStdString(screen_.title()));
  for (std::size_t i = 0; i < buttons_.size(); ++i)
    buttons_[i]->setChecked(i == screen_.current() ||
                            (screen_.probables() && buttons_[i]->text() == "Probables"));
  const QString text = QString::fromStdString(screen_.text());
  // Only a changed text is set, so a tick that changes nothing leaves the user's selection in
  // place.
  if (text_->toPlainText() != text) text_->setPlainText(text);
}

}  // namespace korvane::toteview
