/*
 * Deterministic draws: next advances a 64-bit counter by a fixed step and scrambles the result,
 * hash folds each key through the same scramble into one seed, and uniform, below, range and
 * normal all build on next.
 */
#include "Rng.h"

#include <cmath>

namespace korvane::tracksim {

namespace {

std::uint64_t splitmix(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ULL;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
  return x ^ (x >> 31);
}

}  // namespace

std::uint64_t Rng::hash(std::initializer_list<std::uint64_t> keys) {
  std::uint64_t h = 0x6A09E667F3BCC909ULL;
  for (std::uint64_t k : keys) h = splitmix(h ^ splitmix(k + 0x2545F4914F6CDD1DULL));
  return h;
}

Rng Rng::keyed(std::initializer_list<std::uint64_t> keys) {
  return Rng(hash(keys));
}

std::uint64_t Rng::next() {
  state_ += 0x9E3779B97F4A7C15ULL;
  std::uint64_t z = state_;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

double Rng::uniform() {
  return static_cast<double>(next() >> 11) * 0x1.0p-53;
}

int Rng::below(int n) {
  if (n <= 1) return 0;
  // The top 32 bits times n, shifted down by 32, map evenly into 0..n-1 without a division.
  return static_cast<int>((next() >> 32) * static_cast<std::uint64_t>(n) >> 32);
}

int Rng::range(int lo, int hi) {
  return lo + below(hi - lo + 1);
}

double Rng::normal() {
  // Box-Muller; one value per call keeps every draw independent of earlier calls' parity.
  double u1 = uniform();
  const double u2 = uniform();
  // uniform can return exactly 0, whose log would be infinite.
  if (u1 < 1e-300) u1 = 1e-300;
  return std::sqrt(-2.0 * std::log(u1)) * std::cos(6.283185307179586 * u2);
}

}  // namespace korvane::tracksim
