#pragma once

#include <string>
#include <vector>

#include "core/chances/ChanceFit.h"

namespace korvane {

// The texts of a fit as the window and the shell show them. Tables are rows of cells, the
// headings first.
using ChanceTable = std::vector<std::vector<std::string>>;

// "Fitted on 12/13/2026 on races 1 to 3500 (2900 races); scored on races 3501 to 5000 (1200
// races)."
std::string fitSummary(const ChanceReport& report);
// What was left out, or empty when nothing was.
std::string leftOutText(const LeftOutRaces& leftOut);
// Each factor's coefficient per 100 points, in the factors-only and the combined model.
ChanceTable coefficientTable(const ChanceModel& model);
// Each source's log-loss, Brier score and top pick's win rate on the scored races.
ChanceTable evaluationTable(const ChanceEvaluation& evaluation);
// Each source's bands: runners, mean predicted chance, observed win rate, the band's error and
// whether the observed rate lies within it.
ChanceTable calibrationTable(const ChanceEvaluation& evaluation);

// A chance as a percentage to one decimal: "23.4%".
std::string chancePercent(double p);

}  // namespace korvane
