#pragma once

#include <functional>
#include <string>
#include <vector>

namespace korvane::manpage {

// What the page says about itself; everything else comes from the program's help text.
struct PageHeader {
  std::string name;     // the program, as it is typed
  std::string section;  // "1"
  std::string summary;  // the one line after the name in NAME
  std::string source;   // "Korvane 1.1"
};

// The help text the program prints for a subcommand path ({} for the program itself).
using HelpOf = std::function<std::string(const std::vector<std::string>& subcommands)>;

// A manual page in roff from the program's --help: the usage line makes the synopsis, the
// text before the first heading the description, each "Heading:" block a section of terms
// and their descriptions; every subcommand listed under "Subcommands:" is asked for its own
// help and gets a subsection of its own, its own subcommands after it.
std::string helpToMan(const PageHeader& header, const HelpOf& helpOf);

}  // namespace korvane::manpage
