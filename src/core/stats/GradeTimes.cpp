/*
 * Averages Races.WinningTime for each grade and length of the track's layout into a table of
 * averages and display cells, reporting progress to an optional port as it goes.
 */
#include "core/stats/GradeTimes.h"

#include "core/base/Numbers.h"
#include "core/base/UserPort.h"
#include "core/db/Database.h"

namespace korvane {

GradeTimes ComputeGradeTimes(Database& db, Track track, UserPort* progress) {
  constexpr int kSteps = 18;
  const TrackStatsLayout& layout = trackStatsLayout(track);
  int step = 0;
  // One step per query and one per grade row: with the six grades and two lengths the arrays hold,
  // that is 12 + 6 = 18, matching kSteps.
  const auto advance = [&] {
    if (progress) progress->progress(++step, kSteps);
  };
  if (progress) progress->progress(0, kSteps);

  GradeTimes table;
  for (std::size_t g = 0; g < layout.grades.size(); ++g) {
    for (std::size_t l = 0; l < layout.lengths.size(); ++l) {
      // The grades and lengths are the program's own, never outside text.
      const std::string sql = "SELECT Avg(WinningTime) FROM Races WHERE GRADE = '" +
                              layout.grades[g] +
                              "' AND Length = " + std::to_string(layout.lengths[l]) + " ";
      const double average = ToDouble(db.query(sql).scalar()).value_or(0);
      // An average of 0, or a query giving no number, leaves the optional empty, so the cell shows
      // N/A below.
      if (average > 0) table.averages[l][g] = average;
      advance();
    }
  }

  table.cells[0][0] = "Grade";
  table.cells[1][0] = std::to_string(layout.lengths[0]);
  table.cells[2][0] = std::to_string(layout.lengths[1]);
  for (std::size_t g = 0; g < layout.grades.size(); ++g) {
    table.cells[0][g + 1] = layout.grades[g];
    for (std::size_t l = 0; l < 2; ++l) {
      const auto& average = table.averages[l][g];
      table.cells[l + 1][g + 1] = average ? FormatFixed(*average, 2, 2) : kNotAvailable;
    }
    advance();
  }
  return table;
}

}  // namespace korvane
