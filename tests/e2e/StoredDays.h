#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "TrackSim.h"
#include "core/base/CalendarDate.h"
#include "core/db/Database.h"
#include "e2e/MiniJson.h"

namespace korvane::testing {

// How many keys (date, card, race number) hold more than one stored race.
inline std::string racesStoredTwice(Database& db) {
  return db
      .query(
          "SELECT Count(*) FROM (SELECT 1 FROM Races GROUP BY Date, TimeofDay, RaceNumber "
          "HAVING Count(*) > 1)")
      .scalar();
}

// Every card of the days from `first` up to `end` (not included) holds the races the simulated
// site ran, no more and no fewer.
inline void expectEveryDayStoredOnce(Database& db, std::uint64_t seed, int track,
                                     CalendarDate first, CalendarDate end) {
  const tracksim::TrackSim model(seed);
  for (CalendarDate d = first; d < end; d = d.addDays(1)) {
    for (auto card :
         {tracksim::Card::Afternoon, tracksim::Card::Evening, tracksim::Card::Schooling}) {
      const auto truth = model.truth(track, tracksim::Date::fromYmd(d.year, d.month, d.day), card);
      const size_t expected = truth ? Json::parse(*truth)["races"].array().size() : 0;
      const std::string count =
          db.query("SELECT Count(*) FROM Races WHERE Date = ? AND TimeofDay = ?",
                   {Value(truth ? Json::parse(*truth)["storedDate"].string() : d.text()),
                    Value(std::string(tracksim::cardName(card)))})
              .scalar();
      EXPECT_EQ(count, std::to_string(expected)) << d.text() << " " << tracksim::cardName(card);
    }
  }
}

}  // namespace korvane::testing
