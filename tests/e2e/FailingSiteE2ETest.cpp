// The downloads from the shell against a simulated site that answers for a while and then
// stops: a fill run twice, and a creation and catch-up that lose the site part way.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

#include "TrackSim.h"
#include "core/base/CalendarDate.h"
#include "core/db/Database.h"
#include "core/results/ResultsUrl.h"
#include "e2e/CliInProcess.h"
#include "e2e/StoredDays.h"
#include "support/ScratchFolder.h"

namespace korvane::testing {
namespace {

const CalendarDate kToday{2008, 4, 20};
constexpr std::uint64_t kSeed = 1;

// The simulated site in this process, answering 503 once it has answered `answers` requests
// (-1: without end).
class FlakySite {
 public:
  FlakySite() {
    const auto today = tracksim::Date::fromYmd(kToday.year, kToday.month, kToday.day);
    server_.Get(".*", [this, today](const httplib::Request& request, httplib::Response& response) {
      if (answers.load() == 0) {
        response.status = 503;
        return;
      }
      {
        std::lock_guard lock(mutex_);
        if (const auto bad = badPages_.find(request.path); bad != badPages_.end()) {
          response.status = bad->second.status;
          response.set_content(bad->second.body, "text/html");
          return;
        }
      }
      if (answers.load() > 0) --answers;
      const tracksim::Page page = tracksim::renderPage(kSeed, 0, request.path, today);
      response.status = page.status;
      response.set_content(page.body, page.contentType.c_str());
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~FlakySite() {
    server_.stop();
    thread_.join();
  }
  std::string host() const { return "http://127.0.0.1:" + std::to_string(port_); }

  // The page the site gives in place of the real one at that path (percent-decoded).
  void serveBadPage(const std::string& path, tracksim::Page page) {
    std::lock_guard lock(mutex_);
    badPages_[path] = std::move(page);
  }
  void mend() {
    std::lock_guard lock(mutex_);
    badPages_.clear();
  }

  std::atomic<int> answers{-1};

 private:
  std::mutex mutex_;
  std::map<std::string, tracksim::Page> badPages_;
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
};

class FailingSiteE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(cli({"init"}).code, 0);
    std::ofstream(folder_ / "settings.ini") << "[HOSTS]\nTRACK0=" << site_.host() << "\n";
  }

  CliResult cli(std::vector<std::string> args) {
    args.insert(args.begin(),
                {"--home", folder_.path().string(), "--track", "0", "--today", kToday.text()});
    return runInProcess(args);
  }

  std::string query(const std::string& sql) {
    auto db = Database::open((folder_ / "Data/Korvane Track 0.mdb").string());
    return db->query(sql).scalar();
  }

  std::string racesStoredTwice() {
    auto db = Database::open((folder_ / "Data/Korvane Track 0.mdb").string());
    return korvane::testing::racesStoredTwice(*db);
  }

  void expectEveryDayStoredOnce(int days) {
    auto db = Database::open((folder_ / "Data/Korvane Track 0.mdb").string());
    korvane::testing::expectEveryDayStoredOnce(*db, kSeed, 0, kToday.addDays(-days), kToday);
  }

  FlakySite site_;
  ScratchFolder folder_;
};

TEST_F(FailingSiteE2E, FillRunTwiceStoresNoRaceTwice) {
  const CliResult first = cli({"results", "fill", "--days", "20"});
  ASSERT_EQ(first.code, 0) << first.err;
  const std::string races = query("SELECT Count(*) FROM Races");
  const std::string dates = query("SELECT Count(DISTINCT Date) FROM Races");
  ASSERT_NE(races, "0");
  EXPECT_EQ(first.out, "Stored " + races + " races from " + dates + " dates.\n");

  const CliResult again = cli({"results", "fill", "--days", "20"});
  ASSERT_EQ(again.code, 0) << again.err;
  EXPECT_EQ(again.out, "Stored 0 races from 0 dates; passed over " + dates +
                           " dates already in the "
                           "database.\n");
  EXPECT_EQ(query("SELECT Count(*) FROM Races"), races);
  EXPECT_EQ(racesStoredTwice(), "0");
  expectEveryDayStoredOnce(20);
}

TEST_F(FailingSiteE2E, CreationAndCatchUpThatLoseTheSiteSayWhereAndResumeThere) {
  std::filesystem::remove(folder_ / "Data/Korvane Track 0.mdb");
  std::filesystem::remove(folder_ / "Data/Korvane Track 0.bak");
  site_.answers = 3 * 60;  // sixty days, then nothing
  const CliResult created = cli({"create"});
  ASSERT_EQ(created.code, 0) << created.err;
  const CalendarDate stopped = kToday.addDays(-180 + 60);
  const std::string lastStored = query("SELECT Max(RaceID) FROM Races");
  const std::string missing = "The races of 120 days from " + stopped.text() +
                              " on could not be downloaded: the site did not answer.  Korvane "
                              "will download them the next time it starts, from ";
  EXPECT_NE(created.err.find(missing), std::string::npos) << created.err;
  EXPECT_EQ(created.err.find("Check your internet connection."), std::string::npos);
  EXPECT_EQ(query("SELECT Count(*) FROM Races WHERE Date = '" + stopped.text() + "'"), "0");

  // The next start's catch-up loses the site again after twenty days.
  site_.answers = 3 * 20;
  const CliResult first = cli({"results", "catch-up"});
  EXPECT_EQ(first.code, 1) << first.err;  // it could not finish its job
  const CalendarDate second = stopped.addDays(20);
  EXPECT_NE(first.err.find("The download of Derby Lane races stopped at " + second.text() +
                           ": the site did not answer.  The next start will resume from "),
            std::string::npos)
      << first.err;

  // And the one after that completes the days, each stored once.
  site_.answers = -1;
  const CliResult rest = cli({"results", "catch-up"});
  EXPECT_EQ(rest.code, 0) << rest.err;
  EXPECT_EQ(rest.err.find("stopped"), std::string::npos) << rest.err;
  EXPECT_EQ(racesStoredTwice(), "0");
  expectEveryDayStoredOnce(180);
}

// A card page that comes back bad on a date whose other card is stored: the run names the card
// and fails, and the next run, against a mended site, stores it; in the end every day holds
// what the track ran, once.
TEST_F(FailingSiteE2E, ACardPageMissingFromAStoredDateIsFetchedByTheNextRun) {
  constexpr int kDays = 21;
  // A day that ran both cards, a week after another afternoon card: the track's pattern holds it.
  const tracksim::TrackSim model(kSeed);
  const auto held = [&](const CalendarDate& d, tracksim::Card card) {
    return model.truth(0, tracksim::Date::fromYmd(d.year, d.month, d.day), card).has_value();
  };
  CalendarDate day = kToday.addDays(-2);
  while (!(held(day, tracksim::Card::Afternoon) && held(day, tracksim::Card::Evening) &&
           held(day.addDays(-7), tracksim::Card::Afternoon)))
    day = day.addDays(-1);
  ASSERT_LT(kToday.addDays(-kDays + 7), day);
  const std::string page = *model.resultsPage(
      0, tracksim::Date::fromYmd(day.year, day.month, day.day), tracksim::Card::Afternoon);
  const std::string cut = "was not stored: the page was cut short or was no result page.";

  enum class Next { Fill, CatchUp, Download };
  const struct {
    const char* what;
    tracksim::Page bad;
    std::string why;
    Next next;
  } cases[] = {
      {"empty", {200, "text/html", ""}, "was not stored: the page came back empty.", Next::Fill},
      {"cut short", {200, "text/html", page.substr(0, page.size() * 2 / 3)}, cut, Next::CatchUp},
      {"random bytes",
       {200, "text/html", std::string("\x1f\x8b\x08\0\xde\xad\xbe\xef", 8)},
       cut,
       Next::Download},
      {"a 404", tracksim::TrackSim::notFound(), "", Next::CatchUp},
      {"a 200 page that says not found",
       {200, "text/html", "<html><title>404 Not Found</title><body>Sorry</body></html>"},
       "",
       Next::Fill},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(folder_ / "Data/Korvane Track 0.mdb");
    std::filesystem::remove(folder_ / "Data/Korvane Track 0.bak");
    ASSERT_EQ(cli({"init"}).code, 0);
    for (bool filling : {false, true})
      site_.serveBadPage(ResultsPath(Track(0), day, ChartCard::Afternoon, filling), c.bad);

    const CliResult first = cli({"results", "fill", "--days", std::to_string(kDays)});
    if (c.why.empty()) {
      // Not found: asked for again by the next run, without a word (a cancelled card looks so).
      EXPECT_EQ(first.code, 0) << first.out << first.err;
    } else {
      EXPECT_EQ(first.code, 1) << first.out << first.err;
      EXPECT_NE(first.err.find("The Afternoon card of " + day.text() + " " + c.why),
                std::string::npos)
          << first.err;
    }
    const std::string stored = query("SELECT Count(*) FROM Races");

    site_.mend();
    const CliResult next =
        c.next == Next::Fill      ? cli({"results", "fill", "--days", std::to_string(kDays)})
        : c.next == Next::CatchUp ? cli({"results", "catch-up"})
                                  : cli({"results", "download", "--date", day.text()});
    EXPECT_EQ(next.code, 0) << next.out << next.err;
    EXPECT_EQ(next.err.find("was not stored"), std::string::npos) << next.err;
    EXPECT_LT(std::stoi(stored), std::stoi(query("SELECT Count(*) FROM Races")));
    EXPECT_EQ(racesStoredTwice(), "0");
    expectEveryDayStoredOnce(kDays);
  }
}

}  // namespace
}  // namespace korvane::testing
