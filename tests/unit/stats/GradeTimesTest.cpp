/*
 * Checks the grade-times table, a grid of average race times by grade and length, against averages
 * worked out here from the same races. GradeTimesTest adds graded races to the shared history
 * fixture and keeps its own running sums, so expected can rebuild each cell. The tests also check
 * that each track's layout gives the grades and lengths the table uses, and that an empty history
 * fills the table with "N/A" while the progress bar still counts every step.
 */
#include <gtest/gtest.h>

#include <strings.h>

#include <cstdio>
#include <map>
#include <vector>

#include "core/stats/GradeTimes.h"
#include "unit/stats/StatsHistoryFixture.h"

namespace korvane::testing {
namespace {

// Keeps a running total and count for every grade and length added through addRaces, next to the
// rows in the database.
class GradeTimesTest : public StatsHistoryFixture {
 protected:
  struct Race {
    std::string grade;
    int length;
    double time;
  };

  // Use this rather than addGradedRace directly, or expected will not know about the race.
  void addRaces(const std::vector<Race>& races) {
    for (const Race& r : races) {
      addGradedRace(r.grade, r.length, r.time);
      // Sums are keyed by the grade exactly as written, so "A" and "a" get separate entries that
      // expected merges later.
      sums_[{r.grade, r.length}].first += r.time;
      sums_[{r.grade, r.length}].second += 1;
    }
  }

  // The cell the table should show, from the races added (grades compared without case).
  std::string expected(const std::string& grade, int length) const {
    double sum = 0;
    int count = 0;
    for (const auto& [key, value] : sums_) {
      // Only entries with the same length are used, and the grade is compared without case, so "a"
      // counts toward "A".
      if (key.second != length || strcasecmp(key.first.c_str(), grade.c_str()) != 0) continue;
      sum += value.first;
      count += value.second;
    }
    if (count == 0) return "N/A";
    char text[32];
    // %05.2f pads to five characters with two decimals; the 1e-9 nudge pushes values stored just
    // under a half upward. For A at 550 the sum 91.03 over 3 runs gives 30.3433, shown as "30.34".
    std::snprintf(text, sizeof text, "%05.2f", sum / count + 1e-9);
    return text;
  }

  std::map<std::pair<std::string, int>, std::pair<double, int>> sums_;
};

TEST_F(GradeTimesTest, EachTrackShowsItsGradesAndLengths) {
  // The races mix case ("a"), grades only some tracks list (AA, J, Scl, M) and the lengths 545 and
  // 685, so each track's layout picks out a different subset.
  addRaces({{"A", 550, 30.51},
            {"A", 550, 30.12},
            {"a", 550, 30.40},
            {"B", 550, 30.90},
            {"B", 660, 38.20},
            {"Scl", 550, 31.05},
            {"AA", 550, 30.01},
            {"J", 660, 39.33},
            {"A", 545, 30.77},
            {"C", 685, 39.99},
            {"D", 660, 38.44},
            {"M", 550, 31.40}});

  // Row 0 holds the headers, rows 1 and 2 the two lengths; column 0 holds the labels and columns 1
  // to 6 the grades.
  for (int track = 0; track < 4; ++track) {
    SCOPED_TRACE(track);
    const TrackStatsLayout& layout = trackStatsLayout(Track(track));
    const GradeTimes table = ComputeGradeTimes(sql(), Track(track));
    EXPECT_EQ(table.cells[0][0], "Grade");
    EXPECT_EQ(table.cells[1][0], std::to_string(layout.lengths[0]));
    EXPECT_EQ(table.cells[2][0], std::to_string(layout.lengths[1]));
    for (std::size_t g = 0; g < 6; ++g) {
      EXPECT_EQ(table.cells[0][g + 1], layout.grades[g]);
      for (std::size_t l = 0; l < 2; ++l) {
        EXPECT_EQ(table.cells[l + 1][g + 1], expected(layout.grades[g], layout.lengths[l]))
            << layout.grades[g] << " " << layout.lengths[l];
        // The numeric average is present exactly where the cell shows a number.
        EXPECT_EQ(table.averages[l][g].has_value(), table.cells[l + 1][g + 1] != "N/A");
      }
    }
  }
}

TEST_F(GradeTimesTest, LayoutsFollowTheTracks) {
  const std::array<std::string, 6> usual = {"A", "B", "C", "D", "M", "Scl"};
  EXPECT_EQ(trackStatsLayout(Track(0)).grades, usual);
  EXPECT_EQ(trackStatsLayout(Track(3)).grades,
            (std::array<std::string, 6>{"AA", "A", "B", "C", "D", "J"}));
  EXPECT_EQ(trackStatsLayout(Track(1)).lengths, (std::array<int, 2>{545, 660}));
  EXPECT_EQ(trackStatsLayout(Track(2)).lengths, (std::array<int, 2>{550, 685}));
  EXPECT_EQ(trackStatsLayout(Track(3)).lengths, (std::array<int, 2>{550, 660}));
}

// With no races every one of the twelve cells is "N/A", yet progress still runs from (0, 18) to
// (18, 18): the first call plus one per step, 19 calls in all.
TEST_F(GradeTimesTest, EmptyDatabaseShowsNotAvailableAndTheProgressRunsToEighteen) {
  FakeUserPort bar;
  const GradeTimes table = ComputeGradeTimes(sql(), kDerbyLane, &bar);
  const auto& calls = bar.progressCalls;
  for (std::size_t row = 1; row < 3; ++row)
    for (std::size_t col = 1; col < 7; ++col) EXPECT_EQ(table.cells[row][col], "N/A");
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.front(), std::make_pair(0, 18));
  EXPECT_EQ(calls.back(), std::make_pair(18, 18));
  EXPECT_EQ(calls.size(), 19u);
}

}  // namespace
}  // namespace korvane::testing
