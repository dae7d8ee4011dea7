/*
 * ConsolePort is the terminal's UserPort: messages, questions, prompts and progress go to err, and
 * answers are read from in. --yes answers every question and prompt without reading input. status
 * and progress draw only when the port is interactive and set progressShown_, so the next message
 * first ends that line.
 */
#include "cli/ConsolePort.h"

#include <chrono>
#include <istream>
#include <ostream>
#include <string>
#include <thread>

namespace korvane {

namespace {

// Boxes keep the program's CR LF line breaks; a terminal wants plain ones.
std::string plain(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // Only a CR directly before an LF is dropped; a lone CR is kept.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += text[i];
  }
  return out;
}

}  // namespace

ConsolePort::ConsolePort(std::ostream& out, std::ostream& err, std::istream& in, bool yesToAll,
                         bool interactive)
    : out_(out), err_(err), in_(in), yes_(yesToAll), interactive_(interactive) {}

void ConsolePort::message(std::string_view text, Icon, std::string_view) {
  // Ends the status or progress line so the message starts on a line of its own.
  if (progressShown_) {
    err_ << '\n';
    progressShown_ = false;
  }
  err_ << plain(text) << std::endl;
  ++messages_;
}

Answer ConsolePort::ask(std::string_view text, Buttons buttons, Icon, std::string_view) {
  const bool yesNo = buttons == Buttons::YesNo;
  // An OK-only box asks nothing; it is shown as a message and answered OK.
  if (buttons == Buttons::OK) {
    message(text, Icon::None);
    return Answer::OK;
  }
  if (yes_) {
    err_ << plain(text) << (yesNo ? " [Yes]" : " [OK]") << std::endl;
    return yesNo ? Answer::Yes : Answer::OK;
  }
  // The capital letter marks the default, No or Cancel.
  err_ << plain(text) << (yesNo ? " [y/N] " : " [ok/Cancel] ") << std::flush;
  std::string line;
  // When input ends or fails, the question is declined.
  if (!std::getline(in_, line)) {
    err_ << std::endl;
    return yesNo ? Answer::No : Answer::Cancel;
  }
  // Agreement is only a first letter y or o in either case, so "yes", "ok" and "Okay" agree and an
  // empty line declines.
  const bool agreed =
      !line.empty() && (line[0] == 'y' || line[0] == 'Y' || line[0] == 'o' || line[0] == 'O');
  if (yesNo) return agreed ? Answer::Yes : Answer::No;
  return agreed ? Answer::OK : Answer::Cancel;
}

std::optional<std::string> ConsolePort::input(std::string_view prompt, std::string_view,
                                              std::string_view defaultText) {
  if (yes_) return std::string(defaultText);
  err_ << plain(prompt) << " [" << defaultText << "] " << std::flush;
  std::string line;
  if (!std::getline(in_, line)) return std::nullopt;
  // An empty line takes the default, and end of input gives nullopt.
  return line.empty() ? std::string(defaultText) : line;
}

void ConsolePort::status(std::string_view text) {
  if (!interactive_) return;
  // \r returns to the start of the line and \x1b[K erases what an earlier, longer text left after
  // it.
  err_ << '\r' << plain(text) << "\x1b[K" << std::flush;
  progressShown_ = true;
}

void ConsolePort::progress(int value, int maximum) {
  // Nothing is drawn when maximum is zero or negative.
  if (!interactive_ || maximum <= 0) return;
  err_ << "\r[" << value << "/" << maximum << "]\x1b[K" << std::flush;
  progressShown_ = true;
}

void ConsolePort::wait(int milliseconds) {
  // Sleeps only on a terminal; otherwise it returns at once.
  if (interactive_) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace korvane
