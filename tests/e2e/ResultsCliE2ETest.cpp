// The results download from the shell against the simulated site: its messages, and a fill
// killed in the middle that a catch-up completes without partial or doubled days.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "TrackSim.h"
#include "core/base/CalendarDate.h"
#include "core/db/Database.h"
#include "e2e/CliInProcess.h"
#include "e2e/MiniJson.h"
#include "e2e/SimProcess.h"
#include "e2e/StoredDays.h"
#include "support/ScratchFolder.h"

namespace korvane::testing {
namespace {

// Each test gets its own scratch home folder.
class ResultsCli : public ::testing::Test {
 protected:
  void makeHome(const std::string& host, int track) {
    // Initializes through the in-process command line, then overwrites settings.ini so the track's
    // host is the simulator.
    ASSERT_EQ(runInProcess({"--home", home(), "--track", std::to_string(track), "init"}).code, 0);
    std::ofstream(folder_ / "settings.ini") << "[HOSTS]\nTRACK" << track << "=" << host << "\n";
  }
  std::string home() const { return folder_.path().string(); }
  ScratchFolder folder_;
};

// The steps depend on their order: the repeated date needs 4/2 already stored, and the broken host
// is written only after the successful downloads.
TEST_F(ResultsCli, DownloadGivesTheProgramsMessages) {
  SimProcess sim("4/20/2008");
  makeHome(sim.host(), 1);
  const std::vector<std::string> base = {"--home",    home(),    "--track",  "1",     "--today",
                                         "4/20/2008", "results", "download", "--date"};
  auto download = [&](const std::string& date) {
    auto args = base;
    args.push_back(date);
    return runInProcess(args);
  };
  // A date equal to --today counts as today and is refused with exit code 1.
  const CliResult future = download("4/20/2008");
  EXPECT_EQ(future.code, 1);
  EXPECT_EQ(future.err, "Can't download today or the future!\n");

  const CliResult first = download("4/2/2008");
  EXPECT_EQ(first.code, 0) << first.err;
  {
    // The expected message takes its count from the database, so it does not depend on how many
    // races the simulator ran; the block ends the handle's lifetime before the next run.
    auto db = Database::open((folder_ / "Data/Korvane Track 1.mdb").string());
    const std::string races = db->query("SELECT count(*) FROM Races").scalar();
    ASSERT_NE(races, "0");
    EXPECT_EQ(first.out, "Stored " + races + " races from 4/2/2008.\n");
  }
  const CliResult again = download("4/2/2008");
  EXPECT_EQ(again.code, 1);
  EXPECT_EQ(again.err, "Races from 4/2/2008 are already in the database!\n");

  // Points the track at loopback port 1, where no simulator listens.
  std::ofstream(folder_ / "settings.ini") << "[HOSTS]\nTRACK1=http://127.0.0.1:1\n";
  const CliResult down = download("4/3/2008");
  EXPECT_EQ(down.code, 1);
  // Said once: the date is taken back whole, and its other cards are not tried.
  EXPECT_EQ(down.err, "Check your internet connection.\n");
}

// The fill runs as a real child process so that SIGKILL can stop it without any cleanup.
TEST_F(ResultsCli, KilledFillIsCompletedByCatchUpWithEveryDayStoredOnce) {
  const std::string today = "4/20/2008";
  SimProcess sim(today);
  makeHome(sim.host(), 0);
  const std::string cli = std::string(KORVANE_BIN_DIR) + "/korvane-cli";
  const std::string mdb = (folder_ / "Data/Korvane Track 0.mdb").string();

  // If exec fails, the child exits with 127 and never reaches the test code.
  const pid_t fill = fork();
  if (fill == 0) {
    execl(cli.c_str(), cli.c_str(), "--home", home().c_str(), "--track", "0", "--today",
          today.c_str(), "results", "fill", "--days", "150", static_cast<char*>(nullptr));
    _exit(127);
  }
  // Kill it once some days are stored, well before it ends.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // Polls every 5 ms until 200 races are counted or 60 seconds pass. A failed open or query during
  // the fill's writes is ignored, and polling goes on.
  int stored = 0;
  while (stored < 200 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    try {
      auto db = Database::open(mdb);
      stored = std::stoi(db->query("SELECT Count(*) FROM Races").scalar());
    } catch (const std::exception&) {
    }
  }
  kill(fill, SIGKILL);
  int status = 0;
  waitpid(fill, &status, 0);
  // If the fill finished on its own, nothing was interrupted, so the test cannot show recovery.
  ASSERT_TRUE(WIFSIGNALED(status)) << "the fill ended before it could be killed";

  // The home path is quoted because the command goes through the shell.
  const std::string args = "--home '" + home() + "' --track 0 --today " + today;
  ASSERT_EQ(std::system((cli + " " + args + " results catch-up 2>/dev/null").c_str()), 0);

  auto db = Database::open(mdb);
  EXPECT_EQ(racesStoredTwice(*db), "0") << "no race stored twice";
  const CalendarDate end{2008, 4, 20};
  // Covers the 150 days before 4/20/2008 for track 0, each card holding exactly the simulated
  // races.
  expectEveryDayStoredOnce(*db, 1, 0, end.addDays(-150), end);
}

}  // namespace
}  // namespace korvane::testing
