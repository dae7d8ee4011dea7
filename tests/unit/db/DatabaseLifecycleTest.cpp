/*
 * Tests the track database's life cycle through a Session. OpenTheDatabase reports Opened,
 * Missing, Failed or Unwritable with a message. CloseTheDatabase runs the exit rotation: compact
 * into a copy, name the copy, link the backup, name it, then put the copy in the database's place.
 * RotationSteps lets tests swap in their own compact, link and rename to fail a step or cut the
 * exit short, after which the next open must finish the rotation or take it back without losing
 * races. ForeignReader holds the file as another program would, and ReadOnlyPath makes a file or
 * folder unwritable for a test.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <set>

#include "core/app/TrackFiles.h"
#include "core/db/DatabaseLifecycle.h"
#include "core/db/Schema.h"
#include "core/db/Session.h"
#include "support/FakeUserPort.h"
#include "support/ForeignReader.h"
#include "support/ReadOnlyPath.h"
#include "support/ScratchFolder.h"

namespace korvane::testing {
namespace {

class DatabaseLifecycleTest : public ::testing::Test {
 protected:
  // Builds only what every track shares, namely the folders, the template database and the
  // handicap template, and selects track 2. The track's own database exists only once createTrack
  // runs.
  void SetUp() override {
    std::filesystem::create_directories(paths_.dataFolder());
    std::filesystem::create_directories(paths_.settingsFolder());
    writeTemplateDatabase(paths_.templateDatabase());
    std::ofstream(paths_.handicapTemplate()) << "[HANDICAP]\n";
    session_.selectTrack(Track(2));
  }

  void createTrack() { initTrackFiles(paths_, Track(2)); }

  void addRace(const std::string& date) {
    // Writes through the session's open race recordset, so the database must already be open.
    Recordset& rs = session_.db->rsRaces;
    rs.AddNew();
    rs.set("Date", date);
    rs.Update();
  }

  int raceCount(const std::filesystem::path& file) {
    // Opens its own connection, so callers close the session's database or release any foreign
    // hold first.
    auto db = TrackDatabase::open(file);
    return std::stoi(db->dbTrack->query("SELECT Count(*) FROM Races").scalar());
  }

  // Two runs that each store a race: the first ends with the exit's rotation, the second
  // leaves the database open.
  void twoRunsOfOneRace() {
    // Afterwards the database holds two races, the backup left by the first exit holds one, and
    // the session stays open.
    createTrack();
    ASSERT_EQ(OpenTheDatabase(session_).outcome, OpenOutcome::Opened);
    addRace("3/1/2008");
    ASSERT_TRUE(CloseTheDatabase(session_));
    ASSERT_EQ(OpenTheDatabase(session_).outcome, OpenOutcome::Opened);
    addRace("3/2/2008");
  }

  void removeTrackFiles() {
    // Clears the database, the backup and the compacted copy so each loop pass starts from a new
    // track.
    for (const auto& file : {paths_.trackDatabase(Track(2)), paths_.trackBackup(Track(2)),
                             paths_.compactTarget(Track(2))})
      std::filesystem::remove(file);
  }

  std::set<std::string> dataFiles() const {
    // Lists the data folder by file name, so a test can check that no copy or log is left behind.
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(paths_.dataFolder()))
      names.insert(entry.path().filename().string());
    return names;
  }

  ScratchFolder folder_;
  // Declared after folder_ because members are built in declaration order, and paths_ needs the
  // folder's path.
  AppPaths paths_{folder_.path()};
  FakeUserPort port_;
  // A fixed date keeps the session's date-dependent behaviour the same on every run.
  Session session_{paths_, port_, CalendarDate{2008, 3, 10}};
};

TEST_F(DatabaseLifecycleTest, OpenTellsMissingFromBroken) {
  EXPECT_EQ(OpenTheDatabase(session_).outcome, OpenOutcome::Missing);

  // A file that is not a database must give Failed with an error, not Missing, and must be left as
  // it was.
  std::ofstream(paths_.trackDatabase(Track(2))) << "not a database at all";
  const OpenResult broken = OpenTheDatabase(session_);
  EXPECT_EQ(broken.outcome, OpenOutcome::Failed);
  EXPECT_FALSE(broken.error.empty());
  EXPECT_EQ(folder_.read("Data/Korvane Track 2.mdb"), "not a database at all");
}

TEST_F(DatabaseLifecycleTest, ADamagedDatabaseIsRefusedNamingAnIntactBackupBesideIt) {
  const auto database = paths_.trackDatabase(Track(2));
  const auto backup = paths_.trackBackup(Track(2));
  const auto damage = [&] { std::ofstream(database, std::ios::trunc) << "not a database at all"; };
  twoRunsOfOneRace();
  // Closing rotates, so the backup now holds both races before the database is damaged.
  ASSERT_TRUE(CloseTheDatabase(session_));
  damage();
  const OpenResult withBackup = OpenTheDatabase(session_);
  EXPECT_EQ(withBackup.outcome, OpenOutcome::Failed);
  EXPECT_NE(withBackup.message.find("Its backup " + backup.string() + " beside it is intact"),
            std::string::npos)
      << withBackup.message;
  EXPECT_TRUE(withBackup.message.ends_with("Korvane will now end."));

  // A backup that is damaged too is not offered.
  std::ofstream(backup, std::ios::trunc) << "no database either";
  // The message must offer the backup only after the backup itself passes the engine's check.
  const OpenResult without = OpenTheDatabase(session_);
  EXPECT_EQ(without.outcome, OpenOutcome::Failed);
  EXPECT_EQ(without.message.find("Its backup"), std::string::npos) << without.message;
}

TEST_F(DatabaseLifecycleTest, ADatabaseOfALaterProgramIsToldAndLeftAlone) {
  createTrack();
  // A user_version one above the current version marks a file written by a later program.
  Database::open(paths_.trackDatabase(Track(2)))
      ->executeNative("PRAGMA user_version = " + std::to_string(currentSchemaVersion() + 1));
  const OpenResult later = OpenTheDatabase(session_);
  EXPECT_EQ(later.outcome, OpenOutcome::Failed);
  EXPECT_FALSE(session_.db);
  // The error begins with its number, 3343, on its own line, followed by the reason.
  EXPECT_TRUE(later.error.starts_with("3343\nIt was written by a later version of Korvane"))
      << later.error;
  // The version is unchanged, so the open neither upgraded nor downgraded the file.
  EXPECT_EQ(schemaVersionOf(*Database::open(paths_.trackDatabase(Track(2)))),
            currentSchemaVersion() + 1);
}

TEST_F(DatabaseLifecycleTest, OpenRunsTheCatchUpUnlessFilling) {
  createTrack();
  int catchUps = 0;
  // The catch-up hook runs with the database already set, once for each open, and not at all while
  // FillingDatabase is set.
  session_.AutoUpdateDatabase = [&](Session& s) {
    EXPECT_TRUE(s.db);
    ++catchUps;
  };
  EXPECT_EQ(OpenTheDatabase(session_).outcome, OpenOutcome::Opened);
  EXPECT_EQ(session_.AppTitle, "Korvane");
  EXPECT_EQ(catchUps, 1);
  session_.FillingDatabase = true;
  OpenTheDatabase(session_);
  EXPECT_EQ(catchUps, 1);
}

TEST_F(DatabaseLifecycleTest, ExitRotatesTheFiles) {
  createTrack();
  ASSERT_EQ(OpenTheDatabase(session_).outcome, OpenOutcome::Opened);
  addRace("3/1/2008");
  ASSERT_TRUE(CloseTheDatabase(session_));
  EXPECT_FALSE(session_.db);
  // The compacted copy has already taken the database's name, so no file is left under the copy's
  // name.
  EXPECT_FALSE(std::filesystem::exists(paths_.compactTarget(Track(2))));
  EXPECT_EQ(raceCount(paths_.trackDatabase(Track(2))), 1);
  // After the first exit the backup and the database both hold the one race.
  EXPECT_EQ(raceCount(paths_.trackBackup(Track(2))), 1);

  // A second run and exit: the backup holds the database as it was before that compaction.
  ASSERT_EQ(OpenTheDatabase(session_).outcome, OpenOutcome::Opened);
  addRace("3/2/2008");
  ASSERT_TRUE(CloseTheDatabase(session_));
  EXPECT_EQ(raceCount(paths_.trackDatabase(Track(2))), 2);
  EXPECT_EQ(raceCount(paths_.trackBackup(Track(2))), 2);
  // A normal exit shows no message.
  EXPECT_TRUE(port_.messages.empty());
}

TEST_F(DatabaseLifecycleTest, MissingBackupDoesNotStopTheRotation) {
  createTrack();
  // A new track has no backup, so the first exit's backup step has nothing to replace.
  ASSERT_FALSE(std::filesystem::exists(paths_.trackBackup(Track(2))));
  ASSERT_EQ(OpenTheDatabase(session_).outcome, OpenOutcome::Opened);
  addRace("3/1/2008");
  EXPECT_TRUE(CloseTheDatabase(session_));
  EXPECT_TRUE(port_.messages.empty());
  EXPECT_TRUE(std::filesystem::exists(paths_.trackBackup(Track(2))));
  EXPECT_FALSE(std::filesystem::exists(paths_.compactTarget(Track(2))));
  EXPECT_EQ(raceCount(paths_.trackDatabase(Track(2))), 1);
}

// Another program holding the database while a command commits, reading or only open: the
// command's work is stored and the exit says so, the rotation waits (nothing is replaced under
// that program), and the first exit after it has gone rotates as usual.
TEST_F(DatabaseLifecycleTest, AnotherProgramOnTheDatabaseMakesTheRotationWait) {
  // Two kinds of hold times two starting points makes four passes, each from a new track.
  for (const auto hold : {ForeignReader::Hold::ReadTransaction, ForeignReader::Hold::Connection}) {
    for (const bool fromStart : {true, false}) {
      SCOPED_TRACE(std::string(hold == ForeignReader::Hold::ReadTransaction ? "reading" : "open") +
                   (fromStart ? ", from before the command" : ", from after its commit"));
      removeTrackFiles();
      createTrack();
      port_.messages.clear();
      ASSERT_EQ(OpenTheDatabase(session_).outcome, OpenOutcome::Opened);
      std::optional<ForeignReader> other;
      if (fromStart) other.emplace(paths_.trackDatabase(Track(2)), hold);
      addRace("3/1/2008");
      if (!fromStart) other.emplace(paths_.trackDatabase(Track(2)), hold);
      // The hold must be in place before the close, or the exit would rotate as usual.
      ASSERT_TRUE(other->reading());

      // The close still returns true, because the race was committed before the rotation was put
      // off.
      EXPECT_TRUE(CloseTheDatabase(session_));
      ASSERT_EQ(port_.messages.size(), 1u);
      EXPECT_EQ(port_.messages[0].text, kCompactionWaitsMessage);
      // No backup and no copy exist: the rotation did not start.
      EXPECT_FALSE(std::filesystem::exists(paths_.trackBackup(Track(2))));
      EXPECT_FALSE(std::filesystem::exists(paths_.compactTarget(Track(2))));
      // The hold is released before counting, since raceCount opens the file itself.
      other.reset();
      EXPECT_EQ(raceCount(paths_.trackDatabase(Track(2))), 1);

      port_.messages.clear();
      ASSERT_EQ(OpenTheDatabase(session_).outcome, OpenOutcome::Opened);
      EXPECT_TRUE(CloseTheDatabase(session_));
      EXPECT_TRUE(port_.messages.empty());
      // The first exit after the other program leaves rotates, so a backup with the race appears.
      EXPECT_EQ(raceCount(paths_.trackBackup(Track(2))), 1);
      EXPECT_EQ(raceCount(paths_.trackDatabase(Track(2))), 1);
    }
  }
}

// A new database's first open switches it to its log, which another program's read keeps
// waiting: the refusal names that cause, not the engine's bare "database is locked".
TEST_F(DatabaseLifecycleTest, ANewDatabaseReadByAnotherProgramIsRefusedNamingIt) {
  createTrack();
  // Takes the read before the track's first open ever runs.
  ForeignReader other(paths_.trackDatabase(Track(2)), ForeignReader::Hold::ReadTransaction);
  ASSERT_TRUE(other.reading());
  const OpenResult r = OpenTheDatabase(session_);
  EXPECT_EQ(r.outcome, OpenOutcome::Failed);
  EXPECT_NE(r.message.find("the database is open in another program"), std::string::npos)
      << r.message;
  // Once the read ends, the same open succeeds.
  other.leave();
  EXPECT_EQ(OpenTheDatabase(session_).outcome, OpenOutcome::Opened);
  EXPECT_TRUE(CloseTheDatabase(session_));
}

// A failure at any step is reported with the program's box and leaves a usable database
// holding everything stored.
TEST_F(DatabaseLifecycleTest, FailureAtAnyStepLeavesAUsableDatabase) {
  // The enum values 0 to 4 follow the order of calls: compact, rename the copy, link the backup,
  // rename it, rename the copy over the database.
  enum Step { Compact, NameCompacted, LinkBackup, NameBackup, ReplaceDatabase };
  for (Step failing : {Compact, NameCompacted, LinkBackup, NameBackup, ReplaceDatabase}) {
    SCOPED_TRACE(failing);
    removeTrackFiles();
    createTrack();
    port_.messages.clear();
    ASSERT_EQ(OpenTheDatabase(session_).outcome, OpenOutcome::Opened);
    addRace("3/1/2008");

    int calls = 0;
    const auto failAt = [&](const std::filesystem::path& p) {
      // Throws on call number failing + 1, so Compact fails the very first call and
      // ReplaceDatabase fails the fifth.
      if (++calls == failing + 1)
        throw std::filesystem::filesystem_error("injected", p,
                                                std::make_error_code(std::errc::permission_denied));
    };
    const RotationSteps real = RotationSteps::real();
    RotationSteps steps;
    // The comma operator runs failAt first, so a throw skips the real step.
    steps.compact = [&](auto& from, auto& to) { failAt(from), real.compact(from, to); };
    steps.link = [&](auto& from, auto& to) { failAt(from), real.link(from, to); };
    steps.rename = [&](auto& from, auto& to) { failAt(from), real.rename(from, to); };
    // A failed rotation makes the close return false.
    EXPECT_FALSE(CloseTheDatabase(session_, steps));
    ASSERT_EQ(port_.messages.size(), 1u);
    EXPECT_TRUE(port_.messages[0].text.ends_with("\nError in CloseTheDatabase"))
        << port_.messages[0].text;
    // The message starts with the error number of permission_denied on its own line.
    EXPECT_TRUE(port_.messages[0].text.starts_with(
        std::to_string(static_cast<int>(std::errc::permission_denied)) + "\n"));
    // Whichever step failed, the database can still be opened and keeps its race.
    EXPECT_EQ(raceCount(paths_.trackDatabase(Track(2))), 1);
  }
}

// An exit cut short at each of its steps, as a kill leaves the files (the step and every later
// one never ran): the next start finishes the rotation or takes it back, and nothing stored is
// lost. The backup holds the database as it was before the interrupted exit's compaction once
// the compacted copy was whole; before that, the backup of the exit before.
struct CutCase {
  const char* name;
  int stepsRun;  // of compact, name the copy, link the backup, name it, replace the database
  // The compaction dies after writing only the start of SQLite's file header, so the copy is not a
  // whole database.
  bool partialCopy;
  // The number of races the backup must hold after the next start.
  int backupRaces;
};

class InterruptedExitTest : public DatabaseLifecycleTest,
                            public ::testing::WithParamInterface<CutCase> {};

TEST_P(InterruptedExitTest, NextStartFinishesOrTakesBackTheRotation) {
  const CutCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(twoRunsOfOneRace());

  struct Killed {};
  int calls = 0;
  // Lets the first stepsRun calls through and throws on the next one, leaving the files as they
  // are, with no cleanup.
  const auto step = [&] {
    if (++calls > c.stepsRun) throw Killed{};
  };
  const RotationSteps real = RotationSteps::real();
  RotationSteps steps;
  steps.compact = [&](auto& from, auto& to) {
    // Only the InTheCompaction case sets partialCopy, and calls is then 0 on the first call, so
    // the header-only copy is written there.
    if (c.partialCopy && calls == c.stepsRun) {
      std::ofstream(to) << "SQLite format 3";
      throw Killed{};
    }
    step(), real.compact(from, to);
  };
  steps.link = [&](auto& from, auto& to) { step(), real.link(from, to); };
  steps.rename = [&](auto& from, auto& to) { step(), real.rename(from, to); };
  // Closes the session's connection so rotateTrackFiles can work on the files directly.
  session_.db.reset();
  // With all five steps run nothing is cut short, so no exception is expected.
  if (c.stepsRun < 5)
    EXPECT_THROW(rotateTrackFiles(paths_, Track(2), steps), Killed);
  else
    rotateTrackFiles(paths_, Track(2), steps);

  // The next run of the program.
  session_.trackLock.reset();
  port_.messages.clear();
  // A new Session on the same paths plays the program's next start, after the old lock has been
  // released as a kill would release it.
  Session next{paths_, port_, CalendarDate{2008, 3, 10}};
  next.selectTrack(Track(2));
  ASSERT_EQ(OpenTheDatabase(next).outcome, OpenOutcome::Opened);
  next.db.reset();
  // Recovery is silent: no message is shown.
  EXPECT_TRUE(port_.messages.empty()) << port_.messages.front().text;
  EXPECT_EQ(raceCount(paths_.trackDatabase(Track(2))), 2);
  // A cut before the copy is named leaves the backup from the exit before, with 1 race. From then
  // on the finished rotation leaves a backup of 2.
  EXPECT_EQ(raceCount(paths_.trackBackup(Track(2))), c.backupRaces);
  // Only these four files remain: no compacted copy and no log.
  EXPECT_EQ(dataFiles(), (std::set<std::string>{"Generic.mdb", "Korvane Track 2.bak",
                                                "Korvane Track 2.lock", "Korvane Track 2.mdb"}));
}

INSTANTIATE_TEST_SUITE_P(AtEachStep, InterruptedExitTest,
                         ::testing::Values(CutCase{"InTheCompaction", 0, true, 1},
                                           CutCase{"BeforeTheCopyIsNamed", 1, false, 1},
                                           CutCase{"BeforeTheBackupIsLinked", 2, false, 2},
                                           CutCase{"BeforeTheBackupIsNamed", 3, false, 2},
                                           CutCase{"BeforeTheCopyReplacesTheDatabase", 4, false, 2},
                                           CutCase{"AfterTheLastRename", 5, false, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// The database's name empty, as a crash of an earlier version of the exit (which renamed the
// database before the copy took its name) or a person leaves it: the start restores it from
// the files beside it that pass the engine's check, and says so.
struct MissingCase {
  const char* name;
  bool compactedCopy;             // "2.mdb" holds both races
  bool damagedCopy;               // "2.mdb" is no database
  bool backup;                    // ".bak" holds the first race
  bool damagedBackup;             // ".bak" is no database
  bool orphanLog;                 // a log without its database
  int restoredRaces;              // -1: nothing to restore, the track is new
  std::vector<std::string> told;  // a piece of each message, in order
};

class MissingDatabaseTest : public DatabaseLifecycleTest,
                            public ::testing::WithParamInterface<MissingCase> {};

TEST_P(MissingDatabaseTest, IsRestoredFromWhatPassesTheCheck) {
  const MissingCase& c = GetParam();
  const auto mdb = paths_.trackDatabase(Track(2));
  const auto bak = paths_.trackBackup(Track(2));
  const auto copy = paths_.compactTarget(Track(2));
  ASSERT_NO_FATAL_FAILURE(twoRunsOfOneRace());
  session_.db.reset();
  session_.trackLock.reset();
  // Compacts the two-race database into the copy, then removes the database, as a crash between
  // the two would leave the files.
  Database::open(mdb)->compactInto(copy);
  std::filesystem::remove(mdb);
  if (!c.compactedCopy) std::filesystem::remove(copy);
  if (c.damagedCopy) std::ofstream(copy) << "half a compacted copy";
  if (!c.backup) std::filesystem::remove(bak);
  if (c.damagedBackup) std::ofstream(bak) << "not a database";
  // A log under the database's name with no database for it to belong to.
  if (c.orphanLog) std::ofstream(mdb.string() + "-wal") << "a log of some other file";
  port_.messages.clear();

  const OpenResult opened = OpenTheDatabase(session_);
  // The messages must match the expected pieces in number and order.
  ASSERT_EQ(port_.messages.size(), c.told.size());
  for (size_t i = 0; i < c.told.size(); ++i)
    EXPECT_NE(port_.messages[i].text.find(c.told[i]), std::string::npos) << port_.messages[i].text;
  if (c.restoredRaces < 0) {
    // With nothing usable to restore, the track reads as new: no database is made and the stray
    // log is removed.
    EXPECT_EQ(opened.outcome, OpenOutcome::Missing);
    EXPECT_FALSE(std::filesystem::exists(mdb));
    EXPECT_FALSE(std::filesystem::exists(mdb.string() + "-wal"));
    return;
  }
  ASSERT_EQ(opened.outcome, OpenOutcome::Opened);
  session_.db.reset();
  // The stray log must not be replayed into the restored database.
  EXPECT_FALSE(std::filesystem::exists(mdb.string() + "-wal"));
  EXPECT_EQ(raceCount(mdb), c.restoredRaces);
  // Restoring from the backup leaves it in place: the backup is there exactly when it was there
  // before the open.
  EXPECT_EQ(std::filesystem::exists(bak), c.backup);
}

// The cases show a whole compacted copy preferred over the backup, a damaged copy reported before
// the backup is used, and a damaged backup alone reported with the track left as new.
INSTANTIATE_TEST_SUITE_P(
    Cases, MissingDatabaseTest,
    ::testing::Values(MissingCase{"WholeCompactedCopyBesideTheBackup",
                                  true,
                                  false,
                                  true,
                                  false,
                                  false,
                                  2,
                                  {".mdb was missing: the last exit was cut short"}},
                      MissingCase{"LoneBackup",
                                  false,
                                  false,
                                  true,
                                  false,
                                  false,
                                  1,
                                  {".mdb was missing.  It has been restored from its backup"}},
                      MissingCase{"DamagedCopyAndWholeBackup",
                                  false,
                                  true,
                                  true,
                                  false,
                                  false,
                                  1,
                                  {"2.mdb could not be used to restore",
                                   ".mdb was missing.  It has been restored"}},
                      MissingCase{"LoneBackupAndALogOfAnotherFile",
                                  false,
                                  false,
                                  true,
                                  false,
                                  true,
                                  1,
                                  {".mdb was missing.  It has been restored"}},
                      MissingCase{"DamagedBackupAlone",
                                  false,
                                  false,
                                  true,
                                  true,
                                  false,
                                  -1,
                                  {".bak could not be used to restore"}},
                      MissingCase{"Nothing", false, false, false, false, false, -1, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A compacted copy beside a database written after it was made is of an earlier state: it goes,
// and the database stays as it is.
TEST_F(DatabaseLifecycleTest, ACopyOlderThanTheDatabaseIsNotPutInItsPlace) {
  createTrack();
  ASSERT_EQ(OpenTheDatabase(session_).outcome, OpenOutcome::Opened);
  addRace("3/1/2008");
  session_.db.reset();
  // The copy holds one race, and a second race is then written to the database after the copy was
  // made.
  Database::open(paths_.trackDatabase(Track(2)))->compactInto(paths_.compactTarget(Track(2)));
  ASSERT_EQ(OpenTheDatabase(session_).outcome, OpenOutcome::Opened);
  addRace("3/2/2008");
  session_.db.reset();
  // Releasing the lock makes the next open behave as a new start, so the leftover copy is looked
  // at.
  session_.trackLock.reset();

  // The database keeps its two races and the stale copy is deleted.
  ASSERT_EQ(OpenTheDatabase(session_).outcome, OpenOutcome::Opened);
  session_.db.reset();
  EXPECT_EQ(raceCount(paths_.trackDatabase(Track(2))), 2);
  EXPECT_FALSE(std::filesystem::exists(paths_.compactTarget(Track(2))));
}

// A database that cannot be written is refused at open, never worked on read-only.
TEST_F(DatabaseLifecycleTest, AnUnwritableDatabaseOrFolderIsRefusedAtOpen) {
  struct Case {
    const char* name;
    bool folder;
    const char* why;
  };
  for (const Case& c :
       {Case{"file", false, ": the file is read-only."}, Case{"folder", true, ": its folder "}}) {
    SCOPED_TRACE(c.name);
    removeTrackFiles();
    createTrack();
    const auto mdb = paths_.trackDatabase(Track(2));
    const std::string before = folder_.read("Data/Korvane Track 2.mdb");
    // Makes either the database file or its whole data folder unwritable for this pass.
    ReadOnlyPath readOnly(c.folder ? paths_.dataFolder() : mdb);
    // Some systems let the test write despite the permission, and then the case cannot be shown.
    if (!readOnly.effective()) GTEST_SKIP() << "this system lets the test write anything";

    const OpenResult opened = OpenTheDatabase(session_);
    EXPECT_EQ(opened.outcome, OpenOutcome::Unwritable);
    EXPECT_FALSE(session_.db);
    EXPECT_TRUE(opened.message.starts_with("The race database " + mdb.string() +
                                           " cannot be written" + c.why))
        << opened.message;
    EXPECT_NE(opened.message.find("make it writable and try again."), std::string::npos);
    // The refusal leaves the file's contents exactly as they were.
    EXPECT_EQ(folder_.read("Data/Korvane Track 2.mdb"), before);
  }
}

TEST_F(DatabaseLifecycleTest, CaptionSuffixNamesTrackTitleAndVersion) {
  // The suffix is " - ", then the selected track's title, then " - ", then the program's name and
  // version.
  EXPECT_EQ(CaptionSuffix(session_), " - Phoenix - Korvane 1.1");
}

}  // namespace
}  // namespace korvane::testing
