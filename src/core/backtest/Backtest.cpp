/*
 * Drives a backtest from the window's form. StartBacktest checks the form and asks the iteration
 * question, and its Prepared is then handed to LaunchBacktest, which clears the table and builds
 * the sweep. EndBacktest takes the run's best sets and table back.
 */
#include "core/backtest/Backtest.h"

#include "core/backtest/BacktestTexts.h"
#include "core/base/DiscardQuestion.h"
#include "core/base/UserPort.h"

namespace korvane {

std::optional<Backtest::Prepared> Backtest::StartBacktest(const BacktestForm& form,
                                                          const HandicapSettings& settings,
                                                          UserPort& port,
                                                          const std::function<void()>& reset) {
  auto parameters = ReadBacktestParameters(form, settings);
  if (!parameters) {
    port.message(parameters.error(), Icon::Warning);
    return std::nullopt;
  }
  // Answered No, the best sets of the last run stay on view.
  if (port.ask(IterationQuestion(form, *parameters), Buttons::YesNo, Icon::None) != Answer::Yes)
    return std::nullopt;
  // The best values are reset only after a Yes, so a refused or declined start leaves them as they
  // were.
  best.resetValues();
  if (reset) reset();
  return Prepared{std::move(*parameters), IterationEstimate(form)};
}

bool Backtest::ClearBackTestGrid(bool sweep, const std::string& customHeader, UserPort& port) {
  // An empty table is cleared without asking, and a sweep never asks.
  if (results.raceCount() != 0 && !sweep &&
      AskToDiscard(port, kClearGridQuestion, Buttons::YesNo, Icon::None) != Answer::Yes)
    return false;
  results.clear(customHeader);
  return true;
}

std::unique_ptr<BacktestRun> Backtest::LaunchBacktest(Prepared prepared,
                                                      const HandicapSettings& settings,
                                                      UserPort& port, unsigned threads) {
  const BacktestParameters& p = prepared.parameters;
  // The answer is not checked: after a No, results keeps its counts, and the single pass adds to
  // them.
  ClearBackTestGrid(p.sweep, p.customPattern, port);
  // Computed before prepared.parameters is moved into the sweep, because p refers to that member
  // and is moved from afterwards.
  const double planned = PlannedRaces(prepared.iterations, p);
  auto sweep = std::make_unique<WeightSweep>(std::move(prepared.parameters), settings, results,
                                             best, threads);
  return std::make_unique<BacktestRun>(std::move(sweep), planned);
}

bool Backtest::StopBacktest(UserPort& port) {
  return port.ask(kStopBacktestQuestion, Buttons::YesNo, Icon::None) == Answer::Yes;
}

void Backtest::EndBacktest(const BacktestRun& run) {
  best = run.outcome().best;
  results = run.outcome().results;
}

}  // namespace korvane
