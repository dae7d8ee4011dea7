#pragma once

#include <iosfwd>

namespace korvane {

// The whole command line: parses, runs the command, and returns the exit code
// (0 done, 1 refused or failed, 2 bad usage).
int runCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
           std::istream& in);

}  // namespace korvane
