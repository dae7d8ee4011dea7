/*
 * Tests the schema's versioning, with the version held in the file's user_version. The template is
 * written at the current version, and the upgrade list is numbered 1, 2, … up to it.
 * TrackDatabase::open upgrades older files and keeps their rows, refuses a file from a later
 * program without touching it, and stops a failing upgrade at the last version that completed.
 * rowsOf turns native query results into strings, so a file's schema rows can be compared whole
 * with those of a freshly written template.
 */
#include "core/db/Schema.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "core/db/Database.h"
#include "core/db/RaceOrder.h"
#include "core/db/TrackDatabase.h"
#include "support/ScratchFolder.h"

namespace korvane::testing {
namespace {

// Opens the file only to read its schema version. The connection closes when the temporary goes.
int versionOf(const std::filesystem::path& file) {
  return schemaVersionOf(*Database::open(file));
}

// Every row of a native query, its cells joined with "|".
std::vector<std::string> rowsOf(Database& db, const std::string& nativeSql) {
  const CachedStatement st = db.prepare(nativeSql);
  st->bind({});
  std::vector<std::string> rows;
  while (st->step()) {
    std::string row;
    // Each cell is followed by "|", so a single-column row holding 1 reads "1|".
    for (int i = 0; i < st->columnCount(); ++i) row += valueText(st->column(i)) + "|";
    rows.push_back(row);
  }
  return rows;
}

// Listing type, name and SQL text in a fixed order means two files compare equal only if their
// tables and indexes are defined identically.
const std::string kSchemaRows = "SELECT type, name, sql FROM sqlite_master ORDER BY type, name";

class SchemaTest : public ::testing::Test {
 protected:
  // A track database as the program wrote it before the schema had a version: the tables
  // without the version, nor the lookup indexes, holding one race.
  std::filesystem::path unversionedDatabase() {
    const auto file = folder_ / "Korvane Track 1.mdb";
    writeTemplateDatabase(file);
    auto db = Database::open(file);
    for (const char* index : {"DogRaceHistory_DogID_RaceID", "DogRaceHistory_RaceID", "Dogs_Name",
                              "Kennels_Name", "Races_Date", "Races_RaceOrder"})
      db->executeNative(std::string("DROP INDEX ") + index);
    db->executeNative("ALTER TABLE Races DROP COLUMN RaceOrder");
    db->executeNative(
        "DROP TABLE WinChanceBands; DROP TABLE WinChanceScores; DROP TABLE WinChanceFits");
    // Version 0 marks a file without a schema version.
    db->executeNative("PRAGMA user_version = 0");
    // A race inserted natively, without RaceOrder, to check it survives the upgrade.
    db->executeNative("INSERT INTO Races (Date, RaceNumber) VALUES ('3/5/2008', 1)");
    return file;
  }

  ScratchFolder folder_;
};

TEST_F(SchemaTest, TheTemplateIsWrittenAtTheCurrentVersion) {
  const auto file = folder_ / "Generic.mdb";
  writeTemplateDatabase(file);
  EXPECT_EQ(versionOf(file), currentSchemaVersion());
  // There is one upgrade per version, so the list's length equals the current version.
  EXPECT_EQ(schemaUpgrades().size(), static_cast<std::size_t>(currentSchemaVersion()));
  for (std::size_t i = 0; i < schemaUpgrades().size(); ++i)
    EXPECT_EQ(schemaUpgrades()[i].version, static_cast<int>(i) + 1) << "versions follow 1, 2, ...";
}

TEST_F(SchemaTest, AnOlderDatabaseIsUpgradedWhenItOpensAndKeepsItsRows) {
  const auto file = unversionedDatabase();
  auto track = TrackDatabase::open(file);
  EXPECT_EQ(schemaVersionOf(*track->dbTrack), currentSchemaVersion());
  EXPECT_EQ(track->dbTrack->query("SELECT Date FROM Races").scalar(), "3/5/2008");
  // The upgraded file ends with the tables and indexes of a fresh template.
  const auto fresh = folder_ / "Generic.mdb";
  writeTemplateDatabase(fresh);
  // The upgraded file must have exactly the fresh template's tables, indexes and definitions.
  EXPECT_EQ(rowsOf(*track->dbTrack, kSchemaRows), rowsOf(*Database::open(fresh), kSchemaRows));
}

TEST_F(SchemaTest, AVersionTwoFileGainsTheRaceOrderAndKeepsEveryRow) {
  // The file exactly as the program of version 2 left it (kept as its dump).
  std::ifstream in(std::string(KORVANE_FIXTURES_DIR) + "/db/palm-beach-v2.sql", std::ios::binary);
  // Reads the whole dump. The assertion stops here if the fixture file is missing.
  const std::string dump{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  ASSERT_FALSE(dump.empty());
  const auto file = folder_ / "Korvane Track 1.mdb";
  const std::string counts =
      "SELECT (SELECT count(*) FROM Races), (SELECT count(*) FROM DogRaceHistory), "
      "(SELECT count(*) FROM Payouts), (SELECT count(*) FROM Dogs), (SELECT max(RaceID) FROM "
      "Races)";
  std::vector<std::string> before;
  {
    // The dump is replayed into a new file, then row counts and the highest RaceID are captured
    // before the connection closes at the end of the scope.
    auto db = Database::create(file);
    db->executeNative(dump);
    ASSERT_EQ(schemaVersionOf(*db), 2);
    before = rowsOf(*db, counts);
  }

  // Opening through TrackDatabase performs the upgrade from version 2.
  auto track = TrackDatabase::open(file);
  Database& db = *track->dbTrack;
  EXPECT_EQ(schemaVersionOf(db), currentSchemaVersion());
  // Row counts and the highest RaceID are unchanged, and the integrity check passes.
  EXPECT_EQ(rowsOf(db, counts), before);
  EXPECT_EQ(db.checkIntegrity(), "ok");
  // 5/20 (schooling), 5/25 afternoon and evening, 5/30: the day downloaded last in its place.
  EXPECT_EQ(rowsOf(db, "SELECT RaceID FROM Races ORDER BY RaceOrder, RaceID"),
            (std::vector<std::string>{"1|", "18|", "19|", "28|", "34|", "4|", "15|"}));
  EXPECT_EQ(rowsOf(db, "SELECT count(*) FROM sqlite_master WHERE name = 'Races_RaceOrder'").front(),
            "1|");
  // Dog 27 ran on 5/30 (race 4) after 5/25 (race 18): before race 4 lies race 18.
  std::vector<Value> params = {Value(std::int64_t{27})};
  // The dog's id comes first, then the bound's own parameters, in the order of the placeholders.
  for (const Value& v : RaceBound::of(db, 4).params()) params.push_back(v);
  EXPECT_EQ(db.query("SELECT group_concat(h.RaceID) FROM DogRaceHistory h LEFT JOIN Races r ON "
                     "r.RaceID = h.RaceID WHERE h.DogID = ? AND " +
                         RaceBound::condition("r.RaceOrder", "h.RaceID"),
                     params)
                .scalar(),
            "18");
  // And a new race added afterwards has its order at once.
  db.executeNative(
      "INSERT INTO Races (Date, RaceNumber, TimeofDay) VALUES ('5/31/2008', 1, 'Evening')");
  // Race 43, inserted after the upgrade, already sorts last by RaceOrder.
  EXPECT_EQ(rowsOf(db, "SELECT RaceID FROM Races ORDER BY RaceOrder DESC LIMIT 1").front(), "43|");
  // The upgraded file ends with the tables and indexes of a fresh template.
  const auto fresh = folder_ / "Generic.mdb";
  writeTemplateDatabase(fresh);
  EXPECT_EQ(rowsOf(db, kSchemaRows), rowsOf(*Database::open(fresh), kSchemaRows));
}

TEST_F(SchemaTest, ADatabaseOfALaterProgramIsRefusedAndLeftAsItWas) {
  const auto file = folder_ / "Korvane Track 2.mdb";
  writeTemplateDatabase(file);
  {
    auto db = Database::open(file);
    // Marks the file as one version beyond what this program knows.
    db->executeNative("PRAGMA user_version = " + std::to_string(currentSchemaVersion() + 1));
    // With a rollback journal, as a template is: opening for writing would switch it.
    db->executeNative("PRAGMA journal_mode = DELETE");
  }
  const std::string before = folder_.read("Korvane Track 2.mdb");
  try {
    TrackDatabase::open(file);
    ADD_FAILURE() << "opened";
  } catch (const DbError& e) {
    EXPECT_EQ(e.number(), kErrNewerDatabase);
    EXPECT_EQ(e.description(),
              "It was written by a later version of Korvane: its schema is version " +
                  std::to_string(currentSchemaVersion() + 1) +
                  ", and this program knows up to version " +
                  std::to_string(currentSchemaVersion()) + ".");
  }
  // The refused file is byte for byte what it was before the attempt.
  EXPECT_EQ(folder_.read("Korvane Track 2.mdb"), before);
}

TEST_F(SchemaTest, AFailingUpgradeLeavesTheLastCompleteVersion) {
  const auto file = folder_ / "t.mdb";
  writeTemplateDatabase(file);
  auto db = Database::open(file);
  const int v = currentSchemaVersion();
  // The real upgrade list plus two more. The second creates Half twice, so its second CREATE
  // fails.
  const std::vector<SchemaUpgrade> upgrades = [&] {
    std::vector<SchemaUpgrade> list = schemaUpgrades();
    list.push_back({v + 1, "a table", [](Database& d) {
                      d.executeNative("CREATE TABLE Later (Id INTEGER PRIMARY KEY)");
                    }});
    list.push_back({v + 2, "a broken one", [](Database& d) {
                      d.executeNative("CREATE TABLE Half (Id INTEGER)");
                      d.executeNative("CREATE TABLE Half (Id INTEGER)");
                    }});
    return list;
  }();
  EXPECT_THROW(upgradeSchema(*db, upgrades), DbError);
  // The failed step leaves nothing behind, neither the Half table nor its version number, while
  // the step before it stays complete at v + 1.
  EXPECT_EQ(schemaVersionOf(*db), v + 1);
  EXPECT_TRUE(db->hasTable("Later"));
  EXPECT_FALSE(db->hasTable("Half"));
}

TEST_F(SchemaTest, TheVersionSurvivesTheCompactionAtClose) {
  const auto file = folder_ / "t.mdb";
  writeTemplateDatabase(file);
  // The compacted copy must carry the same user_version as its source.
  Database::open(file)->compactInto(folder_ / "compacted.mdb");
  EXPECT_EQ(versionOf(folder_ / "compacted.mdb"), currentSchemaVersion());
}

}  // namespace
}  // namespace korvane::testing
