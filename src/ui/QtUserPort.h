#pragma once

#include <QPointer>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/base/DiscardQuestion.h"
#include "core/base/UserPort.h"

class QLabel;
class QProgressBar;
class QWidget;

namespace korvane {

// The user port of the windows: real message and input boxes, status texts and the progress
// bar of the window doing the work. The two box hooks are virtual so that tests can answer
// boxes without showing them.
class QtUserPort : public UserPort, public AsksToDiscard {
  // Where status texts and progress go: a label or a function of the text, and a bar.
  struct Route {
    QPointer<QLabel> statusPanel;
    std::function<void(const QString&)> showStatus;
    QPointer<QProgressBar> progressBar;
  };

 public:
  // One message or question box as the person would see it.
  struct Box {
    QString text;
    QString title;
    Icon icon = Icon::None;
    Buttons buttons = Buttons::OK;
    bool defaultNo = false;  // No (or Cancel) is the default button
  };

  QtUserPort();

  // Boxes without a title of their own show this one (the session's application title).
  void setTitleSource(std::function<std::string()> appTitle);
  // The status panel and progress bar of the window that currently does the work; either may
  // be null.
  void setWorkWindow(QLabel* statusPanel, QProgressBar* progressBar);
  // The same for a window that shows its status texts its own way.
  void setWorkWindow(std::function<void(const QString&)> showStatus, QProgressBar* progressBar);

  // Status and progress of the given port (the session's) go to a window for the life of the
  // scope, then back to where they went before. Nothing changes for a port that is not the
  // windows' own.
  class WorkWindowScope {
   public:
    ~WorkWindowScope() {
      if (port_) port_->route_ = before_;
    }
    WorkWindowScope(const WorkWindowScope&) = delete;
    WorkWindowScope& operator=(const WorkWindowScope&) = delete;

   private:
    friend class QtUserPort;
    WorkWindowScope(UserPort& port, Route next) : port_(dynamic_cast<QtUserPort*>(&port)) {
      if (!port_) return;
      before_ = port_->route_;
      port_->route_ = std::move(next);
    }
    QtUserPort* port_;
    Route before_;
  };
  [[nodiscard]] static WorkWindowScope workIn(UserPort& port, QLabel* statusPanel,
                                              QProgressBar* progressBar);
  [[nodiscard]] static WorkWindowScope workIn(UserPort& port,
                                              std::function<void(const QString&)> showStatus,
                                              QProgressBar* progressBar);

  void message(std::string_view text, Icon icon, std::string_view title = {}) override;
  Answer ask(std::string_view text, Buttons buttons, Icon icon,
             std::string_view title = {}) override;
  Answer askToDiscard(std::string_view text, Buttons buttons, Icon icon,
                      std::string_view title) override;
  std::optional<std::string> input(std::string_view prompt, std::string_view title,
                                   std::string_view defaultText) override;
  void status(std::string_view text) override;
  void progress(int value, int maximum) override;
  void pumpEvents() override;
  void wait(int milliseconds) override;

  // Texts from the program use CR LF line breaks in places; boxes want LF.
  static QString displayText(std::string_view text);

  // The window a box belongs to: a window kept above the others (the splash, the creation
  // window) while one shows, so that the box is not hidden under it; else the active window.
  static QWidget* boxOwner();

 protected:
  virtual Answer showBox(const Box& box);
  // nullopt when the person cancels.
  virtual std::optional<QString> showInput(const QString& prompt, const QString& title,
                                           const QString& defaultText);

 private:
  QString titleOr(std::string_view title) const;

  std::function<std::string()> appTitle_;
  Route route_;
};

}  // namespace korvane
