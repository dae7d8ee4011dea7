/*
 * Chooses the failure box text by the exception's kind: numbered errors use errorBoxText, system
 * errors give their code value and message, and others their what() text, each followed by the
 * label.
 */
#include "ui/FailureBox.h"

#include <system_error>

#include "core/base/NumberedError.h"

namespace korvane {

std::string failureBoxText(const std::exception& e, const std::string& label) {
  if (const auto* numbered = dynamic_cast<const NumberedError*>(&e))
    return errorBoxText(*numbered, label);
  if (const auto* system = dynamic_cast<const std::system_error*>(&e))
    return std::to_string(system->code().value()) + "\n" + system->code().message() + "\n" + label;
  return std::string(e.what()) + "\n" + label;
}

}  // namespace korvane
