#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace korvane {

// The tote board's own figures, kept in the application settings (section "SETTINGS") beside
// its click point. A key that is missing or holds no usable number gives the default.
struct ToteSettings {
  static constexpr std::string_view kLateMoneyKey = "LATEMONEYPOINTS";
  static constexpr std::string_view kEdgeKey = "EDGETHRESHOLD";

  // Points of the win pool a runner must gain between the last two captures.
  double lateMoneyPoints = 3;
  // The edge (in percent) from which a runner's value is marked.
  double edgePercent = 5;

  static ToteSettings read(const std::filesystem::path& globalSettings);
};

// A figure typed for one of them: a number from 0 to 100; nullopt otherwise.
std::optional<double> ReadToteFigure(std::string_view text);

// The track's takeout typed in the tote board: a whole percent (a fraction to the nearest whole
// number) below 100, where the pools would keep nothing to pay; nullopt otherwise.
std::optional<std::int16_t> ReadTakeout(std::string_view text);

// Told when a typed figure is refused. A box cancelled or left empty is no answer: nothing is
// told and nothing changes.
inline constexpr const char* kTakeoutRefused =
    "The takeout must be a whole percent from 0 to 99 (e.g. 16, 20, 25).  It was left as it was.";
inline constexpr const char* kLateMoneyRefused =
    "The late money threshold must be a number of points from 0 to 100.  It was left as it was.";
inline constexpr const char* kEdgeRefused =
    "The edge threshold must be a percent from 0 to 100.  It was left as it was.";

}  // namespace korvane
