#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace korvane::testing {

// The golden folders of tote captures (tests/fixtures/tote): one folder per case, holding the
// texts captured from a viewer (wps.txt, perfecta.txt, quinela.txt, any of them), the options
// of `tote parse` in `args` (one line), and for each text what `tote parse` prints: <kind>.out,
// or <kind>.err when it refuses (exit 1).
struct ToteGoldenCase {
  std::string name;
  std::filesystem::path folder;
  std::vector<std::string> args;

  static constexpr const char* kKinds[] = {"wps", "perfecta", "quinela"};

  std::filesystem::path file(const std::string& kind, const char* ending) const {
    return folder / (kind + ending);
  }
  bool has(const std::string& kind) const { return std::filesystem::exists(file(kind, ".txt")); }
  bool refused(const std::string& kind) const {
    return std::filesystem::exists(file(kind, ".err"));
  }
  // The command line of `tote parse` for one text.
  std::vector<std::string> parse(const std::string& kind, bool csv = false) const {
    std::vector<std::string> line = {"tote", "parse", "--kind", kind, file(kind, ".txt").string()};
    line.insert(line.end(), args.begin(), args.end());
    if (csv) line.push_back("--csv");
    return line;
  }
};

// Test names show the folder.
inline void PrintTo(const ToteGoldenCase& c, std::ostream* out) {
  *out << c.name;
}

inline std::string readWhole(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline std::vector<ToteGoldenCase> toteGoldenCases(const std::filesystem::path& root) {
  std::vector<ToteGoldenCase> cases;
  for (const auto& entry : std::filesystem::directory_iterator(root)) {
    if (!entry.is_directory()) continue;
    ToteGoldenCase c{entry.path().filename().string(), entry.path(), {}};
    std::istringstream args(readWhole(entry.path() / "args"));
    for (std::string word; args >> word;) c.args.push_back(word);
    cases.push_back(std::move(c));
  }
  std::sort(cases.begin(), cases.end(),
            [](const auto& a, const auto& b) { return a.name < b.name; });
  return cases;
}

}  // namespace korvane::testing
