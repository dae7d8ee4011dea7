#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/DiscardQuestion.h"
#include "core/base/UserPort.h"

namespace korvane::testing {

// The person of the tests: answers questions and input boxes from queues and records every
// prompt. With an empty queue a question gets the affirmative answer (Yes, or OK) and an input
// box its default text, as a person pressing Enter would give (a question that throws data away
// defaults to No on screen; the record says so, and the affirmative answer keeps the tests of
// the deletion short). FakeUserPort and the windows' ScriptedPort are both built on it.
class ScriptedAnswers {
 public:
  struct Prompted {
    std::string prompt;
    std::string title;
    std::string defaultText;
  };

  // Scripted answers, taken from the front.
  std::deque<Answer> answers;
  std::deque<std::optional<std::string>> inputs;  // nullopt = Cancel

  std::vector<Prompted> prompts;

 protected:
  Answer nextAnswer(Buttons buttons) {
    if (answers.empty()) return buttons == Buttons::YesNo ? Answer::Yes : Answer::OK;
    const Answer answer = answers.front();
    answers.pop_front();
    return answer;
  }

  std::optional<std::string> nextInput(std::string_view prompt, std::string_view title,
                                       std::string_view defaultText) {
    prompts.push_back({std::string(prompt), std::string(title), std::string(defaultText)});
    if (inputs.empty()) return std::string(defaultText);
    auto answer = inputs.front();
    inputs.pop_front();
    return answer;
  }
};

// The user port of the core's tests: the scripted person, and a record of every text the
// program shows, in order of each kind. A test asserts the program's exact texts on it.
// With recording off (long runs: fuzzing, benchmarks) it keeps nothing and still answers.
class FakeUserPort : public UserPort, public AsksToDiscard, public ScriptedAnswers {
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
    bool defaultNo = false;  // asked as a question that throws data away
  };

  bool recording = true;
  // A person who keeps no record, for long runs.
  static FakeUserPort quiet() {
    FakeUserPort port;
    port.recording = false;
    return port;
  }

  std::vector<Shown> messages;
  std::vector<Asked> asks;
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
    if (recording) messages.push_back({std::string(text), icon, std::string(title)});
  }
  Answer ask(std::string_view text, Buttons buttons, Icon icon,
             std::string_view title = {}) override {
    if (recording) asks.push_back({std::string(text), buttons, icon, std::string(title)});
    return nextAnswer(buttons);
  }
  Answer askToDiscard(std::string_view text, Buttons buttons, Icon icon,
                      std::string_view title) override {
    if (recording) asks.push_back({std::string(text), buttons, icon, std::string(title), true});
    return nextAnswer(buttons);
  }
  std::optional<std::string> input(std::string_view prompt, std::string_view title,
                                   std::string_view defaultText) override {
    auto answer = nextInput(prompt, title, defaultText);
    if (!recording) prompts.clear();
    return answer;
  }
  void status(std::string_view text) override {
    if (recording) statuses.emplace_back(text);
  }
  void progress(int value, int maximum) override {
    if (recording) progressCalls.emplace_back(value, maximum);
  }
  void pumpEvents() override { ++pumpCount; }
  void wait(int milliseconds) override { waitedMilliseconds += milliseconds; }
};

}  // namespace korvane::testing
