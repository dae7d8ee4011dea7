/*
 * Builds the CLI11 application: global options bound to fields of a CliContext, then every command
 * group. It then names each subcommand for the track's lock file, parses the command line, and
 * turns each kind of exception into an exit code. Command callbacks run inside parse, so their
 * failures are caught here too.
 */
#include "cli/CliApp.h"

#include <ostream>

#include "cli/CliContext.h"
#include "cli/Commands.h"
#include "core/base/NumberedError.h"

namespace korvane {

namespace {

// Each command, as it is met on the command line, adds its name to the context's: the track's
// lock file then tells another program which command holds the track.
void nameCommands(CLI::App& app, CliContext& ctx) {
  // This walks every subcommand at every depth by recursion. "bets add" leaves ctx.command as "
  // bets add", which session() appends to "korvane-cli".
  for (CLI::App* sub : app.get_subcommands([](CLI::App*) { return true; })) {
    sub->preparse_callback([&ctx, sub](std::size_t) { ctx.command += " " + sub->get_name(); });
    nameCommands(*sub, ctx);
  }
}

}  // namespace

int runCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
           std::istream& in) {
  CliContext ctx(out, err, in);
  CLI::App app{"Korvane from the shell: the jobs of the program on the same track database.",
               "korvane-cli"};
  // A bare "korvane-cli" with no command is a usage error.
  app.require_subcommand(1);
  // Makes every option's default appear in the help text.
  app.option_defaults()->always_capture_default();
  app.add_option("--home", ctx.homeOption,
                 "Application home (default: KORVANE_HOME, the program's folder when laid out "
                 "as a home, else ~/.local/share/korvane)");
  app.add_option("--track", ctx.trackOption, "Track: 0-3 or its name")->capture_default_str();
  app.add_option("--today", ctx.todayOption, "The date taken as today, M/D/YYYY");
  app.add_flag("--yes", ctx.yes, "Answer Yes/OK to every question");
  // Declared after --home, so that the home it names follows a --home given anywhere.
  app.set_version_flag(
      "--version", [&ctx] { return ctx.versionText(); },
      "Print the version and the application home, and exit");
  app.footer(
      "Application home:\n"
      "  The folder of Data/, Settings/, Picks/, Pictures/, help/ and settings.ini: --home, else "
      "KORVANE_HOME, else the program's own folder when it is writable and holds Data/ and "
      "Settings/, else $XDG_DATA_HOME/korvane (by default ~/.local/share/korvane), made and "
      "filled from the shipped files on first use.\n"
      "\n"
      "Exit codes:\n"
      "  0    done\n"
      "  1    refused or failed (the program's message on stderr)\n"
      "  2    bad usage");
  // Checked as a whole number from 0 to 86400; 0, the default, refuses at once.
  app.add_option("--wait", ctx.waitSeconds,
                 "Seconds to wait while another program works on the track (default: refuse at "
                 "once)")
      ->check(wholeRange(0, 86400, "a number of seconds"));

  addTrackCommands(app, ctx);
  addSettingsCommands(app, ctx);
  addResultsCommands(app, ctx);
  addHandicapCommands(app, ctx);
  addStatsCommands(app, ctx);
  addBacktestCommands(app, ctx);
  addBetsCommands(app, ctx);
  addChancesCommands(app, ctx);
  addToteCommands(app, ctx);
  // Must follow every add*Commands call, or the later subcommands would get no naming callback.
  nameCommands(app, ctx);

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    out << app.help();
    return 0;
  } catch (const CLI::CallForVersion& e) {
    out << e.what() << std::endl;
    return 0;
  } catch (const CLI::ParseError& e) {
    err << e.what() << "\n"
        << "Run with --help for more information." << std::endl;
    return 2;
  } catch (const CommandFailed& e) {
    // An empty text: the program has already said why.
    if (*e.what()) err << e.what() << std::endl;
    return 1;
  } catch (const NumberedError& e) {
    // A NumberedError is printed as its number on one line and its description on the next.
    err << e.number() << "\n" << e.description() << std::endl;
    return 1;
  } catch (const std::exception& e) {
    err << e.what() << std::endl;
    return 1;
  }
  return 0;
}

}  // namespace korvane
