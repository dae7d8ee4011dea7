/*
 * Implements every UserPort call with no output and no delay, so code under benchmark runs
 * straight through any prompt, status update or wait.
 */
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/base/UserPort.h"

namespace korvane::bench {

// The benchmarks' person: sees nothing, agrees to everything, never waits.
class SilentPort : public UserPort {
 public:
  void message(std::string_view, Icon, std::string_view) override {}
  Answer ask(std::string_view, Buttons b, Icon, std::string_view) override {
    // Only YesNo gets Yes. Any other button set gets OK.
    return b == Buttons::YesNo ? Answer::Yes : Answer::OK;
  }
  std::optional<std::string> input(std::string_view, std::string_view,
                                   std::string_view d) override {
    // Returns the third argument as the typed text, so input never comes back as nullopt.
    return std::string(d);
  }
  void status(std::string_view) override {}
  void progress(int, int) override {}
  void pumpEvents() override {}
  void wait(int) override {}
};

}  // namespace korvane::bench
