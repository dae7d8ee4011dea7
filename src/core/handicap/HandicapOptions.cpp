/*
 * Handles the entries of the handicapping options menu. Each entry takes a value, either asked for
 * through the session's port or passed in, and stores it in `s.settings`, the handicap file or
 * both. Every file write goes through `writeKey`, and most entries then call `LoadSettings` so
 * that memory matches the file again. A weight entry reads the current value by factor and length
 * class and offers it as the default answer. It then writes the answer under the key that
 * `WeightKey` builds from the same pair.
 */
#include "core/handicap/HandicapOptions.h"

#include "core/base/IniFile.h"
#include "core/base/Numbers.h"
#include "core/base/Text.h"
#include "core/base/UserPort.h"
#include "core/db/DatabaseLifecycle.h"
#include "core/db/Session.h"

namespace korvane {

namespace {

// All writes land in section `kHandicapSection` of the file that `s.handicapFile()` names. The
// result is `WriteIni`'s success flag, and of the callers here only `ChangeUseTroubleRaces` looks
// at it.
bool writeKey(Session& s, std::string_view key, std::string_view value) {
  return WriteIni(kHandicapSection, key, value, s.handicapFile());
}

// `LengthClass::Short` selects the fields ending in 5, and every other class selects those ending
// in 6; for example, Break with Short gives `BreakWeight5`. The final `return 0` is reached only
// by a value outside the five enumerators.
double currentWeight(const HandicapSettings& w, WeightFactor factor, LengthClass lengthClass) {
  const bool shortRace = lengthClass == LengthClass::Short;
  switch (factor) {
    case WeightFactor::Speed:
      return shortRace ? w.SpeedWeight5 : w.SpeedWeight6;
    case WeightFactor::Break:
      return shortRace ? w.BreakWeight5 : w.BreakWeight6;
    case WeightFactor::Close:
      return shortRace ? w.CloseWeight5 : w.CloseWeight6;
    case WeightFactor::Class:
      return shortRace ? w.ClassWeight5 : w.ClassWeight6;
    case WeightFactor::Trouble:
      return shortRace ? w.TroubleWeight5 : w.TroubleWeight6;
  }
  return 0;
}

}  // namespace

void ChangeNumberOfRaces(Session& s) {
  const auto answer = s.port->input(kNumberOfRacesPrompt, {}, "10");
  // A cancelled box and text that `ToInteger16` rejects both end as nullopt, so they share one
  // message.
  const auto count = answer ? ToInteger16(*answer) : std::nullopt;
  if (!count) {
    s.port->message(kNumberOfRacesMessage, Icon::None);
    return;
  }
  // The converted number is written, not the typed text.
  writeKey(s, "NUMBEROFRACES", std::to_string(*count));
  LoadSettings(s);
}

bool ChangeUseTroubleRaces(Session& s, bool use) {
  // Memory is set before the write, so if the write fails the flag in memory keeps the new state
  // while the file keeps the old one.
  s.settings.UseTroubleRaces = use;
  if (writeKey(s, "USETROUBLERACES", FlagText(use))) return true;
  s.port->message(kUseTroubleRacesError, Icon::None);
  return false;
}

void ChangeUseSchoolingRaces(Session& s, bool use) {
  s.settings.UseSchoolingRaces = use;
  // The write result is not checked and nothing is reloaded.
  writeKey(s, "USESCHOOLINGRACES", FlagText(use));
}

void ChangeUseSpeedAdjustPP(Session& s, bool use) {
  s.settings.UseSpeedAdjustPP = use;
  writeKey(s, "USESPEEDADJUSTPP", FlagText(use));
  LoadSettings(s);
}

std::string WeightPrompt(WeightFactor factor) {
  switch (factor) {
    case WeightFactor::Speed:
      return "Enter your new speed weight";
    case WeightFactor::Break:
      return "Enter your new Break weight";
    case WeightFactor::Close:
      return "Enter your new Close weight";
    case WeightFactor::Class:
      return "Enter your new Class weight";
    case WeightFactor::Trouble:
      return "Enter your new Trouble weight";
  }
  return {};
}

std::string WeightKey(WeightFactor factor, LengthClass lengthClass) {
  // Indexed by the enum's underlying value, so this order must match `WeightFactor` (Speed 0 to
  // Trouble 4). For example, Close with a long class gives "CLOSEWEIGHT6".
  static constexpr const char* kNames[] = {"SPEED", "BREAK", "CLOSE", "CLASS", "TROUBLE"};
  return std::string(kNames[static_cast<int>(factor)]) + "WEIGHT" +
         (lengthClass == LengthClass::Short ? "5" : "6");
}

void ChangeWeight(Session& s, WeightFactor factor, LengthClass lengthClass) {
  const std::string current = ShortestDecimal(currentWeight(s.settings, factor, lengthClass));
  const auto answer = s.port->input(WeightPrompt(factor), {}, current);
  // An all-blank answer counts as a cancel: no message is shown.
  if (!answer || trimSpaces(*answer).empty()) return;
  const auto weight = ToInteger16(*answer);
  if (!weight) {
    s.port->message(kWeightRefused, Icon::Warning);
    return;
  }
  // The key comes from the same factor and length class that supplied the default, so the weight
  // offered is the one replaced.
  writeKey(s, WeightKey(factor, lengthClass), std::to_string(*weight));
  LoadSettings(s);
}

}  // namespace korvane
