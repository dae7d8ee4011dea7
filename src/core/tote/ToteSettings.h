#pragma once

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

}  // namespace korvane
