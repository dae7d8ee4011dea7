#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>

namespace korvane {

// One bet of one kind in one race, as the figures that weigh skill against luck need it.
struct RaceBet {
  std::int64_t race = 0;  // the race's place among the races counted, from 0
  double stake = 0;       // dollars
  std::int64_t returnCents = 0;
  bool won = false;
  // The crowd's chance that the ticket pays; below 0 when a pick had no odds (left out of A/E).
  double expected = -1;

  friend bool operator==(const RaceBet&, const RaceBet&) = default;
};

// A/E: wins over the crowd's expected wins, over the bets whose picks all had odds. nullopt
// when nothing was expected.
std::optional<double> ActualOverExpected(std::span<const RaceBet> bets);

// The 95% percentile interval of the ROI (in percent) over the races bet, resampled with
// replacement `resamples` times from a fixed seed. nullopt without a stake.
inline constexpr int kRoiResamples = 2000;
std::optional<std::pair<double, double>> RoiInterval(std::span<const RaceBet> bets,
                                                     int resamples = kRoiResamples,
                                                     std::uint64_t seed = 20231);

// The cell texts: A/E with two decimals, the interval ends as "% ROI" writes them; "n/a" where
// the figure has nothing to stand on.
std::string AeText(std::span<const RaceBet> bets);
std::string RoiLowText(std::span<const RaceBet> bets);
std::string RoiHighText(std::span<const RaceBet> bets);
// An end of the interval as "% ROI" writes it.
std::string RoiText(double percent);
inline constexpr const char* kNotAvailable = "n/a";

// A small fast generator for the resamples (splitmix64): the same draws on every platform.
struct ResampleDraws {
  std::uint64_t state;
  std::uint64_t operator()() {
    std::uint64_t z = (state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
  }
};

// A random whole number below n from a 64-bit draw, the same on every platform.
inline std::size_t DrawBelow(std::uint64_t draw, std::size_t n) {
  return static_cast<std::size_t>((static_cast<unsigned __int128>(draw) * n) >> 64);
}

}  // namespace korvane
