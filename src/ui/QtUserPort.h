#pragma once

#include <QPointer>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/base/UserPort.h"

class QLabel;
class QProgressBar;

namespace korvane {

// The user port of the windows: real message and input boxes, status texts and the progress
// bar of the window doing the work. The two box hooks are virtual so that tests can answer
// boxes without showing them.
class QtUserPort : public UserPort {
 public:
  // One message or question box as the person would see it.
  struct Box {
    QString text;
    QString title;
    Icon icon = Icon::None;
    Buttons buttons = Buttons::OK;
  };

  QtUserPort();

  // Boxes without a title of their own show this one (the session's application title).
  void setTitleSource(std::function<std::string()> appTitle);
  // The status panel and progress bar of the window that currently does the work; either may
  // be null.
  void setWorkWindow(QLabel* statusPanel, QProgressBar* progressBar);

  void message(std::string_view text, Icon icon, std::string_view title = {}) override;
  Answer ask(std::string_view text, Buttons buttons, Icon icon,
             std::string_view title = {}) override;
  std::optional<std::string> input(std::string_view prompt, std::string_view title,
                                   std::string_view defaultText) override;
  void status(std::string_view text) override;
  void progress(int value, int maximum) override;
  void pumpEvents() override;
  void wait(int milliseconds) override;
  // Asks the running job to end at its next safe point (between the days of a catch-up or a
  // fill); the window that runs the job clears it when the job ends.
  void requestStop(bool stop);
  bool stopRequested() override;

  // Texts from the program use CR LF line breaks in places; boxes want LF.
  static QString displayText(std::string_view text);

 protected:
  virtual Answer showBox(const Box& box);
  // nullopt when the person cancels.
  virtual std::optional<QString> showInput(const QString& prompt, const QString& title,
                                           const QString& defaultText);

 private:
  QString titleOr(std::string_view title) const;

  std::function<std::string()> appTitle_;
  QPointer<QLabel> statusPanel_;
  QPointer<QProgressBar> progressBar_;
  bool stop_ = false;
};

}  // namespace korvane
