/*
 * Checks the post-bias table, the average position at break, stretch, turn and finish for each of
 * the eight posts. Computed rows are compared with one query per post over a varied history and
 * with hand-counted runs, where a recorded zero position is left out of its average. Averages are
 * rounded to four decimals and shown with three. The help label is checked as two paragraphs split
 * by a CRLF.
 */
#include <gtest/gtest.h>

#include "core/stats/PostBias.h"
#include "unit/stats/StatsHistoryFixture.h"

namespace korvane::testing {
namespace {

// Nothing beyond the shared history fixture is needed.
class PostBiasTest : public StatsHistoryFixture {};

TEST_F(PostBiasTest, EveryAverageEqualsItsOwnQuery) {
  addVariedHistory(120, 11, {addKennel("Alpha"), addKennel("Beta")});
  const PostBias table = ComputePostBias(sql());
  EXPECT_EQ(table.cells[0],
            (std::array<std::string, 5>{"Post", "Break", "Stretch", "Turn", "Finish"}));
  const auto expected = expect::postBias(sql());
  // Row 0 is the header; rows 1 to 8 are posts 1 to 8.
  for (std::size_t p = 1; p <= 8; ++p) EXPECT_EQ(table.cells[p], expected[p]) << "post " << p;
}

TEST_F(PostBiasTest, ZeroPositionsCountOnlyWhereRecorded) {
  const auto dog = addDog("Runner", addKennel("Solo"));
  const auto race = addGradedRace("A", 550, 30.0);
  // Post 1: break 2 and 0 (not recorded), stretch 3 and 5, turn 0 and 0, finish 4 and 6.
  addRun({race, dog, 1, 2, 3, 0, 4});
  addRun({race, dog, 1, 0, 5, 0, 6});
  addRun({race, dog, 2, 1, 1, 1, 1});

  FakeUserPort bar;
  const PostBias table = ComputePostBias(sql(), &bar);
  const auto& calls = bar.progressCalls;
  // Break is 2 / 1 = 2 since the 0 is dropped, stretch (3 + 5) / 2 = 4, turn has only zeros so
  // "N/A", finish (4 + 6) / 2 = 5.
  EXPECT_EQ(table.cells[1], (std::array<std::string, 5>{"1", "2.000", "4.000", "N/A", "5.000"}));
  EXPECT_EQ(table.cells[2], (std::array<std::string, 5>{"2", "1.000", "1.000", "1.000", "1.000"}));
  for (std::size_t post = 3; post <= 8; ++post)
    EXPECT_EQ(table.cells[post],
              (std::array<std::string, 5>{std::to_string(post), "N/A", "N/A", "N/A", "N/A"}));
  // averages is indexed [post - 1][column - 1], so [0][2] is post 1's turn and [0][3] its finish.
  EXPECT_FALSE(table.averages[0][2]);
  EXPECT_EQ(table.averages[0][3], 5.0);
  // One progress call before the posts and one after each of the eight.
  ASSERT_EQ(calls.size(), 9u);
  EXPECT_EQ(calls.back(), std::make_pair(8, 8));
}

TEST_F(PostBiasTest, AveragesAreRoundedToFourDecimalsBeforeShowingThree) {
  // 20000 runs from post 1 finishing 4 or 5, summing to 91357: an average of 4.56785 (stored
  // just below the half), which becomes 4.5679 and shows as 4.568.
  sql().execute(
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
      "INSERT INTO DogRaceHistory (RaceID, DogID, PostPosition, FirstTurnPosition, "
      "StretchPosition, FinalTurnPosition, FinishPosition) "
      "SELECT 1, 1, 1, 1, 1, 1, CASE WHEN i <= 11357 THEN 5 ELSE 4 END FROM n");
  // 11357 fives and 8643 fours sum to 91357; divided by 20000 that gives 4.56785, which must round
  // up to 4.5679 even though the stored double lies just below the half.
  const PostBias table = ComputePostBias(sql());
  EXPECT_EQ(table.averages[0][3], 4.5679);
  EXPECT_EQ(table.cells[1][PostBias::kFinish], "4.568");
}

TEST(PostBiasLabelTest, TwoParagraphs) {
  const std::string label = PostBiasLabelText();
  // The two paragraphs are separated by a single CRLF; the second starts right after its two
  // characters.
  const auto lineBreak = label.find("\r\n");
  ASSERT_NE(lineBreak, std::string::npos);
  EXPECT_EQ(label.substr(0, lineBreak),
            "Post Bias calculates the average position at the break, stretch, turn and finish "
            "for each post position.  Since there are eight dogs in a typical race, the average "
            "finish position is (1+2+3+4+5+6+7+8)/8 = 4.5");
  EXPECT_EQ(label.substr(lineBreak + 2),
            "As you can see, dogs running from post positions 1 and 2 generally finish better "
            "than average and dogs running from post position 5 and 6 generally average worse "
            "than the average.");
}

}  // namespace
}  // namespace korvane::testing
