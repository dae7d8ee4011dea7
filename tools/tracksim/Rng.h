#pragma once

#include <cstdint>
#include <initializer_list>

namespace korvane::tracksim {

// A small deterministic generator. Every draw of the model comes from an Rng keyed by what it
// decides (seed, track, date, race, ...), so a result never depends on the order of requests.
// The distributions are our own, not the standard library's, whose output varies by vendor.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed) {}
  static Rng keyed(std::initializer_list<std::uint64_t> keys);
  static std::uint64_t hash(std::initializer_list<std::uint64_t> keys);

  std::uint64_t next();
  double uniform();           // [0, 1)
  int below(int n);           // 0 .. n-1
  int range(int lo, int hi);  // lo .. hi inclusive
  bool chance(double p) { return uniform() < p; }
  double normal();  // mean 0, sd 1
  double normal(double mean, double sd) { return mean + sd * normal(); }

 private:
  std::uint64_t state_;
};

}  // namespace korvane::tracksim
