#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace korvane {

struct Session;

enum class OpenOutcome {
  Opened,
  Missing,  // no database file: the track is used for the first time
  Failed,   // the file exists but would not open; it must never be overwritten
};

struct OpenResult {
  OpenOutcome outcome;
  std::string error;  // number and description of the failure, for Failed
};

// Opens the track's database and its six recordsets, then (unless a new database is being
// filled) runs the catch-up of the results download.
OpenResult OpenTheDatabase(Session& s);

// Message for a database file that exists but would not open.
std::string openFailureMessage(const std::filesystem::path& file, const std::string& error);

// The file steps of closing, replaceable so that tests can make any step fail. Each throws
// std::filesystem::filesystem_error (or NumberedError) on failure.
struct RotationSteps {
  std::function<void(const std::filesystem::path& from, const std::filesystem::path& to)> compact;
  // Returns false when there was nothing to delete.
  std::function<bool(const std::filesystem::path&)> remove;
  std::function<void(const std::filesystem::path& from, const std::filesystem::path& to)> rename;

  static RotationSteps real();
};

// Closes the database, compacts it into "2.mdb", and rotates: ".mdb" becomes ".bak" and the
// compacted copy becomes ".mdb". Any failure is reported with "Error in CloseTheDatabase" and
// leaves a usable ".mdb". Returns true when the whole rotation ran.
bool CloseTheDatabase(Session& s, const RotationSteps& steps = RotationSteps::real());

// Loads the track's handicapping settings into the session and refreshes the menus.
void LoadSettings(Session& s);

}  // namespace korvane
