/*
 * Runs a weight sweep in two phases. The first iteration reads each race from the database and
 * scores it with combination 0 as it arrives. The remaining combinations are then cut into chunks
 * that workers claim through an atomic counter and replay in memory over the races already read.
 * Each worker keeps its chunk's best candidates to itself, and publish joins them into best_ under
 * the mutex strictly in chunk order, advancing frontier_ so that the results match a serial run.
 * finish builds the outcome from that frontier, while progress, lastCompletedTable and bestSoFar
 * may be called from other threads during the run.
 */
#include "core/backtest/WeightSweep.h"

#include <algorithm>
#include <thread>

#include "core/backtest/BacktestRace.h"
#include "core/backtest/ReplayLoader.h"
#include "core/base/NumberedError.h"
#include "core/db/Database.h"

namespace korvane {

namespace {

constexpr const char* kFailureLabel = "Error in BacktestRace";
constexpr const char* kConnectLabel = "Error in StartBacktest";

// The results table's race count reaching 100, 200, ... refreshes the finish estimate.
bool estimateDue(const BacktestResults& table) {
  // For example, counts 100 and 200 are due, while 150 and 0 are not.
  return table.raceCount() >= 100 && table.raceCount() % 100 == 0;
}

}  // namespace

WeightSweep::WeightSweep(BacktestParameters parameters, HandicapSettings settings,
                         BacktestResults start, BestValues best, unsigned threads)
    : p_(std::move(parameters)),
      settings_(std::move(settings)),
      start_(std::move(start)),
      custom_(p_.customPattern),
      threads_(threads > 0 ? threads : std::max(1u, std::thread::hardware_concurrency())),
      slots_(std::make_unique<WorkerSlot[]>(threads_)),
      best_(std::move(best)) {
  best_.resetValues();
  // series_ gets one slot per combination, so each worker writes only the indices of its own
  // combinations and needs no lock.
  keepSeries_ = p_.combinations() <= kLuckSetsLimit;
  if (keepSeries_) series_.resize(static_cast<std::size_t>(p_.combinations()));
}

WeightSweep::~WeightSweep() = default;

double WeightSweep::elapsedSeconds() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
}

void WeightSweep::noteEstimate() {
  // The count and the clock are read before the lock is taken, which keeps the lock short.
  const std::pair<std::int64_t, double> point{processed_.load(), elapsedSeconds()};
  std::lock_guard lock(mutex_);
  estimate_ = point;
}

bool WeightSweep::stopping() {
  // Once either source reports a stop, stop_ stays set, so later calls skip the caller's function.
  if (stop_.load(std::memory_order_relaxed)) return true;
  if (!stopSource_ || !stopSource_()) return false;
  stop_.store(true);
  return true;
}

void WeightSweep::onThreads(int workers, const std::function<void(int)>& work) {
  std::vector<std::thread> threads;
  // Worker 0 runs on the calling thread. Capturing work by reference holds because every thread is
  // joined before this returns.
  for (int w = 1; w < workers; ++w) threads.emplace_back([&work, w] { work(w); });
  work(0);
  for (std::thread& thread : threads) thread.join();
}

// Any exception becomes outcome_.failure text, and the first iteration then counts as incomplete.
bool WeightSweep::readFirst(Database& db, BacktestResults& first) {
  try {
    return readRaces(db, first);
  } catch (const NumberedError& e) {
    outcome_.failure = errorBoxText(e, kFailureLabel);
  } catch (const std::exception& e) {
    outcome_.failure = std::string(e.what()) + "\n" + kFailureLabel;
  }
  return false;
}

void WeightSweep::run(Database& db) {
  started_ = std::chrono::steady_clock::now();
  BacktestResults first = start_;
  const bool firstComplete = readFirst(db, first);
  // progress() switches from the reading view to the sweep view here.
  reading_.store(false);
  // The sweep runs only after a complete first read and with more than one combination; with a
  // single combination the first iteration is the whole run.
  if (firstComplete && !stopping() && p_.combinations() > 1) sweep(onThreads);
  finish(std::move(first), firstComplete);
}

void WeightSweep::run(const std::function<std::unique_ptr<Database>()>& connect,
                      const RunWorkers& workers, std::function<bool()> stopRequested) {
  stopSource_ = std::move(stopRequested);
  started_ = std::chrono::steady_clock::now();
  BacktestResults first = start_;
  bool firstComplete = false;
  // The read runs on a single worker so that the connection is opened and used on that one thread;
  // if connecting fails, firstComplete stays false.
  workers(1, [&](int) {
    std::unique_ptr<Database> db;
    try {
      db = connect();
    } catch (const NumberedError& e) {
      outcome_.failure = errorBoxText(e, kConnectLabel);
      return;
    } catch (const std::exception& e) {
      outcome_.failure = std::string(e.what()) + "\n" + kConnectLabel;
      return;
    }
    firstComplete = readFirst(*db, first);
  });
  reading_.store(false);
  if (firstComplete && !stopping() && p_.combinations() > 1) sweep(workers);
  finish(std::move(first), firstComplete);
}

// The first iteration: each race read, ranked with the first combination and scored as it
// comes in; then the held-out races are read. True when the iteration completed.
bool WeightSweep::readRaces(Database& db, BacktestResults& first) {
  ReplayLoader loader(db, settings_);
  const FactorWeights weights = p_.combination(0);
  // Only races from p_.from to sweepTo() are scored. The held-out races after them are loaded
  // further down but never scored here.
  for (std::int64_t r = p_.from; r <= p_.sweepTo(); ++r) {
    readingRace_.store(r);
    races_.push_back(loader.load(r));
    EvaluateBets(first, races_.back(), BacktestRace(races_.back(), weights), p_.rules, custom_);
    ++sweepRaces_;
    processed_.fetch_add(1);
    if (estimateDue(first)) noteEstimate();
    if (raceHook_) raceHook_(0, static_cast<std::int64_t>(sweepRaces_));
    if (stopping()) return false;
  }
  {
    // frontier_ = 1 marks iteration 0 as complete; progress() reads it under the same mutex.
    std::lock_guard lock(mutex_);
    best_.RecordBestValues(first, weights);
    frontier_ = 1;
  }
  for (std::int64_t r = p_.sweepTo() + 1; r <= p_.to; ++r) {
    // A stop while held-out races are read still returns true, because the first iteration is
    // done; finish then sees fewer races than from..to and skips the held-out scoring.
    if (stopping()) break;
    readingRace_.store(r);
    races_.push_back(loader.load(r));
    processed_.fetch_add(1);
  }
  return true;
}

void WeightSweep::sweep(const RunWorkers& workers) {
  const std::int64_t combinations = p_.combinations();
  // Blocks small enough to share the work out evenly and to show the best sets as they grow.
  const std::int64_t rest = combinations - 1;
  // Example: 10001 combinations on 4 threads gives rest = 10000 and size = 10000 / 256 = 39, so
  // there are 257 chunks and the last one is clipped to 16.
  const std::int64_t size = std::max<std::int64_t>(1, rest / (std::int64_t{threads_} * 64));
  for (std::int64_t begin = 1; begin < combinations; begin += size) {
    Chunk chunk;
    chunk.begin = begin;
    chunk.end = std::min(combinations, begin + size);
    chunks_.push_back(chunk);
  }
  // chunks_ is fully built before any worker starts, and nextChunk_ hands out its indices.
  workers(static_cast<int>(threads_), [this](int t) { work(slots_[t]); });
}

void WeightSweep::work(WorkerSlot& slot) {
  // The held-out races are excluded: every iteration replays only the first sweepRaces_ races.
  const std::span<const RaceFacts> races(races_.data(), sweepRaces_);
  while (!stopping()) {
    // fetch_add gives each chunk index to exactly one worker.
    const auto index = static_cast<std::size_t>(nextChunk_.fetch_add(1));
    if (index >= chunks_.size()) break;
    Chunk chunk;
    // Only the bounds are copied, so the chunk starts with nothing completed and no candidates.
    chunk.begin = chunks_[index].begin;
    chunk.end = chunks_[index].end;
    for (std::int64_t c = chunk.begin; c < chunk.end; ++c) {
      if (stopping()) break;
      slot.combination.store(c, std::memory_order_relaxed);
      const FactorWeights weights = p_.combination(c);
      BacktestResults table(p_.customPattern);
      // Only what the luck of the best sets needs.
      table.keepBets(keepSeries_ ? kLuckKinds : 0, false);
      std::int64_t replayed = 0;
      bool cut = false;
      for (const RaceFacts& race : races) {
        slot.race.store(replayed, std::memory_order_relaxed);
        EvaluateBets(table, race, BacktestRace(race, weights), p_.rules, custom_);
        ++replayed;
        if (raceHook_) raceHook_(c, replayed);
        if (stopping()) {
          cut = true;
          break;
        }
      }
      processed_.fetch_add(replayed, std::memory_order_relaxed);
      // A combination cut mid-replay is not counted as completed. stoppedRaces records how far it
      // got, so that finish can show its partial table.
      if (cut) {
        chunk.stoppedRaces = replayed;
        break;
      }
      for (std::size_t s = 0; s < BestValues::kSets; ++s) {
        const auto set = static_cast<BestValues::Set>(s);
        const std::int64_t value = BestValues::comparedTenths(table, set);
        auto& candidate = chunk.best[s];
        // The strict > keeps the earliest combination among equal values, since c rises within the
        // chunk.
        if (!candidate || value > candidate->tenths)
          candidate = Candidate{value, c, BestValues::comparedText(table, set)};
      }
      if (keepSeries_) series_[static_cast<std::size_t>(c)] = ReturnSeriesOf(table);
      ++chunk.completed;
      // With 100 or more races per combination, each finished combination refreshes the estimate.
      if (table.raceCount() >= 100) noteEstimate();
    }
    // A cut chunk is published too, so the merge can see where the run stopped.
    publish(index, std::move(chunk));
  }
  // -1 marks the slot idle, and progress() skips it.
  slot.combination.store(-1, std::memory_order_relaxed);
}

// Chunks finish in any order; their best values join the run's strictly in order, and the
// first one cut short by a stop ends the joining.
void WeightSweep::publish(std::size_t index, Chunk chunk) {
  std::lock_guard lock(mutex_);
  chunk.done = true;
  chunks_[index] = std::move(chunk);
  // Example: if chunks 0 and 2 are done but chunk 1 is not, only chunk 0 merges now; when chunk 1
  // arrives, chunks 1 and 2 merge together. best_ therefore sees candidates in combination order.
  while (!mergeEnded_ && merged_ < chunks_.size() && chunks_[merged_].done) {
    const Chunk& next = chunks_[merged_];
    for (std::size_t s = 0; s < BestValues::kSets; ++s)
      if (const auto& candidate = next.best[s])
        best_.offer(static_cast<BestValues::Set>(s), candidate->tenths, candidate->text,
                    p_.combination(candidate->combination));
    frontier_ = next.begin + next.completed;
    // A chunk with an uncompleted tail ends all merging, so chunks after it never count, even if
    // they finished.
    if (next.begin + next.completed < next.end) {
      mergeEnded_ = true;
      break;
    }
    ++merged_;
  }
}

void WeightSweep::finish(BacktestResults first, bool firstComplete) {
  const std::span<const RaceFacts> sweepRaces(races_.data(), sweepRaces_);
  const std::int64_t combinations = p_.combinations();
  BacktestOutcome& out = outcome_;
  out.processed = processed_.load();
  // When the first read failed or stopped, no iteration counts as completed, whatever frontier_
  // holds.
  out.completedIterations = firstComplete ? frontier_ : 0;
  out.stopped = stop_.load() || out.failure.has_value();

  // The table on view: the first incomplete iteration's, as far as it got, or else the last
  // completed one's.
  std::int64_t shown = 0;
  std::int64_t replayed = static_cast<std::int64_t>(sweepRaces_);
  // Example: frontier 40, and a chunk whose completed prefix ends at 40 with races replayed before
  // the stop. Then combination 40 is shown over those races. Without such a chunk, combination 39
  // is shown in full.
  if (firstComplete && out.completedIterations < combinations) {
    const std::int64_t next = out.completedIterations;
    const auto chunk = std::find_if(chunks_.begin(), chunks_.end(), [next](const Chunk& c) {
      return c.done && c.begin + c.completed == next && c.stoppedRaces > 0;
    });
    if (chunk != chunks_.end()) {
      shown = next;
      replayed = chunk->stoppedRaces;
    } else {
      shown = next - 1;
    }
  } else if (firstComplete) {
    // Every combination completed: the last one is shown.
    shown = combinations - 1;
  }
  out.shownWeights = p_.combination(shown);
  // Combination 0 reuses the first table, which began from start_'s totals. Any other combination
  // is rescored from an empty table.
  if (shown == 0) {
    out.results = std::move(first);
  } else {
    out.results = BacktestResults(p_.customPattern);
    ScoreRaces(out.results, sweepRaces.first(static_cast<std::size_t>(replayed)), out.shownWeights,
               p_.rules, custom_);
  }
  // lastRace is the race ID of the last race in the table shown.
  if (replayed > 0 && static_cast<std::size_t>(replayed) <= races_.size())
    out.lastRace = races_[static_cast<std::size_t>(replayed) - 1].raceID;
  out.best = best_;

  // With no completed iteration, there are no held-out values, running returns or luck.
  if (out.completedIterations == 0) return;
  const std::span<const RaceFacts> all(races_);
  // The held-out races are scored only when every race from `from` to `to` was read.
  if (p_.holdoutFrom && races_.size() == static_cast<std::size_t>(p_.to - p_.from + 1))
    out.holdoutValues = ScoreBestSets(out.best, all.subspan(sweepRaces_), p_.rules, custom_);
  const std::array<BestValues::Set, 3> roiSets = {BestValues::kWinROI, BestValues::kPlaceROI,
                                                  BestValues::kShowROI};
  for (std::size_t k = 0; k < roiSets.size(); ++k)
    out.runningReturns[k] = RunningReturn(all, out.best[roiSets[k]].exact,
                                          BestValues::kindOf(roiSets[k]), p_.rules, custom_);
  workOutLuck(out);
}

void WeightSweep::workOutLuck(BacktestOutcome& out) {
  const std::int64_t combinations = p_.combinations();
  if (!keepSeries_) {
    out.luckNote = "Luck p was not computed: the sweep tried " + std::to_string(combinations) +
                   " sets, more than " + std::to_string(kLuckSetsLimit) + ".";
    return;
  }
  if (out.completedIterations < combinations) {
    out.luckNote = "Luck p was not computed: the run stopped before every set was tried.";
    return;
  }
  // The first combination was scored onto the table a single pass keeps: score it apart.
  BacktestResults first(p_.customPattern);
  first.keepBets(kLuckKinds, false);
  ScoreRaces(first, std::span<const RaceFacts>(races_.data(), sweepRaces_), p_.combination(0),
             p_.rules, custom_);
  series_[0] = ReturnSeriesOf(first);
  std::array<std::optional<std::int64_t>, BestValues::kSets> bestIndex{};
  // This finds the first combination whose weights equal each best set's; a set with no match
  // stays nullopt.
  for (std::size_t s = 0; s < BestValues::kSets; ++s)
    for (std::int64_t c = 0; c < combinations; ++c)
      if (p_.combination(c) == out.best.sets()[s].exact) {
        bestIndex[s] = c;
        break;
      }
  out.luck = LuckOfBestSets(series_, bestIndex, threads_);
  // The per-combination series are released once the luck is worked out.
  series_.clear();
  series_.shrink_to_fit();
}

WeightSweep::Progress WeightSweep::progress() const {
  Progress now;
  now.processed = processed_.load();
  now.reading = reading_.load();
  {
    std::lock_guard lock(mutex_);
    now.iteration = frontier_;
    now.estimatePoint = estimate_;
  }
  // While races are read, the iteration is reported as 0 and the race shown is the one being
  // loaded.
  if (now.reading) {
    now.iteration = 0;
    now.raceID = readingRace_.load();
    return now;
  }
  // The worker on the earliest combination shows where the run stands.
  std::int64_t earliest = -1;
  // Example: slots on combinations 12, 7 and -1 give earliest 7, and raceID comes from that slot's
  // race index.
  for (unsigned t = 0; t < threads_; ++t) {
    const std::int64_t c = slots_[t].combination.load(std::memory_order_relaxed);
    if (c < 0 || (earliest >= 0 && c >= earliest)) continue;
    earliest = c;
    const std::int64_t race = slots_[t].race.load(std::memory_order_relaxed);
    if (race >= 0 && static_cast<std::size_t>(race) < sweepRaces_)
      now.raceID = races_[static_cast<std::size_t>(race)].raceID;
  }
  // When every slot is idle, the last sweep race is shown.
  if (earliest < 0 && sweepRaces_ > 0) now.raceID = races_[sweepRaces_ - 1].raceID;
  return now;
}

std::optional<BacktestResults> WeightSweep::lastCompletedTable() const {
  // While reading, races_ may still grow, so no table is built from it.
  if (reading_.load()) return std::nullopt;
  std::int64_t completed = 0;
  {
    std::lock_guard lock(mutex_);
    completed = frontier_;
  }
  if (completed == 0) return std::nullopt;
  // The races no longer change once read; replaying one iteration costs little.
  const std::int64_t c = completed - 1;
  // Combination 0 starts from start_ so that it matches the table the first iteration built.
  BacktestResults table = c == 0 ? start_ : BacktestResults(p_.customPattern);
  // The figures worked race by race wait for the end: they would cost the window every poll.
  table.keepBets(0);
  ScoreRaces(table, std::span<const RaceFacts>(races_.data(), sweepRaces_), p_.combination(c),
             p_.rules, custom_);
  return table;
}

BestValues WeightSweep::bestSoFar() const {
  std::lock_guard lock(mutex_);
  // A copy is returned under the lock, so the caller never sees a merge half done.
  return best_;
}

}  // namespace korvane
