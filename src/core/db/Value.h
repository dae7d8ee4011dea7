#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace korvane {

// One cell of the database: empty (NULL), whole number, decimal number or text.
using Value = std::variant<std::monostate, std::int64_t, double, std::string>;

inline bool isNull(const Value& v) {
  return std::holds_alternative<std::monostate>(v);
}

// The cell as the program reads it: NULL is empty, numbers in their shortest exact form.
std::string valueText(const Value& v);

// The cell read as a number through its text (so a decimal column gives its 15-digit value);
// nullopt for an empty cell or a text that is not a number.
std::optional<double> valueNumber(const Value& v);
// A numeric cell as a whole number (a decimal rounded, halves to even); nullopt for NULL and
// text.
std::optional<std::int64_t> wholeNumberOf(const Value& v);

}  // namespace korvane
