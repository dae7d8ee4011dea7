#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "ui/QtUserPort.h"

namespace korvane::testing {

// The windows' user port with a scripted person: every box is recorded as it would have
// been shown (text, title, icon, buttons) and answered from a queue instead of waiting for a
// click. With an empty queue a question gets the affirmative answer and an input box its
// default text, as a person pressing Enter would give.
class ScriptedPort : public QtUserPort {
 public:
  struct Shown {
    std::string text;
    std::string title;
    Icon icon = Icon::None;
    Buttons buttons = Buttons::OK;
  };
  struct Prompted {
    std::string prompt;
    std::string title;
    std::string defaultText;
  };

  std::deque<Answer> answers;
  std::deque<std::optional<std::string>> inputs;  // nullopt = Cancel

  std::vector<Shown> boxes;
  std::vector<Prompted> prompts;
  std::vector<int> waits;

  std::vector<std::string> boxTexts() const {
    std::vector<std::string> texts;
    for (const Shown& box : boxes) texts.push_back(box.text);
    return texts;
  }

  // Records the pause instead of spending it.
  void wait(int milliseconds) override { waits.push_back(milliseconds); }

 protected:
  Answer showBox(const Box& box) override {
    boxes.push_back({box.text.toStdString(), box.title.toStdString(), box.icon, box.buttons});
    if (answers.empty()) return box.buttons == Buttons::YesNo ? Answer::Yes : Answer::OK;
    const Answer answer = answers.front();
    answers.pop_front();
    return answer;
  }

  std::optional<QString> showInput(const QString& prompt, const QString& title,
                                   const QString& defaultText) override {
    prompts.push_back({prompt.toStdString(), title.toStdString(), defaultText.toStdString()});
    if (inputs.empty()) return defaultText;
    const auto answer = inputs.front();
    inputs.pop_front();
    if (!answer) return std::nullopt;
    return QString::fromStdString(*answer);
  }
};

}  // namespace korvane::testing
