#include "core/stats/PostStatistics.h"

#include <optional>

#include "core/base/Numbers.h"
#include "core/db/Database.h"
#include "core/stats/TrackStatsLayout.h"

namespace korvane {

namespace {

constexpr int kPosts = 8;

// The per-post figures, each an aggregate over the post's rows; nullopt where it had none.
struct PostFigures {
  std::optional<double> shortTime, longTime, firstTurn, winOdds, postOdds;
  double wins = 0, seconds = 0, thirds = 0;
};

// One pass over DogRaceHistory for all posts: each column is the average or sum the single
// post query would give, restricted to that query's rows by the CASE.
std::array<PostFigures, kPosts> readFigures(Database& db, Track track) {
  const bool firstTurnShortOnly = track == kDerbyLane || track == kGulfPark;
  const std::string firstTurnRows =
      firstTurnShortOnly ? "FinishTime < 36 AND FinishTime > 25" : "FinishTime < 36";
  const QueryResult byPost = db.query(
      "SELECT PostPosition, "
      "Avg(CASE WHEN FinishTime < 36 AND FinishTime > 25 THEN FinishTime END), "
      "Avg(CASE WHEN FinishTime > 36 AND FinishTime < 50 THEN FinishTime END), "
      "Avg(CASE WHEN " +
      firstTurnRows +
      " THEN FirstTurnPosition END), "
      "Avg(CASE WHEN OddsOff NOT LIKE '*-*' THEN OddsOff END), "
      "Sum(CASE WHEN FinishPosition = 1 THEN FinishPosition END), "
      "Sum(CASE WHEN FinishPosition = 2 THEN FinishPosition END)/2, "
      "Sum(CASE WHEN FinishPosition = 3 THEN FinishPosition END)/3 "
      "FROM DogRaceHistory WHERE PostPosition >= 1 AND PostPosition <= 8 "
      "GROUP BY PostPosition");
  std::array<PostFigures, kPosts> figures;
  for (std::size_t r = 0; r < byPost.rowCount(); ++r) {
    const auto post = valueNumber(byPost.value(r, 0));
    if (!post || *post < 1 || *post > kPosts) continue;
    PostFigures& f = figures[static_cast<std::size_t>(*post) - 1];
    f.shortTime = valueNumber(byPost.value(r, 1));
    f.longTime = valueNumber(byPost.value(r, 2));
    f.firstTurn = valueNumber(byPost.value(r, 3));
    f.postOdds = valueNumber(byPost.value(r, 4));
    f.wins = valueNumber(byPost.value(r, 5)).value_or(0);
    f.seconds = valueNumber(byPost.value(r, 6)).value_or(0);
    f.thirds = valueNumber(byPost.value(r, 7)).value_or(0);
  }

  // The win odds column is by finishing position, not by post.
  const QueryResult byFinish = db.query(
      "SELECT FinishPosition, Avg(OddsOff) FROM DogRaceHistory WHERE OddsOff NOT LIKE '*-*' "
      "AND FinishPosition >= 1 AND FinishPosition <= 8 GROUP BY FinishPosition");
  for (std::size_t r = 0; r < byFinish.rowCount(); ++r) {
    const auto position = valueNumber(byFinish.value(r, 0));
    if (!position || *position < 1 || *position > kPosts) continue;
    figures[static_cast<std::size_t>(*position) - 1].winOdds = valueNumber(byFinish.value(r, 1));
  }
  return figures;
}

std::string orNotAvailable(const std::optional<double>& value, int decimals) {
  return value ? FormatFixed(*value, decimals) : kNotAvailable;
}

// A share rewritten as a percentage: the cell's number times 100, shortest form, "%".
std::string percentText(const std::string& shareText) {
  return ShortestText15(ToDouble(shareText).value_or(0) * 100) + "%";
}

}  // namespace

PostStatistics ComputePostStatistics(Database& db, Track track) {
  const TrackStatsLayout& layout = trackStatsLayout(track);
  const std::array<PostFigures, kPosts> figures = readFigures(db, track);

  PostStatistics table;
  table.cells[0] = {"Post",
                    "Avg Time " + std::to_string(layout.lengths[0]),
                    "Avg Time " + std::to_string(layout.lengths[1]),
                    "St Dev",
                    "Win Odds",
                    "Post Odds",
                    "Win %",
                    "Place%",
                    "Show%"};

  // Times are shown against post 1; without runs from post 1 there is nothing to compare with.
  const std::optional<double> baseShort = figures[0].shortTime;
  const std::optional<double> baseLong = figures[0].longTime;
  double allWins = 0;
  for (const PostFigures& f : figures) allWins += f.wins;

  for (int p = 1; p <= kPosts; ++p) {
    const PostFigures& f = figures[static_cast<std::size_t>(p) - 1];
    auto& row = table.cells[static_cast<std::size_t>(p)];
    row[PostStatistics::kPost] = std::to_string(p);
    row[PostStatistics::kAvgTimeShort] =
        f.shortTime && baseShort ? FormatFixed(*f.shortTime - *baseShort, 3) : kNotAvailable;
    row[PostStatistics::kAvgTimeLong] =
        f.longTime && baseLong ? FormatFixed(*f.longTime - *baseLong, 3) : kNotAvailable;
    row[PostStatistics::kStDev] = f.firstTurn ? FormatFixed(4.5 - *f.firstTurn, 2) : kNotAvailable;
    row[PostStatistics::kWinOdds] = orNotAvailable(f.winOdds, 1);
    row[PostStatistics::kPostOdds] = orNotAvailable(f.postOdds, 1);
    if (allWins > 0) {
      // The win share is rounded to three decimals first; the others show one decimal.
      const std::string winShare = FormatFixed(f.wins / allWins, 3);
      row[PostStatistics::kWinPercent] = percentText(winShare);
      // Thirteen decimals of a share say nothing more than one.
      row[PostStatistics::kPlacePercent] = FormatFixed(f.seconds / allWins * 100, 1) + "%";
      row[PostStatistics::kShowPercent] = FormatFixed(f.thirds / allWins * 100, 1) + "%";
      table.winPercent[static_cast<std::size_t>(p) - 1] = ToDouble(winShare).value_or(0) * 100;
    } else {
      row[PostStatistics::kWinPercent] = kNotAvailable;
      row[PostStatistics::kPlacePercent] = kNotAvailable;
      row[PostStatistics::kShowPercent] = kNotAvailable;
    }
  }
  return table;
}

}  // namespace korvane
