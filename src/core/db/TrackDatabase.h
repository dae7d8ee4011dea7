#pragma once

#include <filesystem>
#include <memory>

#include "core/db/Database.h"
#include "core/db/Recordset.h"

namespace korvane {

// The open track database with the six recordsets that live from start-up to exit.
struct TrackDatabase {
  // Opens the file, brings its schema to the current version, and opens the recordsets; throws
  // DbError when the file is missing, is not a track database, is of a later version of the
  // program (left untouched), or cannot be opened.
  static std::unique_ptr<TrackDatabase> open(const std::filesystem::path& file);

  std::unique_ptr<Database> dbTrack;
  Recordset rsRaces;
  Recordset rsDogRaceHistory;
  Recordset rsDogs;
  Recordset rsKennels;
  Recordset rsPayouts;
  Recordset rsBets;

 private:
  explicit TrackDatabase(std::unique_ptr<Database> db);
};

}  // namespace korvane
