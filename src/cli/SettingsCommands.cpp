/*
 * Registers "settings get" and "settings set", which read and write keys of the handicapping
 * section in the track's settings file. A key must be one of handicapKeys, compared without regard
 * to case. The file must already exist, and "set" checks the value with IsValidHandicapValue
 * before writing. Both subcommands store their arguments in one shared pair of strings.
 */
#include <filesystem>
#include <memory>
#include <ostream>

#include "cli/CliContext.h"
#include "cli/Commands.h"
#include "core/base/HandicapSettings.h"
#include "core/base/IniFile.h"
#include "core/base/Text.h"

namespace korvane {

namespace {

// Uses the session only for the track's name, index and file path; no database is opened.
std::filesystem::path existingHandicapFile(CliContext& ctx) {
  Session& s = ctx.session();
  const auto file = s.handicapFile();
  if (!std::filesystem::exists(file))
    throw CommandFailed("The settings of " + s.TrackName + " do not exist yet (" + file.string() +
                        ").  Run 'korvane-cli --track " + std::to_string(s.TrackIndex) +
                        " init' first.");
  return file;
}

void requireKnownKey(const std::string& key) {
  for (const std::string& k : handicapKeys()) {
    // A case-insensitive match, so "speedweight5" passes; the key is then used exactly as typed.
    if (equalsNoCase(k, key)) return;
  }
  throw CommandFailed("'" + key + "' is not a handicapping setting.");
}

}  // namespace

void addSettingsCommands(CLI::App& app, CliContext& ctx) {
  auto* settings =
      app.add_subcommand("settings", "Read or change the track's handicapping settings");
  settings->require_subcommand(1);

  // "get" and "set" bind their KEY option to the same string; only one subcommand runs per call,
  // so they never compete for it.
  auto args = std::make_shared<std::pair<std::string, std::string>>();
  std::string& key = args->first;
  std::string& value = args->second;
  auto* get = settings->add_subcommand("get", "Print the value of a setting");
  get->add_option("KEY", key, "Setting key, e.g. NUMBEROFRACES")->required();
  get->callback([&ctx, args] {
    const std::string& key = args->first;
    requireKnownKey(key);
    // The key is checked before the file, so an unknown key is reported even when the settings
    // file is missing.
    ctx.out << ReadIni(kHandicapSection, key, existingHandicapFile(ctx)) << std::endl;
  });

  auto* set = settings->add_subcommand("set", "Change a setting");
  set->add_option("KEY", key, "Setting key, e.g. SPEEDWEIGHT5")->required();
  set->add_option("VALUE", value, "The new value")->required();
  set->callback([&ctx, args] {
    const auto& [key, value] = *args;
    requireKnownKey(key);
    // The value is checked before the file's existence, and nothing is written when the value is
    // invalid.
    if (!IsValidHandicapValue(key, value))
      throw CommandFailed("'" + value + "' is not a valid value for " + key + ".");
    const auto file = existingHandicapFile(ctx);
    // A false return from WriteIni fails the command and names the file.
    if (!WriteIni(kHandicapSection, key, value, file))
      throw CommandFailed("Could not write " + file.string() + ".");
  });
}

}  // namespace korvane
