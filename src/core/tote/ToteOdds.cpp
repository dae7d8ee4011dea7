#include "core/tote/ToteOdds.h"

#include <array>
#include <string_view>

#include "core/base/Numbers.h"
#include "core/base/Text.h"

namespace korvane {

namespace {

struct OddsPercent {
  std::string_view odds;
  float place;
  float show;
};

constexpr std::array<OddsPercent, 18> kOddsTable = {{
    {"1-10", 48.55f, 43.22f},
    {"1-9", 48.55f, 43.22f},
    {"1-5", 44.92f, 39.98f},
    {"2-5", 38.5f, 34.27f},
    {"1-2", 35.93f, 31.98f},
    {"3-5", 33.69f, 29.98f},
    {"4-5", 29.94f, 26.65f},
    {"1", 26.95f, 23.99f},
    {"6-5", 24.5f, 21.81f},
    {"7-5", 22.45f, 19.99f},
    {"3-2", 21.56f, 19.19f},
    {"8-5", 20.73f, 18.45f},
    {"9-5", 19.25f, 17.13f},
    {"2", 17.97f, 15.99f},
    {"5-2", 15.4f, 13.71f},
    {"3", 13.47f, 11.99f},
    {"7-2", 11.97f, 10.66f},
    {"4", 10.78f, 9.59f},
}};

}  // namespace

float OddsToPercent(std::string_view odds, PoolKind kind) {
  if (kind == PoolKind::Win) return 0;
  for (const OddsPercent& row : kOddsTable) {
    if (row.odds != odds) continue;
    return kind == PoolKind::Place ? row.place : row.show;
  }
  return -1;
}

float RatingToPercent(std::int16_t b, PoolKind kind, std::int16_t takeout) {
  const double keep = 1 - takeout / 100.0;
  const double pr = b;
  switch (kind) {
    case PoolKind::Win:
      return static_cast<float>(keep * (pr < 70   ? 120.48 - 1.31 * pr
                                        : pr < 86 ? 47.17 - 0.28 * pr
                                                  : 63 - 0.4 * pr));
    case PoolKind::Place:
      return static_cast<float>(keep *
                                (pr < 70   ? 122.83 - 1.12 * pr
                                 : pr < 86 ? 65 - 0.3 * pr
                                           : 72.83 - 0.32 * pr) /
                                2);
    case PoolKind::Show:
      // Above 85 the show line rises with the second pick's rating (+0.32), as fitted.
      return static_cast<float>(keep *
                                (pr < 70   ? 102.33 - 0.67 * pr
                                 : pr < 86 ? 77.83 - 0.32 * pr
                                           : 23.17 + 0.32 * pr) /
                                3);
  }
  return 0;
}

std::optional<double> OddsValue(std::string_view odds) {
  odds = trimSpaces(odds);
  const std::size_t dash = odds.find('-');
  const auto to = readDecimal(odds.substr(0, dash));
  const auto by = dash == std::string_view::npos ? std::optional<double>(1)
                                                 : readDecimal(odds.substr(dash + 1));
  if (!to || !by || *to <= 0 || *by <= 0) return std::nullopt;
  return *to / *by;
}

std::optional<double> ExpectedReturn(double winShare, double poolShare, PoolKind kind) {
  if (kind == PoolKind::Win || !(poolShare > 0) || !(winShare >= 0)) return std::nullopt;
  const double ratio = winShare / poolShare;
  return kind == PoolKind::Place ? 0.319 + 0.559 * ratio : 0.543 + 0.369 * ratio;
}

}  // namespace korvane
