#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>
#include <tuple>
#include <vector>

#include "cli/CliApp.h"
#include "core/bets/Money.h"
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

TEST_F(CliTest, BetsAreRecordedListedAndAnalysedFromTheShell) {
  ASSERT_EQ(cli({"--home", home(), "init"}).code, 0);
  const auto bets = [this](std::vector<std::string> args, const std::string& input = "") {
    args.insert(args.begin(), {"--home", home(), "bets"});
    return cli(args, input);
  };
  // Amount won 0 is asked to confirm: the typed answer is the return.
  const CliRun won = bets({"add", "--type", "perfecta", "--amount", "2", "--picks", "3,5", "--date",
                           "3/5/2008", "--tod", "evening", "--race", "4"},
                          "14.80\ny\n");
  ASSERT_EQ(won.code, 0) << won.err;
  EXPECT_NE(won.err.find("Confirm you did not win by entering zero"), std::string::npos);
  EXPECT_NE(won.err.find("$2 Perfecta 3/5; Win Amount: $14.80"), std::string::npos) << won.err;
  EXPECT_NE(won.err.find("Bet added to database."), std::string::npos);
  EXPECT_NE(won.out.find("Bet ROI = 640.0%"), std::string::npos) << won.out;
  const CliRun lost =
      cli({"--home", home(), "--yes", "bets", "add", "--type", "0", "--amount", "$5", "--picks",
           "1", "--date", "3/5/2008", "--tod", "Evening", "--race", "5"});
  ASSERT_EQ(lost.code, 0) << lost.err;

  const CliRun list = bets({"list", "--csv"});
  EXPECT_EQ(list.code, 0);
  EXPECT_EQ(list.out,
            "BetID,Date,TimeofDay,RaceNumber,BetTypeID,BetType,BetAmount,Pick1,Pick2,Pick3,Pick4,"
            "WonAmount,Bankroll\n"
            "0,1/1/2000,Afternoon,0,0,Win,0,0,0,0,0,0.00,0.00\n"
            "1,3/05/2008,Evening,4,3,Perfecta,2,3,5,0,0,14.80,12.80\n"
            "2,3/05/2008,Evening,5,0,Win,5,1,0,0,0,0.00,7.80\n");
  const CliRun text = bets({"list"});
  EXPECT_NE(text.out.find("$2 Perfecta 3/5"), std::string::npos) << text.out;

  const CliRun analysis = bets({"analysis", "--csv"});
  EXPECT_EQ(analysis.code, 0);
  EXPECT_NE(analysis.out.find("Kind,Heading,# Bet,# Won,$ Bet,$ Won,% Won,% ROI,% Won 95CI,"
                              "Return per $\n"
                              "Win,W,2,0,5,0,0.0%,-100.0%,0.0%,0\n"),
            std::string::npos)
      << analysis.out;
  EXPECT_NE(analysis.out.find("Perfecta,Perf,1,1,2,14.8,100.0%,640.0%,100.0%,7.4\n"),
            std::string::npos);
  EXPECT_NE(analysis.out.find("Superfecta,Super,0,0,0,0,0,0,,\n"), std::string::npos);
  EXPECT_NE(bets({"analysis"}).out.find("% Won 95CI"), std::string::npos);

  // The bankroll by hand, then recomputed; anything but an amount is refused.
  EXPECT_EQ(bets({"set-bankroll", "500"}).code, 0);
  const CliRun refused = bets({"set-bankroll", "plenty"});
  EXPECT_EQ(refused.code, 1);
  EXPECT_NE(refused.err.find("not an amount"), std::string::npos);
  EXPECT_NE(bets({"list"}).out.find("Bankroll = " + CurrencyText(50000)), std::string::npos);
  EXPECT_NE(bets({"reset-bankroll"}).out.find("Bankroll = " + CurrencyText(780)),
            std::string::npos);

  // Clearing asks first; without a yes nothing goes.
  EXPECT_EQ(bets({"clear"}, "n\n").code, 1);
  EXPECT_EQ(cli({"--home", home(), "--yes", "bets", "clear"}).code, 0);
  const CliRun empty = bets({"list"});
  EXPECT_NE(empty.out.find("Bankroll = N/A\nBet ROI = N/A"), std::string::npos) << empty.out;
  EXPECT_EQ(bets({"set-bankroll", "500"}).code, 1);

  // Bad usage and refusals.
  EXPECT_EQ(bets({"add", "--type", "Win"}).code, 2);
  const std::vector<std::pair<std::string, std::string>> refusals = {
      {"--type", "Exacta"}, {"--picks", "9"}, {"--won", "-3"}, {"--date", "2/30/2008"}};
  for (const auto& [option, value] : refusals) {
    std::map<std::string, std::string> given = {{"--type", "Win"},    {"--amount", "2"},
                                                {"--picks", "3"},     {"--date", "3/5/2008"},
                                                {"--tod", "Evening"}, {"--race", "1"}};
    given[option] = value;
    std::vector<std::string> args = {"add"};
    for (const auto& [name, text] : given) args.insert(args.end(), {name, text});
    EXPECT_EQ(bets(args).code, 1) << option;
  }
}

// Bets no bettor means are refused, each with its own message, and nothing is stored.
TEST_F(CliTest, BetsAddRefusesStakesAndPicksNoBettorMeans) {
  ASSERT_EQ(cli({"--home", home(), "init"}).code, 0);
  const struct {
    const char* type;
    const char* amount;
    const char* picks;
    const char* message;
  } cases[] = {
      {"Win", "-5", "3", "'-5' is not an amount to bet: whole dollars from $1 to $10000."},
      {"Win", "0", "3", "'0' is not an amount to bet"},
      {"Win", "1e9", "3", "'1e9' is not an amount to bet"},
      {"Win", "10001", "3", "'10001' is not an amount to bet"},
      {"Win", "2.50", "3", "'2.50' is not an amount to bet"},
      {"Win", "$", "3", "'$' is not an amount to bet"},
      {"Perfecta", "2", "3,3", "Post 3 is picked twice: the picks of a Perfecta bet are different"},
      {"Trifecta Box", "2", "1,4,1", "Post 1 is picked twice"},
      {"Superfecta", "2", "1,2,3,2", "Post 2 is picked twice"},
      {"Trifecta", "2", "3,5", "A Trifecta bet takes 3 picks; 2 were given."},
      {"Win", "2", "", "A Win bet takes 1 pick; none was given."},
      {"Show", "2", "1,2", "A Show bet takes 1 pick; 2 were given."},
      {"Superfecta", "2", "1,2,3", "A Superfecta bet takes 4 picks; 3 were given."},
      {"Quinela", "2", "0,3", "'0' is not a post (1 to 8)."},
      {"Win", "2", "9", "'9' is not a post (1 to 8)."},
  };
  for (const auto& c : cases) {
    const CliRun run = cli({"--home", home(), "--yes", "bets", "add", "--type", c.type, "--amount",
                            c.amount, "--picks", c.picks, "--won", "1", "--date", "3/5/2008",
                            "--tod", "Evening", "--race", "1"});
    EXPECT_EQ(run.code, 1) << c.type << " " << c.amount << " " << c.picks;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
  EXPECT_EQ(cli({"--home", home(), "bets", "list", "--csv"}).out.find("\n1,"), std::string::npos)
      << "a refused bet was stored";

  // What a bettor means still goes: the largest stake, a Pick 3 on one post in each race.
  for (const auto& [type, amount, picks] :
       {std::tuple{"Win", "$10000", "8"}, std::tuple{"Pick 3", "2", "4,4,4"},
        std::tuple{"Quinela Box", " 3 ", "1,2,3"}}) {
    const CliRun run = cli({"--home", home(), "--yes", "bets", "add", "--type", type, "--amount",
                            amount, "--picks", picks, "--won", "1", "--date", "3/5/2008", "--tod",
                            "Evening", "--race", "1"});
    EXPECT_EQ(run.code, 0) << type << ": " << run.err;
  }
}

// Backtest values that make no run are refused naming the value; a question left unanswered
// says the run was cancelled.
TEST_F(CliTest, BacktestRefusesNonsenseAndSaysWhenItWasCancelled) {
  ASSERT_EQ(cli({"--home", home(), "init"}).code, 0);
  {
    auto db = TrackDatabase::open(folder_ / "Data/Korvane Track 0.mdb");
    for (int race = 1; race <= 10; ++race)
      db->dbTrack->executeNative(
          "INSERT INTO Races (Date, TimeofDay, RaceNumber, Grade, Length) "
          "VALUES ('3/5/2008', 'Evening', " +
          std::to_string(race) + ", 'C', 550)");
  }
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--from", "10", "--to", "5"}, "The RaceID From of 10 is above the RaceID To of 5"},
      {{"--selective", "low-pr=abc"}, "'abc' is not a whole number: low-pr takes whole numbers."},
      {{"--selective", "high-odds=1,2,3,4,5,6,7,8,9,x"}, "'x' is not a number: high-odds"},
      {{"--multiple", "abc"}, "'abc' is not a number: --multiple takes numbers."},
      {{"--custom", "abc"}, "'abc' is not a custom bet pattern (12/12, 12/123"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"--home", home(), "--yes", "backtest", "--single"};
    if (c.args[0] != "--from") args.insert(args.end(), {"--from", "1", "--to", "5"});
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CliRun run = cli(args);
    EXPECT_EQ(run.code, 1) << c.message;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("-4 races"), std::string::npos) << run.err;
  }
  const CliRun unanswered =
      cli({"--home", home(), "backtest", "--single", "--from", "1", "--to", "5"});
  EXPECT_EQ(unanswered.code, 1);
  EXPECT_NE(unanswered.err.find("Continue? [y/N]"), std::string::npos) << unanswered.err;
  EXPECT_NE(unanswered.err.find("The backtest was cancelled; nothing was run."), std::string::npos)
      << unanswered.err;
}

// Values out of range name what the option takes; a home that is a file says so plainly.
TEST_F(CliTest, OutOfRangeValuesAndAFileAsHomeGetPlainMessages) {
  const std::string capture = (folder_ / "capture.txt").string();
  std::ofstream(capture) << "x";
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--wait", "-1", "stats", "post-bias"}, "'-1' is not a number of seconds from 0 to 86400"},
      {{"card", "--date", "3/5/2008", "--tod", "Evening", "--race", "0"},
       "'0' is not a race number from 1 to 99"},
      {{"tote", "parse", capture, "--race", "0"}, "'0' is not a race number from 1 to 99"},
      {{"tote", "log", "--every", "0", "--out", capture},
       "'0' is not a number of seconds from 1 to 3600"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"--home", home()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CliRun run = cli(args);
    EXPECT_EQ(run.code, 2) << c.message;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("1797693134862315"), std::string::npos) << run.err;
  }

  const CliRun fileHome = cli({"--home", capture, "init"});
  EXPECT_EQ(fileHome.code, 1);
  EXPECT_EQ(fileHome.err, "The application home " + capture +
                              " is a file, not a folder.  Give --home a folder (one that does "
                              "not exist yet is made).\n");
}

// A capture larger than any tote viewer's is not read, however it goes on.
TEST_F(CliTest, ToteParseRefusesACaptureBeyondItsBound) {
  const std::string big = (folder_ / "big.txt").string();
  std::ofstream(big) << std::string((1 << 20) + 1, '1');
  for (const std::string& file : {big, std::string("/dev/zero")}) {
    const CliRun run = cli({"--home", home(), "tote", "parse", "--kind", "wps", file});
    EXPECT_EQ(run.code, 1) << file;
    EXPECT_EQ(run.err, file +
                           " is larger than 1024 KB: a capture of a tote viewer is a few KB of "
                           "text, so it was not read.\n");
  }
}

}  // namespace
}  // namespace korvane::testing
