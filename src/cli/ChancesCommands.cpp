/*
 * Registers "chances fit" and "chances report" for win chances on the chosen track. "fit" copies
 * its options into a ChanceFitRequest, runs FitWinChances under a kWinChancesJob on the session,
 * and prints the report it returns. "report" prints the report already stored for the track. Both
 * commands print through printReport and run inside withDatabase.
 */
#include <memory>
#include <ostream>
#include <string>

#include "cli/CliContext.h"
#include "cli/Commands.h"
#include "cli/TextTables.h"
#include "core/chances/ChanceJob.h"
#include "core/chances/ChanceStore.h"
#include "core/chances/ChanceTexts.h"

namespace korvane {

namespace {

// from and to are RaceIDs; both options are required.
struct FitOptionsGiven {
  std::int64_t from = 0, to = 0;
  bool withOdds = false;
};

// CSV output gives only the three tables, separated by blank lines. Text output first adds the fit
// summary and, when it is not empty, the left-out line; the calibration table keeps its first two
// columns left-aligned.
void printReport(std::ostream& out, const ChanceReport& report, bool csv) {
  if (csv) {
    printCsv(out, coefficientTable(report.model));
    out << '\n';
    printCsv(out, evaluationTable(report.evaluation));
    out << '\n';
    printCsv(out, calibrationTable(report.evaluation));
    return;
  }
  out << fitSummary(report) << '\n';
  if (const std::string left = leftOutText(report.leftOut); !left.empty()) out << left << '\n';
  out << '\n';
  printGrid(out, coefficientTable(report.model), {0});
  out << '\n';
  printGrid(out, evaluationTable(report.evaluation), {0});
  out << '\n';
  printGrid(out, calibrationTable(report.evaluation), {0, 1});
}

}  // namespace

void addChancesCommands(CLI::App& app, CliContext& ctx) {
  auto* chances = app.add_subcommand(
      "chances", "Win chances fitted from the track's own results, and how well they did");
  chances->require_subcommand(1);

  auto given = std::make_shared<FitOptionsGiven>();
  auto* fit = chances->add_subcommand(
      "fit",
      "Fit the win chances on the earlier 70% of a range of races, score them on the rest and "
      "store them for the track");
  fit->add_option("--from", given->from, "The first RaceID")->required();
  fit->add_option("--to", given->to, "The last RaceID")->required();
  fit->add_flag("--with-odds", given->withOdds,
                "Fit the combined model on the crowd's final odds too (dogs without odds are "
                "left out)");
  fit->callback([&ctx, given] {
    Session& s = ctx.openSession();
    withDatabase(s, [&] {
      ChanceFitRequest request;
      request.from = given->from;
      request.to = given->to;
      request.withOdds = given->withOdds;
      // start gives nothing when other work holds the jobs, and the command then refuses.
      auto job = s.jobs.start(kWinChancesJob, ctx.port());
      if (!job) throw CommandFailed("Other work is running on the track's database.");
      const auto report = FitWinChances(s, *job, request);
      // showReady is called before the result is checked, so the job is marked ready whether the
      // fit succeeded or failed.
      job->showReady();
      // A failed fit carries its own error text, which becomes the refusal.
      if (!report) throw CommandFailed(report.error());
      printReport(ctx.out, *report, false);
      ctx.out << std::flush;
    });
  });

  auto csv = std::make_shared<bool>(false);
  auto* report = chances->add_subcommand("report", "Print the track's stored fit and its scores");
  report->add_flag("--csv", *csv, "Comma-separated values: coefficients, scores, calibration");
  report->callback([&ctx, csv] {
    Session& s = ctx.openSession();
    withDatabase(s, [&] {
      // With no stored report the command refuses and names the track.
      const auto stored = loadChanceReport(*s.db->dbTrack);
      if (!stored)
        throw CommandFailed("No win chances are fitted for " + s.TrackName +
                            ": run 'korvane-cli chances fit' first.");
      printReport(ctx.out, *stored, *csv);
      ctx.out << std::flush;
    });
  });
}

}  // namespace korvane
