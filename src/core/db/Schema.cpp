#include "core/db/Schema.h"

#include <system_error>

#include "core/db/Database.h"
#include "core/db/DbError.h"
#include "core/db/RaceOrder.h"

namespace korvane {

namespace {

// Long = INTEGER, Integer (16-bit) = SMALLINT, Single = REAL, Text(n) = VARCHAR(n),
// fixed text(n) = CHAR(n). Text compares without regard to case throughout.
constexpr const char* kSchema = R"sql(
CREATE TABLE Races (
  RaceID INTEGER PRIMARY KEY AUTOINCREMENT,
  Date VARCHAR(10) COLLATE NOCASE,
  RaceNumber INTEGER,
  Length INTEGER,
  Grade VARCHAR(3) COLLATE NOCASE,
  WinningTime REAL,
  TimeofDay VARCHAR(10) COLLATE NOCASE
);
CREATE TABLE Payouts (
  RaceID INTEGER PRIMARY KEY,
  Win1 REAL, Place1 REAL, Show1 REAL, Place2 REAL, Show2 REAL, Show3 REAL,
  Quin REAL, Perf REAL, Tri REAL, Super REAL
);
CREATE TABLE Kennels (
  KennelID INTEGER PRIMARY KEY AUTOINCREMENT,
  Name VARCHAR(50) COLLATE NOCASE,
  TrackID SMALLINT
);
CREATE TABLE Dogs (
  DogID INTEGER PRIMARY KEY AUTOINCREMENT,
  Name VARCHAR(50) COLLATE NOCASE,
  Color VARCHAR(50) COLLATE NOCASE,
  Sex VARCHAR(1) COLLATE NOCASE,
  BirthDate VARCHAR(10) COLLATE NOCASE,
  Sire VARCHAR(50) COLLATE NOCASE,
  Dame VARCHAR(50) COLLATE NOCASE,
  KennelID INTEGER
);
CREATE TABLE DogRaceHistory (
  RaceID INTEGER,
  DogID INTEGER,
  PostPosition SMALLINT,
  FirstTurnPosition SMALLINT,
  StretchPosition SMALLINT,
  FinalTurnPosition SMALLINT,
  FinishPosition SMALLINT,
  FinishTime REAL,
  Comments VARCHAR(100) COLLATE NOCASE,
  OddsOff CHAR(10) COLLATE NOCASE,
  Weight CHAR(10) COLLATE NOCASE
);
CREATE TABLE BetType (
  BetTypeID INTEGER PRIMARY KEY,
  BetDescription CHAR(50) COLLATE NOCASE
);
CREATE TABLE Bets (
  BetID INTEGER PRIMARY KEY AUTOINCREMENT,
  BetAmount INTEGER,
  BetTypeID INTEGER,
  Pick1 SMALLINT, Pick2 SMALLINT, Pick3 SMALLINT, Pick4 SMALLINT,
  WonAmount REAL,
  TimeofDay CHAR(10) COLLATE NOCASE,
  Date CHAR(10) COLLATE NOCASE,
  RaceNumber SMALLINT,
  Bankroll REAL
);
INSERT INTO BetType VALUES (0, 'Win'), (1, 'Place'), (2, 'Show'), (3, 'Perfecta'),
  (4, 'Quinela'), (5, 'QuinelaBox3'), (6, 'Trifecta'), (7, 'TrifectaBox3'), (8, 'Pick3'),
  (9, 'Superfecta');
INSERT INTO Bets (BetID, BetAmount, BetTypeID, Pick1, Pick2, Pick3, Pick4, WonAmount, TimeofDay,
  Date, RaceNumber, Bankroll) VALUES (0, 0, 0, 0, 0, 0, 0, 0, 'Afternoon', '1/1/2000', 0, 0);
)sql";

// The indexes beyond the keys, which the lookups and the handicapping read by.
constexpr const char* kIndexes = R"sql(
CREATE INDEX IF NOT EXISTS DogRaceHistory_DogID_RaceID ON DogRaceHistory (DogID, RaceID);
CREATE INDEX IF NOT EXISTS DogRaceHistory_RaceID ON DogRaceHistory (RaceID);
CREATE INDEX IF NOT EXISTS Dogs_Name ON Dogs (Name);
CREATE INDEX IF NOT EXISTS Kennels_Name ON Kennels (Name);
CREATE INDEX IF NOT EXISTS Races_Date ON Races (Date, TimeofDay, RaceNumber);
)sql";

// The fitted win chances of the track: each fit with its range and date, its coefficients (the
// combined model's NULL when it was fitted without odds), and how each model scored on the
// later races of its range.
constexpr const char* kWinChanceTables = R"sql(
CREATE TABLE WinChanceFits (
  FitID INTEGER PRIMARY KEY AUTOINCREMENT,
  FittedOn CHAR(10) COLLATE NOCASE,
  FromRaceID INTEGER, ToRaceID INTEGER,
  ScoredFromRaceID INTEGER, ScoredToRaceID INTEGER,
  Races INTEGER, ScoredRaces INTEGER,
  LeftOutSchooling INTEGER, LeftOutNoWinner INTEGER, LeftOutOneDog INTEGER,
  LeftOutDogsWithoutOdds INTEGER,
  Speed REAL, Break REAL, Close REAL, Class REAL, Trouble REAL,
  CombinedSpeed REAL, CombinedBreak REAL, CombinedClose REAL, CombinedClass REAL,
  CombinedTrouble REAL, CombinedCrowd REAL
);
CREATE TABLE WinChanceScores (
  FitID INTEGER REFERENCES WinChanceFits (FitID) ON DELETE CASCADE,
  Model CHAR(20) COLLATE NOCASE,
  Races INTEGER, LogLoss REAL, Brier REAL, TopPickWins REAL
);
CREATE TABLE WinChanceBands (
  FitID INTEGER REFERENCES WinChanceFits (FitID) ON DELETE CASCADE,
  Model CHAR(20) COLLATE NOCASE,
  Low REAL, High REAL, Runners INTEGER, Predicted REAL, Observed REAL
);
CREATE INDEX WinChanceScores_FitID ON WinChanceScores (FitID);
CREATE INDEX WinChanceBands_FitID ON WinChanceBands (FitID);
)sql";

// What became of each result page a download asked for, by date (as Races stores it) and card:
// read, not found, empty, or unreadable, and how often in a row the site said it had none.
// Lets the downloads tell a card that was not read from one the track did not hold.
constexpr const char* kResultCardsTable = R"sql(
CREATE TABLE IF NOT EXISTS ResultCards (
  Date VARCHAR(10) COLLATE NOCASE NOT NULL,
  TimeofDay VARCHAR(10) COLLATE NOCASE NOT NULL,
  State INTEGER NOT NULL,
  Tries INTEGER NOT NULL DEFAULT 1,
  PRIMARY KEY (Date, TimeofDay)
);
)sql";

void setVersion(Database& db, int version) {
  db.executeNative("PRAGMA user_version = " + std::to_string(version));
}

}  // namespace

const std::vector<SchemaUpgrade>& schemaUpgrades() {
  static const std::vector<SchemaUpgrade> upgrades = {
      // The seven tables came before versions: a file without a version has them already.
      {1, "the schema's version and the lookup indexes",
       [](Database& db) { db.executeNative(kIndexes); }},
      {2, "the fitted win chances", [](Database& db) { db.executeNative(kWinChanceTables); }},
      // Computed from the row's own columns, so every writer keeps it right without knowing it;
      // the index keeps "the races before" and a span's first and last date quick.
      {3, "the races' order by date, card and race number",
       [](Database& db) {
         db.executeNative("ALTER TABLE Races ADD COLUMN RaceOrder INTEGER GENERATED ALWAYS AS (" +
                          raceOrderColumnExpression() + ") VIRTUAL");
         db.executeNative("CREATE INDEX Races_RaceOrder ON Races (RaceOrder, RaceID)");
       }},
      {4, "the result pages each download asked for",
       [](Database& db) { db.executeNative(kResultCardsTable); }},
  };
  return upgrades;
}

int currentSchemaVersion() {
  return schemaUpgrades().back().version;
}

int schemaVersionOf(Database& db) {
  const CachedStatement st = db.prepare("PRAGMA user_version");
  st->bind({});
  st->step();
  return static_cast<int>(std::get<std::int64_t>(st->column(0)));
}

void upgradeSchema(Database& db) {
  upgradeSchema(db, schemaUpgrades());
}

namespace {

void refuseLaterThan(int version, int current) {
  if (version > current)
    throw DbError(kErrNewerDatabase,
                  "It was written by a later version of Korvane: its schema is version " +
                      std::to_string(version) + ", and this program knows up to version " +
                      std::to_string(current) + ".");
}

}  // namespace

void refuseLaterSchema(Database& db) {
  refuseLaterThan(schemaVersionOf(db), currentSchemaVersion());
}

void upgradeSchema(Database& db, const std::vector<SchemaUpgrade>& upgrades) {
  const int version = schemaVersionOf(db);
  refuseLaterThan(version, upgrades.empty() ? 0 : upgrades.back().version);
  for (const SchemaUpgrade& upgrade : upgrades) {
    if (upgrade.version <= version) continue;
    Transaction tx(db);
    upgrade.apply(db);
    setVersion(db, upgrade.version);
    tx.commit();
  }
}

const std::vector<std::string>& trackTables() {
  static const std::vector<std::string> tables = {"Races",          "Payouts", "Kennels", "Dogs",
                                                  "DogRaceHistory", "BetType", "Bets"};
  return tables;
}

void createTrackSchema(Database& db) {
  Transaction tx(db);
  db.executeNative(kSchema);
  tx.commit();
  upgradeSchema(db);
}

void writeTemplateDatabase(const std::filesystem::path& file) {
  std::filesystem::path temp = file;
  temp += ".tmp";
  std::error_code ec;
  std::filesystem::remove(temp, ec);
  {
    auto db = Database::create(temp);
    createTrackSchema(*db);
    // A template is copied by plain file copy: leave no write-ahead log beside it.
    db->executeNative("PRAGMA journal_mode=DELETE");
  }
  std::filesystem::rename(temp, file);
}

}  // namespace korvane
