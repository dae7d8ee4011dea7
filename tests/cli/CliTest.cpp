#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <thread>
#include <vector>

#include "cli/CliApp.h"
#include "core/db/TrackDatabase.h"
#include "core/db/TrackLock.h"
#include "support/ReadOnlyPath.h"
#include "support/ScratchFolder.h"

namespace korvane::testing {
namespace {

struct CliRun {
  int code;
  std::string out;
  std::string err;
};

CliRun cli(std::vector<std::string> args, const std::string& input = "") {
  args.insert(args.begin(), "korvane-cli");
  std::vector<const char*> argv;
  for (const auto& a : args) argv.push_back(a.c_str());
  std::ostringstream out, err;
  std::istringstream in(input);
  const int code = runCli(static_cast<int>(argv.size()), argv.data(), out, err, in);
  return {code, out.str(), err.str()};
}

class CliTest : public ::testing::Test {
 protected:
  std::string home() const { return folder_.path().string(); }
  ScratchFolder folder_;
};

TEST_F(CliTest, InitCreatesTheTrackOnceAndChangesNothingAfter) {
  const CliRun first = cli({"--home", home(), "--track", "0", "init"});
  ASSERT_EQ(first.code, 0) << first.err;
  const auto mdb = folder_ / "Data/Korvane Track 0.mdb";
  auto db = TrackDatabase::open(mdb);
  EXPECT_EQ(db->dbTrack->query("SELECT Count(*) FROM BetType").scalar(), "10");
  EXPECT_EQ(db->dbTrack->query("SELECT Bankroll FROM Bets").scalar(), "0");
  db.reset();
  const std::string handicap = folder_.read("Settings/handicap0.ini");
  EXPECT_NE(handicap.find("SPEEDADJUST6_8"), std::string::npos);
  const std::string before = folder_.read("Data/Korvane Track 0.mdb");

  const CliRun second = cli({"--home", home(), "--track", "0", "init"});
  EXPECT_EQ(second.code, 0);
  EXPECT_EQ(folder_.read("Data/Korvane Track 0.mdb"), before);
  EXPECT_EQ(folder_.read("Settings/handicap0.ini"), handicap);
}

TEST_F(CliTest, SettingsAreReadAndWrittenOnTheTracksFile) {
  ASSERT_EQ(cli({"--home", home(), "--track", "gulf park", "init"}).code, 0);
  EXPECT_EQ(cli({"--home", home(), "--track", "3", "settings", "set", "numberofraces", "7"}).code,
            0);
  const CliRun get = cli({"--home", home(), "--track", "3", "settings", "get", "NumberOfRaces"});
  EXPECT_EQ(get.code, 0);
  EXPECT_EQ(get.out, "7\n");
  EXPECT_NE(folder_.read("Settings/handicap3.ini").find("NUMBEROFRACES=7"), std::string::npos);
}

TEST_F(CliTest, ExitCodesTellRefusalFromBadUsage) {
  struct Case {
    std::vector<std::string> args;
    int code;
    const char* message;
  };
  const std::vector<Case> cases = {
      {{"settings", "get", "TAKEOUT"}, 1, "init' first"},
      {{"--track", "9", "init"}, 1, "Unknown track"},
      {{"--today", "2/30/2008", "init"}, 1, "not a date"},
      {{"--track", "0", "settings", "set", "NOSUCHKEY", "1"}, 1, "not a handicapping setting"},
      {{"frobnicate"}, 2, ""},
      {{"settings"}, 2, ""},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--home", home()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CliRun r = cli(args);
    EXPECT_EQ(r.code, c.code) << args.back() << ": " << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
  ASSERT_EQ(cli({"--home", home(), "init"}).code, 0);
  const CliRun bad = cli({"--home", home(), "settings", "set", "SPEEDWEIGHT5", "fast"});
  EXPECT_EQ(bad.code, 1);
  EXPECT_NE(bad.err.find("not a valid value"), std::string::npos);
}

TEST_F(CliTest, VersionNamesTheHomeWithoutMakingIt) {
  const std::string home = (folder_ / "not-yet").string();
  for (const auto& args : {std::vector<std::string>{"--home", home, "--version"},
                           std::vector<std::string>{"--version", "--home", home}}) {
    const CliRun r = cli(args);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "Korvane " KORVANE_VERSION_TEXT "\nApplication home: " + home + "\n");
  }
  EXPECT_FALSE(std::filesystem::exists(folder_ / "not-yet"));
}

// One program at a time on a track: a second is refused with the holder's name, or waits for
// it with --wait.
TEST_F(CliTest, ASecondProgramOnTheTrackIsRefusedOrWaits) {
  ASSERT_EQ(cli({"--home", home(), "--track", "0", "init"}).code, 0);
  auto held = TrackLock::take(folder_ / "Data/Korvane Track 0.lock", "Korvane", {});
  ASSERT_TRUE(held.lock);

  const CliRun refused = cli({"--home", home(), "--track", "0", "stats", "post-bias"});
  EXPECT_EQ(refused.code, 1);
  EXPECT_EQ(refused.err, "The race database for Derby Lane is in use by Korvane (process " +
                             std::to_string(::getpid()) +
                             ").  Only one program at a time can work on a track.  Run the "
                             "command again when it has finished, or wait for it with --wait "
                             "SECONDS.\n");

  std::thread release([&held] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    held.lock.reset();
  });
  const CliRun waited =
      cli({"--home", home(), "--track", "0", "--wait", "20", "stats", "post-bias"});
  release.join();
  EXPECT_EQ(waited.code, 0) << waited.err;
}

// Commands that could not do their job exit 1 and say why: a database that cannot be written,
// a catch-up stopped for want of a connection.
TEST_F(CliTest, ACommandThatCouldNotFinishExitsOne) {
  ASSERT_EQ(cli({"--home", home(), "--track", "0", "init"}).code, 0);
  folder_.write("settings.ini", "[HOSTS]\nTRACK0=http://127.0.0.1:1\n");
  const CliRun offline =
      cli({"--home", home(), "--track", "0", "--today", "3/10/2008", "results", "catch-up"});
  EXPECT_EQ(offline.code, 1);
  EXPECT_NE(offline.err.find("Check your internet connection."), std::string::npos);

  const auto mdb = folder_ / "Data/Korvane Track 0.mdb";
  ReadOnlyPath readOnly(mdb);
  if (!readOnly.effective()) GTEST_SKIP() << "this system lets the test write anything";
  const CliRun unwritable =
      cli({"--home", home(), "--track", "0", "results", "download", "--date", "3/5/2008"});
  EXPECT_EQ(unwritable.code, 1);
  EXPECT_EQ(unwritable.err, "The race database " + mdb.string() +
                                " cannot be written: the file is read-only.  Korvane stores "
                                "races and bets in it and will not work on it read-only; make it "
                                "writable and try again.\n");
}

}  // namespace
}  // namespace korvane::testing
