#include <gtest/gtest.h>

#include <fstream>

#include "core/app/TrackFiles.h"
#include "core/db/DatabaseLifecycle.h"
#include "core/db/Schema.h"
#include "core/db/Session.h"
#include "support/FakeUserPort.h"
#include "support/ScratchFolder.h"

namespace korvane::testing {
namespace {

class DatabaseLifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(paths_.dataFolder());
    std::filesystem::create_directories(paths_.settingsFolder());
    writeTemplateDatabase(paths_.templateDatabase());
    std::ofstream(paths_.handicapTemplate()) << "[HANDICAP]\n";
    session_.selectTrack(Track(2));
  }

  void createTrack() { initTrackFiles(paths_, Track(2)); }

  void addRace(const std::string& date) {
    Recordset& rs = session_.db->rsRaces;
    rs.AddNew();
    rs.set("Date", date);
    rs.Update();
  }

  int raceCount(const std::filesystem::path& file) {
    auto db = TrackDatabase::open(file);
    return std::stoi(db->dbTrack->query("SELECT Count(*) FROM Races").scalar());
  }

  ScratchFolder folder_;
  AppPaths paths_{folder_.path()};
  FakeUserPort port_;
  Session session_{paths_, port_, CalendarDate{2008, 3, 10}};
};

TEST_F(DatabaseLifecycleTest, OpenTellsMissingFromBroken) {
  EXPECT_EQ(OpenTheDatabase(session_).outcome, OpenOutcome::Missing);

  std::ofstream(paths_.trackDatabase(Track(2))) << "not a database at all";
  const OpenResult broken = OpenTheDatabase(session_);
  EXPECT_EQ(broken.outcome, OpenOutcome::Failed);
  EXPECT_FALSE(broken.error.empty());
  EXPECT_EQ(folder_.read("Data/Korvane Track 2.mdb"), "not a database at all");
}

TEST_F(DatabaseLifecycleTest, ADatabaseOfALaterProgramIsToldAndLeftAlone) {
  createTrack();
  Database::open(paths_.trackDatabase(Track(2)))
      ->executeNative("PRAGMA user_version = " + std::to_string(currentSchemaVersion() + 1));
  const OpenResult later = OpenTheDatabase(session_);
  EXPECT_EQ(later.outcome, OpenOutcome::Failed);
  EXPECT_FALSE(session_.db);
  EXPECT_TRUE(later.error.starts_with("3343\nIt was written by a later version of Korvane"))
      << later.error;
  EXPECT_EQ(schemaVersionOf(*Database::open(paths_.trackDatabase(Track(2)))),
            currentSchemaVersion() + 1);
}

TEST_F(DatabaseLifecycleTest, OpenRunsTheCatchUpUnlessFilling) {
  createTrack();
  int catchUps = 0;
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
  EXPECT_FALSE(std::filesystem::exists(paths_.compactTarget(Track(2))));
  EXPECT_EQ(raceCount(paths_.trackDatabase(Track(2))), 1);
  EXPECT_EQ(raceCount(paths_.trackBackup(Track(2))), 1);

  // A second run and exit: the backup holds the database as it was before that compaction.
  ASSERT_EQ(OpenTheDatabase(session_).outcome, OpenOutcome::Opened);
  addRace("3/2/2008");
  ASSERT_TRUE(CloseTheDatabase(session_));
  EXPECT_EQ(raceCount(paths_.trackDatabase(Track(2))), 2);
  EXPECT_EQ(raceCount(paths_.trackBackup(Track(2))), 2);
  EXPECT_TRUE(port_.messages.empty());
}

TEST_F(DatabaseLifecycleTest, MissingBackupDoesNotStopTheRotation) {
  createTrack();
  ASSERT_FALSE(std::filesystem::exists(paths_.trackBackup(Track(2))));
  ASSERT_EQ(OpenTheDatabase(session_).outcome, OpenOutcome::Opened);
  addRace("3/1/2008");
  EXPECT_TRUE(CloseTheDatabase(session_));
  EXPECT_TRUE(port_.messages.empty());
  EXPECT_TRUE(std::filesystem::exists(paths_.trackBackup(Track(2))));
  EXPECT_FALSE(std::filesystem::exists(paths_.compactTarget(Track(2))));
  EXPECT_EQ(raceCount(paths_.trackDatabase(Track(2))), 1);
}

// A failure at any step is reported with the program's box and leaves a usable database
// holding everything stored.
TEST_F(DatabaseLifecycleTest, FailureAtAnyStepLeavesAUsableDatabase) {
  enum Step { Compact, DeleteBackup, RenameToBackup, RenameCompacted };
  for (Step failing : {Compact, DeleteBackup, RenameToBackup, RenameCompacted}) {
    SCOPED_TRACE(failing);
    std::filesystem::remove(paths_.trackDatabase(Track(2)));
    std::filesystem::remove(paths_.trackBackup(Track(2)));
    std::filesystem::remove(paths_.compactTarget(Track(2)));
    createTrack();
    port_.messages.clear();
    ASSERT_EQ(OpenTheDatabase(session_).outcome, OpenOutcome::Opened);
    addRace("3/1/2008");

    RotationSteps steps = RotationSteps::real();
    const auto fail = [](const std::filesystem::path& p) {
      throw std::filesystem::filesystem_error("injected", p,
                                              std::make_error_code(std::errc::permission_denied));
    };
    auto realRename = steps.rename;
    if (failing == Compact) steps.compact = [&](auto& from, auto&) { fail(from); };
    if (failing == DeleteBackup)
      steps.remove = [&](auto& p) -> bool {
        fail(p);
        return false;
      };
    if (failing == RenameToBackup || failing == RenameCompacted) {
      const auto target =
          failing == RenameToBackup ? paths_.trackBackup(Track(2)) : paths_.trackDatabase(Track(2));
      steps.rename = [&, target](auto& from, auto& to) {
        if (to == target) fail(from);
        realRename(from, to);
      };
    }
    EXPECT_FALSE(CloseTheDatabase(session_, steps));
    ASSERT_EQ(port_.messages.size(), 1u);
    EXPECT_TRUE(port_.messages[0].text.ends_with("\nError in CloseTheDatabase"))
        << port_.messages[0].text;
    EXPECT_TRUE(port_.messages[0].text.starts_with(
        std::to_string(static_cast<int>(std::errc::permission_denied)) + "\n"));
    EXPECT_EQ(raceCount(paths_.trackDatabase(Track(2))), 1);
  }
}

TEST_F(DatabaseLifecycleTest, CaptionSuffixNamesTrackTitleAndVersion) {
  EXPECT_EQ(CaptionSuffix(session_), " - Phoenix - Korvane 1.1");
}

}  // namespace
}  // namespace korvane::testing
