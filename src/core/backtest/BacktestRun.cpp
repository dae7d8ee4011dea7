/*
 * Pairs a WeightSweep with its start time and planned race count, and turns the sweep's progress
 * into the window's texts. run lends the sweep the job's workers and stop flag; the progress
 * readers read the sweep's progress.
 */
#include "core/backtest/BacktestRun.h"

#include "core/backtest/BacktestTexts.h"
#include "core/base/JobGate.h"
#include "core/db/Database.h"

namespace korvane {

BacktestRun::BacktestRun(std::unique_ptr<WeightSweep> sweep, double planned)
    : sweep_(std::move(sweep)), planned_(planned), started_(std::chrono::system_clock::now()) {}

void BacktestRun::run(Job& job, const std::function<std::unique_ptr<Database>()>& connect) {
  // The clock restarts when the run begins, so time between construction and run does not count
  // toward the estimate.
  started_ = std::chrono::system_clock::now();
  sweep_->run(
      connect,
      [&job](int workers, const std::function<void(int)>& work) {
        job.runOnWorkers(workers, work);
      },
      [&job] { return job.stopRequested(); });
}

std::string BacktestRun::percentText() const {
  return PercentCompleteText(sweep_->progress().processed, planned_);
}

int BacktestRun::progressValue() const {
  return ProgressBarValue(sweep_->progress().processed, planned_);
}

std::optional<std::string> BacktestRun::estimateText() const {
  const auto point = sweep_->progress().estimatePoint;
  if (!point) return std::nullopt;
  return FinishEstimateText(FinishEstimate(started_, planned_, point->first, point->second));
}

std::optional<double> BacktestRun::secondsLeft() const {
  const auto point = sweep_->progress().estimatePoint;
  if (!point || point->first <= 0) return std::nullopt;
  // Scales the elapsed time at the estimate point to the planned races: 100 races in 20 s with
  // 1000 planned gives 200 s in all. Subtracting the time elapsed now lets the result fall between
  // estimate points.
  const double total = planned_ * point->second / static_cast<double>(point->first);
  const double elapsed =
      std::chrono::duration<double>(std::chrono::system_clock::now() - started_).count();
  return total - elapsed;
}

}  // namespace korvane
