/*
 * Tests the handicap option changes against a real settings file. The fixture copies the generic
 * template into the session's handicap file and loads it. Each test queues answers on the fake
 * port, calls a change, then checks the HANDICAP key on disk and the loaded settings in memory.
 * UpdateMenus is replaced by a counter, so a test can tell which changes trigger a menu update.
 * Cases share one session, so each case that changes the file first writes it back and reloads.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/base/IniFile.h"
#include "core/db/DatabaseLifecycle.h"
#include "core/db/Session.h"
#include "core/handicap/HandicapOptions.h"
#include "support/FakeUserPort.h"
#include "support/ScratchFolder.h"

namespace korvane {
namespace {

class HandicapOptionsTest : public ::testing::Test {
 protected:
  // folder and port are declared before session, so they are constructed first and are ready when
  // the session is built from them.
  HandicapOptionsTest() : session(AppPaths(folder.path()), port, CalendarDate{2008, 3, 5}) {
    // The settings folder must exist first, because copy_file does not create parent directories.
    std::filesystem::create_directories(session.paths.settingsFolder());
    std::filesystem::copy_file(KORVANE_DATA_DIR "/generic.ini", session.paths.handicapTemplate());
    std::filesystem::copy_file(KORVANE_DATA_DIR "/generic.ini", session.handicapFile());
    session.UpdateMenus = [this] { ++menuUpdates; };
    LoadSettings(session);
    // The counter is reset after the initial load, so it counts only the calls made by the change
    // under test.
    menuUpdates = 0;
  }

  // Reads the value back from the file, so assertions see what reached disk rather than only the
  // in-memory setting.
  std::string stored(const char* key) { return ReadIni("HANDICAP", key, session.handicapFile()); }

  testing::ScratchFolder folder;
  testing::FakeUserPort port;
  Session session;
  int menuUpdates = 0;
};

struct CountCase {
  std::optional<std::string> answer;   // nullopt = Cancel
  std::optional<std::string> written;  // nullopt = the message, nothing written
};

// The expectations show several rules. Halves go to the even neighbour (7.5 to 8, 6.5 to 6),
// surrounding blanks are ignored, and zero and negatives are accepted. Text, an empty answer,
// Cancel and 40000 all leave 10 in the file and show one message.
TEST_F(HandicapOptionsTest, NumberOfRacesAnswers) {
  const std::vector<CountCase> cases = {
      {"12", "12"},
      {"7.5", "8"},
      {"6.5", "6"},
      {"0", "0"},
      {"-3", "-3"},
      {" 9 ", "9"},
      {"abc", std::nullopt},
      {"", std::nullopt},
      {std::nullopt, std::nullopt},
      {"40000", std::nullopt},
  };
  for (const CountCase& c : cases) {
    // Each case starts from 10 on disk and in memory, with empty records, so one case's answer
    // cannot leak into the next.
    WriteIni("HANDICAP", "NUMBEROFRACES", "10", session.handicapFile());
    LoadSettings(session);
    port.messages.clear();
    port.prompts.clear();
    menuUpdates = 0;
    port.inputs = {c.answer};

    ChangeNumberOfRaces(session);

    const std::string shown = c.answer ? *c.answer : "(cancel)";
    // Every call prompts exactly once, whatever the answer.
    ASSERT_EQ(port.prompts.size(), 1u);
    EXPECT_EQ(port.prompts[0].prompt, "Enter the number of races you would like to use");
    EXPECT_EQ(port.prompts[0].title, "");  // the application title
    EXPECT_EQ(port.prompts[0].defaultText, "10");
    if (c.written) {
      EXPECT_EQ(stored("NUMBEROFRACES"), *c.written) << shown;
      // The in-memory count matches the file, and a written value causes exactly one menu update.
      EXPECT_EQ(std::to_string(session.settings.NumberOfRaces), *c.written) << shown;
      EXPECT_EQ(menuUpdates, 1) << shown;
      EXPECT_TRUE(port.messages.empty()) << shown;
    } else {
      EXPECT_EQ(stored("NUMBEROFRACES"), "10") << shown;
      EXPECT_EQ(port.messageTexts(), std::vector<std::string>{"Number of races must be an integer"})
          << shown;
      EXPECT_EQ(menuUpdates, 0) << shown;
    }
  }
}

// The offered default stays 10 even when the file holds 4, so it is not the current value.
TEST_F(HandicapOptionsTest, NumberOfRacesAlwaysOffersTen) {
  WriteIni("HANDICAP", "NUMBEROFRACES", "4", session.handicapFile());
  LoadSettings(session);
  port.inputs = {std::nullopt};
  ChangeNumberOfRaces(session);
  EXPECT_EQ(port.prompts.at(0).defaultText, "10");
}

struct WeightCase {
  WeightFactor factor;
  LengthClass lengthClass;
  const char* prompt;
  const char* key;
};

// 2.6 is stored as 3 for every factor and length class. Short maps to keys ending in 5 and Long to
// keys ending in 6, and the default offered is whatever the key held before.
TEST_F(HandicapOptionsTest, EveryWeightEntryAsksItsPromptAndWritesItsKey) {
  const std::vector<WeightCase> cases = {
      {WeightFactor::Speed, LengthClass::Short, "Enter your new speed weight", "SPEEDWEIGHT5"},
      {WeightFactor::Break, LengthClass::Short, "Enter your new Break weight", "BREAKWEIGHT5"},
      {WeightFactor::Close, LengthClass::Short, "Enter your new Close weight", "CLOSEWEIGHT5"},
      {WeightFactor::Class, LengthClass::Short, "Enter your new Class weight", "CLASSWEIGHT5"},
      {WeightFactor::Trouble, LengthClass::Short, "Enter your new Trouble weight",
       "TROUBLEWEIGHT5"},
      {WeightFactor::Speed, LengthClass::Long, "Enter your new speed weight", "SPEEDWEIGHT6"},
      {WeightFactor::Break, LengthClass::Long, "Enter your new Break weight", "BREAKWEIGHT6"},
      {WeightFactor::Close, LengthClass::Long, "Enter your new Close weight", "CLOSEWEIGHT6"},
      {WeightFactor::Class, LengthClass::Long, "Enter your new Class weight", "CLASSWEIGHT6"},
      {WeightFactor::Trouble, LengthClass::Long, "Enter your new Trouble weight", "TROUBLEWEIGHT6"},
  };
  for (const WeightCase& c : cases) {
    const std::string before = stored(c.key);
    port.prompts.clear();
    port.inputs = {"2.6"};
    ChangeWeight(session, c.factor, c.lengthClass);
    ASSERT_EQ(port.prompts.size(), 1u) << c.key;
    EXPECT_EQ(port.prompts[0].prompt, c.prompt) << c.key;
    EXPECT_EQ(port.prompts[0].defaultText, before) << c.key;  // the current weight
    EXPECT_EQ(stored(c.key), "3") << c.key;
  }
  // The loaded settings follow the writes: the first and last keys of the table read 3 in memory
  // too.
  EXPECT_EQ(session.settings.SpeedWeight5, 3);
  EXPECT_EQ(session.settings.TroubleWeight6, 3);
  EXPECT_TRUE(port.messages.empty());
}

// SPEEDWEIGHT5 holds 10 from the template throughout, and no answer here changes it. Cancel and
// blank answers pass silently, while typed text that is no number, or is too large, gets
// kWeightRefused.
TEST_F(HandicapOptionsTest, WeightAnswersThatAreNoNumberChangeNothingAndOnlyTypedOnesAreTold) {
  const struct {
    std::optional<std::string> answer;
    bool told;
  } cases[] = {
      {std::nullopt, false},  // cancelled
      {"", false},           {"  ", false},
      {"abc", true},         {"99999", true},  // beyond a 16-bit whole number
      {"1.2.3", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer.value_or("<cancel>"));
    port.inputs = {c.answer};
    port.messages.clear();
    ChangeWeight(session, WeightFactor::Speed, LengthClass::Short);
    EXPECT_EQ(stored("SPEEDWEIGHT5"), "10");
    EXPECT_EQ(session.settings.SpeedWeight5, 10);
    if (c.told) {
      ASSERT_EQ(port.messages.size(), 1u);
      EXPECT_EQ(port.messages[0].text, kWeightRefused);
    } else {
      EXPECT_TRUE(port.messages.empty());
    }
  }
  // No refused or cancelled answer triggers a menu update.
  EXPECT_EQ(menuUpdates, 0);
}

// true is written as -1 and false as 0. Trouble and schooling races trigger no menu update, while
// the speed adjust flag triggers one update and a reload.
TEST_F(HandicapOptionsTest, FlagsWriteMinusOneOrZero) {
  EXPECT_TRUE(ChangeUseTroubleRaces(session, true));
  EXPECT_EQ(stored("USETROUBLERACES"), "-1");
  EXPECT_TRUE(session.settings.UseTroubleRaces);
  EXPECT_EQ(menuUpdates, 0);  // no reload: the check mark already shows it

  ChangeUseSchoolingRaces(session, true);
  EXPECT_EQ(stored("USESCHOOLINGRACES"), "-1");
  EXPECT_TRUE(session.settings.UseSchoolingRaces);
  EXPECT_EQ(menuUpdates, 0);

  ChangeUseSpeedAdjustPP(session, false);
  EXPECT_EQ(stored("USESPEEDADJUSTPP"), "0");
  EXPECT_FALSE(session.settings.UseSpeedAdjustPP);
  EXPECT_EQ(menuUpdates, 1);                      // reloaded
  EXPECT_TRUE(session.settings.UseTroubleRaces);  // the reload read back what was written

  EXPECT_TRUE(ChangeUseTroubleRaces(session, false));
  EXPECT_EQ(stored("USETROUBLERACES"), "0");
  EXPECT_TRUE(port.messages.empty());
}

TEST_F(HandicapOptionsTest, TroubleRacesThatCannotBeWrittenAreTold) {
  // Removing the settings folder makes the write fail; the call returns false and the message
  // names the option.
  std::filesystem::remove_all(session.paths.settingsFolder());
  EXPECT_FALSE(ChangeUseTroubleRaces(session, true));
  EXPECT_TRUE(session.settings.UseTroubleRaces);
  EXPECT_EQ(port.messageTexts(), std::vector<std::string>{"Error in Use trouble races"});
}

}  // namespace
}  // namespace korvane
