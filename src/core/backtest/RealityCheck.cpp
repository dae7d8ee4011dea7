/*
 * Works out a block-bootstrap reality check over groups of sets. addSet stores each set's
 * numerator and denominator columns, keeping one copy of any column seen before, along with the
 * set's ratio over all races. run draws every resample's race counts from the seed first. It then
 * sums each distinct column under those counts, eight resamples at a time, and spreads the batches
 * over threads, keeping for each group and resample the largest centred ratio of its sets. pValue
 * reads those maxima, so the calls go addSet, then run, then pValue.
 */
#include "core/backtest/RealityCheck.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <random>
#include <thread>

#include "core/backtest/SkillFigures.h"

namespace korvane {

namespace {

// Resamples worked out together, so that each column is read once for all of them.
constexpr std::size_t kBatch = 8;

// Mixes each value's exact bit pattern into a 64-bit hash by xor and multiply. Columns equal value
// for value therefore share a bucket, and column() settles any collision with a full comparison.
std::uint64_t hashOf(std::span<const double> values) {
  std::uint64_t hash = 1469598103934665603ull;
  for (double v : values) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    hash = (hash ^ bits) * 1099511628211ull;
  }
  return hash;
}

// A zero denominator gives 0, so a set or resample that staked nothing counts as break-even.
double ratio(double numerator, double denominator) {
  return denominator != 0 ? numerator / denominator : 0;
}

}  // namespace

// After the first draw, each draw restarts at a random race with chance 1/meanBlock and otherwise
// steps to the next race, wrapping at the end. With meanBlock 10 the restart chance is 0.1, so
// blocks average 10 races. A meanBlock below 1 acts as 1, which restarts on every draw. The counts
// always add up to races.
void StationaryCounts(std::uint64_t& state, std::size_t races, double meanBlock,
                      std::vector<std::uint16_t>& counts) {
  counts.assign(races, 0);
  if (races == 0) return;
  ResampleDraws random{state};
  const double restart = 1 / std::max(1.0, meanBlock);
  std::size_t at = DrawBelow(random(), races);
  for (std::size_t drawn = 0; drawn < races; ++drawn) {
    if (drawn > 0) {
      // The top 53 bits scaled by 2^-53 give a uniform double in [0, 1).
      const double u = static_cast<double>(random() >> 11) * 0x1.0p-53;
      at = u < restart ? DrawBelow(random(), races) : (at + 1) % races;
    }
    ++counts[at];
  }
  // Hands the next draw back as the state, so the following call continues the stream rather than
  // repeating it.
  state = random();
}

// Returns the index of a stored column equal to values, or appends values and returns the new
// index.
std::size_t RealityCheck::column(std::span<const double> values) {
  const std::uint64_t hash = hashOf(values);
  const auto [first, last] = byHash_.equal_range(hash);
  for (auto it = first; it != last; ++it)
    if (std::equal(values.begin(), values.end(), columns_[it->second].begin())) return it->second;
  columns_.emplace_back(values.begin(), values.end());
  byHash_.emplace(hash, columns_.size() - 1);
  return columns_.size() - 1;
}

std::size_t RealityCheck::addSet(std::size_t group, std::span<const double> numerator,
                                 std::span<const double> denominator) {
  // Groups grow on demand, so group indices may be added in any order.
  if (groups_.size() <= group) groups_.resize(group + 1);
  Set set;
  // Only the first races_ values are read, so both spans must hold at least races_ values.
  set.numerator = column(numerator.first(races_));
  set.denominator = column(denominator.first(races_));
  double n = 0, d = 0;
  for (std::size_t t = 0; t < races_; ++t) {
    n += numerator[t];
    d += denominator[t];
  }
  // The figure is the ratio of the sums, not the mean of each race's ratio. Nets of 5 and -2 on
  // stakes of 2 and 2 give 3/4 = 0.75.
  set.figure = ratio(n, d);
  groups_[group].push_back(set);
  return groups_[group].size() - 1;
}

double RealityCheck::figure(std::size_t group, std::size_t set) const {
  return groups_[group][set].figure;
}

void RealityCheck::run(int resamples, double meanBlock, std::uint64_t seed, unsigned threads) {
  const auto total = static_cast<std::size_t>(std::max(0, resamples));
  // The draws first, in order, so that the answer does not hang on the threads.
  std::vector<std::uint16_t> counts(total * races_);
  std::vector<std::uint16_t> one;
  std::uint64_t state = seed;
  // Resample b's counts fill row b of counts, which is races_ wide.
  for (std::size_t b = 0; b < total; ++b) {
    StationaryCounts(state, races_, meanBlock, one);
    std::copy(one.begin(), one.end(), counts.begin() + static_cast<long>(b * races_));
  }
  // Each entry starts at minus infinity, so the first centred figure always replaces it.
  bestCentred_.assign(groups_.size(),
                      std::vector<double>(total, -std::numeric_limits<double>::infinity()));

  // The batch count rounds up. 1000 resamples make 125 batches; 1001 make 126, and the last one is
  // 1 wide.
  const std::size_t batches = (total + kBatch - 1) / kBatch;
  // A worker takes batches firstBatch, firstBatch + step and so on, with its own weights and sums
  // buffers. It writes only its own batches' entries of bestCentred_, so no two threads touch the
  // same entry.
  const auto work = [&](std::size_t firstBatch, std::size_t step) {
    std::vector<double> weights(races_ * kBatch);
    std::vector<double> sums(columns_.size() * kBatch);
    for (std::size_t batch = firstBatch; batch < batches; batch += step) {
      const std::size_t b0 = batch * kBatch;
      const std::size_t width = std::min(kBatch, total - b0);
      std::fill(weights.begin(), weights.end(), 0.0);
      // Weights are laid out race by race with kBatch lanes each, so the inner loop reads eight
      // neighbours. Lanes past width stay 0 and their sums are never read.
      for (std::size_t i = 0; i < width; ++i)
        for (std::size_t t = 0; t < races_; ++t)
          weights[t * kBatch + i] = counts[(b0 + i) * races_ + t];
      for (std::size_t c = 0; c < columns_.size(); ++c) {
        double acc[kBatch] = {};
        const double* values = columns_[c].data();
        for (std::size_t t = 0; t < races_; ++t) {
          const double v = values[t];
          if (v == 0) continue;
          const double* w = &weights[t * kBatch];
          for (std::size_t i = 0; i < kBatch; ++i) acc[i] += w[i] * v;
        }
        std::copy(acc, acc + kBatch, &sums[c * kBatch]);
      }
      for (std::size_t g = 0; g < groups_.size(); ++g)
        for (const Set& set : groups_[g])
          for (std::size_t i = 0; i < width; ++i) {
            // Subtracting the set's own figure takes away its observed edge, so the group's
            // maximum models the best figure luck alone would give.
            const double centred =
                ratio(sums[set.numerator * kBatch + i], sums[set.denominator * kBatch + i]) -
                set.figure;
            double& best = bestCentred_[g][b0 + i];
            best = std::max(best, centred);
          }
    }
  };
  // Uses between 1 and `batches` threads; 0 threads still runs on the calling thread, which takes
  // batch 0 and every workers-th batch after it.
  const std::size_t workers =
      std::clamp<std::size_t>(threads, 1, std::max<std::size_t>(1, batches));
  std::vector<std::thread> pool;
  for (std::size_t w = 1; w < workers; ++w) pool.emplace_back(work, w, workers);
  work(0, workers);
  for (std::thread& thread : pool) thread.join();
}

double RealityCheck::pValue(std::size_t group, std::size_t set) const {
  // at() throws when run() has not set up this group. With zero resamples the rows are empty and
  // the answer is 1; otherwise, for example, 37 of 1000 reaching the figure give 0.037.
  const std::vector<double>& best = bestCentred_.at(group);
  if (best.empty()) return 1;
  const double figure = groups_[group][set].figure;
  const auto reached = std::count_if(best.begin(), best.end(),
                                     [figure](double centred) { return centred >= figure; });
  return static_cast<double>(reached) / static_cast<double>(best.size());
}

}  // namespace korvane
