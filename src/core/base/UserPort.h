#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace korvane {

enum class Icon { None, Information, Warning, Critical, Question };
enum class Buttons { OK, OKCancel, YesNo };
enum class Answer { OK, Cancel, Yes, No };

// The one way the program's logic talks to the person. Each front end implements it:
// the windows show real boxes, the command line prints and answers from flags, tests
// script the answers and record every text. Long work reports its status and progress here
// through its job (JobGate.h), which also carries the stop request. Called on the window
// thread only.
class UserPort {
 public:
  virtual ~UserPort() = default;

  // A message box with OK only. An empty title means the application title.
  virtual void message(std::string_view text, Icon icon, std::string_view title = {}) = 0;
  virtual Answer ask(std::string_view text, Buttons buttons, Icon icon,
                     std::string_view title = {}) = 0;
  // nullopt means the person cancelled the box.
  virtual std::optional<std::string> input(std::string_view prompt, std::string_view title,
                                           std::string_view defaultText) = 0;
  // Status panel 1 of the window doing the work.
  virtual void status(std::string_view text) = 0;
  // maximum < 0 hides the progress bar.
  virtual void progress(int value, int maximum) = 0;
  // Lets pending window events run during long work.
  virtual void pumpEvents() = 0;
  // A pause that keeps the window painted (status texts that must stay readable).
  virtual void wait(int milliseconds) = 0;
};

}  // namespace korvane
