#include "core/db/TrackDatabase.h"

#include "core/db/Schema.h"

namespace korvane {

TrackDatabase::TrackDatabase(std::unique_ptr<Database> db)
    : dbTrack(std::move(db)),
      rsRaces(*dbTrack, "Races"),
      rsDogRaceHistory(*dbTrack, "DogRaceHistory"),
      rsDogs(*dbTrack, "Dogs"),
      rsKennels(*dbTrack, "Kennels"),
      rsPayouts(*dbTrack, "Payouts"),
      rsBets(*dbTrack, "Bets") {}

std::unique_ptr<TrackDatabase> TrackDatabase::open(const std::filesystem::path& file) {
  auto db = Database::open(file);
  for (const std::string& table : trackTables())
    if (!db->hasTable(table))
      throw DbError(3078, "The database engine cannot find the input table '" + table + "'.");
  return std::unique_ptr<TrackDatabase>(new TrackDatabase(std::move(db)));
}

}  // namespace korvane
