/*
 * Wraps another UserPort and sends every call on unchanged, so a subclass overrides only the calls
 * it answers itself. The wrapped port is held by reference, so it must outlive the wrapper.
 * Through inner() a subclass can reach the wrapped port directly, skipping its own overrides.
 */
#pragma once

#include "core/base/UserPort.h"

namespace korvane {

// A port that passes everything on to another; a command overrides what it handles itself.
class ForwardingPort : public UserPort {
 public:
  explicit ForwardingPort(UserPort& inner) : inner_(inner) {}

  void message(std::string_view text, Icon icon, std::string_view title = {}) override {
    inner_.message(text, icon, title);
  }
  Answer ask(std::string_view text, Buttons buttons, Icon icon,
             std::string_view title = {}) override {
    return inner_.ask(text, buttons, icon, title);
  }
  std::optional<std::string> input(std::string_view prompt, std::string_view title,
                                   std::string_view defaultText) override {
    return inner_.input(prompt, title, defaultText);
  }
  void status(std::string_view text) override { inner_.status(text); }
  void progress(int value, int maximum) override { inner_.progress(value, maximum); }
  void pumpEvents() override { inner_.pumpEvents(); }
  void wait(int milliseconds) override { inner_.wait(milliseconds); }

 protected:
  // Lets a subclass hand a call straight to the wrapped port; LogPort uses it to pass on a message
  // it has decided to show.
  UserPort& inner() { return inner_; }

 private:
  UserPort& inner_;
};

}  // namespace korvane
