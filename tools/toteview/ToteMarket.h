#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace korvane::toteview {

// The betting on one race as a tote shows it: eight runners, their win, place and show pools,
// the crowd's odds and the $2 probables of the perfecta and the quinela. Money keeps coming
// in as post time nears: each minute's money is bet by that minute's opinion of the crowd, so
// the pools only grow while the shares drift, and two minutes before post one runner, chosen
// by the seed, is backed by a large late bet. Everything follows from the seed and the race
// number.
class ToteMarket {
 public:
  static constexpr int kRunners = 8;
  static constexpr double kTakeout = 0.18;
  static constexpr std::int64_t kLongestProbable = 9999;  // the most a probable shows

  ToteMarket(int race, std::uint64_t seed, std::vector<int> scratched);

  int race() const { return race_; }
  int minutesToPost() const { return minutesToPost_; }
  void setMinutesToPost(int minutes);

  bool scratched(int post) const;
  const std::string& name(int post) const { return names_.at(std::size_t(post - 1)); }
  // The morning line and the crowd's odds, as "5-2", "1" (even money), "2" (2-1), "1-9".
  const std::string& morningLine(int post) const { return morningLines_.at(std::size_t(post - 1)); }
  std::string odds(int post) const;

  enum class Pool { Win, Place, Show };
  // Whole dollars; 0 for a scratched runner.
  std::int64_t pool(Pool pool, int post) const;
  std::int64_t total(Pool pool) const;

  // The $2 probable of first then second (perfecta) or of the pair (quinela).
  std::int64_t perfecta(int first, int second) const;
  std::int64_t quinela(int a, int b) const;
  std::int64_t exactaTotal() const;

  // The runner the late bet backs (0 when it is scratched: no late bet).
  int lateRunner() const { return scratched(lateRunner_) ? 0 : lateRunner_; }

 private:
  double winShare(int post) const { return winShareAt(post, minutesToPost_); }
  // The crowd's opinion at that many minutes to post.
  double winShareAt(int post, int minutes) const;
  // The money one minute's opinion puts on the runner in a pool, per dollar of the win pool.
  double poolShareAt(Pool pool, int post, int minutes) const;

  int race_;
  int minutesToPost_ = 0;
  std::vector<int> scratched_;
  std::array<double, kRunners> strength_{};
  std::array<std::string, kRunners> names_;
  std::array<std::string, kRunners> morningLines_;
  int lateRunner_ = 0;
};

// The odds a tote prints for a chance paying `odds` to 1, broken down to its ladder.
std::string OddsText(double odds);

}  // namespace korvane::toteview
