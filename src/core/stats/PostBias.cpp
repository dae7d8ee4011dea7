/*
 * Builds the post bias table. One grouped query over DogRaceHistory averages each post's break,
 * stretch, turn and finish positions. The averages are rounded to four decimals and stored, then
 * formatted into rows 1 to 8 under a header row. PostBiasLabelText gives the fixed explanation
 * shown with the table.
 */
#include "core/stats/PostBias.h"

#include "core/base/Numbers.h"
#include "core/base/UserPort.h"
#include "core/db/Database.h"

namespace korvane {

PostBias ComputePostBias(Database& db, UserPort* progress) {
  constexpr int kPosts = 8;
  if (progress) progress->progress(0, kPosts);
  // One pass for every post: each average is the one the post's own query would give.
  const QueryResult byPost = db.query(
      "SELECT PostPosition, "
      "Avg(CASE WHEN FirstTurnPosition > 0 THEN FirstTurnPosition END), "
      "Avg(CASE WHEN StretchPosition > 0 THEN StretchPosition END), "
      "Avg(CASE WHEN FinalTurnPosition > 0 THEN FinalTurnPosition END), "
      "Avg(CASE WHEN FinishPosition > 0 THEN FinishPosition END) "
      "FROM DogRaceHistory WHERE PostPosition >= 1 AND PostPosition <= 8 GROUP BY PostPosition");

  PostBias table;
  for (std::size_t r = 0; r < byPost.rowCount(); ++r) {
    const auto post = ToDouble(byPost.text(r, 0));
    // Group keys outside 1 to 8 cannot index the eight rows and are skipped; a post with no group
    // keeps empty averages and shows N/A.
    if (!post || *post < 1 || *post > kPosts) continue;
    auto& averages = table.averages[static_cast<std::size_t>(*post) - 1];
    for (std::size_t point = 0; point < 4; ++point) {
      const auto average = ToDouble(byPost.text(r, point + 1));
      if (average) averages[point] = RoundHalfAway(*average, 4);
    }
  }

  table.cells[0] = {"Post", "Break", "Stretch", "Turn", "Finish"};
  for (std::size_t p = 1; p <= kPosts; ++p) {
    auto& row = table.cells[p];
    row[PostBias::kPost] = std::to_string(p);
    for (std::size_t point = 0; point < 4; ++point) {
      const auto& average = table.averages[p - 1][point];
      // The stored value is already rounded to four decimals and is rounded again to three here:
      // 3.12346 is stored as 3.1235 and shows as 3.124.
      row[point + 1] = average ? FormatFixed(*average, 3) : kNotAvailable;
    }
    // Progress counts one step per post row, reaching 8 after the last.
    if (progress) progress->progress(static_cast<int>(p), kPosts);
  }
  return table;
}

std::string PostBiasLabelText() {
  return "Post Bias calculates the average position at the break, stretch, turn and finish for "
         "each post position.  Since there are eight dogs in a typical race, the average finish "
         "position is (1+2+3+4+5+6+7+8)/8 = 4.5\r\n"
         "As you can see, dogs running from post positions 1 and 2 generally finish better than "
         "average and dogs running from post position 5 and 6 generally average worse than the "
         "average.";
}

}  // namespace korvane
