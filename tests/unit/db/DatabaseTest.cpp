/*
 * Unit tests for the track database layer, run on a TrackDbFixture: the template's tables and seed
 * rows, the query dialect accepted by sql(), Recordset navigation and edits, numbered DbError
 * failures, transactions, compaction, statement caching, the journal mode, and read-only
 * connections. Rows go in through the Recordset members of db_ (addRun here, addRace from the
 * fixture). Results come back through sql().query and are compared as text, so numbers, empty
 * cells and zero counts are all checked as strings.
 */
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "core/db/Database.h"
#include "unit/TrackDbFixture.h"

namespace korvane::testing {
namespace {

class DatabaseTest : public TrackDbFixture {
 protected:
  // Appends one DogRaceHistory row by AddNew, set and Update. FirstTurnPosition copies the finish
  // and FinishTime is always "30.51". Odds are given as text, so "----" can stand for missing
  // odds.
  void addRun(std::int64_t race, std::int64_t dog, int post, int finish, const std::string& odds,
              const std::string& comment = "Led") {
    Recordset& rs = db_->rsDogRaceHistory;
    rs.AddNew();
    rs.set("RaceID", race);
    rs.set("DogID", dog);
    rs.set("PostPosition", post);
    rs.set("FinishPosition", finish);
    rs.set("FirstTurnPosition", finish);
    rs.set("OddsOff", odds);
    rs.set("Comments", comment);
    rs.set("FinishTime", "30.51");
    rs.Update();
  }
};

TEST_F(DatabaseTest, TemplateHoldsBetKindsAndOpeningBet) {
  for (const std::string& t : trackTables()) EXPECT_TRUE(sql().hasTable(t)) << t;
  // The template must arrive seeded with ten bet kinds, while the race, dog and kennel tables
  // start empty.
  EXPECT_EQ(sql().query("SELECT Count(*) FROM BetType").scalar(), "10");
  EXPECT_EQ(sql().query("SELECT BetDescription FROM BetType WHERE BetTypeID = 7").scalar(),
            "TrifectaBox3");
  // Exactly one opening Bets row with zero key and bankroll, checked field by field as text.
  const QueryResult bets = sql().query("SELECT * FROM Bets");
  ASSERT_EQ(bets.rowCount(), 1u);
  EXPECT_EQ(bets.text(0, "BetID"), "0");
  EXPECT_EQ(bets.text(0, "Bankroll"), "0");
  EXPECT_EQ(bets.text(0, "TimeofDay"), "Afternoon");
  EXPECT_EQ(bets.text(0, "Date"), "1/1/2000");
  for (const char* t : {"Races", "Dogs", "Kennels", "DogRaceHistory", "Payouts"})
    EXPECT_EQ(sql().query(std::string("SELECT Count(*) FROM ") + t).scalar(), "0") << t;
}

TEST_F(DatabaseTest, QueryDialectBehavesAsTheProgramExpects) {
  const auto r1 = addRace("3/05/2008", 1, "Evening");
  // Four runs in one race with odds 2.40, 5.20, ---- and 3.00. The Avg below skips "----" and
  // gives (2.40 + 5.20 + 3.00) / 3 = 10.6 / 3 = 3.5333…
  addRun(r1, 1, 1, 1, "2.40");
  // Dog 2 is the only run with finish 2 and post 2, so Sum(FinishPosition)/3 is 2/3. It must come
  // out as 0.667, not as integer division's 0.
  addRun(r1, 2, 2, 2, "5.20");
  addRun(r1, 3, 3, 3, "----", "Bumped 1st turn");
  addRun(r1, 4, 1, 4, "3.00");

  // Avg over the text odds, leaving out the missing ones.
  EXPECT_EQ(
      sql().query("SELECT Avg(OddsOff) FROM DogRaceHistory WHERE OddsOff NOT LIKE '*-*'").scalar(),
      "3.53333333333333");
  // "/" divides as decimals.
  EXPECT_EQ(sql()
                .query("SELECT Sum(FinishPosition)/3 FROM DogRaceHistory WHERE FinishPosition "
                       "= 2 AND PostPosition = 2")
                .scalar(),
            "0.666666666666667");
  // LIKE and = ignore case; IN lists; bracketed names.
  EXPECT_EQ(
      sql().query("SELECT Count(*) FROM DogRaceHistory WHERE Comments LIKE '*bumped*'").scalar(),
      "1");
  // addRace stored "Evening", so this count of 1 shows that = compares text without regard to
  // case.
  EXPECT_EQ(sql().query("SELECT Count(*) FROM Races WHERE TimeofDay = 'EVENING'").scalar(), "1");
  // DogID in (4, 2) sorted descending gives rows 4 then 2, so row 1, column 0 must read "2".
  EXPECT_EQ(sql()
                .query("SELECT [DogID] FROM DogRaceHistory WHERE DogID In (4, 2) ORDER BY DogID "
                       "DESC")
                .text(1, 0),
            "2");
  // An aggregate over no rows is an empty cell; a count is 0.
  EXPECT_EQ(sql().query("SELECT Avg(FinishTime) FROM DogRaceHistory WHERE RaceID < 0").scalar(),
            "");
  // Sum and Avg over no rows give an empty cell, while Count gives "0". Callers must tell the two
  // cases apart.
  EXPECT_EQ(sql().query("SELECT Sum(FinishPosition) FROM DogRaceHistory WHERE RaceID < 0").scalar(),
            "");
  EXPECT_EQ(
      sql().query("SELECT Count(FinishPosition) FROM DogRaceHistory WHERE RaceID < 0").scalar(),
      "0");
  // Decimal values read back as written.
  EXPECT_EQ(sql().query("SELECT FinishTime FROM DogRaceHistory").scalar(), "30.51");
  // Values from outside are bound, never spliced.
  EXPECT_EQ(sql()
                .query("SELECT Count(*) FROM Races WHERE Date = ?", {Value("3/05/2008' OR '1'='1")})
                .scalar(),
            "0");
  // The Access form "DELETE *" is accepted by execute and empties the table.
  sql().execute("DELETE * FROM DogRaceHistory");
  EXPECT_EQ(sql().query("SELECT Count(*) FROM DogRaceHistory").scalar(), "0");
}

// Kennel names differ only by case here ("Alpha" and "alpha"), which exercises the case-blind
// matching of FindLast.
TEST_F(DatabaseTest, RecordsetFindsLastInInsertionOrderAndWalksRows) {
  Recordset& rs = db_->rsKennels;
  EXPECT_TRUE(rs.empty());
  for (const char* name : {"Alpha", "Beta", "alpha"}) {
    rs.AddNew();
    rs.set("name", name);  // field names ignore case
    rs.Update();
  }
  EXPECT_EQ(rs.RecordCount(), 3);
  // The auto-numbered key is readable right after the insert and grows.
  EXPECT_EQ(rs.integer("KennelID"), 3);

  // "ALPHA" matches both KennelID 1 and KennelID 3 without regard to case. FindLast settles on the
  // last one inserted, which is 3.
  EXPECT_TRUE(rs.FindLast({{"Name", "ALPHA"}}));
  EXPECT_EQ(rs.integer("KennelID"), 3);
  // A failed FindLast returns false and sets NoMatch, but keeps the current row, as the next check
  // shows.
  EXPECT_FALSE(rs.FindLast({{"Name", "Gamma"}}));
  EXPECT_TRUE(rs.NoMatch());
  EXPECT_EQ(rs.integer("KennelID"), 3) << "no match leaves the current row";

  // MoveFirst then MoveNext until eof visits the rows in insertion order.
  rs.MoveFirst();
  std::vector<std::string> names;
  while (!rs.eof()) {
    names.push_back(rs.text("Name"));
    rs.MoveNext();
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Alpha", "Beta", "alpha"}));
  rs.MoveLast();
  EXPECT_EQ(rs.text("Name"), "alpha");

  // Positions on Beta by key. Edit then Update writes the changed TrackID back to that same row.
  rs.FindLast({{"KennelID", 2}});
  rs.Edit();
  rs.set("TrackID", 100);
  rs.Update();
  EXPECT_EQ(sql().query("SELECT TrackID FROM Kennels WHERE Name = 'Beta'").scalar(), "100");
}

TEST_F(DatabaseTest, FailuresCarryTheirNumbers) {
  // Passes only if the action throws a DbError carrying that number. If the action returns
  // normally, a failure is recorded instead.
  auto expectNumber = [](int number, auto&& action) {
    try {
      action();
      ADD_FAILURE() << "expected failure " << number;
    } catch (const DbError& e) {
      EXPECT_EQ(e.number(), number) << e.description();
    }
  };
  Recordset& payouts = db_->rsPayouts;
  payouts.AddNew();
  payouts.set("RaceID", 7);
  // The first Payouts row for RaceID 7 lands. A second row with the same RaceID must fail with
  // kErrDuplicateKey.
  payouts.Update();
  expectNumber(kErrDuplicateKey, [&] {
    payouts.AddNew();
    payouts.set("RaceID", 7);
    payouts.Update();
  });
  // Drops the new row left pending by the failed Update before the recordset is used further.
  payouts.CancelUpdate();

  // rsDogs holds no rows, so both reading a field and MoveFirst throw kErrNoCurrentRow.
  expectNumber(kErrNoCurrentRow, [&] { db_->rsDogs.text("Name"); });
  expectNumber(kErrNoCurrentRow, [&] { db_->rsDogs.MoveFirst(); });

  Recordset& runs = db_->rsDogRaceHistory;
  runs.AddNew();
  // The letter O in "3O.51" makes the text unconvertible to the field's numeric type.
  expectNumber(kErrConversion, [&] { runs.set("FinishTime", "3O.51"); });
  // The text converts, but 40000 lies outside the field's range.
  expectNumber(kErrConversion, [&] { runs.set("PostPosition", "40000"); });
  // Eleven characters exceed the OddsOff field's size, which is a different error number from a
  // failed conversion.
  expectNumber(kErrFieldTooSmall, [&] { runs.set("OddsOff", "12345678901"); });
  // Surrounding spaces are accepted and the text is converted to the field's type.
  runs.set("PostPosition", " 3 ");   // text is converted
  // The ½ is two bytes in UTF-8, so the field's size must be counted in characters, not bytes.
  runs.set("Weight", "70\xc2\xbd");  // 70½ is four characters
  runs.Update();
  // Column 1 is Weight, and it must read back byte for byte.
  EXPECT_EQ(sql().query("SELECT PostPosition, Weight FROM DogRaceHistory").text(0, 1),
            "70\xc2\xbd");

  // An INSERT run through execute must fail with the number 3022.
  expectNumber(3022, [&] { sql().execute("INSERT INTO BetType VALUES (0, 'Win')"); });
  // An error raised by the engine itself keeps SQLite's own result code.
  expectNumber(SQLITE_ERROR, [&] { sql().query("SELECT Nothing FROM Nowhere"); });
}

TEST_F(DatabaseTest, TransactionLandsWholeOrNotAtAll) {
  {
    // The Transaction is destroyed without commit, so both races are rolled back.
    Transaction tx(sql());
    addRace("1/2/2008", 1, "Afternoon");
    addRace("1/2/2008", 2, "Afternoon");
  }  // no commit: rolled back
  EXPECT_EQ(sql().query("SELECT Count(*) FROM Races").scalar(), "0");
  {
    Transaction tx(sql());
    addRace("1/2/2008", 1, "Afternoon");
    tx.commit();
  }
  EXPECT_EQ(sql().query("SELECT Count(*) FROM Races").scalar(), "1");
  // Key numbers keep growing after a rollback and a delete.
  sql().execute("DELETE * FROM Races");
  // After a rollback and a delete, the next key is still above 1, so key numbers are not reused.
  EXPECT_GT(addRace("1/3/2008", 1, "Afternoon"), 1);
}

// A full disk inside a transaction (the file may grow no further): the person hears the
// engine's own cause, never a later failure of the rollback; nothing of the transaction lands,
// and the connection works on once there is room again.
TEST_F(DatabaseTest, AFullDiskIsToldAsSuchAndTakesTheWholeTransactionBack) {
  // Caps max_page_count at the file's current page count, so any write that needs a new page fails
  // as full.
  addRace("1/1/2008", 1, "Afternoon");
  const std::string pages = sql().query("SELECT page_count FROM pragma_page_count()").scalar();
  sql().executeNative("PRAGMA max_page_count = " + pages);
  // A full disk must surface as SQLITE_FULL with the engine's own message, and must be marked as
  // stopping work.
  const auto expectFull = [](const std::function<void()>& write) {
    try {
      write();
      ADD_FAILURE() << "the write landed on a full disk";
    } catch (const DbError& e) {
      EXPECT_EQ(e.number(), SQLITE_FULL);
      EXPECT_EQ(e.description(), "database or disk is full");
      EXPECT_TRUE(e.stopsWork());
    }
  };
  {
    Transaction tx(sql());
    expectFull([&] {
      // Up to 20000 races, far more than the capped file holds, so one of them hits the limit.
      for (int race = 1; race <= 20000; ++race) addRace("1/2/2008", race, "Evening");
    });
    // Once full, later writes and the commit in the same transaction also fail as full.
    expectFull([&] { addRace("1/3/2008", 1, "Evening"); });
    expectFull([&] { tx.commit(); });
  }
  // Only the race added before the transaction survives.
  EXPECT_EQ(sql().query("SELECT Count(*) FROM Races").scalar(), "1");

  // Lifts the cap. A new transaction on the same connection then commits, for two races in all.
  sql().executeNative("PRAGMA max_page_count = 1073741823");
  Transaction tx(sql());
  addRace("1/2/2008", 1, "Afternoon");
  tx.commit();
  EXPECT_EQ(sql().query("SELECT Count(*) FROM Races").scalar(), "2");
}

// compactInto writes a separate file. Opening it through TrackDatabase::open shows it is a usable
// track database with the row kept.
TEST_F(DatabaseTest, CompactsIntoANewFile) {
  addRace("1/2/2008", 1, "Afternoon");
  const auto copy = folder_ / "copy.mdb";
  sql().compactInto(copy);
  auto reopened = TrackDatabase::open(copy);
  EXPECT_EQ(reopened->dbTrack->query("SELECT Date FROM Races").scalar(), "1/2/2008");
}

TEST_F(DatabaseTest, AHeldStatementStaysValidWhateverElseIsPrepared) {
  addRace("1/2/2008", 1, "Afternoon");
  addRace("1/2/2008", 2, "Afternoon");
  // This statement stays checked out and sits on its first row while many other texts are
  // prepared.
  const CachedStatement held = sql().prepare("SELECT RaceNumber FROM Races ORDER BY RaceID");
  held->bind({});
  ASSERT_TRUE(held->step());
  // More texts than the cache keeps, and the held text once more, nested.
  for (std::size_t i = 0; i <= Database::kIdleStatements + 10; ++i)
    EXPECT_EQ(sql().query("SELECT " + std::to_string(i)).scalar(), std::to_string(i));
  {
    // The same text prepared while the first is still held gives an independent statement that
    // starts again at row 1.
    const CachedStatement again = sql().prepare("SELECT RaceNumber FROM Races ORDER BY RaceID");
    again->bind({});
    ASSERT_TRUE(again->step());
    EXPECT_EQ(valueText(again->column(0)), "1");
  }
  // The held statement kept its position: still row 1, then row 2, then done.
  EXPECT_EQ(valueText(held->column(0)), "1");
  ASSERT_TRUE(held->step());
  EXPECT_EQ(valueText(held->column(0)), "2");
  EXPECT_FALSE(held->step());
}

TEST_F(DatabaseTest, TheConnectionWritesAheadOfTheFile) {
  // A fresh connection must report "wal" as its journal mode.
  const CachedStatement mode = sql().prepare("PRAGMA journal_mode");
  mode->bind({});
  ASSERT_TRUE(mode->step());
  EXPECT_EQ(valueText(mode->column(0)), "wal");
}

TEST_F(DatabaseTest, AReadOnlyConnectionSeesWhatIsCommittedAndWritesNothing) {
  addRace("1/2/2008", 1, "Afternoon");
  // A second, read-only connection on the same file.
  auto reader = Database::openReadOnly(file_);
  Transaction pending(sql());
  addRace("1/3/2008", 1, "Afternoon");
  // The race added inside the uncommitted transaction is not visible to the reader until commit.
  EXPECT_EQ(reader->query("SELECT Count(*) FROM Races").scalar(), "1");
  pending.commit();
  EXPECT_EQ(reader->query("SELECT Count(*) FROM Races").scalar(), "2");
  // A write through the reader throws and leaves the count unchanged.
  EXPECT_THROW(reader->execute("DELETE * FROM Races"), DbError);
  EXPECT_EQ(sql().query("SELECT Count(*) FROM Races").scalar(), "2");
}

TEST_F(DatabaseTest, AWorkerReadsThroughItsOwnConnectionWhileTheWindowThreadWrites) {
  for (int race = 1; race <= 50; ++race) addRace("1/2/2008", race, "Evening");
  std::string counted;
  // The worker reads through its own read-only connection up to 200 times while this thread adds
  // races of another date. It stops at the first count other than 50, and counted is read only
  // after join.
  std::thread worker([&] {
    auto own = Database::openReadOnly(file_);
    for (int i = 0; i < 200; ++i) {
      counted = own->query("SELECT Count(*) FROM Races WHERE Date = '1/2/2008'").scalar();
      if (counted != "50") break;
    }
  });
  for (int race = 1; race <= 50; ++race) addRace("1/3/2008", race, "Evening");
  worker.join();
  EXPECT_EQ(counted, "50");
}

TEST(DatabaseOpen, RefusesWhatIsNotATrackDatabase) {
  ScratchFolder folder;
  // A missing file, a file of junk and an empty new database are all refused. The junk file is
  // left byte for byte as it was.
  EXPECT_THROW(TrackDatabase::open(folder / "missing.mdb"), DbError);
  const auto junk = folder.write("junk.mdb", std::string(4096, 'x'));
  EXPECT_THROW(TrackDatabase::open(junk), DbError);
  EXPECT_EQ(folder.read("junk.mdb"), std::string(4096, 'x'));
  auto empty = Database::create(folder / "empty.mdb");
  empty.reset();
  EXPECT_THROW(TrackDatabase::open(folder / "empty.mdb"), DbError);
}

}  // namespace
}  // namespace korvane::testing
