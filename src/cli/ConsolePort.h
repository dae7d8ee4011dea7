#pragma once

#include <iosfwd>

#include "core/base/UserPort.h"

namespace korvane {

// The person at a terminal: boxes become lines on the error stream, questions are answered
// by --yes or read from the input stream (end of input answers No / Cancel).
class ConsolePort : public UserPort {
 public:
  ConsolePort(std::ostream& out, std::ostream& err, std::istream& in, bool yesToAll,
              bool interactive);

  void message(std::string_view text, Icon icon, std::string_view title = {}) override;
  Answer ask(std::string_view text, Buttons buttons, Icon icon,
             std::string_view title = {}) override;
  std::optional<std::string> input(std::string_view prompt, std::string_view title,
                                   std::string_view defaultText) override;
  void status(std::string_view text) override;
  void progress(int value, int maximum) override;
  void pumpEvents() override {}
  void wait(int milliseconds) override;

  int messagesShown() const { return messages_; }

 private:
  std::ostream& out_;
  std::ostream& err_;
  std::istream& in_;
  bool yes_;
  bool interactive_;
  int messages_ = 0;
  bool progressShown_ = false;
};

}  // namespace korvane
