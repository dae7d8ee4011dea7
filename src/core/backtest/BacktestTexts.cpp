/*
 * Builds the progress and timing texts of a backtest from races replayed set against races
 * planned. PlannedRaces gives the planned count. The share, the bar value and the finish estimate
 * each guard their divisor against zero. DurationText formats a span for display.
 */
#include "core/backtest/BacktestTexts.h"

#include <algorithm>
#include <cmath>

#include "core/base/Numbers.h"
#include "core/handicap/TipSheet.h"

namespace korvane {

namespace {

std::string twoDigits(long value) {
  // Used for the minutes and seconds that DurationText shows as two digits.
  return FormatFixed(static_cast<double>(value), 0, 2);
}

}  // namespace

double PlannedRaces(double iterations, const BacktestParameters& p) {
  // For 40 iterations over 1001 sweep races and 300 held out: 40 x 1001 + 300 = 40340.
  return iterations * static_cast<double>(p.sweepRaces()) + static_cast<double>(p.holdoutRaces());
}

std::string PercentCompleteText(std::int64_t processed, double planned) {
  const double share = planned > 0 ? static_cast<double>(processed) / planned * 100 : 0;
  return FormatFixed(share, 2) + "% COMPLETE";
}

std::string StoppedText(std::int64_t processed, double planned, std::int64_t lastRace) {
  const double share =
      planned > 0 ? std::min(static_cast<double>(processed) / planned * 100, 100.0) : 0;
  std::string text = "Stopped at " + FormatFixed(share, 2) + "%";
  if (lastRace > 0) text += ", RaceID " + std::to_string(lastRace);
  return text;
}

int ProgressBarValue(std::int64_t processed, double planned) {
  if (planned <= 0) return 0;
  const double share = RoundWhole(static_cast<double>(processed) / planned * 100);
  return static_cast<int>(std::clamp(share, 0.0, 100.0));
}

std::chrono::system_clock::time_point FinishEstimate(std::chrono::system_clock::time_point start,
                                                     double planned, std::int64_t processed,
                                                     double elapsedSeconds) {
  // Before any race is replayed, the finish estimate is the start itself.
  if (processed <= 0) return start;
  const double total = planned * elapsedSeconds / static_cast<double>(processed);
  return start + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                     std::chrono::duration<double>(total));
}

std::string FinishEstimateText(std::chrono::system_clock::time_point finish) {
  return std::string(kEstimateHeading) + "\n" + GeneralDateText(finish);
}

std::string DurationText(double seconds) {
  // Rounded to whole seconds and floored at zero, so a negative time left shows as zero; 3909 s
  // gives 1 h, 5 min, 9 s, "1:05:09".
  const auto total = static_cast<long>(std::max(0.0, std::round(seconds)));
  const long hours = total / 3600;
  const long minutes = total / 60 % 60;
  const std::string tail = twoDigits(total % 60);
  // Hours appear only when nonzero, and then the minutes leave off their padding: 309 s gives
  // "5:09".
  if (hours > 0) return std::to_string(hours) + ":" + twoDigits(minutes) + ":" + tail;
  return std::to_string(minutes) + ":" + tail;
}

}  // namespace korvane
