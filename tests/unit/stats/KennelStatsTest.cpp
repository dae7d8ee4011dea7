/*
 * Checks the kennel table against its own per-kennel queries and against hand-counted cases. The
 * fixture builds kennels, dogs and runs, and ComputeKennelStats reads them into rows that each
 * hold the shown cells and their numbers. Ratings are each kennel's raw figure shifted so the best
 * reaches 100. SaveKennelRatings writes them into the Kennels table, where the next compute shows
 * them as stored. SortKennelRows reorders the rows by one column.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "core/stats/KennelStats.h"
#include "unit/stats/StatsHistoryFixture.h"

namespace korvane::testing {
namespace {

using K = KennelRow;

// Helpers that give a kennel a known finish record and find its row by id.
class KennelStatsTest : public StatsHistoryFixture {
 protected:
  // A kennel with one dog that finished in the given places, one run each.
  std::int64_t kennelWithRuns(const std::string& name, const std::vector<int>& finishes) {
    // Each kennel gets its own dog and its own race, so no kennel's figures mix with another's.
    const auto kennel = addKennel(name);
    const auto dog = addDog(name + " Dog", kennel);
    const auto race = addGradedRace("A", 550, 30.0);
    // Every run is from post 1, with 1 at the break, stretch and turn; only the finish varies.
    for (int finish : finishes) addRun({race, dog, 1, 1, 1, 1, finish});
    return kennel;
  }

  // Expands (place, count) pairs into a list of finishes, e.g. {{1, 2}, {4, 1}} gives {1, 1, 4}.
  std::vector<int> places(std::initializer_list<std::pair<int, int>> counts) {
    std::vector<int> out;
    for (const auto& [place, count] : counts) out.insert(out.end(), count, place);
    return out;
  }

  const KennelRow& row(const KennelStats& stats, std::int64_t id) {
    const auto found = std::find_if(stats.rows.begin(), stats.rows.end(),
                                    [id](const KennelRow& r) { return r.kennelID == id; });
    EXPECT_NE(found, stats.rows.end()) << id;
    return *found;
  }
};

// Five kennels with a varied history plus one with no dogs, so the comparison also covers an empty
// kennel.
TEST_F(KennelStatsTest, EveryKennelEqualsItsOwnQueries) {
  std::vector<std::int64_t> kennels;
  for (const char* name : {"Alpha", "Beta", "Gamma", "Delta", "Epsilon"})
    kennels.push_back(addKennel(name));
  addVariedHistory(200, 3, kennels);
  addKennel("Kennel Without Dogs");

  const KennelStats stats = ComputeKennelStats(sql());
  EXPECT_EQ(stats.headers,
            (std::array<std::string, K::kColumns>{"#", "Name", "", "Avg Fin", "Win", "Place",
                                                  "Show", "Total", "Rating"}));
  // The table's order is insertion order, as the recordset walks it.
  std::vector<std::pair<std::int64_t, std::string>> all;
  // Reads the kennels in recordset order, the order the computed rows must follow.
  Recordset& rs = db_->rsKennels;
  for (rs.MoveFirst(); !rs.eof(); rs.MoveNext())
    all.emplace_back(rs.integer("KennelID"), rs.text("Name"));
  // The expected cells are built by a separate query for each kennel.
  const auto expected = expect::kennels(sql(), all);
  ASSERT_EQ(stats.rows.size(), expected.size());
  for (std::size_t r = 0; r < expected.size(); ++r)
    EXPECT_EQ(stats.rows[r].cells(), expected[r]) << "kennel " << expected[r][0];
  // Whatever the history, the top rating is shifted to exactly 100.
  EXPECT_EQ(std::max_element(stats.rows.begin(), stats.rows.end(),
                             [](const auto& a, const auto& b) { return a.rating < b.rating; })
                ->rating,
            100);
}

// The raw figures match wins counted in full, places at 0.6 and shows at 0.2, per 100 runs. The
// best raw figure, 70, is lifted to 100, so every kennel with runs gains 30: A 32 to 62, B 70, C
// 85, D 100, and E, with no placings, 0 to 30.
TEST_F(KennelStatsTest, RatingsAreSharesOfAllWinsShiftedToTheBest) {
  const auto a = kennelWithRuns("A", places({{1, 2}, {2, 1}, {3, 3}, {4, 4}}));  // raw 32
  const auto b = kennelWithRuns("B", places({{1, 2}, {4, 3}}));                  // raw 40
  const auto c = kennelWithRuns("C", places({{1, 11}, {4, 9}}));                 // raw 55
  const auto d = kennelWithRuns("D", places({{1, 7}, {4, 3}}));                  // raw 70
  const auto e = kennelWithRuns("E", places({{5, 3}}));                          // raw 0
  const auto f = kennelWithRuns("F", {});  // a dog, but no runs
  const auto g = addKennel("G");           // no dogs at all

  const KennelStats stats = ComputeKennelStats(sql());
  // A's average finish is (2 + 2 + 9 + 16) / 10 = 2.9 and its total is the 10 runs.
  EXPECT_EQ(row(stats, a).cells(),
            (std::array<std::string, K::kColumns>{std::to_string(a), "A", "", "2.9", "2", "1", "3",
                                                  "10", "62"}));
  EXPECT_EQ(row(stats, b).rating, 70);
  EXPECT_EQ(row(stats, c).rating, 85);
  EXPECT_EQ(row(stats, d).rating, 100);
  const KennelRow& noPlaces = row(stats, e);
  EXPECT_EQ(noPlaces.rating, 30);
  EXPECT_EQ(noPlaces.wins, "0");
  EXPECT_EQ(noPlaces.avgFinish, "5");
  // Kennels without runs, whether or not they have a dog, get no shift and stay at 0 with "N/A"
  // for the average.
  for (auto id : {f, g}) {
    const KennelRow& none = row(stats, id);
    EXPECT_FALSE(none.hasRuns);
    EXPECT_EQ(none.rating, 0);
    EXPECT_EQ(none.avgFinish, "N/A");
    EXPECT_EQ(none.total, "0");
    EXPECT_EQ(none.wins, "0");
  }
}

// Ratings are saved into each kennel's TrackID column and come back as storedRating on the next
// compute; before any save that text is empty.
TEST_F(KennelStatsTest, RatingsAreStoredInTrackIDAndShownAsStoredNextTime) {
  const auto best = kennelWithRuns("Best", places({{1, 3}}));
  const auto other = kennelWithRuns("Other", places({{1, 1}, {4, 1}}));
  KennelStats stats = ComputeKennelStats(sql());
  EXPECT_EQ(row(stats, best).storedRating, "");

  // A row whose kennel has gone meanwhile is passed over.
  KennelRow gone;
  // An id with no matching kennel: saving must skip it, not add a row.
  gone.kennelID = 999;
  gone.rating = 55;
  stats.rows.push_back(gone);
  SaveKennelRatings(*db_, stats.rows);

  // Best's raw figure is 100 and other's 50, so the shift is zero.
  EXPECT_EQ(scalar("SELECT TrackID FROM Kennels WHERE KennelID = " + std::to_string(best)), "100");
  EXPECT_EQ(scalar("SELECT TrackID FROM Kennels WHERE KennelID = " + std::to_string(other)), "50");
  // Still only the two kennels, so the row with id 999 was not inserted.
  EXPECT_EQ(scalar("SELECT Count(*) FROM Kennels"), "2");
  const KennelStats again = ComputeKennelStats(sql());
  EXPECT_EQ(row(again, best).storedRating, "100");
  EXPECT_EQ(row(again, other).storedRating, "50");
}

// An empty list of rows must save without error and leave the table empty.
TEST_F(KennelStatsTest, NothingToStoreWithoutKennels) {
  SaveKennelRatings(*db_, {});
  const KennelStats stats = ComputeKennelStats(sql());
  EXPECT_TRUE(stats.rows.empty());
}

// The comments give each kennel's raw figure; the best raw figure, 50, lifts every kennel with
// runs by 50.
TEST_F(KennelStatsTest, HeaderSortsCompareNumbersAsNumbersAndTextAsText) {
  kennelWithRuns("bravo", places({{1, 1}, {4, 1}}));            // raw 50, rating 100
  kennelWithRuns("Alpha", places({{2, 1}, {4, 9}}));            // raw 6, rating 56
  kennelWithRuns("charlie", places({{1, 1}, {3, 1}, {5, 8}}));  // raw 12, rating 62
  addKennel("Delta");                                           // no runs: "N/A" average
  KennelStats stats = ComputeKennelStats(sql());

  const auto names = [&] {
    std::vector<std::string> out;
    for (const auto& r : stats.rows) out.push_back(r.name);
    return out;
  };
  // Names sort without regard to case, so "Alpha" comes before "bravo" and "Delta" comes after
  // "charlie".
  SortKennelRows(stats.rows, K::kName, true);
  EXPECT_EQ(names(), (std::vector<std::string>{"Alpha", "bravo", "charlie", "Delta"}));
  SortKennelRows(stats.rows, K::kName, false);
  EXPECT_EQ(names(), (std::vector<std::string>{"Delta", "charlie", "bravo", "Alpha"}));
  // Compared as numbers: 100 comes last, where as text it would come before 56.
  SortKennelRows(stats.rows, K::kRating, true);
  std::vector<int> ratings;
  for (const auto& r : stats.rows) ratings.push_back(r.rating);
  EXPECT_TRUE(std::is_sorted(ratings.begin(), ratings.end()));
  EXPECT_EQ(ratings.back(), 100);
  // Averages: numbers first, the kennel without runs after them.
  SortKennelRows(stats.rows, K::kAvgFinish, true);
  EXPECT_EQ(stats.rows.back().name, "Delta");
  SortKennelRows(stats.rows, K::kAvgFinish, false);
  EXPECT_EQ(stats.rows.front().name, "Delta");
  // Charlie's average is (1 + 3 + 40) / 10 = 4.4.
  EXPECT_EQ(stats.rows[1].name, "charlie");  // 4.4, the worst average
}

TEST(KennelGridTest, HeightFollowsTheRows) {
  // Both values match 250 twips for each of n + 1 rows, the extra one being the header.
  EXPECT_EQ(kennelGridHeightTwips(0), 250);
  EXPECT_EQ(kennelGridHeightTwips(12), 3250);
}

}  // namespace
}  // namespace korvane::testing
