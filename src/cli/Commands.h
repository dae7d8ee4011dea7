#pragma once

#include <string>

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

// Checks a whole number against its range, saying what the option takes ("a race number from
// 1 to 99") in place of the parser's bare bounds.
inline CLI::Validator wholeRange(long low, long high, const std::string& what) {
  return CLI::Validator(
      [low, high, what](std::string& text) -> std::string {
        long value = 0;
        if (CLI::detail::lexical_cast(text, value) && value >= low && value <= high) return {};
        return "'" + text + "' is not " + what + " from " + std::to_string(low) + " to " +
               std::to_string(high);
      },
      "INT in [" + std::to_string(low) + " - " + std::to_string(high) + "]");
}

}  // namespace korvane
