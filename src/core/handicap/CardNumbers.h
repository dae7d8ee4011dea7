#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace korvane {

// Numbers on the race card are held as text: the factors write them, the rescaling and the
// power ratings read them back.

// The "##0" display form: the nearest whole number, halves away from zero. The value is first
// taken to 10 significant digits, so that a half reached through binary fractions still rounds
// up: the cells 31.21, 31.17 and 30.89 rescale the middle one to 12.5, computed as
// 12.49999999999973. Card values that are not halves lie much farther from one.
double RoundWhole(double value);
std::string FormatWhole(double value);

// The shortest text that reads back as the same 32-bit float, in fixed notation.
std::string ShortestFloat(float value);

// A card cell read as a number; nullopt when it is empty or not a number.
std::optional<double> CellNumber(std::string_view text);

}  // namespace korvane
