#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/UserPort.h"

namespace korvane {

// The section of a track's handicap file that holds every handicapping setting.
inline constexpr std::string_view kHandicapSection = "HANDICAP";

// The in-memory handicapping settings of the current track. The initial values are the
// last resort when neither the track's file nor the template has a usable value.
struct HandicapSettings {
  int16_t NumberOfRaces = 10;
  bool UseTroubleRaces = false;
  bool UseSchoolingRaces = false;
  bool UseSpeedAdjustPP = false;
  // Weights of 545/550 yard races (5) and of the longer races (6). The form weights are
  // kept but nothing computes with them.
  double SpeedWeight5 = 10, BreakWeight5 = 5, CloseWeight5 = 5, ClassWeight5 = 5,
         TroubleWeight5 = 3, FormWeight5 = 0;
  double SpeedWeight6 = 10, BreakWeight6 = 4, CloseWeight6 = 6, ClassWeight6 = 5,
         TroubleWeight6 = 3, FormWeight6 = 0;
  int16_t Takeout = 18;
  // Post time adjustments in seconds, as texts: entries 1..8 for posts 1..8 of 545/550 yard
  // races, 9..16 for posts 1..8 of the longer races; [0] is unused.
  std::array<std::string, 17> SpeedAdjustTable = {
      "",      "0.000", "0.000", "0.000", "0.000", "0.000", "0.000", "0.000", "0.000",
      "0.000", "0.000", "0.000", "0.000", "0.000", "0.000", "0.000", "0.000"};
};

// Every key of the handicap section, in the order LoadSettings reads them.
const std::vector<std::string>& handicapKeys();

// True when key is a handicap key (any case) and text converts to its in-memory type.
bool IsValidHandicapValue(std::string_view key, std::string_view text);

// The handicap keys that file lacks or holds in a form that does not convert.
std::vector<std::string> InvalidHandicapKeys(const std::filesystem::path& file);

// Reads every handicap key of handicapFile. A key that is missing or does not convert takes
// the value of templateFile (the shipped generic.ini), or the built-in one when the template
// has none either, and the person is told through port which key of which file was bad.
// alreadyReported remembers what was told, so each key of each file is told once per run.
HandicapSettings LoadSettings(const std::filesystem::path& handicapFile,
                              const std::filesystem::path& templateFile, UserPort& port,
                              std::set<std::string>& alreadyReported);

}  // namespace korvane
