#pragma once

#include <array>
#include <optional>
#include <string>

#include "core/stats/TrackStatsLayout.h"

namespace korvane {

class UserPort;

class Database;

// The average running position of each post's dogs at the break, the stretch, the final turn
// and the finish, as the post bias window shows it.
struct PostBias {
  enum Column { kPost, kBreak, kStretch, kTurn, kFinish, kColumns };
  // [row][column]: row 0 the headers, rows 1 to 8 the posts. Averages show as "0.000"; a post
  // without a recorded position at that point shows "N/A".
  std::array<std::array<std::string, kColumns>, 9> cells;
  // [post - 1][point]: the averages rounded to four decimals (break, stretch, turn, finish).
  std::array<std::array<std::optional<double>, 4>, 8> averages;
};

// Positions of 0 (not recorded) are left out of their point's average. Its progress goes to
// the port given, counting to 8.
PostBias ComputePostBias(Database& db, UserPort* progress = nullptr);

// The explanation below the table: two paragraphs joined by a line break.
std::string PostBiasLabelText();

}  // namespace korvane
