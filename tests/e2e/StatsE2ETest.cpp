// The first use of each track against the simulated site over loopback: the creation fills 180
// days, rates the kennels and saves the speed adjustments; then every statistics table of the
// filled database is checked against the test's own per-cell queries.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "core/app/PrepareHome.h"
#include "core/app/TrackCreation.h"
#include "core/base/IniFile.h"
#include "core/db/Session.h"
#include "core/stats/GradeTimes.h"
#include "core/stats/KennelStats.h"
#include "core/stats/PostBias.h"
#include "core/stats/PostStatistics.h"
#include "e2e/SimProcess.h"
#include "support/FakeUserPort.h"
#include "support/ScratchFolder.h"
#include "unit/stats/StatsExpectations.h"

namespace korvane::testing {
namespace {

const CalendarDate kToday{2008, 4, 20};

// Each test gets its own simulator, scratch home and session for the chosen track.
class StatsE2E : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    track_ = GetParam();
    prepareHome(paths_, KORVANE_BIN_DIR);
    // Replaces the settings that prepareHome wrote, keeping only the track's host line.
    std::ofstream(paths_.globalSettings(), std::ios::trunc)
        << "[HOSTS]\nTRACK" << track_ << "=" << sim_.host() << "\n";
    session_.selectTrack(Track(track_));
  }

  Database& sql() { return *session_.db->dbTrack; }

  int track_ = 0;
  SimProcess sim_{kToday.text()};
  ScratchFolder folder_;
  AppPaths paths_{folder_.path()};
  FakeUserPort port_;
  Session session_{paths_, port_, kToday};
};

TEST_P(StatsE2E, CreationFillsRatesAndAdjustsAndEveryTableMatchesItsQueries) {
  const auto started = std::chrono::steady_clock::now();
  // One call creates the track: it fills 180 days, rates the kennels and writes the speed
  // adjustments.
  const CreationResult result = StartFill(session_, FetchPage);
  const auto seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  ASSERT_EQ(result.outcome, CreationOutcome::Created) << result.message;
  std::printf("creation of %s: 180 days in %.1f s\n", session_.TrackName.c_str(), seconds);

  ASSERT_FALSE(port_.progressCalls.empty());
  // The last progress report must show all 180 days done.
  EXPECT_EQ(port_.progressCalls.back(), std::make_pair(180, 180));
  ASSERT_FALSE(port_.statuses.empty());
  EXPECT_EQ(port_.statuses.back(), "Updates complete....starting Korvane");
  // The message is built only when the check fails, so front() runs only on a non-empty list.
  EXPECT_TRUE(port_.messages.empty()) << port_.messages.front().text;
  EXPECT_TRUE(std::filesystem::exists(paths_.trackBackup(Track(track_))));
  const int races = std::stoi(sql().query("SELECT Count(*) FROM Races").scalar());
  EXPECT_GT(races, 1000);

  // The 16 speed adjustments are the post statistics' time columns; post 1 is the reference.
  const PostStatistics posts = ComputePostStatistics(sql(), Track(track_));
  const auto expectedPosts = expect::postStatistics(sql(), track_);
  // Posts run from 1 to 8.
  for (std::size_t p = 1; p <= 8; ++p) {
    EXPECT_EQ(posts.cells[p], expectedPosts[p]) << "post " << p;
    const auto setting = [&](const char* prefix) {
      return ReadIni("HANDICAP", prefix + std::to_string(p), session_.handicapFile());
    };
    // SPEEDADJUST5_p holds the short-distance average time and SPEEDADJUST6_p the long one; the
    // session's table takes the short one.
    EXPECT_EQ(setting("SPEEDADJUST5_"), posts.cells[p][PostStatistics::kAvgTimeShort]);
    EXPECT_EQ(setting("SPEEDADJUST6_"), posts.cells[p][PostStatistics::kAvgTimeLong]);
    EXPECT_EQ(session_.settings.SpeedAdjustTable[p], posts.cells[p][PostStatistics::kAvgTimeShort]);
  }
  // Post 1 is the reference, so both of its settings are "0.000".
  EXPECT_EQ(ReadIni("HANDICAP", "SPEEDADJUST5_1", session_.handicapFile()), "0.000");
  EXPECT_EQ(ReadIni("HANDICAP", "SPEEDADJUST6_1", session_.handicapFile()), "0.000");

  const TrackStatsLayout& layout = trackStatsLayout(Track(track_));
  const GradeTimes grades = ComputeGradeTimes(sql(), Track(track_));
  const auto expectedGrades = expect::gradeTimes(sql(), layout.lengths, layout.grades);
  // Only rows 1 and 2 of the grade times are compared.
  EXPECT_EQ(grades.cells[1], expectedGrades[1]);
  EXPECT_EQ(grades.cells[2], expectedGrades[2]);

  const PostBias bias = ComputePostBias(sql());
  const auto expectedBias = expect::postBias(sql());
  for (std::size_t p = 1; p <= 8; ++p) EXPECT_EQ(bias.cells[p], expectedBias[p]) << "post " << p;

  // The kennel ratings were stored by the creation: the stored column equals the rating.
  // Kennels come from the winners' pedigree lines, which only the charts of Derby Lane and of
  // Phoenix before 3/7/2008 print.
  std::vector<std::pair<std::int64_t, std::string>> kennels;
  Recordset& rs = session_.db->rsKennels;
  // The guard keeps MoveFirst off an empty recordset.
  if (!rs.empty())
    for (rs.MoveFirst(); !rs.eof(); rs.MoveNext())
      kennels.emplace_back(rs.integer("KennelID"), rs.text("Name"));
  const bool pedigrees = track_ == 0 || track_ == 2;
  // Kennels exist only for the tracks whose charts print pedigrees.
  EXPECT_EQ(kennels.empty(), !pedigrees);
  const KennelStats stats = ComputeKennelStats(sql());
  const auto expectedKennels = expect::kennels(sql(), kennels);
  ASSERT_EQ(stats.rows.size(), expectedKennels.size());
  int best = 0;
  for (std::size_t r = 0; r < stats.rows.size(); ++r) {
    EXPECT_EQ(stats.rows[r].cells(), expectedKennels[r]);
    // The rating stored by the creation must equal the computed one, written as a decimal integer.
    EXPECT_EQ(stats.rows[r].storedRating, std::to_string(stats.rows[r].rating));
    best = std::max(best, stats.rows[r].rating);
  }
  if (pedigrees) {
    // When any kennel is rated, the best gets 100.
    EXPECT_EQ(best, 100);
  }
}

INSTANTIATE_TEST_SUITE_P(EachTrack, StatsE2E, ::testing::Values(0, 1, 2, 3),
                         [](const auto& info) { return "Track" + std::to_string(info.param); });

}  // namespace
}  // namespace korvane::testing
