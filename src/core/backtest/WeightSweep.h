#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/backtest/BacktestOutcome.h"
#include "core/backtest/BacktestParameters.h"
#include "core/backtest/SweepLuck.h"
#include "core/base/HandicapSettings.h"

namespace korvane {

class Database;

// A run of the backtest: the races are read from the database once (the first iteration
// replays them as they come in), then every further combination of weights is ranked and
// scored in memory on worker threads. The results are those of replaying every iteration
// from the database: iterations count in the loop order, the best sets keep the earliest of
// equal values, and a stop keeps what the iterations completed before it gave.
class WeightSweep {
 public:
  // What the window shows while the run goes; read from any thread.
  struct Progress {
    std::int64_t processed = 0;  // races replayed so far, over every iteration
    std::int64_t iteration = 0;  // the iteration in progress, from 0
    std::int64_t raceID = 0;     // a race being replayed
    bool reading = true;         // still reading the races from the database
    // The last point at which a hundred more races of an iteration were counted: races
    // replayed then and seconds elapsed since the start.
    std::optional<std::pair<std::int64_t, double>> estimatePoint;
  };

  // start: the table the first iteration adds to (cleared, unless a single pass keeps the old
  // totals); best: the best sets as the window shows them (box 5 is reset here).
  WeightSweep(BacktestParameters parameters, HandicapSettings settings, BacktestResults start,
              BestValues best, unsigned threads = 0);
  ~WeightSweep();
  WeightSweep(const WeightSweep&) = delete;
  WeightSweep& operator=(const WeightSweep&) = delete;

  // Runs work(0) .. work(n - 1) on n threads and returns once all have ended.
  using RunWorkers = std::function<void(int workers, const std::function<void(int)>& work)>;
  // Plain threads, started and joined.
  static void onThreads(int workers, const std::function<void(int)>& work);

  // Runs to the end or to a stop, reading through db (a connection of the calling thread) and
  // sweeping on threads of its own. A database failure ends the run and is kept in the outcome.
  void run(Database& db);
  // The same with the races read on one worker, through a connection it opens for itself, and
  // the sweep on `threads` workers; both run by `workers` (a job's, see JobGate.h). A stop is
  // also seen when `stopRequested` says so (the job's stop request; any thread may ask it).
  void run(const std::function<std::unique_ptr<Database>()>& connect, const RunWorkers& workers,
           std::function<bool()> stopRequested = {});

  // Seen after the race each worker is on.
  void requestStop() { stop_.store(true); }
  bool stopRequested() const { return stop_.load(); }

  // Called after every race replayed, on the thread that replayed it, with the iteration and
  // the races of it replayed so far: lets a test stop a run at a chosen race. Set before run().
  void setRaceHook(std::function<void(std::int64_t iteration, std::int64_t races)> hook) {
    raceHook_ = std::move(hook);
  }

  Progress progress() const;
  // The best sets after the iterations completed so far, in order.
  BestValues bestSoFar() const;
  // The table of the last iteration completed so far, once the races have been read.
  std::optional<BacktestResults> lastCompletedTable() const;
  const BacktestParameters& parameters() const { return p_; }
  // The races read, from `from` to `to` in RaceID order; complete once run() has returned.
  const std::vector<RaceFacts>& races() const { return races_; }
  // What the run left; complete once run() has returned.
  const BacktestOutcome& outcome() const { return outcome_; }

 private:
  struct Candidate {
    std::int64_t tenths = 0;
    std::int64_t combination = 0;
    std::string text;
  };
  // A block of combinations one worker takes at a time; only its completed prefix counts.
  struct Chunk {
    std::int64_t begin = 0, end = 0;
    std::int64_t completed = 0;
    std::int64_t stoppedRaces = 0;  // races of the next combination replayed before a stop
    bool done = false;
    std::array<std::optional<Candidate>, BestValues::kSets> best;
  };
  struct alignas(64) WorkerSlot {
    std::atomic<std::int64_t> combination{-1};
    std::atomic<std::int64_t> race{0};
  };

  // Whether to stop now: asked here or through the source given to run().
  bool stopping();
  // The first iteration, caught: true when it completed.
  bool readFirst(Database& db, BacktestResults& first);
  bool readRaces(Database& db, BacktestResults& first);
  void sweep(const RunWorkers& workers);
  void work(WorkerSlot& slot);
  void publish(std::size_t index, Chunk chunk);
  void noteEstimate();
  void finish(BacktestResults first, bool firstComplete);
  void workOutLuck(BacktestOutcome& out);
  double elapsedSeconds() const;

  BacktestParameters p_;
  HandicapSettings settings_;
  BacktestResults start_;
  CustomBet custom_;
  unsigned threads_;
  std::function<void(std::int64_t, std::int64_t)> raceHook_;
  std::function<bool()> stopSource_;  // set before any worker starts

  std::vector<RaceFacts> races_;  // from `from` to `to`; written before the workers start
  // Each combination's Win, Place and Show returns race by race, for the luck of the best sets
  // (kept only in sweeps small enough to work it out); each worker writes its own.
  bool keepSeries_ = false;
  std::vector<ReturnSeries> series_;
  std::size_t sweepRaces_ = 0;  // the first ones, which every iteration replays

  std::atomic<bool> stop_{false};
  std::atomic<bool> reading_{true};
  std::atomic<std::int64_t> processed_{0};
  std::atomic<std::int64_t> readingRace_{0};
  std::atomic<std::int64_t> nextChunk_{0};
  std::unique_ptr<WorkerSlot[]> slots_;
  std::chrono::steady_clock::time_point started_;

  mutable std::mutex mutex_;  // guards what follows
  BestValues best_;
  std::int64_t frontier_ = 0;  // iterations completed in order
  std::vector<Chunk> chunks_;
  std::size_t merged_ = 0;
  bool mergeEnded_ = false;
  std::optional<std::pair<std::int64_t, double>> estimate_;

  BacktestOutcome outcome_;
};

}  // namespace korvane
