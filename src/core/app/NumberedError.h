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

// Text of the box a procedure shows when it catches a failure.
inline std::string errorBoxText(const NumberedError& e, const std::string& label) {
  return std::to_string(e.number()) + "\n" + e.description() + "\n" + label;
}

}  // namespace korvane
