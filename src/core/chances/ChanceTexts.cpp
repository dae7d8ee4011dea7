/*
 * Turns a fit into display text: summary sentences, a left-out list and three string tables whose
 * first row holds the headings. Numbers go through FormatFixed or FormatUpTo and counts through
 * counted. Missing scores are shown as "-".
 */
#include "core/chances/ChanceTexts.h"

#include "core/base/Numbers.h"
#include "core/base/Text.h"

namespace korvane {

namespace {

// Indexed by factor position, so its order must match ChanceFactors: speed, break, close, class,
// trouble.
const char* const kFactorNames[] = {"Speed", "Break", "Close", "Class", "Trouble"};

std::string range(std::int64_t from, std::int64_t to, int races) {
  return "races " + std::to_string(from) + " to " + std::to_string(to) + " (" +
         counted(races, "race", "races") + ")";
}

std::string optionalFixed(const std::optional<double>& v, int decimals) {
  return v ? FormatFixed(*v, decimals) : "-";
}

}  // namespace

// For example, 0.234 becomes 23.4 and is shown as "23.4%".
std::string chancePercent(double p) {
  return FormatFixed(p * 100.0, 1) + "%";
}

std::string fitSummary(const ChanceReport& report) {
  const ChanceModel& m = report.model;
  return "Fitted on " + m.fittedOn + " on " + range(m.fromRace, m.toRace, m.races) +
         "; scored on " + range(report.scoredFrom, report.scoredTo, report.scoredRaces) + ".";
}

std::string leftOutText(const LeftOutRaces& l) {
  std::vector<std::string> parts;
  if (l.schooling) parts.push_back(counted(l.schooling, "schooling race", "schooling races"));
  if (l.noFinisher)
    parts.push_back(counted(l.noFinisher, "race without a winner", "races without a winner"));
  if (l.oneDog) parts.push_back(counted(l.oneDog, "one-dog field", "one-dog fields"));
  if (l.dogsWithoutOdds)
    parts.push_back(counted(l.dogsWithoutOdds, "dog without odds", "dogs without odds"));
  if (parts.empty()) return {};
  std::string text = "Left out: ";
  // The parts are joined with a comma before every part but the first, and the text is closed with
  // a period.
  for (std::size_t i = 0; i < parts.size(); ++i) text += (i ? ", " : "") + parts[i];
  return text + ".";
}

ChanceTable coefficientTable(const ChanceModel& model) {
  ChanceTable table = {{"Factor", "Factors model", "Combined model"}};
  for (std::size_t k = 0; k < kChanceFactors; ++k)
    table.push_back({kFactorNames[k], FormatFixed(model.factors[k], 3),
                     model.combined ? FormatFixed((*model.combined)[k], 3) : "-"});
  // The factors-only model has no crowd term, so its cell is always "-". The combined cell reads
  // index kChanceFactors, the last coefficient.
  table.push_back({"Crowd (log chance)", "-",
                   model.combined ? FormatFixed((*model.combined)[kChanceFactors], 3) : "-"});
  return table;
}

ChanceTable evaluationTable(const ChanceEvaluation& evaluation) {
  ChanceTable table = {{"Model", "Races", "Log-loss", "Brier", "Top pick won"}};
  for (const ModelScore& m : evaluation.models)
    table.push_back({m.model, std::to_string(m.races), optionalFixed(m.logLoss, 4),
                     optionalFixed(m.brier, 4), chancePercent(m.topPickRate())});
  return table;
}

ChanceTable calibrationTable(const ChanceEvaluation& evaluation) {
  ChanceTable table = {
      {"Model", "Band", "Runners", "Predicted", "Observed", "Error", "Within error"}};
  for (const ModelScore& m : evaluation.models)
    for (const CalibrationBand& b : m.bands) {
      // Bands without runners are not shown.
      if (!b.runners) continue;
      // Band limits are fractions shown as whole percentages; for example, low 0.1 and high 0.2
      // give "10-20%".
      table.push_back(
          {m.model, FormatUpTo(b.low * 100, 0) + "-" + FormatUpTo(b.high * 100, 0) + "%",
           std::to_string(b.runners), chancePercent(b.predicted), chancePercent(b.observed),
           chancePercent(b.error()), b.withinError() ? "Yes" : "No"});
    }
  return table;
}

}  // namespace korvane
