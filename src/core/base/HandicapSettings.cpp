/*
 * Maps each key of the handicap section onto a place in HandicapSettings, and converts texts to
 * and from that place. fields() builds, once, a table of sixteen speed adjustment keys pointing at
 * table entries 1..16, followed by the flags, race count, weights and takeout as member pointers
 * held in a variant. apply() visits that variant to convert a text and store it only when it
 * converts, and valueText() visits it the other way to write a held value back out.
 * IsValidHandicapValue and InvalidHandicapKeys apply texts to a scratch settings object only to
 * test them. LoadSettings applies the track file, falls back to the template, and gathers a single
 * warning for every key not told before.
 */
#include "core/base/HandicapSettings.h"

#include <optional>
#include <variant>

#include "core/base/IniFile.h"
#include "core/base/Numbers.h"

namespace korvane {

namespace {

// Where a key's value goes: a flag, a 16-bit integer, a float, or an entry of the speed
// adjustment table (kept as text, but it must read as a number).
using Target = std::variant<bool HandicapSettings::*, int16_t HandicapSettings::*,
                            double HandicapSettings::*, std::size_t>;

// The key is kept upper-case, which is what findField compares against.
struct Field {
  std::string key;
  Target target;
};

// The table is built on the first call as a function-local static. Its order is fixed:
// SPEEDADJUST5_1..8, then SPEEDADJUST6_1..8, then the rest. handicapKeys and LoadSettings follow
// this order.
const std::vector<Field>& fields() {
  static const std::vector<Field> kFields = [] {
    using S = HandicapSettings;
    std::vector<Field> list;
    for (std::size_t post = 1; post <= 8; ++post) {
      // The post number is used directly as the table index, so entry 0 is never a target.
      list.push_back({"SPEEDADJUST5_" + std::to_string(post), post});
    }
    for (std::size_t post = 1; post <= 8; ++post) {
      // Adding 8 gives entries 9..16; for example, SPEEDADJUST6_3 goes to entry 11.
      list.push_back({"SPEEDADJUST6_" + std::to_string(post), post + 8});
    }
    list.push_back({"USETROUBLERACES", &S::UseTroubleRaces});
    list.push_back({"USESCHOOLINGRACES", &S::UseSchoolingRaces});
    list.push_back({"NUMBEROFRACES", &S::NumberOfRaces});
    list.push_back({"USESPEEDADJUSTPP", &S::UseSpeedAdjustPP});
    list.push_back({"SPEEDWEIGHT5", &S::SpeedWeight5});
    list.push_back({"BREAKWEIGHT5", &S::BreakWeight5});
    list.push_back({"CLOSEWEIGHT5", &S::CloseWeight5});
    list.push_back({"CLASSWEIGHT5", &S::ClassWeight5});
    list.push_back({"TROUBLEWEIGHT5", &S::TroubleWeight5});
    list.push_back({"FORMWEIGHT5", &S::FormWeight5});
    list.push_back({"SPEEDWEIGHT6", &S::SpeedWeight6});
    list.push_back({"BREAKWEIGHT6", &S::BreakWeight6});
    list.push_back({"CLOSEWEIGHT6", &S::CloseWeight6});
    list.push_back({"CLASSWEIGHT6", &S::ClassWeight6});
    list.push_back({"TROUBLEWEIGHT6", &S::TroubleWeight6});
    list.push_back({"FORMWEIGHT6", &S::FormWeight6});
    list.push_back({"TAKEOUT", &S::Takeout});
    return list;
  }();
  return kFields;
}

// This is a linear search. Each a..z byte of key is upper-cased and compared with the stored
// upper-case key, so "takeout" finds TAKEOUT. Comparing lengths first skips the byte loop.
const Field* findField(std::string_view key) {
  for (const Field& field : fields()) {
    if (field.key.size() != key.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < key.size() && same; ++i) {
      const char c = key[i] >= 'a' && key[i] <= 'z' ? char(key[i] - 'a' + 'A') : key[i];
      same = c == field.key[i];
    }
    if (same) return &field;
  }
  return nullptr;
}

// Stores text into settings when it converts; false leaves settings as they were.
bool apply(const Target& target, const std::string& text, HandicapSettings& settings) {
  // There is one overload per alternative of Target. Each converts first and writes only on
  // success, so a failed text leaves the earlier value (the built-in or the template's).
  struct Visitor {
    const std::string& text;
    HandicapSettings& settings;
    bool operator()(bool HandicapSettings::*member) const {
      const auto value = ToFlag(text);
      if (value) settings.*member = *value;
      return value.has_value();
    }
    bool operator()(int16_t HandicapSettings::*member) const {
      const auto value = ToInteger16(text);
      if (value) settings.*member = *value;
      return value.has_value();
    }
    bool operator()(double HandicapSettings::*member) const {
      const auto value = ToDouble(text);
      if (value) settings.*member = *value;
      return value.has_value();
    }
    bool operator()(std::size_t entry) const {
      if (!ToDouble(text)) return false;
      settings.SpeedAdjustTable[entry] = text;
      return true;
    }
  };
  return std::visit(Visitor{text, settings}, target);
}

// The value held for target, written as the file would hold it.
std::string valueText(const Target& target, const HandicapSettings& settings) {
  // This is the inverse of apply, used for the warning text: doubles go through ShortestDecimal
  // and integers through to_string.
  struct Visitor {
    const HandicapSettings& settings;
    std::string operator()(bool HandicapSettings::*member) const {
      return FlagText(settings.*member);
    }
    std::string operator()(int16_t HandicapSettings::*member) const {
      return std::to_string(settings.*member);
    }
    std::string operator()(double HandicapSettings::*member) const {
      return ShortestDecimal(settings.*member);
    }
    std::string operator()(std::size_t entry) const { return settings.SpeedAdjustTable[entry]; }
  };
  return std::visit(Visitor{settings}, target);
}

}  // namespace

// The keys are copied once from fields() and keep its order.
const std::vector<std::string>& handicapKeys() {
  static const std::vector<std::string> kKeys = [] {
    std::vector<std::string> keys;
    for (const Field& field : fields()) keys.push_back(field.key);
    return keys;
  }();
  return kKeys;
}

// The conversion goes into a throwaway object, so the check never changes real settings. An
// unknown key returns false before any conversion is tried.
bool IsValidHandicapValue(std::string_view key, std::string_view text) {
  const Field* field = findField(key);
  HandicapSettings scratch;
  return field != nullptr && apply(field->target, std::string(text), scratch);
}

std::vector<std::string> InvalidHandicapKeys(const std::filesystem::path& file) {
  std::vector<std::string> invalid;
  HandicapSettings scratch;
  for (const Field& field : fields()) {
    // A missing file, section or key reads as an empty text and goes through the same conversion
    // as any other value.
    if (!apply(field.target, ReadIni(kHandicapSection, field.key, file), scratch)) {
      invalid.push_back(field.key);
    }
  }
  return invalid;
}

HandicapSettings LoadSettings(const std::filesystem::path& handicapFile,
                              const std::filesystem::path& templateFile, UserPort& port,
                              std::set<std::string>& alreadyReported) {
  // The object starts from the built-in values, which stay wherever neither file gives a usable
  // text.
  HandicapSettings settings;
  // "KEY = value" of each bad key not told before, to be told in one box rather than one
  // box per key (a lost file would otherwise bring a box for every key).
  std::vector<std::pair<std::string, std::string>> toTell;

  for (const Field& field : fields()) {
    // A value from the track's file that converts wins, and the template is not read for that key.
    if (apply(field.target, ReadIni(kHandicapSection, field.key, handicapFile), settings)) {
      continue;
    }
    // The built-in value stays when the template has no usable one either.
    apply(field.target, ReadIni(kHandicapSection, field.key, templateFile), settings);
    // The entry is the normalised path, a '|' and the key, so "a/./b.ini" and "a/b.ini" share one
    // entry. When insert reports that the entry is already present, the key was told before and is
    // skipped, though the template fallback still applies on every load.
    if (alreadyReported.insert(handicapFile.lexically_normal().string() + "|" + field.key).second) {
      // The value is read after the fallback, so the reported default is the one actually in use.
      toTell.emplace_back(field.key, valueText(field.target, settings));
    }
  }

  const std::string fileName = handicapFile.filename().string();
  // With no new bad keys there is no message. One key gets a sentence, and several get a single
  // list.
  if (toTell.size() == 1) {
    port.message("The setting " + toTell.front().first + " in " + fileName +
                     " is missing or unreadable; the default " + toTell.front().second +
                     " is used.",
                 Icon::Warning);
  } else if (toTell.size() > 1) {
    std::string text =
        "These settings in " + fileName + " are missing or unreadable; their defaults are used:";
    // Each entry is added as, for example, "\nTAKEOUT = 18".
    for (const auto& [key, value] : toTell) text += "\n" + key + " = " + value;
    port.message(text, Icon::Warning);
  }
  return settings;
}

}  // namespace korvane
