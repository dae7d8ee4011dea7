/*
 * Registers "results" with four subcommands: download, catch-up, fill and refresh. Each opens the
 * session and drives a ResultsDownloader. It reads lastOutcome and lastReport before closing the
 * database, then turns the outcome into success or a CommandFailed. An empty CommandFailed adds no
 * text of its own. "refresh" answers the downloader's questions through a chain of ports:
 * FewerDatesPort always, and KeepBetsPort in front of it with --keep-bets. The chain is installed
 * on the session with ScopedPort.
 */
#include <ostream>

#include "cli/CliContext.h"
#include "cli/Commands.h"
#include "cli/ForwardingPort.h"
#include "core/base/NumberedError.h"
#include "core/db/DatabaseLifecycle.h"
#include "core/results/ResultsDownloader.h"

namespace korvane {

namespace {

// Answers the bet question of the refresh with No, and passes everything else on.
class KeepBetsPort : public ForwardingPort {
 public:
  using ForwardingPort::ForwardingPort;
  // Matches only this exact question text; any other wording is passed on to the wrapped port.
  Answer ask(std::string_view t, Buttons b, Icon i, std::string_view title) override {
    if (t == "Would you like to erase all your Bet History also?") return Answer::No;
    return ForwardingPort::ask(t, b, i, title);
  }
};

// Answers No to replacing the database with a refreshed one that holds fewer dates, unless the
// person asked for that beforehand: --yes alone does not give races away.
class FewerDatesPort : public ForwardingPort {
 public:
  FewerDatesPort(UserPort& next, bool accept) : ForwardingPort(next), accept_(accept) {}
  Answer ask(std::string_view t, Buttons b, Icon i, std::string_view title) override {
    // A prefix match, so the question's variable ending does not matter. The question and its
    // answer are echoed through message(), for example "… [No: --accept-fewer-dates replaces it]",
    // so the output shows what was decided.
    if (t.starts_with(kRefreshSmallerQuestionStart)) {
      message(std::string(t) + (accept_ ? " [Yes]" : " [No: --accept-fewer-dates replaces it]"),
              Icon::None);
      return accept_ ? Answer::Yes : Answer::No;
    }
    return ForwardingPort::ask(t, b, i, title);
  }

 private:
  bool accept_;
};

}  // namespace

void addResultsCommands(CLI::App& app, CliContext& ctx) {
  auto* results = app.add_subcommand("results", "Download result charts into the track database");
  // Exactly one of the subcommands must be given.
  results->require_subcommand(1);

  // Shared with the callback so it reads the parsed date after CLI11 has filled it in.
  auto date = std::make_shared<std::string>();
  auto* download = results->add_subcommand("download", "Download the results of one past date");
  download->add_option("--date", *date, "The date, M/D/YYYY")->required();
  download->callback([&ctx, date] {
    const auto d = CalendarDate::parse(*date);
    if (!d) throw CommandFailed("'" + *date + "' is not a date (M/D/YYYY).");
    Session& s = ctx.openSession();
    ResultsDownloader downloader(s);
    // The date must be set before Download, which fetches only that date.
    downloader.Calendar1 = *d;
    downloader.Download();
    // The outcome and the report are read before closeDatabase, and the database is closed whether
    // the download succeeded or not, before any throw.
    const auto outcome = downloader.lastOutcome();
    const bool cardsLeftOut = !downloader.lastReport().cardsLeftOut.empty();
    closeDatabase(s);
    if (outcome != ResultsDownloader::Outcome::Stored) throw CommandFailed("");
    // The summary is printed even when a card was left out; the failure for that comes after it.
    ctx.out << dateStoredText(downloader.lastReport().racesStored, *d)
            << readingNotesText(downloader.lastReport()) << std::endl;
    // A card of the date was not stored: the job is not done (the message named it).
    if (cardsLeftOut) throw CommandFailed("");
  });

  auto* catchUp =
      results->add_subcommand("catch-up", "Download every day missing since the last stored race");
  catchUp->callback([&ctx] {
    Session& s = ctx.openSession();
    ResultsDownloader downloader(s);
    // Fetches every day from the last stored race up to now.
    downloader.AutoUpdateDatabase();
    const auto outcome = downloader.lastOutcome();
    const bool cardsLeftOut = !downloader.lastReport().cardsLeftOut.empty();
    closeDatabase(s);
    // A card left out fails the command whatever the outcome was.
    if (cardsLeftOut) throw CommandFailed("");
    // Stopped for want of a connection: the days it could not fetch are still missing.
    if (outcome == ResultsDownloader::Outcome::NoConnection ||
        outcome == ResultsDownloader::Outcome::Busy)
      throw CommandFailed("");
  });

  // Defaults to 180 days; the check below accepts 1 to 3650, and --help shows the default.
  auto days = std::make_shared<int>(180);
  auto* fill = results->add_subcommand(
      "fill", "Fill the database with the last days of results, as a new database is filled");
  fill->add_option("--days", *days, "How many days back")
      ->check(CLI::Range(1, 3650))
      ->capture_default_str();
  fill->callback([&ctx, days] {
    Session& s = ctx.openSession();
    ResultsDownloader downloader(s);
    downloader.fillDays = *days;
    // Set only for the Download and cleared on both the error path and the normal path.
    s.FillingDatabase = true;
    try {
      downloader.Download();
    } catch (const NumberedError& e) {
      // A full or failing disk: the days stored before it stay stored, and the person learns
      // which they are.
      s.FillingDatabase = false;
      // On a NumberedError the summary of what was stored is printed first, then the database is
      // abandoned rather than closed.
      ctx.out << fillSummaryText(downloader.lastReport()) << std::endl;
      abandonDatabase(s);
      throw CommandFailed(std::to_string(e.number()) + "\n" + e.description() +
                          "\nThe fill stopped there; what it stored before (above) is kept.  "
                          "Run it again once the cause is mended: it passes over the dates "
                          "already stored.");
    }
    s.FillingDatabase = false;
    const auto outcome = downloader.lastOutcome();
    ctx.out << fillSummaryText(downloader.lastReport()) << std::endl;
    const bool cardsLeftOut = !downloader.lastReport().cardsLeftOut.empty();
    closeDatabase(s);
    // Only NoConnection gets its own message here, and Busy is not checked. A left-out card still
    // fails after it.
    if (outcome == ResultsDownloader::Outcome::NoConnection)
      throw CommandFailed("Some days could not be downloaded.  Check your internet connection.");
    if (cardsLeftOut) throw CommandFailed("");
  });

  auto keepBets = std::make_shared<bool>(false);
  auto* refresh = results->add_subcommand("refresh", "Erase the race database and fill it again");
  refresh->add_flag("--keep-bets", *keepBets, "Answer No to erasing the bet history");
  auto acceptFewer = std::make_shared<bool>(false);
  refresh->add_flag("--accept-fewer-dates", *acceptFewer,
                    "Replace the database even when the refreshed one holds fewer dates");
  refresh->callback([&ctx, keepBets, acceptFewer] {
    Session& s = ctx.openSession();
    // FewerDatesPort always wraps the console port; KeepBetsPort wraps FewerDatesPort, so its
    // unhandled questions still reach the fewer-dates check.
    FewerDatesPort fewer(ctx.port(), *acceptFewer);
    KeepBetsPort keeping(fewer);
    const auto outcome = [&] {
      // The cast gives both branches the common type UserPort&, since the two ports are sibling
      // classes. The ScopedPort and the downloader live only inside this lambda.
      ScopedPort asked(s, *keepBets ? static_cast<UserPort&>(keeping) : fewer);
      ResultsDownloader downloader(s);
      return downloader.RefreshDB();
    }();
    // Only MustEnd counts as success, and then the database is not closed here. Any other outcome
    // closes it and fails with no text.
    if (outcome != ResultsDownloader::RefreshOutcome::MustEnd) {
      closeDatabase(s);
      throw CommandFailed("");
    }
  });
}

}  // namespace korvane
