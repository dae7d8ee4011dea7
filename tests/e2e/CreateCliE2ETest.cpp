// The first-use creation and the statistics commands from the shell, against the simulated site.
#include <gtest/gtest.h>

#include <CLI/CLI.hpp>
#include <fstream>
#include <sstream>

#include "cli/CliContext.h"
#include "core/app/PrepareHome.h"
#include "core/base/IniFile.h"
#include "core/db/TrackDatabase.h"
#include "e2e/SimProcess.h"
#include "support/ScratchFolder.h"

namespace korvane {
// Declared here so that the test can build an app holding only the statistics commands plus
// create.
void addStatsCommands(CLI::App& app, CliContext& ctx);
}

namespace korvane::testing {
namespace {

const CalendarDate kToday{2008, 4, 20};

// Holds the same fields as CliResult, but code defaults to 0 for runs that throw nothing.
struct CliRun {
  int code = 0;
  std::string out;
  std::string err;
};

// Each test gets a fresh home that is prepared and pointed at the simulated site; there is no
// track database until create runs.
class CreateCliE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    prepareHome(paths_, KORVANE_BIN_DIR);
    // trunc leaves the simulated site as the only host listed for track 0.
    std::ofstream(paths_.globalSettings(), std::ios::trunc)
        << "[HOSTS]\nTRACK0=" << sim_.host() << "\n";
  }

  // korvane-cli --home HOME --track 0 --today 4/20/2008 with the statistics commands.
  CliRun run(std::vector<std::string> args) {
    // A new context and app are built on every call, so no parse state or output carries over from
    // one run to the next.
    std::ostringstream out, err;
    std::istringstream in;
    CliContext ctx(out, err, in);
    ctx.homeOption = folder_.path().string();
    ctx.trackOption = "0";
    ctx.todayOption = kToday.text();
    CLI::App app;
    // Exactly one subcommand must be given, otherwise parsing fails and the run returns 2.
    app.require_subcommand(1);
    addStatsCommands(app, ctx);
    args.insert(args.begin(), "korvane-cli");
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    CliRun result;
    // Parse errors map to code 2, and CommandFailed maps to 1 with its message appended to err;
    // any other exception escapes and fails the test.
    try {
      app.parse(static_cast<int>(argv.size()), argv.data());
    } catch (const CLI::ParseError&) {
      result.code = 2;
    } catch (const CommandFailed& failed) {
      err << failed.what();
      result.code = 1;
    }
    result.out = out.str();
    result.err = err.str();
    return result;
  }

  std::string setting(const std::string& key) {
    return ReadIni("HANDICAP", key, paths_.handicapFile(Track(0)));
  }

  // Opens the database for each query, so it is closed again before the next run.
  std::string query(const std::string& sql) {
    auto db = TrackDatabase::open(paths_.trackDatabase(Track(0)));
    return db->dbTrack->query(sql).scalar();
  }

  // Counts newline characters, so a last line without a trailing newline is not counted.
  static std::size_t lines(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
  }

  SimProcess sim_{kToday.text()};
  ScratchFolder folder_;
  AppPaths paths_{folder_.path()};
};

TEST_F(CreateCliE2E, CreateOnceThenTheStatisticsCommands) {
  const CliRun created = run({"create"});
  ASSERT_EQ(created.code, 0) << created.err;
  std::size_t at = 0;
  // The steps must appear in this order: each search starts from where the previous one matched.
  for (const char* step :
       {"Creating Race Database for Derby Lane", "Filling database with races....please standby.",
        "Races Downloaded....Updating Kennel Statistics",
        "Kennel Statistics Updated....Updating Speed Adjust by Post",
        "Updates complete....starting Korvane", "Created "}) {
    at = created.out.find(step, at);
    ASSERT_NE(at, std::string::npos) << step << " in\n" << created.out;
  }
  EXPECT_TRUE(std::filesystem::exists(paths_.trackBackup(Track(0))));
  EXPECT_EQ(setting("SPEEDADJUST5_1"), "0.000");
  EXPECT_EQ(setting("SPEEDADJUST6_1"), "0.000");
  // For posts 2 to 8, the test only checks that a value was written.
  for (int post = 2; post <= 8; ++post)
    EXPECT_FALSE(setting("SPEEDADJUST5_" + std::to_string(post)).empty());
  // After creation the kennels carry TrackID 100; the kennels check below relies on this.
  EXPECT_EQ(query("SELECT Max(TrackID) FROM Kennels"), "100");

  // A second creation is refused and leaves the database as it was.
  const std::string before = folder_.read("Data/Korvane Track 0.mdb");
  // The database file is compared byte for byte, so even a refused run that touched it would fail.
  const CliRun again = run({"create"});
  EXPECT_EQ(again.code, 1);
  EXPECT_NE(again.err.find("already exists"), std::string::npos) << again.err;
  EXPECT_EQ(folder_.read("Data/Korvane Track 0.mdb"), before);

  const CliRun times = run({"stats", "avg-times"});
  ASSERT_EQ(times.code, 0) << times.err;
  EXPECT_EQ(times.out.rfind("Grade", 0), 0u) << times.out;
  EXPECT_NE(times.out.find("Avg Time 550"), std::string::npos);
  EXPECT_EQ(lines(times.out), 3u + 1u + 9u);

  const CliRun bias = run({"stats", "post-bias"});
  ASSERT_EQ(bias.code, 0) << bias.err;
  EXPECT_NE(bias.out.find("Stretch"), std::string::npos);
  EXPECT_NE(bias.out.find("(1+2+3+4+5+6+7+8)/8 = 4.5\nAs you can see"), std::string::npos);

  // The ratings are stored again by --save, and only then.
  const std::string kennelCount = query("SELECT Count(*) FROM Kennels");
  {
    auto db = TrackDatabase::open(paths_.trackDatabase(Track(0)));
    // Every TrackID is set to 7 so that the test can tell whether the kennels command writes back.
    db->dbTrack->execute("UPDATE Kennels SET TrackID = 7");
  }
  const CliRun kennels = run({"stats", "kennels"});
  ASSERT_EQ(kennels.code, 0) << kennels.err;
  // One line per kennel plus the header line.
  EXPECT_EQ(lines(kennels.out), std::stoul(kennelCount) + 1);
  EXPECT_NE(kennels.out.find("Rating"), std::string::npos);
  // Without --save the 7 stays.
  EXPECT_EQ(query("SELECT Max(TrackID) FROM Kennels"), "7");
  ASSERT_EQ(run({"stats", "kennels", "--save"}).code, 0);
  EXPECT_EQ(query("SELECT Max(TrackID) FROM Kennels"), "100");

  // The speed adjustments are saved again from the database.
  const std::string post2 = setting("SPEEDADJUST5_2");
  // A value that save-adjust must overwrite with the one computed from the database.
  WriteIni("HANDICAP", "SPEEDADJUST5_2", "9.999", paths_.handicapFile(Track(0)));
  const CliRun saved = run({"stats", "save-adjust"});
  ASSERT_EQ(saved.code, 0) << saved.err;
  EXPECT_NE(saved.err.find("Speed adjustments by post saved!"), std::string::npos) << saved.err;
  EXPECT_EQ(setting("SPEEDADJUST5_2"), post2);
}

// create never runs here, so the statistics command finds no database and is refused with code 1.
TEST_F(CreateCliE2E, StatisticsNeedADatabase) {
  const CliRun times = run({"stats", "avg-times"});
  EXPECT_EQ(times.code, 1);
  EXPECT_NE(times.err.find("There is no race database for Derby Lane"), std::string::npos)
      << times.err;
}

}  // namespace
}  // namespace korvane::testing
