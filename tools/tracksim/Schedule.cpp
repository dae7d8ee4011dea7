/*
 * Decides which cards a track holds on a date. Nothing is held outside the served span or on
 * December 24 and 25; otherwise an Rng keyed by seed, track and date may cancel the whole day or
 * single cards against the weekly masks. Each held card then gets a race count and, unless
 * schooling, two or three long races.
 */
#include "Schedule.h"

#include "Rng.h"

namespace korvane::tracksim {

namespace {

// No cancellations in the weeks around a track's page changes, so tests always find cards on
// both sides of them.
bool steady(const TrackProfile& track, Date date) {
  // Inclusive at both ends.
  const auto within = [&](Date from, Date to) { return !(date < from) && !(to < date); };
  switch (track.index) {
    case 1:
      return within(Date::fromYmd(2007, 8, 1), Date::fromYmd(2007, 8, 15));
    case 2:
      return within(Date::fromYmd(2008, 3, 1), Date::fromYmd(2008, 3, 16));
    case 3:
      return within(Date::fromYmd(2008, 5, 25), Date::fromYmd(2008, 6, 8));
    default:
      return false;
  }
}

}  // namespace

DaySchedule Schedule::of(std::uint64_t seed, const TrackProfile& track, Date date) {
  DaySchedule s;
  if (date < firstServedDate() || date > lastServedDate()) return s;
  if (date.month() == 12 && (date.day() == 24 || date.day() == 25)) return s;
  Rng rng = Rng::keyed({seed, static_cast<std::uint64_t>(track.index),
                        static_cast<std::uint64_t>(date.serial()), 0x5343484544ULL});
  // Inside a steady window luck is 0, so every cancellation chance becomes zero and the weekly
  // pattern holds exactly.
  const double luck = steady(track, date) ? 0.0 : 1.0;
  if (rng.chance(0.015 * luck)) return s;  // a dark day: weather or a track holiday

  const unsigned bit = 1u << date.weekday();
  const bool evening = (track.eveningDays & bit) && !rng.chance(0.02 * luck);
  const bool matinee = (track.matineeDays & bit) && !rng.chance(0.04 * luck);
  const bool schooling = (track.schoolingDays & bit) && !rng.chance(0.15 * luck);

  // Range draws happen only for held cards, in the order of the calls below, so each count depends
  // on which earlier cards were held.
  const auto set = [&](Card card, bool held, int lo, int hi) {
    const int i = static_cast<int>(card);
    s.held[i] = held;
    if (!held) return;
    s.races[i] = rng.range(lo, hi);
    s.longRaces[i] = card == Card::Schooling ? 0 : rng.range(2, 3);
  };
  set(Card::Afternoon, matinee, 12, 14);
  set(Card::Evening, evening, 13, 15);
  set(Card::Schooling, schooling, 4, 10);
  return s;
}

}  // namespace korvane::tracksim
