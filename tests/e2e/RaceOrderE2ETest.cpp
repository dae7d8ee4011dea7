// A person downloads the results day by day from the simulated site and fills a missed day
// last, so its races get the largest RaceIDs. The dogs' history on the next card and the dates
// the optimization window shows still follow the days as they were run.
#include <gtest/gtest.h>

#include <fstream>

#include "TrackSim.h"
#include "core/app/TrackFiles.h"
#include "core/backtest/RaceSpan.h"
#include "core/db/DatabaseLifecycle.h"
#include "core/db/Schema.h"
#include "core/db/Session.h"
#include "core/handicap/DogHistoryTable.h"
#include "core/handicap/EntriesDownloader.h"
#include "core/handicap/RaceCardBuilder.h"
#include "core/results/ResultsDownloader.h"
#include "e2e/SimProcess.h"
#include "support/FakeUserPort.h"
#include "support/ScratchFolder.h"

namespace korvane::testing {
namespace {

const CalendarDate kToday{2008, 3, 20};
constexpr int kDays = 14;
constexpr int kFilledLast = 5;  // days before today

class RaceOrderE2E : public ::testing::TestWithParam<int> {
 protected:
  static void SetUpTestSuite() { sim_ = new SimProcess(kToday.text()); }
  static void TearDownTestSuite() {
    delete sim_;
    sim_ = nullptr;
  }

  void SetUp() override {
    track_ = GetParam();
    std::filesystem::create_directories(paths_.dataFolder());
    std::filesystem::create_directories(paths_.settingsFolder());
    writeTemplateDatabase(paths_.templateDatabase());
    std::filesystem::copy_file(std::filesystem::path(KORVANE_BIN_DIR) / "Settings" / "generic.ini",
                               paths_.handicapTemplate());
    std::ofstream(paths_.globalSettings())
        << "[HOSTS]\nTRACK" << track_ << "=" << sim_->host() << "\n";
    initTrackFiles(paths_, Track(track_));
    session_.selectTrack(Track(track_));
    // Opened as a new database is, so that no catch-up runs: the days come one by one below.
    session_.FillingDatabase = true;
    ASSERT_EQ(OpenTheDatabase(session_).outcome, OpenOutcome::Opened);
    session_.FillingDatabase = false;
  }

  void download(CalendarDate date) {
    ResultsDownloader results(session_);
    results.Calendar1 = date;
    results.Download();
    ASSERT_EQ(results.lastOutcome(), ResultsDownloader::Outcome::Stored) << date.text();
  }

  Database& sql() { return *session_.db->dbTrack; }

  static SimProcess* sim_;
  int track_ = 0;
  ScratchFolder folder_;
  AppPaths paths_{folder_.path()};
  FakeUserPort port_;
  Session session_{paths_, port_, kToday};
};

SimProcess* RaceOrderE2E::sim_ = nullptr;

CalendarDate dateOf(const std::string& text) {
  const auto date = CalendarDate::parse(text);
  EXPECT_TRUE(date) << text;
  return date.value_or(CalendarDate{});
}

TEST_P(RaceOrderE2E, ADayFilledInLastTakesItsPlaceInTheHistoryAndTheSpan) {
  const CalendarDate filled = kToday.addDays(-kFilledLast);
  for (int back = kDays; back >= 1; --back)
    if (back != kFilledLast) download(kToday.addDays(-back));
  const std::int64_t beforeFill = std::stoll(sql().query("SELECT max(RaceID) FROM Races").scalar());
  download(filled);
  const QueryResult filledRaces =
      sql().query("SELECT min(RaceID), count(*) FROM Races WHERE RaceID > ?", {Value(beforeFill)});
  ASSERT_GT(std::stoi(filledRaces.text(0, 1)), 0) << "the site ran no race that day";
  ASSERT_EQ(dateOf(sql()
                       .query("SELECT Date FROM Races WHERE RaceID = ?",
                              {Value(std::stoll(filledRaces.text(0, 0)))})
                       .scalar()),
            filled);

  // The optimization window's span: the first and the last day run, not the last downloaded.
  const RaceSpan span = ReadRaceSpan(sql());
  const std::string dates = span.datesText();
  const auto lineBreak = dates.find('\n');
  ASSERT_NE(lineBreak, std::string::npos);
  const std::string earliest =
      dates.substr(std::string("Earliest Race Date = ").size(),
                   lineBreak - std::string("Earliest Race Date = ").size());
  const std::string latest =
      dates.substr(lineBreak + 1 + std::string("Latest Race Date = ").size());
  const auto dateOfRace = [this, beforeFill](const char* which) {
    return dateOf(sql()
                      .query(std::string("SELECT Date FROM Races WHERE RaceID = (SELECT ") + which +
                                 "(RaceID) FROM Races WHERE RaceID <= ?)",
                             {Value(beforeFill)})
                      .scalar());
  };
  EXPECT_EQ(dateOf(earliest), dateOfRace("min"));
  EXPECT_EQ(dateOf(latest), dateOfRace("max"));
  EXPECT_LT(filled, dateOf(latest));

  // The next card of the track: every dog's history runs from the newest day to the oldest,
  // the filled day among them in its place.
  RaceProgram program;
  bool found = false;
  for (int d = 0; d < 10 && !found; ++d)
    for (CardTime time : {CardTime::Evening, CardTime::Afternoon}) {
      EntriesDownloader entries(session_, program);
      if (entries.Download(kToday.addDays(d), time) == EntriesDownloader::Outcome::Parsed) {
        found = true;
        break;
      }
    }
  ASSERT_TRUE(found) << "no program within ten days";
  int dogsWithTheFilledDay = 0;
  for (int race = 1; race <= program.raceCount(); ++race) {
    const auto card = LoadGrid1(session_, program, race);
    ASSERT_TRUE(card);
    for (std::size_t row = 1; row <= card->dogCount(); ++row) {
      const DogHistoryTable history = DogHistoryTable::Load(
          *session_.db, port_, card->cell(row, RaceCard::DogID), card->MaxRaceID);
      CalendarDate newer{9999, 12, 31};
      bool sawFilled = false;
      for (std::size_t r = 1; r < history.rows.size(); ++r) {
        const CalendarDate date = dateOf(history.rows[r][DogHistoryTable::Date]);
        EXPECT_FALSE(newer < date) << card->cell(row, RaceCard::Name) << " row " << r;
        newer = date;
        sawFilled = sawFilled || date == filled;
      }
      dogsWithTheFilledDay += sawFilled ? 1 : 0;
    }
  }
  EXPECT_GT(dogsWithTheFilledDay, 0);
}

INSTANTIATE_TEST_SUITE_P(Tracks, RaceOrderE2E, ::testing::Values(0, 1),
                         [](const auto& info) { return "Track" + std::to_string(info.param); });

}  // namespace
}  // namespace korvane::testing
