#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace korvane {

inline constexpr std::array<const char*, 4> kTrackNames = {"Derby Lane", "Palm Beach", "Phoenix",
                                                           "Gulf Park"};

// A track by number (0 to 3) or by name, without regard to case.
std::optional<int> parseTrack(std::string_view text);

}  // namespace korvane
