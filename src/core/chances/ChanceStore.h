#pragma once

#include <optional>

#include "core/chances/ChanceFit.h"

namespace korvane {

class Database;

// Stores a fit with its evaluation as the track's current one, in one transaction. Earlier
// fits stay in the table.
void storeChanceReport(Database& db, const ChanceReport& report);

// The track's last stored fit with its evaluation; nullopt when none is stored (or the file
// predates the table).
std::optional<ChanceReport> loadChanceReport(Database& db);

}  // namespace korvane
