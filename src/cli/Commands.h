#pragma once

#include <CLI/CLI.hpp>

namespace korvane {

class CliContext;

// Each group of commands adds its subcommands to the application. A command's callback
// throws CommandFailed to refuse with the program's message.
void addTrackCommands(CLI::App& app, CliContext& ctx);
void addSettingsCommands(CLI::App& app, CliContext& ctx);
void addResultsCommands(CLI::App& app, CliContext& ctx);
void addHandicapCommands(CLI::App& app, CliContext& ctx);
void addStatsCommands(CLI::App& app, CliContext& ctx);
void addBacktestCommands(CLI::App& app, CliContext& ctx);
void addBetsCommands(CLI::App& app, CliContext& ctx);
void addChancesCommands(CLI::App& app, CliContext& ctx);
void addToteCommands(CLI::App& app, CliContext& ctx);

}  // namespace korvane
