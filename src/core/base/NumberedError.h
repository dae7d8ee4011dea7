#pragma once

#include <stdexcept>
#include <string>

namespace korvane {

// A failure that carries a number and a description, shown to the person as
// number, line break, description, line break, and the label of the procedure.
class NumberedError : public std::runtime_error {
 public:
  NumberedError(int number, std::string description)
      : std::runtime_error(std::to_string(number) + ": " + description),
        number_(number),
        description_(std::move(description)) {}

  int number() const { return number_; }
  const std::string& description() const { return description_; }

 private:
  int number_;
  std::string description_;
};

// Runs one step of a reader or builder. A failing step (a field the database refuses, a piece
// that cannot be cut) is passed over so that the work goes on with the next; false tells it
// failed.
template <typename Step>
bool passOver(Step&& step) {
  try {
    step();
    return true;
  } catch (const NumberedError&) {
    return false;
  }
}

// Text of the box a procedure shows when it catches a failure.
inline std::string errorBoxText(const NumberedError& e, const std::string& label) {
  return std::to_string(e.number()) + "\n" + e.description() + "\n" + label;
}

}  // namespace korvane
