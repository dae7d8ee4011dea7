#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "core/backtest/BacktestParameters.h"
#include "core/backtest/BacktestResults.h"
#include "core/backtest/BacktestRun.h"
#include "core/backtest/BestValues.h"
#include "core/base/HandicapSettings.h"

namespace korvane {

class UserPort;

// What the backtest window keeps between runs (the best sets and the results table on view)
// and how a run begins, stops and ends. The window shows; this decides.
class Backtest {
 public:
  struct Prepared {
    BacktestParameters parameters;
    double iterations = 1;  // as announced
  };

  BestValues best;
  BacktestResults results{std::string(kDefaultCustomPattern)};

  // The start up to the running state: a form that cannot run is refused with its message and
  // changes nothing; the iteration question is asked; answered Yes, box 5 of the best sets is
  // reset (then `reset` lets the window show it). nullopt when the run does not go ahead.
  std::optional<Prepared> StartBacktest(const BacktestForm& form, const HandicapSettings& settings,
                                        UserPort& port, const std::function<void()>& reset = {});

  // The run itself, once the window shows the running state: in a single pass over a table
  // that holds counts, "Clear BackTest Grid?" answered No lets the pass add to them.
  std::unique_ptr<BacktestRun> LaunchBacktest(Prepared prepared, const HandicapSettings& settings,
                                              UserPort& port, unsigned threads = 0);

  // "ClearBackTestGrid": asks first when the table holds counts and the run is a single pass;
  // true when the table was cleared.
  bool ClearBackTestGrid(bool sweep, const std::string& customHeader, UserPort& port);

  // Asks "Are you sure you want to stop backtesting?": whether the run is to stop. The stop
  // handler of a run's job in the windows.
  static bool StopBacktest(UserPort& port);

  // Takes over what the run left: its best sets and its table.
  void EndBacktest(const BacktestRun& run);
};

}  // namespace korvane
