#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "core/backtest/BacktestParameters.h"

namespace korvane {

inline constexpr const char* kStopBacktestQuestion = "Are you sure you want to stop backtesting?";
inline constexpr const char* kClearGridQuestion = "Clear BackTest Grid?";
inline constexpr const char* kCloseDuringRunQuestion =
    "Do you want to stop the backtest and close this form?";
inline constexpr const char* kEstimateHeading = "Est. Time to Complete:";
inline constexpr const char* kCalculatingText = "Est. Time to Complete:\n<--CALCULATING-->";
inline constexpr const char* kAllCompleteText = "100.0% COMPLETE";

// The races a run plans to replay (B): the estimated iterations times the races of each, plus
// the held-out races it reads once.
double PlannedRaces(double iterations, const BacktestParameters& parameters);

// "12.50% COMPLETE": races replayed over races planned, with two decimals.
std::string PercentCompleteText(std::int64_t processed, double planned);

// "Stopped at 29.14%, RaceID 2345": where a stopped run ended, in place of "100.0% COMPLETE",
// which would tell a person the run was whole. No RaceID before the first race.
std::string StoppedText(std::int64_t processed, double planned, std::int64_t lastRace);

// The progress bar's value: the same share to the nearest whole number, kept within 0..100
// however low the estimate was.
int ProgressBarValue(std::int64_t processed, double planned);

// The finish a run heads for: its start + planned x elapsed / replayed.
std::chrono::system_clock::time_point FinishEstimate(std::chrono::system_clock::time_point start,
                                                     double planned, std::int64_t processed,
                                                     double elapsedSeconds);

// "Est. Time to Complete:", a line break, and the date and time (3/5/2008 10:15:32 PM).
std::string FinishEstimateText(std::chrono::system_clock::time_point finish);

// A span of seconds as "1:05:09" or "5:09".
std::string DurationText(double seconds);

}  // namespace korvane
