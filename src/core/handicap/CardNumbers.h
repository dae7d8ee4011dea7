#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace korvane {

// Numbers on the race card are held as text: the factors write them, the rescaling and the
// power ratings read them back.

// The "##0" display form: the nearest whole number, halves away from zero. The value is first
// taken to 15 significant digits, as the display reads it, so that 12.5 computed as
// 12.499999999999998 still shows 13.
double RoundWhole(double value);
std::string FormatWhole(double value);

// The shortest text that reads back as the same 32-bit float, in fixed notation.
std::string ShortestFloat(float value);

// A card cell read as a number; nullopt when it is empty or not a number.
std::optional<double> CellNumber(std::string_view text);

}  // namespace korvane
