/*
 * Registers "stats" with four subcommands and the top-level "create". The stats subcommands
 * compute tables from the open track database and print them as aligned grids. "kennels" can also
 * store the ratings, and "save-adjust" stores the post time differences as speed adjustments.
 * "create" builds a track's database through StartFill, with its reports routed through
 * CreationReports while the fill runs.
 */
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "cli/CliContext.h"
#include "cli/Commands.h"
#include "cli/ForwardingPort.h"
#include "cli/TextTables.h"
#include "core/app/TrackCreation.h"
#include "core/db/DatabaseLifecycle.h"
#include "core/stats/GradeTimes.h"
#include "core/stats/KennelStats.h"
#include "core/stats/PostBias.h"
#include "core/stats/PostStatistics.h"
#include "core/stats/SpeedAdjustments.h"

namespace korvane {

namespace {

using Grid = TextGrid;

// Removes every carriage return, so "\r\n" breaks become plain "\n".
std::string withPlainLineBreaks(std::string text) {
  std::erase(text, '\r');
  return text;
}

// The creation's reports at a terminal: the days of the fill run on one live line, each step
// of the creation gets a line of its own on the output.
class CreationReports : public ForwardingPort {
 public:
  // The live line is cleared only when the error stream is a terminal.
  explicit CreationReports(CliContext& ctx)
      : ForwardingPort(ctx.port()), ctx_(ctx), interactive_(isatty(STDERR_FILENO) != 0) {}

  // A "Downloading …" status gets the counter from the last progress call. For example, after
  // progress(4, 180) it becomes "[5/180] Downloading …" on the live line. Any other status clears
  // the live line with CR and ESC[K, at a terminal only, then gets its own line on the output
  // stream.
  void status(std::string_view text) override {
    if (text.starts_with("Downloading ")) {
      ForwardingPort::status("[" + std::to_string(day_ + 1) + "/" + std::to_string(days_) + "] " +
                             std::string(text));
      return;
    }
    if (interactive_) ctx_.err << "\r\x1b[K" << std::flush;
    ctx_.out << text << std::endl;
  }
  // Progress is only stored for the next "Downloading" status, never forwarded.
  void progress(int value, int maximum) override {
    day_ = value;
    days_ = maximum;
  }

 private:
  CliContext& ctx_;
  bool interactive_;
  int day_ = 0;
  int days_ = 0;
};

void createTrack(CliContext& ctx) {
  // A database that exists and whose creation is finished is refused before anything is changed.
  Session& s = ctx.claimedSession();
  // A creation that was stopped part way is completed; a finished database is never touched.
  if (std::filesystem::exists(s.trackDatabaseFile()) && !creationUnfinished(s.paths, s.track()))
    throw CommandFailed("The race database for " + s.TrackName + " already exists (" +
                        s.trackDatabaseFile().string() + "); nothing changed.");
  CreationReports reports(ctx);
  const CreationResult result = [&] {
    // The reports port is installed only while StartFill runs.
    ScopedPort reporting(s, reports);
    return StartFill(s, FetchPage);
  }();
  // Any outcome other than Created fails with no text, and the database is not closed here.
  if (result.outcome != CreationOutcome::Created) throw CommandFailed("");
  closeDatabase(s);
  ctx.out << "Created " << s.trackDatabaseFile().string() << ", "
          << s.paths.trackBackup(s.track()).string() << " and " << s.handicapFile().string()
          << std::endl;
}

}  // namespace

void addStatsCommands(CLI::App& app, CliContext& ctx) {
  auto* stats = app.add_subcommand("stats", "Track statistics from the track database");
  stats->require_subcommand(1);

  stats->add_subcommand("avg-times", "Average winning times by grade and statistics by post")
      ->callback([&ctx] {
        Session& s = ctx.openSession();
        Database& db = *s.db->dbTrack;
        // The two grids are separated by a blank line.
        printGrid(ctx.out, toGrid(ComputeGradeTimes(db, s.track()).cells));
        ctx.out << '\n';
        printGrid(ctx.out, toGrid(ComputePostStatistics(db, s.track()).cells));
      });

  stats->add_subcommand("post-bias", "Average running positions by post")->callback([&ctx] {
    Session& s = ctx.openSession();
    printGrid(ctx.out, toGrid(ComputePostBias(*s.db->dbTrack).cells));
    // The label text is printed without carriage returns under the grid.
    ctx.out << '\n' << withPlainLineBreaks(PostBiasLabelText()) << std::endl;
  });

  auto save = std::make_shared<bool>(false);
  auto* kennels = stats->add_subcommand("kennels", "Results and ratings of every kennel");
  kennels->add_flag("--save", *save, "Store the ratings in the database, as the window does");
  kennels->callback([&ctx, save] {
    Session& s = ctx.openSession();
    const KennelStats result = ComputeKennelStats(*s.db->dbTrack);
    // The stored rating column is hidden in the window and left out here.
    const auto visible = [](const std::array<std::string, KennelRow::kColumns>& cells) {
      std::vector<std::string> row;
      // Drops only the kStoredRating column, from the headers and from each row alike.
      for (std::size_t c = 0; c < cells.size(); ++c)
        if (c != KennelRow::kStoredRating) row.push_back(cells[c]);
      return row;
    };
    Grid grid = {visible(result.headers)};
    for (const KennelRow& row : result.rows) grid.push_back(visible(row.cells()));
    // Column 1 is left-aligned; the other columns follow printGrid's rule.
    printGrid(ctx.out, grid, {1});
    if (*save) {
      // The ratings are stored and the database is closed only with --save.
      SaveKennelRatings(*s.db, result.rows);
      closeDatabase(s);
    }
  });

  stats->add_subcommand("save-adjust", "Save the time differences by post as the speed adjustments")
      ->callback([&ctx] {
        Session& s = ctx.openSession();
        // A false return fails with no text of its own.
        if (!SaveSpeedAdjustments(s, ComputePostStatistics(*s.db->dbTrack, s.track())))
          throw CommandFailed("");
      });

  app.add_subcommand("create",
                     "Create the track's database on first use: copy the templates, fill the "
                     "last 180 days of results, rate the kennels and save the speed adjustments")
      ->callback([&ctx] { createTrack(ctx); });
}

}  // namespace korvane
