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
  {
    // Looked at without writing first: a file that is no track database, or one of a later
    // program, is left exactly as it is (opening for writing would switch its journal).
    auto peek = Database::openReadOnly(file);
    for (const std::string& table : trackTables())
      if (!peek->hasTable(table))
        throw DbError(3078, "The database engine cannot find the input table '" + table + "'.");
    refuseLaterSchema(*peek);
  }
  auto db = Database::open(file);
  upgradeSchema(*db);
  return std::unique_ptr<TrackDatabase>(new TrackDatabase(std::move(db)));
}

}  // namespace korvane
