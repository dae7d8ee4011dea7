// korvane-tracksim: the simulated web site of the four tracks, served over HTTP or written to a
// folder.

#include <pthread.h>
#include <signal.h>

#include <CLI/CLI.hpp>
#include <cstdio>
#include <optional>
#include <string>

#include "MarketReport.h"
#include "SiteServer.h"
#include "SiteWriter.h"
#include "TrackSim.h"

using korvane::tracksim::Date;
using korvane::tracksim::MarketReport;
using korvane::tracksim::SiteServer;
using korvane::tracksim::SiteWriter;
using korvane::tracksim::TrackSim;

namespace {

// Converts M/D/YYYY text through Date::parseMdy; a parse failure throws CLI::ValidationError
// naming the option, which main's CLI::Error handler reports through app.exit.
Date parseDateOption(const std::string& text, const char* option) {
  const std::optional<Date> d = Date::parseMdy(text);
  if (!d) throw CLI::ValidationError(option, "expected a date as M/D/YYYY, got " + text);
  return *d;
}

// Runs the HTTP site until SIGINT or SIGTERM arrives, returning 1 if the address cannot be bound
// and 0 after a clean stop.
int serve(const TrackSim& sim, const std::string& bind, int port, std::optional<Date> today) {
  // SIGINT and SIGTERM stop the server cleanly; one thread waits for them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  // The mask is set before the server exists, so any threads it starts later inherit the blocked
  // signals and only the sigwait below receives them.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  SiteServer server(sim, today);
  if (!server.bind(bind, port)) {
    std::fprintf(stderr, "korvane-tracksim: cannot listen on %s:%d\n", bind.c_str(), port);
    return 1;
  }
  server.start();
  // Prints server.port() rather than the requested port, and the system date when no fixed today
  // was given.
  std::printf("korvane-tracksim: serving the four tracks on http://%s:%d (seed %llu, today %s)\n",
              bind.c_str(), server.port(), static_cast<unsigned long long>(sim.seed()),
              today ? today->mdy().c_str() : "the system date");
  std::fflush(stdout);
  int signal = 0;
  // Blocks this thread until one of the two stop signals is pending; the signal number itself is
  // not used.
  sigwait(&stopSignals, &signal);
  server.stop();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Simulated web site of the four greyhound tracks: result charts and programs"};
  int port = 8642;
  std::string bind = "127.0.0.1";
  std::uint64_t seed = 1;
  std::string today;
  std::string folder;
  // -1 marks that --track was not given, which the check after parsing relies on.
  int track = -1;
  std::string from;
  std::string to;
  bool truth = false;
  bool marketReport = false;
  app.add_option("--port", port, "TCP port to serve on")->capture_default_str();
  app.add_option("--bind", bind, "address to listen on")->capture_default_str();
  app.add_option("--seed", seed, "seed of the simulated racing")->capture_default_str();
  app.add_option("--today", today, "the tracks' today, M/D/YYYY (default: the system date)");
  auto* write = app.add_option("--write", folder, "write the pages under DIR instead of serving");
  auto* report = app.add_flag("--market-report", marketReport,
                              "print what the crowd and the tote did over the dates instead of "
                              "serving");
  auto* trackOption = app.add_option("--track", track,
                                     "track to write or report: 0 Derby Lane, 1 Palm Beach, "
                                     "2 Phoenix, 3 Gulf Park")
                          ->check(CLI::Range(0, 3));
  auto* fromOption = app.add_option("--from", from, "first date to write or report, M/D/YYYY");
  auto* toOption = app.add_option("--to", to, "last date to write or report, M/D/YYYY");
  auto* truthFlag = app.add_flag("--truth", truth, "also write the model's record as JSON");
  // Option rules: --truth needs --write, --write and --market-report each need --track, --from and
  // --to, and the two modes exclude each other.
  truthFlag->needs(write);
  write->needs(trackOption, fromOption, toOption);
  write->excludes(report);
  report->needs(trackOption, fromOption, toOption);
  // Returns from main on a parse error or --help, with CLI11's exit code.
  CLI11_PARSE(app, argc, argv);
  // Catches the reverse case: --track, --from or --to given without either mode is rejected with
  // exit code 2.
  if (!marketReport && folder.empty() && (track >= 0 || !from.empty() || !to.empty())) {
    std::fprintf(stderr,
                 "korvane-tracksim: --track, --from and --to go with --write or "
                 "--market-report\n");
    return 2;
  }

  try {
    const TrackSim sim(seed);
    // Checked first, though the exclusion above keeps it from ever meeting --write.
    if (marketReport) {
      const Date first = parseDateOption(from, "--from");
      const Date last = parseDateOption(to, "--to");
      const auto figures = MarketReport::measure(sim, track, first, last);
      std::fputs(MarketReport::render(sim, track, first, last, figures).c_str(), stdout);
      return 0;
    }
    if (!folder.empty()) {
      const Date first = parseDateOption(from, "--from");
      const Date last = parseDateOption(to, "--to");
      const SiteWriter::Summary s = SiteWriter::write(sim, track, first, last, folder, truth);
      std::printf("%d pages and %d truth files written under %s\n", s.pages, s.truthFiles,
                  folder.c_str());
      return 0;
    }
    // An empty --today leaves this unset, so the server uses the system date.
    std::optional<Date> fixedToday;
    if (!today.empty()) fixedToday = parseDateOption(today, "--today");
    return serve(sim, bind, port, fixedToday);
  } catch (const CLI::Error& e) {
    return app.exit(e);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "korvane-tracksim: %s\n", e.what());
    return 1;
  }
}
