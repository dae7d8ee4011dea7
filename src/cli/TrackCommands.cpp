/*
 * Registers the "init" subcommand. Its callback has initTrackFiles create the claimed session's
 * track database and handicap settings where they are absent, then reports each file kept aside,
 * then each file created or a note that nothing changed.
 */
#include <ostream>

#include "cli/CliContext.h"
#include "cli/Commands.h"
#include "core/app/TrackFiles.h"

namespace korvane {

void addTrackCommands(CLI::App& app, CliContext& ctx) {
  auto* init = app.add_subcommand(
      "init", "Create the track's database and handicap settings from the templates where absent");
  init->callback([&ctx] {
    Session& s = ctx.claimedSession();
    const MadeTrackFiles made = initTrackFiles(s.paths, s.track());
    for (const KeptAside& kept : made.keptAside)
      ctx.out << "Kept " << kept.from.string() << " as " << kept.to.string() << std::endl;
    // An empty created list means every file was already there, so this note is printed in place
    // of any "Created" line.
    if (made.created.empty()) {
      ctx.out << s.TrackName << ": the race database and settings already exist; nothing changed."
              << std::endl;
    }
    for (const auto& file : made.created) ctx.out << "Created " << file.string() << std::endl;
  });
}

}  // namespace korvane
