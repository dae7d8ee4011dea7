#include "core/db/Schema.h"

#include <system_error>

#include "core/db/Database.h"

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
CREATE INDEX DogRaceHistory_DogID_RaceID ON DogRaceHistory (DogID, RaceID);
CREATE INDEX DogRaceHistory_RaceID ON DogRaceHistory (RaceID);
CREATE INDEX Dogs_Name ON Dogs (Name);
CREATE INDEX Kennels_Name ON Kennels (Name);
CREATE INDEX Races_Date ON Races (Date, TimeofDay, RaceNumber);
INSERT INTO BetType VALUES (0, 'Win'), (1, 'Place'), (2, 'Show'), (3, 'Perfecta'),
  (4, 'Quinela'), (5, 'QuinelaBox3'), (6, 'Trifecta'), (7, 'TrifectaBox3'), (8, 'Pick3'),
  (9, 'Superfecta');
INSERT INTO Bets (BetID, BetAmount, BetTypeID, Pick1, Pick2, Pick3, Pick4, WonAmount, TimeofDay,
  Date, RaceNumber, Bankroll) VALUES (0, 0, 0, 0, 0, 0, 0, 0, 'Afternoon', '1/1/2000', 0, 0);
)sql";

}  // namespace

const std::vector<std::string>& trackTables() {
  static const std::vector<std::string> tables = {"Races",          "Payouts", "Kennels", "Dogs",
                                                  "DogRaceHistory", "BetType", "Bets"};
  return tables;
}

void createTrackSchema(Database& db) {
  Transaction tx(db);
  db.executeNative(kSchema);
  tx.commit();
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
