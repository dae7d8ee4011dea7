#pragma once

#include <string>
#include <string_view>

namespace korvane {

// Turns the program's fixed query texts, written in the track database's classic dialect,
// into SQLite: "DELETE * FROM", [bracketed] names, "*" as the LIKE wildcard, double-quoted
// literals, and "/" as floating division. Parameter marks (?) outside literals pass through.
std::string translateQuery(std::string_view classic);

}  // namespace korvane
