#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/UserPort.h"

namespace korvane::testing {

// A scripted person: records every text the program shows and answers questions and input
// boxes from queues. With an empty queue, ask() gives the affirmative answer (Yes, or OK) and
// input() accepts the default text, as a person pressing Enter would.
class FakeUserPort : public UserPort {
 public:
  struct Shown {
    std::string text;
    Icon icon = Icon::None;
    std::string title;
  };
  struct Asked {
    std::string text;
    Buttons buttons = Buttons::OK;
    Icon icon = Icon::None;
    std::string title;
  };
  struct Prompted {
    std::string prompt;
    std::string title;
    std::string defaultText;
  };

  // Scripted answers, taken from the front.
  std::deque<Answer> answers;
  std::deque<std::optional<std::string>> inputs;  // nullopt = Cancel

  // What the program did, in order of each kind.
  std::vector<Shown> messages;
  std::vector<Asked> asks;
  std::vector<Prompted> prompts;
  std::vector<std::string> statuses;
  std::vector<std::pair<int, int>> progressCalls;
  int pumpCount = 0;
  long long waitedMilliseconds = 0;

  std::vector<std::string> messageTexts() const {
    std::vector<std::string> texts;
    for (const Shown& shown : messages) texts.push_back(shown.text);
    return texts;
  }

  void message(std::string_view text, Icon icon, std::string_view title = {}) override {
    messages.push_back({std::string(text), icon, std::string(title)});
  }

  Answer ask(std::string_view text, Buttons buttons, Icon icon,
             std::string_view title = {}) override {
    asks.push_back({std::string(text), buttons, icon, std::string(title)});
    if (answers.empty()) return buttons == Buttons::YesNo ? Answer::Yes : Answer::OK;
    const Answer answer = answers.front();
    answers.pop_front();
    return answer;
  }

  std::optional<std::string> input(std::string_view prompt, std::string_view title,
                                   std::string_view defaultText) override {
    prompts.push_back({std::string(prompt), std::string(title), std::string(defaultText)});
    if (inputs.empty()) return std::string(defaultText);
    auto answer = inputs.front();
    inputs.pop_front();
    return answer;
  }

  void status(std::string_view text) override { statuses.emplace_back(text); }
  void progress(int value, int maximum) override { progressCalls.emplace_back(value, maximum); }
  void pumpEvents() override { ++pumpCount; }
  void wait(int milliseconds) override { waitedMilliseconds += milliseconds; }
};

}  // namespace korvane::testing
