#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace korvane {

enum class PoolKind { Win, Place, Show };

// The place or show percentage a runner is worth by the crowd's win odds as the tote prints
// them ("1" is even money, "2" is 2-1, "5-2" ...). Odds not in the table give -1, so that no
// value is shown; the win kind gives 0.
float OddsToPercent(std::string_view odds, PoolKind kind);

// The win, place or show percentage of the top pick from the second pick's power rating b,
// less the takeout (a whole percent).
float RatingToPercent(std::int16_t b, PoolKind kind, std::int16_t takeout);

// The expected return of a dollar bet to place or to show, from the runner's share of the
// win pool against its share of the place or show pool (the published regression, fitted at a
// 17.1% takeout). nullopt for the win kind or a share that is not above zero.
std::optional<double> ExpectedReturn(double winShare, double poolShare, PoolKind kind);

// The crowd's win odds to one as a number: "5-2" is 2.5, "2" is 2, "1-9" about 0.111. nullopt
// for a scratched runner ("0") and for a text that is no odds.
std::optional<double> OddsValue(std::string_view odds);

// Expected returns from here on are worth a bet: they are marked on the board.
inline constexpr double kGoodExpectedReturn = 1.14;

}  // namespace korvane
