#pragma once

#include <QTimer>
#include <QWidget>
#include <vector>

#include "ToteScreen.h"

class QPlainTextEdit;
class QPushButton;

namespace korvane::toteview {

// A tote viewer's window: its buttons switch the view, its text can be selected whole and
// copied, and a minute of its clock brings post time nearer.
class ToteViewWindow : public QWidget {
  Q_OBJECT

 public:
  ToteViewWindow(ScreenOptions options, int minuteMs);

  const ToteScreen& screen() const { return screen_; }

 private:
  void refresh();

  ToteScreen screen_;
  QPlainTextEdit* text_;
  std::vector<QPushButton*> buttons_;
  QTimer clock_;
};

}  // namespace korvane::toteview
