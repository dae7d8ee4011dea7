#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korvane {

// Conversions between setting texts (typed answers, values in the settings files) and
// numbers. None depends on the locale: the decimal point is always '.'.
//
// A number here is: optional sign, digits with an optional '.' fraction (".5" and "5." too),
// optional exponent ("1.5E-02"); blanks (spaces, tabs) around it are allowed.

// A fraction goes to the nearest whole number, a half to the even one (7.5 -> 8, 6.5 -> 6).
// Empty, not a number or outside -32768..32767 after rounding gives nullopt.
std::optional<int16_t> ToInteger16(std::string_view text);

// Any finite number; otherwise nullopt.
std::optional<double> ToDouble(std::string_view text);

// "-1" / "0" as the menus write them, "True" / "False" in any case, and any other whole
// number (non-zero is true).
std::optional<bool> ToFlag(std::string_view text);

// The text a flag is written as: "-1" or "0".
std::string FlagText(bool value);

// The shortest decimal text that reads back as the same value: 10 -> "10", 2.5 -> "2.5".
std::string ShortestDecimal(double value);

}  // namespace korvane
