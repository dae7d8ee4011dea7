#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace korvane {

class Database;

// The seven tables of a track database, in the order they are created.
const std::vector<std::string>& trackTables();

// The schema carries its version in PRAGMA user_version. A database is brought to the current
// version when it opens, by the upgrades after its own version, in order, each in a transaction
// with the version it reaches. A new database is made the same way: the first tables, then
// every upgrade.
//
// To change the schema (a table, a column, an index), append one upgrade to the list in
// Schema.cpp with the next version number. Never change an upgrade that has shipped: older
// files still go through it.
struct SchemaUpgrade {
  int version;       // the version it brings a database to: 1, 2, ...
  const char* what;  // what it adds, for the person and the log of a failure
  std::function<void(Database&)> apply;
};

// Every upgrade, by version from 1 up.
const std::vector<SchemaUpgrade>& schemaUpgrades();

// The version this program writes and reads: the last upgrade's.
int currentSchemaVersion();

// The database's own version (0 for a file from before versions).
int schemaVersionOf(Database& db);

// Throws DbError kErrNewerDatabase when the database is of a later version of the program.
void refuseLaterSchema(Database& db);

// Brings the database to the current version. A database newer than the program is refused
// with DbError kErrNewerDatabase and left exactly as it was; a failing upgrade is rolled back
// (the file stays at its last complete version) and reaches the caller as DbError.
void upgradeSchema(Database& db);
// The same with a list of one's own (tests).
void upgradeSchema(Database& db, const std::vector<SchemaUpgrade>& upgrades);

// Creates the tables, indexes and fixed rows (bet kinds, opening bet) in an empty database, at
// the current version.
void createTrackSchema(Database& db);

// Writes the empty track database template (the file must not exist yet; an existing one is
// replaced only through a temporary file, so a half-written template never stands).
void writeTemplateDatabase(const std::filesystem::path& file);

}  // namespace korvane
