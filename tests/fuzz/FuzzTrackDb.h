#pragma once

#include <stdlib.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "core/db/Schema.h"
#include "core/db/TrackDatabase.h"
#include "core/results/ChartContext.h"
#include "support/FakeUserPort.h"

namespace korvane::fuzzing {

// One track database for the whole run, in a temporary folder removed at exit. It holds one
// race of its own (RaceID 1) that no input may change.
struct FuzzTrackDb {
  std::filesystem::path folder;
  std::unique_ptr<TrackDatabase> db;
  // Nobody reads what the readers tell over millions of inputs.
  testing::FakeUserPort port = testing::FakeUserPort::quiet();

  static FuzzTrackDb& get() {
    static FuzzTrackDb instance;
    return instance;
  }

  // The stored race as it must stay, and no rows hanging on it.
  bool untouched() {
    const CachedStatement st = db->dbTrack->prepare(
        "SELECT (SELECT Date || '|' || TimeofDay || '|' || RaceNumber FROM Races WHERE RaceID = 1),"
        " (SELECT count(*) FROM DogRaceHistory WHERE RaceID = 1) +"
        " (SELECT count(*) FROM Payouts WHERE RaceID = 1)");
    st->bind({});
    const bool ok = st->step() && valueText(st->column(0)) == "1/1/2000|Evening|1" &&
                    valueText(st->column(1)) == "0";
    return ok;
  }

  // What a sound reader promises of what it stored: every race has a race number and a date;
  // every runner and payout row hangs on a stored race; every dog has a name, and so does
  // every kennel.
  bool soundlyStored() {
    static constexpr const char* kBroken =
        "SELECT (SELECT count(*) FROM Races WHERE RaceNumber IS NULL OR RaceNumber < 1"
        "   OR Date IS NULL OR Date = '')"
        " + (SELECT count(*) FROM DogRaceHistory h WHERE NOT EXISTS"
        "   (SELECT 1 FROM Races r WHERE r.RaceID = h.RaceID))"
        " + (SELECT count(*) FROM Payouts p WHERE NOT EXISTS"
        "   (SELECT 1 FROM Races r WHERE r.RaceID = p.RaceID))"
        " + (SELECT count(*) FROM Dogs WHERE Name IS NULL OR Name = '')"
        " + (SELECT count(*) FROM Kennels WHERE Name IS NULL OR Name = '')";
    const CachedStatement st = db->dbTrack->prepare(kBroken);
    st->bind({});
    return st->step() && valueText(st->column(0)) == "0";
  }

 private:
  ~FuzzTrackDb() {
    db.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }

  FuzzTrackDb() {
    std::string pattern = (std::filesystem::temp_directory_path() / "korvane-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    folder = pattern;
    const auto file = folder / "Korvane Track 0.mdb";
    writeTemplateDatabase(file);
    db = TrackDatabase::open(file);
    Recordset& races = db->rsRaces;
    races.AddNew();
    races.set("Date", "1/1/2000");
    races.set("TimeofDay", "Evening");
    races.set("RaceNumber", std::int64_t{1});
    races.Update();
  }
};

// The track and calendar date of every layout and label set.
inline std::array<ChartContext, 5> allLayouts() {
  const auto make = [](int track, int year, int month, int day) {
    ChartContext context;
    context.track = Track(track);
    context.calendarDate = CalendarDate{year, month, day};
    context.ChartDate = context.calendarDate.text();
    return context;
  };
  return {make(0, 2008, 3, 5), make(2, 2008, 3, 6), make(1, 2008, 3, 5), make(2, 2008, 3, 7),
          make(3, 2008, 3, 5)};
}

}  // namespace korvane::fuzzing
