#include "cli/CliApp.h"

#include <ostream>

#include "cli/CliContext.h"
#include "cli/Commands.h"
#include "core/base/NumberedError.h"

namespace korvane {

int runCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
           std::istream& in) {
  CliContext ctx(out, err, in);
  CLI::App app{"Korvane from the shell: the jobs of the program on the same track database.",
               "korvane-cli"};
  app.require_subcommand(1);
  app.option_defaults()->always_capture_default();
  app.add_option("--home", ctx.homeOption,
                 "Application home (default: KORVANE_HOME or the program's folder)");
  app.add_option("--track", ctx.trackOption, "Track: 0-3 or its name")->capture_default_str();
  app.add_option("--today", ctx.todayOption, "The date taken as today, M/D/YYYY");
  app.add_flag("--yes", ctx.yes, "Answer Yes/OK to every question");

  addTrackCommands(app, ctx);
  addSettingsCommands(app, ctx);
  addResultsCommands(app, ctx);
  addHandicapCommands(app, ctx);
  addStatsCommands(app, ctx);
  addBetsCommands(app, ctx);

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    out << app.help();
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
    err << e.number() << "\n" << e.description() << std::endl;
    return 1;
  } catch (const std::exception& e) {
    err << e.what() << std::endl;
    return 1;
  }
  return 0;
}

}  // namespace korvane
