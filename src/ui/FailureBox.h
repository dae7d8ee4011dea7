#pragma once

#include <exception>
#include <string>

namespace korvane {

// The text of the box a window shows when a procedure fails: the error number, a line break,
// the description, a line break and the label naming the procedure.
std::string failureBoxText(const std::exception& e, const std::string& label);

}  // namespace korvane
