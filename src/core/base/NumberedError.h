#pragma once

#include <stdexcept>
#include <string>

namespace korvane {

// A failure that carries a number and a description, shown to the person as
// number, line break, description, line break, and the label of the procedure.
class NumberedError : public std::runtime_error {
 public:
  NumberedError(int number, std::string description, bool stopsWork = false)
      : std::runtime_error(std::to_string(number) + ": " + description),
        number_(number),
        description_(std::move(description)),
        stopsWork_(stopsWork) {}

  int number() const { return number_; }
  const std::string& description() const { return description_; }
  // A failure of the storage beneath the work (a full disk, a file that cannot be written or is
  // damaged): every later step would meet it too, and what was done so far must be taken back,
  // so it is never passed over.
  bool stopsWork() const { return stopsWork_; }

 private:
  int number_;
  std::string description_;
  bool stopsWork_;
};

// Runs one step of a reader or builder. A failing step (a field the database refuses, a piece
// that cannot be cut) is passed over so that the work goes on with the next; false tells it
// failed. A failure that stops the work goes on to the caller.
template <typename Step>
bool passOver(Step&& step) {
  try {
    step();
    return true;
  } catch (const NumberedError& e) {
    if (e.stopsWork()) throw;
    return false;
  }
}

// Text of the box a procedure shows when it catches a failure.
inline std::string errorBoxText(const NumberedError& e, const std::string& label) {
  return std::to_string(e.number()) + "\n" + e.description() + "\n" + label;
}

}  // namespace korvane
