#include <ostream>

#include "cli/CliContext.h"
#include "cli/Commands.h"
#include "core/app/TrackFiles.h"

namespace korvane {

void addTrackCommands(CLI::App& app, CliContext& ctx) {
  auto* init = app.add_subcommand(
      "init", "Create the track's database and handicap settings from the templates where absent");
  init->callback([&ctx] {
    Session& s = ctx.session();
    const auto created = initTrackFiles(s.paths, s.track());
    if (created.empty()) {
      ctx.out << s.TrackName << ": the race database and settings already exist; nothing changed."
              << std::endl;
    }
    for (const auto& file : created) ctx.out << "Created " << file.string() << std::endl;
  });
}

}  // namespace korvane
