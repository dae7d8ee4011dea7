// Fills each track's database from the simulated site over loopback and compares every stored
// race, runner, winner's pedigree and payout with the simulator's own record of what was run.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "TrackSim.h"
#include "core/app/TrackFiles.h"
#include "core/base/Track.h"
#include "core/db/DatabaseLifecycle.h"
#include "core/db/Schema.h"
#include "core/db/Session.h"
#include "core/results/ResultsDownloader.h"
#include "e2e/MiniJson.h"
#include "e2e/SimProcess.h"
#include "support/FakeUserPort.h"
#include "support/ScratchFolder.h"

namespace korvane::testing {
namespace {

const CalendarDate kToday{2008, 4, 20};
// Counting 60 days back from 4/20/2008 starts at 2/20/2008, so track 2 is checked in both layouts.
constexpr int kDays = 60;  // reaches back past the Phoenix switch of 3/7/2008

// Names are compared without apostrophes, the form the stored rows are expected to have.
std::string withoutApostrophes(std::string s) {
  std::erase(s, '\'');
  return s;
}

// How the program stores printed odds: without the favourite mark, "----" when none.
std::string storedOdds(std::string printed, int track, const CalendarDate& date) {
  // " 5/2* " becomes "5/2" once the mark and the surrounding blanks are removed.
  std::erase(printed, '*');
  while (!printed.empty() && printed.front() == ' ') printed.erase(0, 1);
  while (!printed.empty() && printed.back() == ' ') printed.pop_back();
  // Layout 2 covers track 1 and track 2 from 3/7/2008 on. There a printed "0" means no odds, while
  // on track 2 on 3/6/2008 a "0" stays "0".
  const bool layout2 = track == 1 || (track == 2 && !(date < CalendarDate{2008, 3, 7}));
  if (printed.empty() || printed == "---" || (layout2 && printed == "0")) return "----";
  return printed;
}

// The simulator process and the in-process TrackSim model both use seed 1, so the model's truth
// records describe the same races the site serves.
class ResultsE2E : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    track_ = GetParam();
    std::filesystem::create_directories(paths_.dataFolder());
    std::filesystem::create_directories(paths_.settingsFolder());
    writeTemplateDatabase(paths_.templateDatabase());
    std::ofstream(paths_.handicapTemplate()) << "[HANDICAP]\n";
    std::ofstream(paths_.globalSettings())
        << "[HOSTS]\nTRACK" << track_ << "=" << sim_.host() << "\n";
    initTrackFiles(paths_, Track(track_));
    session_.selectTrack(Track(track_));
    session_.FillingDatabase = true;
    ASSERT_EQ(OpenTheDatabase(session_).outcome, OpenOutcome::Opened);
  }

  Database& sql() { return *session_.db->dbTrack; }

  int track_ = 0;
  // Declared before session_, so the simulator is running and host() is known when SetUp writes
  // the settings.
  SimProcess sim_{kToday.text()};
  tracksim::TrackSim model_{1};
  ScratchFolder folder_;
  AppPaths paths_{folder_.path()};
  FakeUserPort port_;
  Session session_{paths_, port_, kToday};
};

// One download fills all 60 days, and every truth record is then checked against the database.
TEST_P(ResultsE2E, StoredRowsMatchWhatWasRun) {
  ResultsDownloader downloader(session_);
  downloader.fillDays = kDays;
  downloader.Download();
  // Any message sent to the user fails the test.
  EXPECT_TRUE(port_.messages.empty());

  int racesSeen = 0, runnersSeen = 0, payoutsSeen = 0, pedigreesSeen = 0;
  // Visits each day from 2/20/2008 up to the day before today.
  for (CalendarDate date = kToday.addDays(-kDays); date < kToday; date = date.addDays(1)) {
    // Layout 1 is track 0, and track 2 before 3/7/2008; only these charts print pedigrees.
    const bool layout1 = track_ == 0 || (track_ == 2 && date < CalendarDate{2008, 3, 7});
    for (auto card :
         {tracksim::Card::Afternoon, tracksim::Card::Evening, tracksim::Card::Schooling}) {
      const auto truthText =
          model_.truth(track_, tracksim::Date::fromYmd(date.year, date.month, date.day), card);
      // No truth record means the site ran no such card that day.
      if (!truthText) continue;
      const Json truth = Json::parse(*truthText);
      const std::string where = truth["date"].string() + " " + truth["card"].string();
      for (const Json& race : truth["races"].array()) {
        SCOPED_TRACE(where + " race " + std::to_string(race["raceNumber"].integer()));
        // Dates are stored in each track's own form (3/05/2008 or 3/5/2008).
        const QueryResult row =
            sql().query("SELECT * FROM Races WHERE Date = ? AND TimeofDay = ? AND RaceNumber = ?",
                        {Value(truth["storedDate"].string()), Value(truth["card"].string()),
                         Value(std::int64_t{race["raceNumber"].integer()})});
        // The key (date, card, race number) must match exactly one stored race.
        ASSERT_EQ(row.rowCount(), 1u);
        ++racesSeen;
        // The grade is stored without its "T".
        EXPECT_EQ(row.text(0, "Grade"), race["gradeStored"].string());
        EXPECT_EQ(row.text(0, "Length"), std::to_string(race["length"].integer()));
        // The 0.005 tolerance allows for times printed to hundredths.
        EXPECT_NEAR(std::stod(row.text(0, "WinningTime")), race["winningTime"].number(), 0.005);
        const std::string raceID = row.text(0, "RaceID");

        for (const Json& runner : race["runners"].array()) {
          const std::string name = withoutApostrophes(runner["name"].string());
          const QueryResult run = sql().query(
              "SELECT DogRaceHistory.* FROM DogRaceHistory, Dogs WHERE DogRaceHistory.DogID = "
              "Dogs.DogID AND Dogs.Name = ? AND RaceID = " +
                  raceID,
              {Value(name)});
          // A scratched runner must leave no history row for the race.
          if (runner["scratched"].boolean()) {
            EXPECT_EQ(run.rowCount(), 0u) << name << " was scratched";
            continue;
          }
          ASSERT_EQ(run.rowCount(), 1u) << name;
          ++runnersSeen;
          EXPECT_EQ(run.text(0, "PostPosition"), std::to_string(runner["post"].integer()));
          const auto& calls = runner["calls"].array();
          // The truth's calls are in order first turn, stretch, final turn.
          EXPECT_EQ(run.text(0, "FirstTurnPosition"), std::to_string(calls[0].integer())) << name;
          EXPECT_EQ(run.text(0, "StretchPosition"), std::to_string(calls[1].integer())) << name;
          EXPECT_EQ(run.text(0, "FinalTurnPosition"), std::to_string(calls[2].integer())) << name;
          EXPECT_EQ(run.text(0, "FinishPosition"), std::to_string(runner["finish"].integer()));
          EXPECT_NEAR(std::stod(run.text(0, "FinishTime")), runner["time"].number(), 0.005);
          EXPECT_EQ(run.text(0, "OddsOff"), storedOdds(runner["odds"].string(), track_, date));
          EXPECT_EQ(run.text(0, "Comments"), runner["comment"].string());
          EXPECT_EQ(run.text(0, "Weight"), runner["weight"].string());

          // Layout 1 charts print the winner's pedigree above the payoffs, which fills the dog's
          // details; schooling races have no payoffs, so their winners keep only the name.
          if (layout1 && runner["finish"].integer() == 1 && !race["payoffs"].isNull()) {
            // The join with Kennels also requires the winner's kennel to be stored.
            const QueryResult dog = sql().query(
                "SELECT Dogs.*, Kennels.Name AS Kennel FROM Dogs, Kennels WHERE Dogs.KennelID = "
                "Kennels.KennelID AND Dogs.Name = ?",
                {Value(name)});
            ASSERT_EQ(dog.rowCount(), 1u) << name;
            ++pedigreesSeen;
            EXPECT_EQ(dog.text(0, "Color"), runner["color"].string());
            EXPECT_EQ(dog.text(0, "Sex"), runner["sex"].string());
            EXPECT_EQ(dog.text(0, "BirthDate"), runner["whelped"].string());
            EXPECT_EQ(dog.text(0, "Sire"), withoutApostrophes(runner["sire"].string()));
            EXPECT_EQ(dog.text(0, "Dame"), withoutApostrophes(runner["dam"].string()));
            EXPECT_EQ(dog.text(0, "Kennel"), withoutApostrophes(runner["kennel"].string()));
          }
        }

        const QueryResult pay = sql().query("SELECT * FROM Payouts WHERE RaceID = " + raceID);
        // Null payoffs mark a schooling race; continue skips the payout checks.
        if (race["payoffs"].isNull()) {
          EXPECT_EQ(pay.rowCount(), 0u) << "no payouts for a schooling race";
          continue;
        }
        ASSERT_EQ(pay.rowCount(), 1u);
        ++payoutsSeen;
        const Json& p = race["payoffs"];
        // Pairs each Payouts column with its truth key.
        const std::pair<const char*, const char*> fields[] = {
            {"Win1", "win"},     {"Place1", "place1"},   {"Show1", "show1"},   {"Place2", "place2"},
            {"Show2", "show2"},  {"Show3", "show3"},     {"Quin", "quiniela"}, {"Perf", "perfecta"},
            {"Tri", "trifecta"}, {"Super", "superfecta"}};
        for (const auto& [field, key] : fields) {
          // Layout 2 leaves an amount the chart lacks unset; the others store 0.
          const std::string cell = pay.text(0, field);
          // An empty cell reads as 0, so both storage forms compare against the chart's 0.
          const double stored = cell.empty() ? 0.0 : std::stod(cell);
          EXPECT_NEAR(stored, p[key].number(), 0.005) << field;
        }
      }
    }
  }
  // The lower bounds keep the test from passing when little or nothing was compared.
  EXPECT_GT(racesSeen, 500);
  EXPECT_GT(runnersSeen, 3000);
  EXPECT_GT(payoutsSeen, 400);
  // Only tracks with layout 1 days store pedigrees.
  if (track_ == 0 || track_ == 2) {
    EXPECT_GT(pedigreesSeen, 50);
  }
  // Nothing stored that was not run: every stored race was matched above.
  EXPECT_EQ(sql().query("SELECT Count(*) FROM Races").scalar(), std::to_string(racesSeen));
}

INSTANTIATE_TEST_SUITE_P(AllTracks, ResultsE2E, ::testing::Values(0, 1, 2, 3),
                         [](const auto& info) {
                           // Test names are the first four letters of the track name plus its
                           // number.
                           return Track(info.param).name().substr(0, 4) +
                                  std::to_string(info.param);
                         });

}  // namespace
}  // namespace korvane::testing
