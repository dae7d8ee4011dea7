#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace korvane {

class Database;

// The seven tables of a track database, in the order they are created.
const std::vector<std::string>& trackTables();

// Creates the tables, indexes and fixed rows (bet kinds, opening bet) in an empty database.
void createTrackSchema(Database& db);

// Writes the empty track database template (the file must not exist yet; an existing one is
// replaced only through a temporary file, so a half-written template never stands).
void writeTemplateDatabase(const std::filesystem::path& file);

}  // namespace korvane
