#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korvane {

// Numbers read from text and written as text. None depends on the locale: the decimal point is
// always '.'.

// --- Reading -------------------------------------------------------------------------------

// A number as settings, typed answers and table cells hold it: optional sign, digits with an
// optional '.' fraction (".5" and "5." too), optional exponent ("1.5E-02"); spaces and tabs
// around it are allowed. Any finite number; otherwise (empty, not a number) nullopt.
std::optional<double> ToDouble(std::string_view text);

// As ToDouble, then to the nearest whole number, a half to the even one (7.5 -> 8, 6.5 -> 6).
// Outside -32768..32767 after rounding gives nullopt.
std::optional<int16_t> ToInteger16(std::string_view text);

// "-1" / "0" as the menus write them, "True" / "False" in any case, and any other whole
// number (non-zero is true).
std::optional<bool> ToFlag(std::string_view text);

// A decimal number as the track pages print it: optional sign, digits, at most one point,
// spaces around allowed. No exponent, no thousands separators, nothing beyond what a 32-bit
// float holds. nullopt when the text is not one.
std::optional<double> readDecimal(std::string_view text);
// As readDecimal, and "," is taken as a thousands separator between digits (1,234.50).
std::optional<double> readAmount(std::string_view text);
// A decimal number (readDecimal) rounded to a whole one, halves to even, that fits [low, high].
std::optional<std::int64_t> readRoundedWhole(std::string_view text, std::int64_t low,
                                             std::int64_t high);

// Whole digits with an optional '-', the whole text and nothing around it ("12", not " 12").
std::optional<std::int64_t> readWholeNumber(std::string_view text);

// --- Writing -------------------------------------------------------------------------------

// The text a flag is written as: "-1" or "0".
std::string FlagText(bool value);

// The shortest decimal text that reads back as the same value, in fixed notation:
// 10 -> "10", 2.5 -> "2.5", 1e6 -> "1000000".
std::string ShortestDecimal(double value);
// The same for a 32-bit float: 30.45f -> "30.45".
std::string ShortestFloat(float value);
// The shortest text with up to 15 significant digits ("12.5", "42.8571428571429").
std::string ShortestText15(double value);

// The "##0" display form of the race card: the nearest whole number, halves away from zero.
// The value is first taken to 10 significant digits, so that a half reached through binary
// fractions still rounds up: the cells 31.21, 31.17 and 30.89 rescale the middle one to 12.5,
// computed as 12.49999999999973. Card values that are not halves lie much farther from one.
double RoundWhole(double value);
std::string FormatWhole(double value);

// The statistics tables' formats. Rounding works on the value's 15-digit decimal form (what
// the database hands back as text) and takes halves away from zero, so 4.56785 at four
// decimals is 4.5679 whatever its binary neighbour is.
//
// Exactly `decimals` decimals and at least `integerDigits` digits before the point:
// "0.000" is (3, 1), "00.00" is (2, 2). A value that rounds to zero has no minus sign.
std::string FormatFixed(double value, int decimals, int integerDigits = 1);
// Exactly `decimals` decimals as FormatFixed, the whole part grouped by threes with ","
// (1234.5 at two decimals is "1,234.50").
std::string FormatNumber(double value, int decimals);
// "#.##" style: at most `decimals` decimals, no trailing zeros, no leading zero before the
// point (".5"), no lone point ("3"), "0" for zero. "#" is decimals = 0.
std::string FormatUpTo(double value, int decimals);
// The value rounded to `decimals` decimals and read back as a number ("#.####" then read).
double RoundHalfAway(double value, int decimals);

// Exactly `decimals` decimals rounded from the binary value as the C library prints it (an
// exact binary half goes to the even neighbour: 30.125 -> "30.12").
std::string FormatFixedBinary(double value, int decimals);

}  // namespace korvane
