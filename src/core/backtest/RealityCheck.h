#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

namespace korvane {

// White's reality check over the sets of a sweep: how likely a set at least as good as the
// best would turn up by luck among all the sets tried, if none of them truly beats break-even.
// Each set's figure is a ratio of sums over the races (return less stake over stake for the
// ROI); the races are resampled in blocks (the stationary bootstrap) so that runs of good and
// bad nights stay together. Sets that give the same races' figures are worked out once.
class RealityCheck {
 public:
  static constexpr int kResamples = 1000;
  static constexpr double kMeanBlock = 10;
  static constexpr std::uint64_t kSeed = 1993;

  explicit RealityCheck(std::size_t races) : races_(races) {}

  // Adds a set of one figure (a group: the sets compared with each other), race by race.
  // Returns its index in the group.
  std::size_t addSet(std::size_t group, std::span<const double> numerator,
                     std::span<const double> denominator);

  // The figure of a set: its sums' ratio; 0 without a denominator.
  double figure(std::size_t group, std::size_t set) const;

  // Runs the resamples (on `threads` threads; the answer is the same on any number).
  void run(int resamples = kResamples, double meanBlock = kMeanBlock, std::uint64_t seed = kSeed,
           unsigned threads = 2);

  // After run(): the share of resamples whose best centred figure in the group reaches this
  // set's figure.
  double pValue(std::size_t group, std::size_t set) const;

  std::size_t races() const { return races_; }
  std::size_t distinctColumns() const { return columns_.size(); }

 private:
  struct Set {
    std::size_t numerator = 0, denominator = 0;
    double figure = 0;
  };
  std::size_t column(std::span<const double> values);

  std::size_t races_;
  std::vector<std::vector<double>> columns_;
  std::unordered_multimap<std::uint64_t, std::size_t> byHash_;
  std::vector<std::vector<Set>> groups_;
  std::vector<std::vector<double>> bestCentred_;  // per group, per resample
};

// The resample counts of the stationary bootstrap: how many times each of `races` races is
// drawn when blocks of random length (mean `meanBlock`) are taken from random starts, wrapping
// round, until `races` draws are made.
void StationaryCounts(std::uint64_t& state, std::size_t races, double meanBlock,
                      std::vector<std::uint16_t>& counts);

}  // namespace korvane
