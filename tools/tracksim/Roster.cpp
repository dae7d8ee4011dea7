/*
 * Builds one track's whole roster from a seed. A keyed Rng first draws kennels and sires with
 * distinct names, then whelps litters at random gaps across the served span, giving each pup
 * breeding, hidden abilities, career dates and a distinct name. Names count as equal when they
 * match ignoring case and apostrophes. The dogs are then stable-sorted by career start and the
 * longest career is kept, and candidates relies on both to bound its binary search.
 */
#include "Roster.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <unordered_set>

#include "NameGenerator.h"
#include "Rng.h"

namespace korvane::tracksim {

namespace {

// Names are compared as the program compares them: case-blind and without apostrophes.
std::string nameKey(const std::string& name) {
  std::string key;
  for (char c : name) {
    // "O'Neil" and "oneil" both give the key "ONEIL".
    if (c != '\'') key += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return key;
}

float clampf(double v, double lo, double hi) {
  return static_cast<float>(std::min(hi, std::max(lo, v)));
}

// Slightly below the mean career: some dogs spend weeks laid off.
constexpr double kAverageCareerDays = 860.0;

}  // namespace

Roster::Roster(std::uint64_t seed, const TrackProfile& track) : track_(&track) {
  Rng rng = Rng::keyed({seed, static_cast<std::uint64_t>(track.index), 0x524F53544552ULL});

  std::unordered_set<std::string> kennelKeys;
  // A duplicate name is drawn again without using a slot, so exactly kennelCount kennels result.
  while (static_cast<int>(kennels_.size()) < track.kennelCount) {
    Kennel k;
    k.name = NameGenerator::kennelName(rng);
    if (!kennelKeys.insert(nameKey(k.name)).second) continue;
    k.trainer = NameGenerator::trainerName(rng);
    k.quality = static_cast<float>(rng.normal(0.0, 0.10));
    kennels_.push_back(std::move(k));
  }

  std::unordered_set<std::string> sireKeys;
  // sireQuality_ is pushed in step with sires_, so one index serves both.
  while (sires_.size() < 70) {
    std::string name = NameGenerator::sireName(rng);
    if (!sireKeys.insert(nameKey(name)).second) continue;
    sires_.push_back(std::move(name));
    sireQuality_.push_back(static_cast<float>(rng.normal(0.0, 0.08)));
  }

  // Litters are whelped steadily so that about `activeDogs` dogs race at any time.
  const Date firstWhelp = firstServedDate().plusDays(-6 * 365);
  const Date lastWhelp = lastServedDate().plusDays(-480);
  const double dogsPerDay = track.activeDogs / kAverageCareerDays;
  const double meanLitter = 3.6;
  std::unordered_set<std::string> dogKeys;
  double t = firstWhelp.serial();
  while (t < lastWhelp.serial()) {
    // Exponential gaps give a litter every meanLitter / dogsPerDay days on average: 600 active
    // dogs gives 600 / 860 ≈ 0.70 dogs a day, so a litter about every 5.2 days. 1 - uniform lies
    // in (0, 1], so the log stays finite.
    t += -std::log(1.0 - rng.uniform()) * meanLitter / dogsPerDay;
    const Date whelped = Date::fromSerial(static_cast<int>(t));
    // The smaller of two draws favours low indices: sire 0 is chosen with probability about 2/70.
    const int sire = std::min(rng.below(static_cast<int>(sires_.size())),
                              rng.below(static_cast<int>(sires_.size())));  // popular studs
    std::uint32_t dam;
    // A quarter of litters reuse one of the 40 most recent dams; otherwise a new dam name is
    // appended, so a dam id is its index in dams_.
    if (!dams_.empty() && rng.chance(0.25)) {
      dam = static_cast<std::uint32_t>(
          dams_.size() - 1 - static_cast<std::size_t>(rng.below(std::min<int>(40, dams_.size()))));
    } else {
      dam = static_cast<std::uint32_t>(dams_.size());
      dams_.push_back(NameGenerator::damName(rng));
    }
    const int kennel = rng.below(track.kennelCount);
    const std::string prefix = rng.chance(0.7) ? NameGenerator::litterPrefix(rng) : std::string();
    const double litterQuality = rng.normal(0.0, 0.10);
    const int litterColor = NameGenerator::randomColor(rng);
    const int pups = rng.range(2, 5);
    for (int p = 0; p < pups; ++p) {
      Dog d;
      d.sex = rng.chance(0.5) ? 'M' : 'F';
      d.color = static_cast<std::uint8_t>(rng.chance(0.5) ? litterColor
                                                          : NameGenerator::randomColor(rng));
      d.whelped = whelped;
      d.sire = static_cast<std::uint16_t>(sire);
      d.dam = dam;
      // Most pups race for the breeder's kennel; some are sold on.
      d.kennel =
          static_cast<std::uint16_t>(rng.chance(0.75) ? kennel : rng.below(track.kennelCount));
      d.speed = static_cast<float>(kennels_[d.kennel].quality + 0.6 * sireQuality_[sire] +
                                   litterQuality + rng.normal(0.0, 0.24));
      d.stamina = static_cast<float>(rng.normal(0.08, 0.26) + 0.3 * litterQuality);
      d.stayer = d.stamina < -0.02f;
      d.early = static_cast<float>(rng.normal());
      d.late = static_cast<float>(-0.3 * d.early + rng.normal(0.0, 0.95));
      const double pathDraw = rng.uniform();
      // 40% take path -1, 30% path 0 and 30% path +1.
      d.path = static_cast<std::int8_t>(pathDraw < 0.4 ? -1 : (pathDraw < 0.7 ? 0 : 1));
      d.trouble = static_cast<float>(0.04 + 0.16 * std::pow(rng.uniform(), 2.0));
      const double w = d.sex == 'M' ? rng.normal(73.0, 3.5) : rng.normal(62.0, 3.0);
      // Clamped to 63..84 for males or 53..71 for females, then rounded to the nearest half.
      d.weight = std::round(clampf(w, d.sex == 'M' ? 63 : 53, d.sex == 'M' ? 84 : 71) * 2) / 2;
      d.schoolsNeeded = static_cast<std::uint8_t>(rng.chance(0.6) ? 3 : 4);
      d.careerStart = whelped.plusDays(rng.range(530, 640));
      // Slow dogs are graded off sooner.
      const double years = 2.1 + 1.6 * rng.uniform() - 1.2 * std::clamp(d.speed, -0.4f, 0.6f);
      d.retired = d.careerStart.plusDays(static_cast<int>(years * 365));

      // Loops until a name's key is new; after 50 attempts each retry also tries one name without
      // the litter prefix.
      for (int attempt = 0;; ++attempt) {
        std::string name;
        if (rng.chance(0.05)) {
          name = NameGenerator::dogNameOfLength(rng, prefix, track.maxNameLength);
        }
        if (name.empty()) name = NameGenerator::dogName(rng, prefix, track.maxNameLength);
        if (dogKeys.insert(nameKey(name)).second) {
          d.name = std::move(name);
          break;
        }
        if (attempt > 50) {
          // Practically never: fall back to a plain generated name.
          name = NameGenerator::dogName(rng, {}, track.maxNameLength);
          if (dogKeys.insert(nameKey(name)).second) {
            d.name = std::move(name);
            break;
          }
        }
      }
      dogs_.push_back(std::move(d));
    }
  }

  // Ids are indices into this sorted vector, so the sort must come before any id is handed out.
  std::stable_sort(dogs_.begin(), dogs_.end(),
                   [](const Dog& a, const Dog& b) { return a.careerStart < b.careerStart; });
  for (const Dog& d : dogs_) {
    longestCareer_ = std::max(longestCareer_, d.careerStart.daysUntil(d.retired));
  }
}

std::pair<std::uint32_t, std::uint32_t> Roster::candidates(Date from, Date to) const {
  // A dog racing on `from` started at most longestCareer_ days before it, so no earlier id can
  // race in the window.
  const Date earliestStart = from.plusDays(-longestCareer_);
  auto first = std::lower_bound(dogs_.begin(), dogs_.end(), earliestStart,
                                [](const Dog& d, Date start) { return d.careerStart < start; });
  // The range is a superset: it may still hold dogs retired before `from`.
  auto last = std::upper_bound(dogs_.begin(), dogs_.end(), to,
                               [](Date end, const Dog& d) { return end < d.careerStart; });
  return {static_cast<std::uint32_t>(first - dogs_.begin()),
          static_cast<std::uint32_t>(last - dogs_.begin())};
}

}  // namespace korvane::tracksim
