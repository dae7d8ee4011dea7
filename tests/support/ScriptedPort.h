#pragma once

#include <QWidget>
#include <optional>
#include <string>
#include <vector>

#include "support/FakeUserPort.h"
#include "ui/QtUserPort.h"

namespace korvane::testing {

// The windows' user port with the tests' scripted person (FakeUserPort.h): every box is
// recorded as it would have been shown (text, title, icon, buttons) and answered from the
// person's queue instead of waiting for a click; status texts and progress go to the real
// windows. Pauses are recorded, and spent only when asked to.
class ScriptedPort : public QtUserPort, public ScriptedAnswers {
 public:
  struct Shown {
    std::string text;
    std::string title;
    Icon icon = Icon::None;
    Buttons buttons = Buttons::OK;
    bool defaultNo = false;
  };

  std::vector<Shown> boxes;
  // The window each box would have been shown over (its object name), as the real box is.
  std::vector<std::string> boxOwners;
  std::vector<int> waits;
  bool realWaits = false;  // spend the pauses too, where another program needs the time

  std::vector<std::string> boxTexts() const {
    std::vector<std::string> texts;
    for (const Shown& box : boxes) texts.push_back(box.text);
    return texts;
  }

  void wait(int milliseconds) override {
    waits.push_back(milliseconds);
    if (realWaits) QtUserPort::wait(milliseconds);
  }

 protected:
  Answer showBox(const Box& box) override {
    boxes.push_back(
        {box.text.toStdString(), box.title.toStdString(), box.icon, box.buttons, box.defaultNo});
    const QWidget* owner = boxOwner();
    boxOwners.push_back(owner ? owner->objectName().toStdString() : std::string());
    return nextAnswer(box.buttons);
  }

  std::optional<QString> showInput(const QString& prompt, const QString& title,
                                   const QString& defaultText) override {
    const auto answer =
        nextInput(prompt.toStdString(), title.toStdString(), defaultText.toStdString());
    if (!answer) return std::nullopt;
    return QString::fromStdString(*answer);
  }
};

}  // namespace korvane::testing
