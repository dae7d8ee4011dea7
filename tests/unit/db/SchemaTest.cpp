#include "core/db/Schema.h"

#include <gtest/gtest.h>

#include "core/db/Database.h"
#include "core/db/TrackDatabase.h"
#include "support/ScratchFolder.h"

namespace korvane::testing {
namespace {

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
    for (int i = 0; i < st->columnCount(); ++i) row += valueText(st->column(i)) + "|";
    rows.push_back(row);
  }
  return rows;
}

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
                              "Kennels_Name", "Races_Date"})
      db->executeNative(std::string("DROP INDEX ") + index);
    db->executeNative(
        "DROP TABLE WinChanceBands; DROP TABLE WinChanceScores; DROP TABLE WinChanceFits");
    db->executeNative("PRAGMA user_version = 0");
    db->executeNative("INSERT INTO Races (Date, RaceNumber) VALUES ('3/5/2008', 1)");
    return file;
  }

  ScratchFolder folder_;
};

TEST_F(SchemaTest, TheTemplateIsWrittenAtTheCurrentVersion) {
  const auto file = folder_ / "Generic.mdb";
  writeTemplateDatabase(file);
  EXPECT_EQ(versionOf(file), currentSchemaVersion());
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
  EXPECT_EQ(rowsOf(*track->dbTrack, kSchemaRows), rowsOf(*Database::open(fresh), kSchemaRows));
}

TEST_F(SchemaTest, ADatabaseOfALaterProgramIsRefusedAndLeftAsItWas) {
  const auto file = folder_ / "Korvane Track 2.mdb";
  writeTemplateDatabase(file);
  {
    auto db = Database::open(file);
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
  EXPECT_EQ(folder_.read("Korvane Track 2.mdb"), before);
}

TEST_F(SchemaTest, AFailingUpgradeLeavesTheLastCompleteVersion) {
  const auto file = folder_ / "t.mdb";
  writeTemplateDatabase(file);
  auto db = Database::open(file);
  const int v = currentSchemaVersion();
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
  EXPECT_EQ(schemaVersionOf(*db), v + 1);
  EXPECT_TRUE(db->hasTable("Later"));
  EXPECT_FALSE(db->hasTable("Half"));
}

TEST_F(SchemaTest, TheVersionSurvivesTheCompactionAtClose) {
  const auto file = folder_ / "t.mdb";
  writeTemplateDatabase(file);
  Database::open(file)->compactInto(folder_ / "compacted.mdb");
  EXPECT_EQ(versionOf(folder_ / "compacted.mdb"), currentSchemaVersion());
}

}  // namespace
}  // namespace korvane::testing
