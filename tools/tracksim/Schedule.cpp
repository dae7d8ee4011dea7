#include "Schedule.h"

#include "Rng.h"

namespace korvane::tracksim {

DaySchedule Schedule::of(std::uint64_t seed, const TrackProfile& track, Date date) {
  DaySchedule s;
  if (date < firstServedDate() || date > lastServedDate()) return s;
  if (date.month() == 12 && (date.day() == 24 || date.day() == 25)) return s;
  Rng rng = Rng::keyed({seed, static_cast<std::uint64_t>(track.index),
                        static_cast<std::uint64_t>(date.serial()), 0x5343484544ULL});
  if (rng.chance(0.015)) return s;  // a dark day: weather or a track holiday

  const unsigned bit = 1u << date.weekday();
  const bool evening = (track.eveningDays & bit) && !rng.chance(0.02);
  const bool matinee = (track.matineeDays & bit) && !rng.chance(0.04);
  const bool schooling = (track.schoolingDays & bit) && !rng.chance(0.15);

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
