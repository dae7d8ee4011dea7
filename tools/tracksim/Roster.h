#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Dog.h"
#include "Kennel.h"
#include "TrackProfile.h"

namespace korvane::tracksim {

// Every dog that races at one track over the whole span of served dates, with its kennel and
// breeding. Built whole from the seed in a few milliseconds and never changed afterwards.
class Roster {
 public:
  Roster(std::uint64_t seed, const TrackProfile& track);

  const TrackProfile& track() const { return *track_; }
  const std::vector<Dog>& dogs() const { return dogs_; }
  const Dog& dog(std::uint32_t id) const { return dogs_[id]; }
  const Kennel& kennel(int index) const { return kennels_[static_cast<std::size_t>(index)]; }
  int kennelCount() const { return static_cast<int>(kennels_.size()); }
  const std::string& sire(int index) const { return sires_[static_cast<std::size_t>(index)]; }
  const std::string& dam(std::uint32_t index) const { return dams_[index]; }

  // Ids [first, last) that hold every dog able to race at some date of [from, to]; dogs are
  // ordered by the start of their careers.
  std::pair<std::uint32_t, std::uint32_t> candidates(Date from, Date to) const;

 private:
  const TrackProfile* track_;
  std::vector<Dog> dogs_;
  std::vector<Kennel> kennels_;
  std::vector<std::string> sires_;
  std::vector<float> sireQuality_;
  std::vector<std::string> dams_;
  int longestCareer_ = 0;
};

}  // namespace korvane::tracksim
