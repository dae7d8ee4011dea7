/*
 * Builds the text cells the statistics windows should show, working independently of the code
 * under test: grade times, post statistics, post bias and the kennel table. Each builder runs one
 * SQL query per cell through Database::query(...).scalar(). An empty result counts as no data and
 * usually becomes "N/A". Numbers are formatted by snprintf-based helpers: fixed for rounding
 * halves away from zero, g15 for fifteen significant digits and upTo2 for the "#.##" form. Tables
 * are fixed-size arrays indexed from 1, with column 0 holding the row label and row 0 left empty.
 */
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "core/db/Database.h"

// The statistics tables as the test computes them on its own: one query per cell, each the
// statement the windows were first written with, and the formats done here with printf.
namespace korvane::testing::expect {

// Rounding to decimals, halves away from zero (values are nudged past the binary neighbours of
// halves); no minus sign on a zero.
inline std::string fixed(double value, int decimals) {
  char text[64];
  // printf alone would round the exactly stored 0.0625 to three decimals as "0.062"; nudged by
  // 1e-9 it prints "0.063", and -0.0625 likewise prints "-0.063".
  std::snprintf(text, sizeof text, "%.*f", decimals, value + (value < 0 ? -1e-9 : 1e-9));
  std::string result = text;
  // A result made only of minus, zeros and points, such as "-0.000" from -0.0004, loses its sign.
  if (result[0] == '-' && result.find_first_not_of("-0.") == std::string::npos) result.erase(0, 1);
  return result;
}

// Prints up to fifteen significant digits with trailing zeros dropped, so 14.3 stays "14.3" and
// 12.5 stays "12.5".
inline std::string g15(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.15g", value);
  return text;
}

// "#.##": at most two decimals, no trailing zeros, no leading zero.
inline std::string upTo2(double value) {
  // Traced: 3.40 becomes "3.4", 3.00 becomes "3." and then "3", 0.50 becomes ".5", and 0.00 ends
  // as "0" because "0" has no "0." prefix.
  std::string text = fixed(value, 2);
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  if (text.starts_with("0.")) text.erase(0, 1);
  return text;
}

// Callers read an empty text as no value.
inline std::string scalar(Database& db, const std::string& sql) {
  return db.query(sql).scalar();
}

// Grade times: rows 1 and 2 for the lengths, columns 1 to 6 for the grades given.
inline std::array<std::array<std::string, 7>, 3> gradeTimes(
    Database& db, const std::array<int, 2>& lengths, const std::array<std::string, 6>& grades) {
  // Row 0 stays empty; rows 1 and 2 hold the two lengths, with the length itself in column 0.
  std::array<std::array<std::string, 7>, 3> cells;
  for (std::size_t l = 0; l < 2; ++l) {
    cells[l + 1][0] = std::to_string(lengths[l]);
    for (std::size_t g = 0; g < 6; ++g) {
      const std::string average =
          db.query("SELECT Avg(WinningTime) FROM Races WHERE Grade = ? AND Length = ?",
                   {Value(grades[g]), Value(std::int64_t{lengths[l]})})
              .scalar();
      // An empty average reads as 0, and any value that is not positive shows "N/A".
      const double value = average.empty() ? 0 : std::stod(average);
      char text[32];
      // Zero-padded to five characters: 9.5 prints "09.50" and 30.0 prints "30.00".
      std::snprintf(text, sizeof text, "%05.2f", value + 1e-9);
      cells[l + 1][g + 1] = value > 0 ? text : "N/A";
    }
  }
  return cells;
}

// Post statistics, rows 1 to 8 (row 0 left empty).
inline std::array<std::array<std::string, 9>, 9> postStatistics(Database& db, int track) {
  // Each query ends in "= ", so the post number and a trailing space complete it.
  const auto q = [&](const std::string& text, int p) {
    return scalar(db, text + std::to_string(p) + " ");
  };
  const auto num = [](const std::string& text) { return std::stod(text); };
  std::array<std::array<std::string, 9>, 9> cells;
  std::string base5, base6;
  double wins[9] = {};
  double allWins = 0;
  for (int p = 1; p <= 8; ++p) {
    auto& row = cells[static_cast<std::size_t>(p)];
    row[0] = std::to_string(p);
    const std::string t5 =
        q("SELECT Avg(FinishTime) FROM DogRaceHistory WHERE FinishTime < 36 "
          "AND FinishTime > 25 AND PostPosition = ",
          p);
    const std::string t6 =
        q("SELECT Avg(FinishTime) FROM DogRaceHistory WHERE FinishTime > 36 "
          "AND FinishTime < 50 AND PostPosition = ",
          p);
    // Post 1's averages are the base, so its own row reads 0.000; without short runs from post 1,
    // every post's short column is "N/A".
    if (p == 1) base5 = t5, base6 = t6;
    row[1] = t5.empty() || base5.empty() ? "N/A" : fixed(num(t5) - num(base5), 3);
    row[2] = t6.empty() || base6.empty() ? "N/A" : fixed(num(t6) - num(base6), 3);
    // Tracks 0 and 3 also require FinishTime > 25 for the first-turn average; other tracks only
    // require FinishTime < 36.
    const std::string first =
        track == 0 || track == 3
            ? q("SELECT Avg(FirstTurnPosition) FROM DogRaceHistory WHERE FinishTime < 36 and "
                "FinishTime > 25 AND PostPosition = ",
                p)
            : q("SELECT Avg(FirstTurnPosition) FROM DogRaceHistory WHERE FinishTime < 36 AND "
                "PostPosition = ",
                p);
    // An average first-turn position of 3.0 gives 4.5 - 3.0 = "1.50".
    row[3] = first.empty() ? "N/A" : fixed(4.5 - num(first), 2);
    const std::string winOdds =
        q("SELECT Avg(OddsOff) FROM DogRaceHistory WHERE OddsOff NOT "
          "LIKE '*-*' AND FinishPosition = ",
          p);
    // Win odds are grouped by finishing position here, but by post position in the next query.
    row[4] = winOdds.empty() ? "N/A" : fixed(num(winOdds), 1);
    const std::string postOdds =
        q("SELECT Avg(OddsOff) FROM DogRaceHistory WHERE OddsOff NOT "
          "LIKE '*-*' AND PostPosition = ",
          p);
    row[5] = postOdds.empty() ? "N/A" : fixed(num(postOdds), 1);
    // Summing FinishPosition over rows where it is 1 counts the wins from this post.
    const std::string w =
        q("SELECT Sum(FinishPosition) FROM DogRaceHistory WHERE "
          "FinishPosition = 1 AND PostPosition = ",
          p);
    wins[p] = w.empty() ? 0 : num(w);
    allWins += wins[p];
  }
  for (int p = 1; p <= 8; ++p) {
    auto& row = cells[static_cast<std::size_t>(p)];
    // Without a win at any post, every share is "N/A", which avoids dividing by zero.
    if (allWins == 0) {
      row[6] = row[7] = row[8] = "N/A";
      continue;
    }
    const std::string second =
        q("SELECT Sum(FinishPosition)/2 FROM DogRaceHistory WHERE "
          "FinishPosition = 2 AND PostPosition = ",
          p);
    const std::string third =
        q("SELECT Sum(FinishPosition)/3 FROM DogRaceHistory WHERE "
          "FinishPosition = 3 AND PostPosition = ",
          p);
    // The share is rounded to three decimals before scaling: 1 win of 7 gives 0.143, then 14.3 and
    // "14.3%".
    row[6] = g15(num(fixed(wins[p] / allWins, 3)) * 100) + "%";
    // Place and show shares with one decimal.
    row[7] = fixed((second.empty() ? 0 : num(second)) / allWins * 100, 1) + "%";
    row[8] = fixed((third.empty() ? 0 : num(third)) / allWins * 100, 1) + "%";
  }
  return cells;
}

// Post bias, rows 1 to 8 (row 0 left empty).
inline std::array<std::array<std::string, 5>, 9> postBias(Database& db) {
  std::array<std::array<std::string, 5>, 9> cells;
  const char* fields[] = {"FirstTurnPosition", "StretchPosition", "FinalTurnPosition",
                          "FinishPosition"};
  for (int p = 1; p <= 8; ++p) {
    auto& row = cells[static_cast<std::size_t>(p)];
    row[0] = std::to_string(p);
    for (std::size_t point = 0; point < 4; ++point) {
      const std::string field = fields[point];
      const std::string average =
          scalar(db, "SELECT Avg(" + field + ") FROM DogRaceHistory WHERE PostPosition = " +
                         std::to_string(p) + " AND " + field + " > 0 ");
      // The average is rounded twice, first to four decimals and then to three: 1.23449 becomes
      // 1.2345 and then "1.235", where a single rounding would give "1.234".
      row[point + 1] = average.empty() ? "N/A" : fixed(std::stod(fixed(std::stod(average), 4)), 3);
    }
  }
  return cells;
}

// The kennel table in the order of the kennels given: the window's nine cells per kennel.
inline std::vector<std::array<std::string, 9>> kennels(
    Database& db, const std::vector<std::pair<std::int64_t, std::string>>& kennelsInOrder) {
  std::vector<std::array<std::string, 9>> rows;
  // Holds a raw score only for kennels with at least one run, keyed by kennel id.
  std::map<std::int64_t, double> raw;
  const std::string join = "FROM DogRaceHistory, Dogs WHERE DogRaceHistory.DogID = Dogs.DogID AND ";
  for (const auto& [k, name] : kennelsInOrder) {
    const std::string condition = " Dogs.KennelID = " + std::to_string(k) + " ";
    const std::string avg =
        scalar(db, "SELECT Avg(DogRaceHistory.FinishPosition) AS AvgFinish " + join + condition);
    const auto countAt = [&](int place) {
      const std::string s = scalar(
          db,
          "SELECT Sum(DogRaceHistory.FinishPosition) FROM DogRaceHistory, Dogs WHERE "
          "DogRaceHistory.FinishPosition = " +
              std::to_string(place) + " AND DogRaceHistory.DogID = Dogs.DogID AND" + condition);
      // The sum of equal places divided by the place gives the count, for example 6 / 3 = 2
      // thirds.
      return s.empty() ? 0.0 : std::stod(s) / place;
    };
    const double w = countAt(1), p = countAt(2), s = countAt(3);
    const double total =
        std::stod(scalar(db, "SELECT Count(DogRaceHistory.FinishPosition) " + join + condition));
    const std::string stored =
        scalar(db, "SELECT TrackID FROM Kennels WHERE KennelID = " + std::to_string(k));
    // The nine cells are id, name, stored track, average finish, wins, seconds, thirds, runs and
    // the rating, which is filled below.
    rows.push_back({std::to_string(k), name, stored, avg.empty() ? "N/A" : upTo2(std::stod(avg)),
                    fixed(w, 0), fixed(p, 0), fixed(s, 0), fixed(total, 0), ""});
    // With 2 wins, 1 second, 1 third and 4 runs: (10 + 3 + 1) * 100 / 20 = 70.
    if (total > 0) raw[k] = std::stod(fixed((5 * w + 3 * p + s) * 100 / (5 * total), 0));
  }
  double best = 0;
  // best starts at 0, so with no scored kennel it stays 0.
  for (const auto& [k, r] : raw) best = std::max(best, r);
  for (auto& row : rows) {
    const auto found = raw.find(std::stoll(row[0]));
    // Ratings are shifted so the best kennel reads 100: a raw 70 with a best of 80 reads 90.
    // Kennels without runs read "0".
    row[8] = found == raw.end() ? "0" : fixed(found->second + 100 - best, 0);
  }
  return rows;
}

}  // namespace korvane::testing::expect
