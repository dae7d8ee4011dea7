#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/base/UserPort.h"

namespace korvane::fuzzing {

// A person who sees every box and answers nothing: the readers must not need one.
class SilentUserPort : public UserPort {
 public:
  void message(std::string_view, Icon, std::string_view) override {}
  Answer ask(std::string_view, Buttons, Icon, std::string_view) override { return Answer::OK; }
  std::optional<std::string> input(std::string_view, std::string_view,
                                   std::string_view defaultText) override {
    return std::string(defaultText);
  }
  void status(std::string_view) override {}
  void progress(int, int) override {}
  void pumpEvents() override {}
  void wait(int) override {}
};

}  // namespace korvane::fuzzing
