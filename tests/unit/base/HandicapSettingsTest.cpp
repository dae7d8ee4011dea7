/*
 * Tests how HandicapSettings are loaded against a template. A missing or unreadable value in a
 * handicap file takes the template's value, or failing that the built-in one from
 * HandicapSettings{}, and one warning per file lists what was replaced. The reported set passed to
 * LoadSettings carries across calls, so a file already told about stays silent. handicapText
 * writes a section with every key from handicapKeys and lets a test replace or drop single keys.
 * InvalidHandicapKeys, IsValidHandicapValue and WriteIni are checked to follow the loader's rules,
 * with keys in any case.
 */
#include "core/base/HandicapSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "core/base/IniFile.h"
#include "support/FakeUserPort.h"
#include "support/ScratchFolder.h"

namespace korvane {
namespace {

using testing::FakeUserPort;
using testing::ScratchFolder;

// KORVANE_DATA_DIR is a compile-time definition naming the folder that holds the shipped
// generic.ini.
const std::filesystem::path kGenericIni = std::filesystem::path(KORVANE_DATA_DIR) / "generic.ini";

// A handicap section holding every key with a plain value, except the changes given
// (nullopt leaves the key out).
std::string handicapText(const std::map<std::string, std::optional<std::string>>& changes = {}) {
  std::string text = "[HANDICAP]\n";
  for (const std::string& key : handicapKeys()) {
    // Speed adjustment keys get 0.000 and all others 1, both loaded without a message. A change
    // replaces the value, and nullopt drops the key.
    std::optional<std::string> value = key.starts_with("SPEEDADJUST") ? "0.000" : "1";
    if (const auto it = changes.find(key); it != changes.end()) value = it->second;
    if (value) text += key + "=" + *value + "\n";
  }
  return text;
}

TEST(HandicapKeysTest, ListsEveryKeyInLoadingOrder) {
  const std::vector<std::string> expected = {
      "SPEEDADJUST5_1",  "SPEEDADJUST5_2",    "SPEEDADJUST5_3", "SPEEDADJUST5_4",
      "SPEEDADJUST5_5",  "SPEEDADJUST5_6",    "SPEEDADJUST5_7", "SPEEDADJUST5_8",
      "SPEEDADJUST6_1",  "SPEEDADJUST6_2",    "SPEEDADJUST6_3", "SPEEDADJUST6_4",
      "SPEEDADJUST6_5",  "SPEEDADJUST6_6",    "SPEEDADJUST6_7", "SPEEDADJUST6_8",
      "USETROUBLERACES", "USESCHOOLINGRACES", "NUMBEROFRACES",  "USESPEEDADJUSTPP",
      "SPEEDWEIGHT5",    "BREAKWEIGHT5",      "CLOSEWEIGHT5",   "CLASSWEIGHT5",
      "TROUBLEWEIGHT5",  "FORMWEIGHT5",       "SPEEDWEIGHT6",   "BREAKWEIGHT6",
      "CLOSEWEIGHT6",    "CLASSWEIGHT6",      "TROUBLEWEIGHT6", "FORMWEIGHT6",
      "TAKEOUT"};
  // The loader reports keys in this order, as the several-key message shows.
  EXPECT_EQ(handicapKeys(), expected);
}

TEST(HandicapSettingsTest, ShippedTemplateHoldsEveryKeyAndLoadsSilently) {
  // An empty list means generic.ini holds every key with a valid value.
  EXPECT_EQ(InvalidHandicapKeys(kGenericIni), std::vector<std::string>{});

  FakeUserPort port;
  std::set<std::string> reported;
  const HandicapSettings s = LoadSettings(kGenericIni, kGenericIni, port, reported);
  EXPECT_TRUE(port.messages.empty());
  EXPECT_EQ(s.NumberOfRaces, 10);
  EXPECT_FALSE(s.UseTroubleRaces);
  EXPECT_FALSE(s.UseSchoolingRaces);
  EXPECT_TRUE(s.UseSpeedAdjustPP);
  EXPECT_EQ(s.Takeout, 18);
  // SpeedAdjustTable is indexed from 1: SPEEDADJUST5_k lands at k and SPEEDADJUST6_k at 8 + k, so
  // 6_8 is at 16.
  EXPECT_EQ(s.SpeedAdjustTable[1], "0.000");
  EXPECT_EQ(s.SpeedAdjustTable[16], "0.000");
  // Every weight is a sensible share, the form weights unused.
  for (double weight :
       {s.SpeedWeight5, s.BreakWeight5, s.CloseWeight5, s.ClassWeight5, s.TroubleWeight5,
        s.SpeedWeight6, s.BreakWeight6, s.CloseWeight6, s.ClassWeight6, s.TroubleWeight6}) {
    EXPECT_GT(weight, 0);
  }
}

TEST(HandicapSettingsTest, ReadsEveryKindOfValue) {
  ScratchFolder folder;
  // Booleans are read in any case, and 0 is false. A whole-number key reads 7.5 as 8, outer spaces
  // are trimmed, and a weight may be a negative decimal.
  const auto file = folder.write("handicap2.ini", handicapText({{"USETROUBLERACES", "True"},
                                                                {"USESCHOOLINGRACES", "false"},
                                                                {"USESPEEDADJUSTPP", "0"},
                                                                {"NUMBEROFRACES", "7.5"},
                                                                {"SPEEDWEIGHT5", "2.5"},
                                                                {"FORMWEIGHT6", "-1.25"},
                                                                {"TAKEOUT", " 16 "},
                                                                {"SPEEDADJUST5_3", "-.034"},
                                                                {"SPEEDADJUST6_8", "0.052"}}));
  FakeUserPort port;
  std::set<std::string> reported;
  const HandicapSettings s = LoadSettings(file, kGenericIni, port, reported);
  EXPECT_TRUE(port.messages.empty());
  EXPECT_TRUE(s.UseTroubleRaces);
  EXPECT_FALSE(s.UseSchoolingRaces);
  EXPECT_FALSE(s.UseSpeedAdjustPP);
  EXPECT_EQ(s.NumberOfRaces, 8);
  EXPECT_EQ(s.SpeedWeight5, 2.5);
  // BREAKWEIGHT5 keeps handicapText's plain 1.
  EXPECT_EQ(s.BreakWeight5, 1.0);
  EXPECT_EQ(s.FormWeight6, -1.25);
  EXPECT_EQ(s.Takeout, 16);
  EXPECT_EQ(s.SpeedAdjustTable[3], "-.034");  // kept as read
  EXPECT_EQ(s.SpeedAdjustTable[16], "0.052");
}

TEST(HandicapSettingsTest, ABadKeyTakesTheTemplatesValueAndIsToldOncePerFile) {
  ScratchFolder folder;
  const auto templ = folder.write("generic.ini", handicapText({{"NUMBEROFRACES", "12"}}));
  const auto file = folder.write("handicap0.ini", handicapText({{"NUMBEROFRACES", "ten"}}));
  FakeUserPort port;
  std::set<std::string> reported;

  // ten is unreadable, so NUMBEROFRACES takes the template's 12.
  EXPECT_EQ(LoadSettings(file, templ, port, reported).NumberOfRaces, 12);
  EXPECT_EQ(port.messageTexts(),
            std::vector<std::string>{"The setting NUMBEROFRACES in handicap0.ini is missing or "
                                     "unreadable; the default 12 is used."});
  EXPECT_EQ(port.messages.front().icon, Icon::Warning);

  // Loading again in the same run tells nothing new.
  EXPECT_EQ(LoadSettings(file, templ, port, reported).NumberOfRaces, 12);
  EXPECT_EQ(port.messages.size(), 1u);

  // The same key of another file is told on its own.
  const auto other = folder.write("handicap1.ini", handicapText({{"NUMBEROFRACES", {}}}));
  EXPECT_EQ(LoadSettings(other, templ, port, reported).NumberOfRaces, 12);
  // The same key in another file gets its own message.
  ASSERT_EQ(port.messages.size(), 2u);
  EXPECT_EQ(port.messages.back().text,
            "The setting NUMBEROFRACES in handicap1.ini is missing or unreadable; the default "
            "12 is used.");
}

TEST(HandicapSettingsTest, SeveralBadKeysAreToldInOneMessage) {
  ScratchFolder folder;
  const auto templ = folder.write("generic.ini", handicapText({{"TAKEOUT", "15"},
                                                               {"SPEEDWEIGHT6", "2.5"},
                                                               {"USESPEEDADJUSTPP", "-1"},
                                                               {"SPEEDADJUST5_1", "0.010"}}));
  // 40000 is out of range for TAKEOUT, 2,5 uses a comma, and yes and fast are not read, so all
  // four fall back.
  const auto file = folder.write("handicap3.ini", handicapText({{"TAKEOUT", "40000"},
                                                                {"SPEEDWEIGHT6", "2,5"},
                                                                {"USESPEEDADJUSTPP", "yes"},
                                                                {"SPEEDADJUST5_1", "fast"}}));
  FakeUserPort port;
  std::set<std::string> reported;
  const HandicapSettings s = LoadSettings(file, templ, port, reported);
  EXPECT_EQ(s.Takeout, 15);
  EXPECT_EQ(s.SpeedWeight6, 2.5);
  // The template's -1 reads as true.
  EXPECT_TRUE(s.UseSpeedAdjustPP);
  EXPECT_EQ(s.SpeedAdjustTable[1], "0.010");
  // One message lists each replaced key with the value used, in handicapKeys order and not in the
  // order given.
  EXPECT_EQ(port.messageTexts(),
            std::vector<std::string>{
                "These settings in handicap3.ini are missing or unreadable; their defaults are "
                "used:\nSPEEDADJUST5_1 = 0.010\nUSESPEEDADJUSTPP = -1\nSPEEDWEIGHT6 = 2.5\n"
                "TAKEOUT = 15"});
}

TEST(HandicapSettingsTest, WithoutAUsableTemplateValueTheBuiltInOneIsUsed) {
  ScratchFolder folder;
  const auto templ =
      folder.write("generic.ini", handicapText({{"NUMBEROFRACES", {}}, {"SPEEDWEIGHT5", "heavy"}}));
  const auto file =
      folder.write("handicap0.ini", handicapText({{"NUMBEROFRACES", {}}, {"SPEEDWEIGHT5", {}}}));
  FakeUserPort port;
  std::set<std::string> reported;
  const HandicapSettings s = LoadSettings(file, templ, port, reported);
  EXPECT_EQ(s.NumberOfRaces, HandicapSettings{}.NumberOfRaces);
  EXPECT_EQ(s.SpeedWeight5, HandicapSettings{}.SpeedWeight5);
  ASSERT_EQ(port.messages.size(), 1u);
  // Only the handicap file is named, and the listed values are the built-in ones.
  EXPECT_EQ(port.messages.front().text,
            "These settings in handicap0.ini are missing or unreadable; their defaults are "
            "used:\nNUMBEROFRACES = 10\nSPEEDWEIGHT5 = 10");
}

TEST(HandicapSettingsTest, AMissingFileLoadsTheTemplateWithOneMessage) {
  ScratchFolder folder;
  FakeUserPort port;
  std::set<std::string> reported;
  // Nothing was written, so handicap0.ini is missing from the folder.
  const HandicapSettings s = LoadSettings(folder / "handicap0.ini", kGenericIni, port, reported);
  // Loading the template on its own gives the values to compare, and it adds no message since
  // every key is valid.
  const HandicapSettings fromTemplate = LoadSettings(kGenericIni, kGenericIni, port, reported);
  EXPECT_EQ(s.NumberOfRaces, fromTemplate.NumberOfRaces);
  EXPECT_EQ(s.UseSpeedAdjustPP, fromTemplate.UseSpeedAdjustPP);
  EXPECT_EQ(s.TroubleWeight6, fromTemplate.TroubleWeight6);
  EXPECT_EQ(s.SpeedAdjustTable, fromTemplate.SpeedAdjustTable);
  // A missing file gives a single message listing every key.
  ASSERT_EQ(port.messages.size(), 1u);
  for (const std::string& key : handicapKeys()) {
    EXPECT_NE(port.messages.front().text.find("\n" + key + " = "), std::string::npos) << key;
  }
}

TEST(HandicapSettingsTest, AValueWrittenBackIsReadWithAnyCase) {
  ScratchFolder folder;
  const auto file = folder.write("handicap0.ini", handicapText());
  // The section and key are written in other cases than the loader's, and both must still match.
  ASSERT_TRUE(WriteIni("handicap", "TroubleWeight5", "7", file));
  ASSERT_TRUE(WriteIni(kHandicapSection, "numberofraces", "0", file));
  FakeUserPort port;
  std::set<std::string> reported;
  const HandicapSettings s = LoadSettings(file, kGenericIni, port, reported);
  EXPECT_EQ(s.TroubleWeight5, 7);
  // Zero races is accepted.
  EXPECT_EQ(s.NumberOfRaces, 0);
  EXPECT_TRUE(port.messages.empty());
  // InvalidHandicapKeys also matches keys in any case.
  EXPECT_EQ(InvalidHandicapKeys(file), std::vector<std::string>{});
}

TEST(HandicapSettingsTest, ValidatesAValueForItsKey) {
  // Keys match in any case, and each value is checked for its key's kind and range.
  EXPECT_TRUE(IsValidHandicapValue("numberofraces", "12"));
  EXPECT_FALSE(IsValidHandicapValue("NUMBEROFRACES", "40000"));
  EXPECT_TRUE(IsValidHandicapValue("UseTroubleRaces", "TRUE"));
  EXPECT_FALSE(IsValidHandicapValue("USETROUBLERACES", "maybe"));
  EXPECT_TRUE(IsValidHandicapValue("SPEEDWEIGHT6", "2.5"));
  EXPECT_TRUE(IsValidHandicapValue("SPEEDADJUST6_8", "-0.02"));
  EXPECT_FALSE(IsValidHandicapValue("SPEEDADJUST6_8", ""));
  // SPEEDADJUST keys stop at _8, and a key outside handicapKeys is rejected.
  EXPECT_FALSE(IsValidHandicapValue("SPEEDADJUST6_9", "0"));
  EXPECT_FALSE(IsValidHandicapValue("COLOUR", "1"));
}

}  // namespace
}  // namespace korvane
