#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/backtest/WeightSweep.h"

namespace korvane {

class Job;

// One run of the backtest with what its window shows while it goes: the share done, the
// progress bar and the finish estimate against the planned races.
class BacktestRun {
 public:
  BacktestRun(std::unique_ptr<WeightSweep> sweep, double planned);
  BacktestRun(const BacktestRun&) = delete;
  BacktestRun& operator=(const BacktestRun&) = delete;

  // Runs as the job's work and returns once the run has ended: the races read on one of its
  // workers and the combinations swept on others, the window thread meanwhile free to show the
  // progress. The reading worker opens its own connection (connect). A stop asked of the job
  // is seen after the race each worker is on.
  void run(Job& job, const std::function<std::unique_ptr<Database>()>& connect);

  WeightSweep& sweep() { return *sweep_; }
  const WeightSweep& sweep() const { return *sweep_; }
  const BacktestOutcome& outcome() const { return sweep_->outcome(); }
  double planned() const { return planned_; }

  // "12.50% COMPLETE", the progress bar's value, and the finish estimate once a hundred races
  // of an iteration have been counted (nullopt until then).
  std::string percentText() const;
  int progressValue() const;
  std::optional<std::string> estimateText() const;
  // Seconds left by the same estimate.
  std::optional<double> secondsLeft() const;

 private:
  std::unique_ptr<WeightSweep> sweep_;
  double planned_;
  std::chrono::system_clock::time_point started_;
};

}  // namespace korvane
