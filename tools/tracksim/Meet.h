#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "Card.h"
#include "Date.h"
#include "Race.h"
#include "Roster.h"

namespace korvane::tracksim {

// One calendar year of racing at one track. The year is a meet: on 1 January the racing
// office grades every dog afresh from what it has shown, and from then on the year is run day
// by day, dogs moving up after wins and down after poor runs. So any date's cards follow from
// the seed alone, by running at most one year, whatever was asked before.
class Meet {
 public:
  Meet(std::uint64_t seed, const Roster& roster, int year);

  int year() const { return year_; }
  const Roster& roster() const { return *roster_; }
  // The races of one card in race order; empty when the track held no such card.
  std::span<const Race> card(Date date, Card card) const;
  const std::vector<Race>& races() const { return races_; }

  struct PastRun {
    const Race* race;
    const Runner* runner;
  };
  // A dog's runs of this meet before `before`, newest first, at most `limit`.
  std::vector<PastRun> pastRuns(std::uint32_t dog, Date before, int limit) const;

 private:
  // One of a dog's latest runs as the form shows it: its time, box and trouble.
  struct FormLine {
    std::int32_t day = 0;
    float time = 0;  // seconds
    std::uint8_t post = 0;
    bool longRace = false;
    bool trouble = false;  // its trip comment tells of trouble
  };
  // The programs print five; the regulars keep the last ten in their notebooks.
  static constexpr int kFormLines = 10;

  // What the racing office and the public know of a dog while the meet is run.
  struct DogState {
    Grade grade = Grade::Maiden;
    std::uint8_t schools = 0;
    std::uint8_t outOfMoney = 0;  // betting starts in a row out of the first three
    std::int32_t lastRace = -1000000;
    std::int32_t nextAvailable = 0;
    // What the public remembers of the last meet: its time, short and long course.
    float carried[2] = {0, 0};
    bool carriedKnown[2] = {false, false};
    FormLine lines[kFormLines];  // newest first
    std::uint8_t lineCount = 0;
  };
  struct Planned {
    Grade grade;
    bool longRace;
    std::vector<std::uint32_t> dogs;
  };

  void gradeAtOpening(Date opening, std::uint32_t lastDog);
  void runDay(Date day);
  void runCard(Date day, Card card, int races, int longRaces);
  void runSchooling(Date day, int races);
  void runRace(Date day, Card card, int number, const Planned& plan);
  // The time a good handicapper expects of the dog today from its printed form alone.
  double formTime(std::uint32_t dog, Date day, bool longRace, int post) const;
  void addFormLine(DogState& st, const Race& race, const Runner& r);
  DogState& state(std::uint32_t dog) { return states_[dog - firstDog_]; }
  const DogState& state(std::uint32_t dog) const { return states_[dog - firstDog_]; }
  void index();

  std::uint64_t seed_;
  const Roster* roster_;
  int year_;
  Date first_;
  std::vector<Race> races_;
  struct Slot {
    std::int32_t begin = 0;
    std::int32_t count = 0;
  };
  std::vector<std::array<Slot, 3>> slots_;  // by day of the year, then card
  std::uint32_t firstDog_ = 0;
  std::vector<std::vector<std::uint32_t>> runs_;  // by dog - firstDog_: race index * 16 + runner
  std::vector<DogState> states_;                  // only while the meet is run
};

}  // namespace korvane::tracksim
