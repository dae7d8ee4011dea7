#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace korvane {

// The number formats of the statistics tables. Rounding works on the value's 15-digit decimal
// form (what the database hands back as text) and takes halves away from zero, so 4.56785 at
// four decimals is 4.5679 whatever its binary neighbour is.

// Exactly `decimals` decimals and at least `integerDigits` digits before the point:
// "0.000" is (3, 1), "00.00" is (2, 2). A value that rounds to zero has no minus sign.
std::string FormatFixed(double value, int decimals, int integerDigits = 1);

// "#.##" style: at most `decimals` decimals, no trailing zeros, no leading zero before the
// point (".5"), no lone point ("3"), "0" for zero. "#" is decimals = 0.
std::string FormatUpTo(double value, int decimals);

// The value rounded to `decimals` decimals and read back as a number ("#.####" then read).
double RoundHalfAway(double value, int decimals);

// The shortest decimal text with up to 15 significant digits ("12.5", "42.8571428571429").
std::string ShortestText15(double value);

// A cell of a scalar query read as a number; nullopt for the empty cell (no rows) or a text
// that is not a number.
std::optional<double> cellNumber(std::string_view text);

// What a table cell shows where its statistic has no rows to work on.
inline constexpr const char* kNotAvailable = "N/A";

}  // namespace korvane
