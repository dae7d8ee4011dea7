/*
 * Checks that saving speed adjustments by post writes sixteen HANDICAP keys into the session's
 * handicap file, mirrors them in the session's settings table and tells the user through the port.
 * The fixture builds a one-dog history whose short and long runs give known averages per post. It
 * copies the generic template into both handicap paths and reads keys back with ReadIni. The tests
 * cover the saved message, its absence while FillingDatabase is set, and a failed write once the
 * settings folder is gone.
 */
#include <gtest/gtest.h>

#include "core/base/IniFile.h"
#include "core/db/Session.h"
#include "core/stats/PostStatistics.h"
#include "core/stats/SpeedAdjustments.h"
#include "unit/stats/StatsHistoryFixture.h"

namespace korvane::testing {
namespace {

class SpeedAdjustmentsTest : public StatsHistoryFixture {
 protected:
  void SetUp() override {
    StatsHistoryFixture::SetUp();
    // copy_file needs the target folder to exist, so the folder is made first.
    std::filesystem::create_directories(paths_.settingsFolder());
    std::filesystem::copy_file(KORVANE_DATA_DIR "/generic.ini", paths_.handicapTemplate());
    std::filesystem::copy_file(KORVANE_DATA_DIR "/generic.ini", session_.handicapFile());
    // Short races from posts 1 to 3, long races from posts 1 and 2 only.
    const auto dog = addDog("Runner", addKennel("Solo"));
    const auto race = addGradedRace("A", 550, 30.0);
    // Short averages against post 1's 30.25 give the expected 0.000, 30.40 - 30.25 = 0.150 and
    // 30.10 - 30.25 = -0.150.
    addRun({race, dog, 1, 1, 1, 1, 1, 30.25});
    addRun({race, dog, 2, 2, 2, 2, 2, 30.40});
    addRun({race, dog, 3, 3, 3, 3, 3, 30.10});
    // Long averages against post 1's 39.00 give 0.000 and 39.125 - 39.00 = 0.125; posts 4 to 8
    // have no runs and save as 0.000.
    addRun({race, dog, 1, 1, 1, 1, 1, 39.00});
    addRun({race, dog, 2, 2, 2, 2, 2, 39.125});
  }

  // Reads one key of the HANDICAP section as text, so the tests compare the exact digits written.
  std::string key(const std::string& name) {
    return ReadIni("HANDICAP", name, session_.handicapFile());
  }

  // paths_ is declared before session_ because members are built in declaration order and session_
  // is built from paths_.
  AppPaths paths_{folder_.path()};
  Session session_{paths_, port_, CalendarDate{2008, 3, 10}};
};

TEST_F(SpeedAdjustmentsTest, WritesTheSixteenKeysAsShownAndReloads) {
  const PostStatistics stats = ComputePostStatistics(sql(), Track(0));
  ASSERT_TRUE(SaveSpeedAdjustments(session_, stats));

  const std::string short_[] = {"0.000", "0.150", "-0.150", "0.000",
                                "0.000", "0.000", "0.000",  "0.000"};
  const std::string long_[] = {"0.000", "0.125", "0.000", "0.000",
                               "0.000", "0.000", "0.000", "0.000"};
  for (int post = 1; post <= 8; ++post) {
    // Posts index the cells and the settings table from 1: slots 1 to 8 hold the short
    // adjustments, 9 to 16 the long ones.
    const auto p = static_cast<std::size_t>(post);
    EXPECT_EQ(key("SPEEDADJUST5_" + std::to_string(post)), short_[p - 1]) << post;
    EXPECT_EQ(key("SPEEDADJUST6_" + std::to_string(post)), long_[p - 1]) << post;
    // The cells saved are the cells shown, "N/A" standing for no adjustment.
    const std::string& shown = stats.cells[p][PostStatistics::kAvgTimeShort];
    EXPECT_EQ(shown == "N/A" ? "0.000" : shown, short_[p - 1]);
    EXPECT_EQ(session_.settings.SpeedAdjustTable[p], short_[p - 1]);
    EXPECT_EQ(session_.settings.SpeedAdjustTable[p + 8], long_[p - 1]);
  }
  EXPECT_EQ(stats.cells[4][PostStatistics::kAvgTimeShort], "N/A");
  // The keys are written in capitals, into the file's one section.
  const std::string text = folder_.read("Settings/handicap0.ini");
  EXPECT_NE(text.find("SPEEDADJUST5_2=0.150"), std::string::npos);
  // No mixed-case spelling of the key may appear anywhere in the file.
  EXPECT_EQ(text.find("SpeedAdjust"), std::string::npos);

  // Exactly one message: the save is announced once, not once per key.
  ASSERT_EQ(port_.messages.size(), 1u);
  EXPECT_EQ(port_.messages[0].text, "Speed adjustments by post saved!");
  EXPECT_EQ(port_.messages[0].title, "Average Time File Updated!");
}

TEST_F(SpeedAdjustmentsTest, NoMessageWhileANewDatabaseFills) {
  session_.FillingDatabase = true;
  ASSERT_TRUE(SaveSpeedAdjustments(session_, ComputePostStatistics(sql(), Track(0))));
  EXPECT_TRUE(port_.messages.empty());
  // The keys are still written when the message is held back.
  EXPECT_EQ(key("SPEEDADJUST5_3"), "-0.150");
}

TEST_F(SpeedAdjustmentsTest, AFileThatCannotBeWrittenIsReportedNotClaimedSaved) {
  // With the folder gone the handicap file cannot be written, so the save must return false.
  std::filesystem::remove_all(paths_.settingsFolder());
  EXPECT_FALSE(SaveSpeedAdjustments(session_, ComputePostStatistics(sql(), Track(0))));
  ASSERT_FALSE(port_.messages.empty());
  EXPECT_EQ(port_.messages[0].text, "The speed adjustments by post could not be written to " +
                                        session_.handicapFile().string() + ".");
  // The success text must appear in none of the messages, not just the first.
  for (const auto& shown : port_.messages)
    EXPECT_NE(shown.text, "Speed adjustments by post saved!");
}

}  // namespace
}  // namespace korvane::testing
