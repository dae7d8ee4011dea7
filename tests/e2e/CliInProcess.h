#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "cli/CliApp.h"

namespace korvane::testing {

struct CliResult {
  int code;
  std::string out;
  std::string err;
};

// korvane-cli with these arguments, run in this process: its exit code and what it printed.
inline CliResult runInProcess(std::vector<std::string> args) {
  args.insert(args.begin(), "korvane-cli");
  std::vector<const char*> argv;
  for (const auto& a : args) argv.push_back(a.c_str());
  std::ostringstream out, err;
  std::istringstream in;
  const int code = runCli(static_cast<int>(argv.size()), argv.data(), out, err, in);
  return {code, out.str(), err.str()};
}

}  // namespace korvane::testing
