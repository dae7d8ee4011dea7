/*
 * Finds or adds rows for dogs, kennels and races in the recordsets that the TrackDatabase keeps
 * open, searching each one from its end for matching fields. Each call moves that recordset's
 * current row, so a caller cannot rely on its position across these calls. Functions with a catch
 * rethrow storage failures; they show other engine failures through the port and return 0, an
 * empty string or a placeholder. The others let every failure reach the caller.
 */
#include "core/db/Lookups.h"

#include <algorithm>

#include "core/base/Text.h"
#include "core/base/UserPort.h"
#include "core/db/TrackDatabase.h"

namespace korvane {

namespace {

void showFailure(UserPort& port, const NumberedError& e, const std::string& label,
                 const std::string& second) {
  port.message(errorBoxText(e, label), Icon::Critical);
  port.message(second, Icon::Critical);
}

// Only the fields the caller supplied are written, so an edit keeps the row's other values.
void setDetails(Recordset& rs, const DogDetails& d) {
  if (d.color) rs.set("Color", *d.color);
  if (d.sex) rs.set("Sex", *d.sex);
  if (d.birthDate) rs.set("BirthDate", *d.birthDate);
  if (d.sire) rs.set("Sire", *d.sire);
  if (d.dam) rs.set("Dame", *d.dam);
  if (d.kennelID) rs.set("KennelID", *d.kennelID);
}

}  // namespace

void removeApostrophes(std::string& text) {
  std::erase(text, '\'');
}

// The name and the sire and dam are changed in place, so the caller sees the stripped text. An
// existing dog is edited and a new one is added. The final FindLast then reads the DogID from the
// row as stored.
std::int64_t GetDogID(TrackDatabase& db, UserPort& port, std::string& name, DogDetails details) {
  removeApostrophes(name);
  if (details.sire) removeApostrophes(*details.sire);
  if (details.dam) removeApostrophes(*details.dam);
  Recordset& rs = db.rsDogs;
  const Criteria byName = {{"Name", name}};
  try {
    if (!rs.empty() && rs.FindLast(byName)) {
      rs.Edit();
      setDetails(rs, details);
      rs.Update();
    } else {
      rs.AddNew();
      rs.set("Name", name);
      setDetails(rs, details);
      rs.Update();
    }
    if (rs.FindLast(byName)) return rs.integer("DogID");
    return 0;
  } catch (const DbError& e) {
    // Drops a pending Edit or AddNew so the recordset does not stay in edit mode. Duplicate-key
    // and no-current-row failures are not shown.
    rs.CancelUpdate();
    if (e.stopsWork()) throw;
    if (e.number() != kErrDuplicateKey && e.number() != kErrNoCurrentRow) {
      showFailure(port, e, "GetDogID function.",
                  "Color is " + details.color.value_or("") + "\r\n" + "Sex is " +
                      details.sex.value_or("") + "\r\n" + "Birthdate is " +
                      details.birthDate.value_or("") + "\r\n" + "Sire is " +
                      details.sire.value_or("") + ". Dame is " + details.dam.value_or(""));
    }
    // The identity may still be readable when only the detail write failed.
    try {
      if (rs.FindLast(byName)) return rs.integer("DogID");
    } catch (const DbError&) {
    }
    return 0;
  }
}

// Nothing is caught here: a failed add propagates, and the result of the second FindLast is not
// checked.
std::int64_t GetKennelID(TrackDatabase& db, std::string& name) {
  removeApostrophes(name);
  Recordset& rs = db.rsKennels;
  const Criteria byName = {{"Name", name}};
  if (rs.empty() || !rs.FindLast(byName)) {
    rs.AddNew();
    rs.set("Name", name);
    rs.Update();
  }
  rs.FindLast(byName);
  return rs.integer("KennelID");
}

std::string GetKennelName(TrackDatabase& db, std::int64_t kennelID) {
  Recordset& rs = db.rsKennels;
  if (rs.empty()) return {};
  if (!rs.FindLast({{"KennelID", kennelID}})) return {};
  return rs.text("Name");
}

std::int64_t GetRaceID(TrackDatabase& db, UserPort& port, const std::string& date, int raceNumber,
                       const std::string& timeOfDay) {
  Recordset& rs = db.rsRaces;
  try {
    // An empty recordset becomes a no-current-row failure, which is shown and returns 0; a race
    // that is merely not found returns kRaceNotStored instead.
    if (rs.empty()) throw DbError(kErrNoCurrentRow, "No current record.");
    if (!rs.FindLast({{"Date", date}, {"TimeofDay", timeOfDay}, {"RaceNumber", raceNumber}}))
      return kRaceNotStored;
    return rs.integer("RaceID");
  } catch (const DbError& e) {
    if (e.stopsWork()) throw;
    // This text only goes into the message; the values are quoted as they are and are never run as
    // a query.
    const std::string criteria = "Date='" + date + "' AND TimeofDay = '" + timeOfDay +
                                 "' AND RaceNumber = " + std::to_string(raceNumber) + " ";
    showFailure(port, e, "GetRaceID function", criteria + " is the sql");
    return 0;
  }
}

std::string GetDate(TrackDatabase& db, UserPort& port, std::int64_t raceID) {
  Recordset& rs = db.rsRaces;
  try {
    // Returns "?" when no race matches; unlike GetGrade there is no empty check before FindLast.
    if (!rs.FindLast({{"RaceID", raceID}})) return "?";
    return rs.text("Date");
  } catch (const DbError& e) {
    if (e.stopsWork()) throw;
    showFailure(port, e, "GetDate function", std::to_string(raceID) + " is the RaceID.");
    return {};
  }
}

std::string GetGrade(TrackDatabase& db, UserPort& port, std::int64_t raceID) {
  Recordset& rs = db.rsRaces;
  try {
    if (rs.empty()) throw DbError(kErrNoCurrentRow, "No current record.");
    // A race that is not found gets "Scl"; a stored grade has its spaces trimmed.
    if (!rs.FindLast({{"RaceID", raceID}})) return "Scl";
    return std::string(trimSpaces(rs.text("Grade")));
  } catch (const DbError& e) {
    if (e.stopsWork()) throw;
    showFailure(port, e, "GetGrade Function", "RaceId is " + std::to_string(raceID));
    return {};
  }
}

// Nothing is caught: an empty recordset or a missing race both give an empty string.
std::string GetLength(TrackDatabase& db, std::int64_t raceID) {
  Recordset& rs = db.rsRaces;
  if (rs.empty()) return {};
  if (!rs.FindLast({{"RaceID", raceID}})) return {};
  return rs.text("Length");
}

}  // namespace korvane
