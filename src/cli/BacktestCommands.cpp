/*
 * The `backtest` subcommand: CLI11 fills one shared options record, formOf checks it and turns it
 * into the form the backtest core takes, and runBacktest runs it as a session job and prints the
 * results. The steps have to come in order: StartBacktest prepares or refuses, LaunchBacktest
 * builds the run, the job waits for the workers while RunWatch draws progress and turns Ctrl+C
 * into a stop, and EndBacktest takes the outcome before anything is printed. After a run that was
 * not stopped, the same swept races can also be written out as per-race returns or replayed as a
 * walk-forward table.
 */
#include <unistd.h>

#include <array>
#include <chrono>
#include <csignal>
#include <fstream>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "cli/CliContext.h"
#include "cli/Commands.h"
#include "cli/ForwardingPort.h"
#include "cli/Interrupt.h"
#include "cli/TextTables.h"
#include "core/backtest/Backtest.h"
#include "core/backtest/BacktestTexts.h"
#include "core/backtest/CustomPattern.h"
#include "core/backtest/RaceCalendar.h"
#include "core/backtest/RaceReturns.h"
#include "core/backtest/RaceSpan.h"
#include "core/backtest/SweepLuck.h"
#include "core/backtest/WalkForward.h"
#include "core/base/JobGate.h"
#include "core/base/Numbers.h"
#include "core/base/Text.h"

namespace korvane {

namespace {

// Written by the options declared in addBacktestCommands. An empty string means the core's or the
// race span's default applies.
struct BacktestOptions {
  std::string from, to;
  // Indexed by sweep factor in the same order as kRangeFlags, kSweepFactorNames and
  // BacktestForm::factors.
  std::array<std::string, kSweepFactors> ranges;  // MIN:MAX:STEP, empty for the default
  bool single = false;
  std::vector<std::string> selective;
  std::string multiple;
  // Starts at the default pattern but is still checked against the known patterns in formOf.
  std::string custom{kDefaultCustomPattern};
  std::string outOfSample;
  bool csv = false;
  // Passed to LaunchBacktest as given, so 0 reaches the core unchanged.
  unsigned threads = 0;
  // 0 means no walk-forward; a value given on the command line is checked to lie in 2..1000.
  int walkForward = 0;
  std::string returnsFile;
};

// Flag f names factor f. formOf's error text and the help text both index this array by factor.
constexpr std::array<const char*, kSweepFactors> kRangeFlags = {"--speed", "--break", "--close",
                                                                "--class", "--trouble"};

enum class BoxNumber { Whole, Decimal };

// One value for all ten kinds, or ten values, one per kind; each must be a number (the window's
// boxes may stand empty, a value given here may not).
void fillBoxes(std::array<std::string, kBetKinds>& boxes, const std::string& values,
               const std::string& option, BoxNumber number) {
  // Every piece is checked, and the count too, before any box is written. A rejected value
  // therefore leaves the boxes as they were.
  const std::vector<std::string_view> pieces = split(values, ",");
  for (std::string_view piece : pieces) {
    const bool reads =
        number == BoxNumber::Whole ? ToInteger16(piece).has_value() : ToDouble(piece).has_value();
    if (!reads)
      throw CommandFailed("'" + std::string(piece) + "' is not " +
                          (number == BoxNumber::Whole ? "a whole number" : "a number") + ": " +
                          option + " takes " +
                          (number == BoxNumber::Whole ? "whole numbers" : "numbers") + ".");
  }
  // Example: "3" copies "3" into all ten boxes; "1,2,3,4,5,6,7,8,9,10" fills them in kind order;
  // "1,2" is two pieces and throws.
  if (pieces.size() == 1) {
    boxes.fill(std::string(pieces[0]));
  } else if (pieces.size() == kBetKinds) {
    for (std::size_t k = 0; k < kBetKinds; ++k) boxes[k] = std::string(pieces[k]);
  } else {
    throw CommandFailed(option +
                        " takes one value for every kind or ten values, one per kind "
                        "(Win, Place, Show, Quin, Perf, Tri, Tri-Key, Tri-Box, Super, "
                        "Custom).");
  }
}

// Turns on Selective Bet even with no rules, which is how a bare --selective bets every race. A
// rule given twice overwrites the earlier rule's boxes.
void readRules(SelectiveBetForm& bets, const std::vector<std::string>& rules) {
  bets.selectiveBet = true;
  for (const std::string& rule : rules) {
    const auto equals = rule.find('=');
    const std::string name = rule.substr(0, equals);
    if (equals == std::string::npos)
      throw CommandFailed(
          "--selective takes RULE=VALUES (low-pr, high-pr, low-odds, high-odds): '" + rule + "'.");
    // Everything after the first '=' is taken, so "low-pr=3=4" gives "3=4", which then fails the
    // number check.
    const std::string values = rule.substr(equals + 1);
    if (name == "low-pr") {
      bets.lowPR = true;
      fillBoxes(bets.prLow, values, "low-pr", BoxNumber::Whole);
    } else if (name == "high-pr") {
      bets.highPR = true;
      fillBoxes(bets.prHigh, values, "high-pr", BoxNumber::Whole);
    } else if (name == "low-odds") {
      bets.lowOdds = true;
      fillBoxes(bets.oddsLow, values, "low-odds", BoxNumber::Decimal);
    } else if (name == "high-odds") {
      bets.highOdds = true;
      fillBoxes(bets.oddsHigh, values, "high-odds", BoxNumber::Decimal);
    } else {
      throw CommandFailed("Unknown selective rule '" + name +
                          "' (low-pr, high-pr, low-odds, high-odds).");
    }
  }
}

// Missing --from and --to are filled from the race span's defaults as text, so the core reads them
// the same way as values typed by the user.
BacktestForm formOf(const BacktestOptions& o, const RaceSpan& span, bool selective) {
  BacktestForm form;
  form.from = o.from.empty() ? std::to_string(span.defaultFrom()) : o.from;
  form.to = o.to.empty() ? std::to_string(span.defaultTo()) : o.to;
  // A sweep unless --single; --single is declared to exclude the range flags.
  form.sweep = !o.single;
  for (std::size_t f = 0; f < kSweepFactors; ++f) {
    // A range not given leaves the factor boxes a default BacktestForm holds, which are also the
    // defaults shown in the help.
    if (o.ranges[f].empty()) continue;
    // Example: "0:10:2" splits into three parts; "0:10" is two parts and throws, naming the flag.
    const std::vector<std::string_view> parts = split(o.ranges[f], ":");
    if (parts.size() != 3)
      throw CommandFailed(std::string(kRangeFlags[f]) + " takes MIN:MAX:STEP: '" + o.ranges[f] +
                          "'.");
    form.factors[f] = {std::string(parts[0]), std::string(parts[1]), std::string(parts[2])};
  }
  // Depends on whether --selective was seen rather than on o.selective, because the flag may be
  // given with no values.
  if (selective) readRules(form.bets, o.selective);
  if (!o.multiple.empty()) {
    form.bets.betMultiple = true;
    fillBoxes(form.bets.multiple, o.multiple, "--multiple", BoxNumber::Decimal);
  }
  // An unknown pattern fails here, and the message lists every pattern CustomPatterns() returns.
  if (!FindCustomPattern(o.custom)) {
    std::string known;
    for (const CustomPattern& pattern : CustomPatterns())
      known += (known.empty() ? "" : ", ") + std::string(pattern.text);
    throw CommandFailed("'" + o.custom + "' is not a custom bet pattern (" + known + ").");
  }
  form.customPattern = o.custom;
  // Stored as text; the percentage is read and checked by the backtest core.
  if (!o.outOfSample.empty()) {
    form.outOfSample = true;
    form.outOfSamplePercent = o.outOfSample;
  }
  return form;
}

std::string progressLine(const BacktestRun& run) {
  constexpr int kWidth = 30;
  // Integer arithmetic: a progress value of 50 gives 50*30/100 = 15 '#' marks followed by 15
  // spaces.
  const int filled = run.progressValue() * kWidth / 100;
  std::string line = "[" + std::string(std::size_t(filled), '#') +
                     std::string(std::size_t(kWidth - filled), ' ') + "] " + run.percentText();
  // With no estimate of the time left, "estimating" is shown instead.
  if (const auto left = run.secondsLeft())
    line += "  " + DurationText(*left) + " left";
  else
    line += "  estimating";
  return line;
}

// The terminal while a run's job waits for its workers: the progress line redrawn now and
// then, and Ctrl+C taken as the stop.
class RunWatch : public ForwardingPort {
 public:
  // Whether stderr is a terminal is decided once; when it is not, no progress line is drawn at
  // all.
  RunWatch(CliContext& ctx, Session& s, const BacktestRun& run)
      : ForwardingPort(ctx.port()),
        ctx_(ctx),
        s_(s),
        run_(run),
        terminal_(isatty(STDERR_FILENO) != 0) {}

  // Clears a progress line that was drawn, so the output that follows starts on a clean line.
  ~RunWatch() override {
    if (drawn_) ctx_.err << "\r\x1b[K" << std::flush;
  }

  // Checks for a stop on every call but redraws at most every 200 ms. Redirected stderr still gets
  // Ctrl+C handling because the interrupt is checked before the terminal test.
  void pumpEvents() override {
    // Keeps requesting the stop on each pump for as long as the interrupt flag is set.
    if (interrupted) s_.jobs.requestStop();
    const auto now = std::chrono::steady_clock::now();
    if (!terminal_ || now - lastDrawn_ < kRedraw) return;
    lastDrawn_ = now;
    drawn_ = true;
    ctx_.err << '\r' << progressLine(run_) << "\x1b[K" << std::flush;
  }

 private:
  static constexpr std::chrono::milliseconds kRedraw{200};
  CliContext& ctx_;
  Session& s_;
  const BacktestRun& run_;
  bool terminal_;
  bool drawn_ = false;
  std::chrono::steady_clock::time_point lastDrawn_{};
};

// Prints the results table and then one row per best set. The "Out of sample" column is added only
// when the outcome holds holdout values, so the header and every row have the same width.
void printOutcome(std::ostream& out, const Backtest& backtest, const BacktestOutcome& outcome,
                  bool csv) {
  const TextGrid table = toGrid(backtest.results.cells());
  TextGrid best = {{"Set", "Speed", "Break", "Close", "Class", "Trouble", "Value", "Luck p"}};
  if (outcome.holdoutValues) best[0].push_back("Out of sample");
  for (std::size_t s = 0; s < BestValues::kSets; ++s) {
    const BestValues::Best& set = backtest.best[static_cast<BestValues::Set>(s)];
    std::vector<std::string> row = {kBestSetCaptions[s]};
    // The weights follow the factor order of the header: Speed, Break, Close, Class, Trouble.
    row.insert(row.end(), set.weights.begin(), set.weights.end());
    row.push_back(set.value);
    // A set whose luck p was not computed shows text in place of a number.
    row.push_back(outcome.luck[s] ? LuckText(*outcome.luck[s]) : "not computed");
    if (outcome.holdoutValues) row.push_back((*outcome.holdoutValues)[s]);
    best.push_back(std::move(row));
  }
  // In CSV form the two tables are separated by one blank line.
  if (csv) {
    printCsv(out, table);
    out << '\n';
    printCsv(out, best);
    return;
  }
  printGrid(out, table, {0});
  out << '\n';
  printGrid(out, best, {0});
}

// Gives the "S/B/C/Cl/T" text used in the walk-forward's "Set" column.
std::string weightsText(const FactorWeights& w) {
  return WeightText(w.speed) + "/" + WeightText(w.breakAverage) + "/" + WeightText(w.closeAverage) +
         "/" + WeightText(w.classRating) + "/" + WeightText(w.troubleRating);
}

// A kind's column of a table as the walk-forward prints it: bets, wins, $ bet, $ won, % ROI.
std::vector<std::string> kindCells(const BacktestResults& table, BacktestKind kind) {
  // Seven cells, the last two being the ROI 95% bounds, matching the last seven headers of both
  // walk-forward tables.
  return {table.cell(BacktestResults::kRacesBet, kind),
          table.cell(BacktestResults::kRacesWon, kind),
          table.cell(BacktestResults::kDollarsBet, kind),
          table.cell(BacktestResults::kDollarsWon, kind),
          table.cell(BacktestResults::kPercentROI, kind),
          table.cell(BacktestResults::kRoiLow, kind),
          table.cell(BacktestResults::kRoiHigh, kind)};
}

void printWalkForward(std::ostream& out, const WalkForwardResult& walk,
                      const std::map<std::int64_t, RaceWhen>& calendar, bool csv) {
  // A RaceID missing from the calendar gives an empty date cell rather than failing.
  const auto dateOf = [&calendar](std::int64_t raceID) {
    const auto when = calendar.find(raceID);
    return when == calendar.end() ? std::string() : when->second.date;
  };
  TextGrid blocks = {{"Block", "Races", "First date", "Last date", "Kind", "Set (S/B/C/Cl/T)",
                      "ROI before", "# Races Bet", "# Races Won", "$ Bet", "$ Won", "% ROI",
                      "ROI 95% low", "ROI 95% high"}};
  for (std::size_t b = 0; b < walk.blocks.size(); ++b) {
    const WalkForwardBlock& block = walk.blocks[b];
    const std::vector<std::string> head = {std::to_string(b + 1), std::to_string(block.count),
                                           dateOf(block.firstRaceID), dateOf(block.lastRaceID)};
    // A block used only for tuning gets one row, padded with empty cells to the header's width.
    if (!block.bet) {
      std::vector<std::string> row = head;
      row.push_back("(tuning only)");
      row.resize(blocks[0].size());
      blocks.push_back(std::move(row));
      continue;
    }
    // block.chosen, chosenROI and results are all indexed by k in the order of kWalkForwardSets,
    // giving one row per set.
    for (std::size_t k = 0; k < kWalkForwardSets.size(); ++k) {
      const BacktestKind kind = BestValues::kindOf(kWalkForwardSets[k]);
      std::vector<std::string> row = head;
      row.push_back(infoOf(kind).header);
      row.push_back(weightsText(block.chosen[k]));
      row.push_back(block.chosenROI[k]);
      for (std::string& cell : kindCells(block.results[k], kind)) row.push_back(std::move(cell));
      blocks.push_back(std::move(row));
    }
  }
  // Totals over all bet blocks, one row per walk-forward set.
  TextGrid chained = {{"Chained", "# Races Bet", "# Races Won", "$ Bet", "$ Won", "% ROI",
                       "ROI 95% low", "ROI 95% high"}};
  for (std::size_t k = 0; k < kWalkForwardSets.size(); ++k) {
    const BacktestKind kind = BestValues::kindOf(kWalkForwardSets[k]);
    std::vector<std::string> row = {infoOf(kind).header};
    for (std::string& cell : kindCells(walk.chained[k], kind)) row.push_back(std::move(cell));
    chained.push_back(std::move(row));
  }
  out << '\n';
  if (csv) {
    printCsv(out, blocks);
    out << '\n';
    printCsv(out, chained);
    return;
  }
  printGrid(out, blocks, {0});
  out << '\n';
  printGrid(out, chained, {0});
}

void writeReturns(const std::string& file, const std::vector<RaceReturn>& rows,
                  const std::map<std::int64_t, RaceWhen>& calendar) {
  TextGrid grid = {
      {"RaceID", "Date", "TimeOfDay", "RaceNumber", "Kind", "Picks", "Stake", "Return"}};
  for (const RaceReturn& r : rows) {
    const auto when = calendar.find(r.raceID);
    // A race missing from the calendar gets a default RaceWhen. A race number of 0 is written as
    // an empty cell.
    const RaceWhen none;
    const RaceWhen& w = when == calendar.end() ? none : when->second;
    const BacktestKind kind = r.kind;
    grid.push_back({std::to_string(r.raceID), w.date, w.timeOfDay,
                    w.raceNumber ? std::to_string(w.raceNumber) : std::string(),
                    infoOf(kind).frameCaption, r.picks, ShortestText15(r.stake),
                    FormatFixed(static_cast<double>(r.returnCents) / 100, 2)});
  }
  // An existing file is truncated; binary mode keeps the line endings exactly as printCsv writes
  // them.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) throw CommandFailed("Cannot write " + file + ".");
  printCsv(out, grid);
  // Flushing before the second check makes a write that fails after the open also throw.
  out.flush();
  if (!out) throw CommandFailed("Cannot write " + file + ".");
}

void runBacktest(CliContext& ctx, const BacktestOptions& o, bool selective) {
  Session& s = ctx.openSession();
  const RaceSpan span = ReadRaceSpan(*s.db->dbTrack);
  const BacktestForm form = formOf(o, span, selective);
  Backtest backtest;
  // The message count taken before StartBacktest tells a refusal that was already reported (empty
  // message) apart from a cancelled question (a message with advice).
  const int told = ctx.port().messagesShown();
  auto prepared = backtest.StartBacktest(form, s.settings, ctx.port());
  // Refused parameters are told already; a question answered No (or with no answer at the end
  // of the input) is not.
  if (!prepared)
    throw CommandFailed(ctx.port().messagesShown() > told
                            ? ""
                            : "The backtest was cancelled; nothing was run.  Answer y, or give "
                              "--yes, to run it.");
  // Read before *prepared is moved into LaunchBacktest.
  const std::int64_t iterations = prepared->parameters.combinations();
  const std::unique_ptr<BacktestRun> run =
      backtest.LaunchBacktest(std::move(*prepared), s.settings, ctx.port(), o.threads);
  {
    // Scoped so that the job, the watch and the interrupt handling all end, and the progress line
    // is cleared, before any result is printed.
    InterruptStops stops;
    RunWatch watch(ctx, s, *run);
    auto job = s.jobs.start(kBacktestJob, watch);
    // Only one job at a time may work on the track's database.
    if (!job) throw CommandFailed("Other work is running on the track's database.");
    // Each worker asks the session for its own read-only connection through this callable.
    run->run(*job, [&s] { return s.readOnlyConnection(); });
  }
  const BacktestOutcome& outcome = run->outcome();
  // A failed run throws before EndBacktest, so its outcome is never printed.
  if (outcome.failure) throw CommandFailed(*outcome.failure);
  backtest.EndBacktest(*run);
  printOutcome(ctx.out, backtest, outcome, o.csv);
  if (!outcome.luckNote.empty()) ctx.err << outcome.luckNote << std::endl;
  // Returns and walk-forward are computed only after a run that was not stopped, and only when
  // asked for.
  if (outcome.stopped || (o.walkForward == 0 && o.returnsFile.empty())) return;
  const WeightSweep& sweep = run->sweep();
  const BacktestParameters& p = sweep.parameters();
  const std::map<std::int64_t, RaceWhen> calendar = ReadRaceCalendar(*s.db->dbTrack, p.from, p.to);
  const RaceOrders orders = ReadRaceOrders(*s.db->dbTrack);
  if (!o.returnsFile.empty()) {
    // Only the first sweepRaces() races of the sweep are scored here, put in race order and bet
    // with the weights shown in the table.
    const std::span<const RaceFacts> swept(sweep.races().data(),
                                           static_cast<std::size_t>(p.sweepRaces()));
    const std::vector<RaceFacts> ordered = InRaceOrder(swept, orders);
    writeReturns(o.returnsFile,
                 RaceReturns(ordered, outcome.shownWeights, p.rules, CustomBet(p.customPattern)),
                 calendar);
  }
  if (o.walkForward > 0) {
    // The walk-forward uses all of the sweep's races, in race order.
    const std::vector<RaceFacts> ordered = InRaceOrder(sweep.races(), orders);
    printWalkForward(ctx.out, WalkForward(ordered, o.walkForward, p), calendar, o.csv);
  }
  if (outcome.stopped)
    ctx.err << "Backtest stopped after " << outcome.completedIterations << " of " << iterations
            << " iterations." << std::endl;
}

}  // namespace

// The options record is shared with the callback, which keeps it alive until parsing writes into
// it and the command runs.
void addBacktestCommands(CLI::App& app, CliContext& ctx) {
  auto o = std::make_shared<BacktestOptions>();
  auto* cmd = app.add_subcommand(
      "backtest",
      "Replay past races, score the ten bet kinds against the stored payouts and sweep the "
      "factor weights; prints the results table and the six best weight sets");
  cmd->add_option("--from", o->from, "First RaceID (default: the last RaceID - 1000, at least 1)");
  cmd->add_option("--to", o->to, "Last RaceID (default: the last stored)");
  std::vector<CLI::Option*> ranges;
  for (std::size_t f = 0; f < kSweepFactors; ++f) {
    // The defaults in the help text come from a default BacktestForm, so they match what formOf
    // leaves in place.
    const FactorBoxes& d = BacktestForm().factors[f];
    ranges.push_back(cmd->add_option(kRangeFlags[f], o->ranges[f],
                                     std::string(kSweepFactorNames[f]) +
                                         " weight MIN:MAX:STEP (default " + d.minimum + ":" +
                                         d.maximum + ":" + d.step + ")"));
  }
  auto* single = cmd->add_flag("--single", o->single,
                               "One pass with the track's 545/550-yard weights instead of a sweep");
  // --single cannot be combined with any range flag.
  for (CLI::Option* range : ranges) single->excludes(range);
  // expected(0, …) lets --selective appear with no rules; the callback then detects it by count
  // rather than by its values.
  cmd->add_option("--selective", o->selective,
                  "Selective Bet, with rules RULE=V or RULE=V1,...,V10 (low-pr, high-pr, "
                  "low-odds, high-odds); no rule bets every race")
      ->expected(0, CLI::detail::expected_max_vector_size);
  cmd->add_option("--multiple", o->multiple,
                  "Bet multiple: one value for every kind or ten values, one per kind");
  cmd->add_option("--custom", o->custom, "Custom bet pattern (default 123/123/12345)");
  cmd->add_option("--out-of-sample", o->outOfSample,
                  "Sweep on the earlier races and score the best sets on the later PERCENT of "
                  "the range");
  cmd->add_option("--threads", o->threads, "Worker threads (default: one per core)");
  auto* walkForward =
      cmd->add_option(
             "--walk-forward", o->walkForward,
             "Split the range into N blocks in race order; for each block from the second, "
             "bet the best Win, Place and Show ROI sets of a sweep on the blocks before it, "
             "then print the chained totals")
          ->check(CLI::Range(2, 1000));
  // Walk-forward and out-of-sample split the race range differently, so CLI11 rejects giving both.
  walkForward->excludes("--out-of-sample");
  cmd->add_option("--returns", o->returnsFile,
                  "Write one row per race and kind (RaceID, date, time of day, race number, "
                  "picks, stake, return) of the table shown to FILE.csv");
  cmd->add_flag("--csv", o->csv, "Comma-separated values");
  // A --selective given with no values still counts, and that count is what turns Selective Bet
  // on.
  cmd->callback([&ctx, o, cmd] { runBacktest(ctx, *o, cmd->count("--selective") > 0); });
}

}  // namespace korvane
