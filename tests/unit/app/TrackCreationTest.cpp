#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <stdexcept>

#include "core/app/TrackCreation.h"
#include "core/base/IniFile.h"
#include "core/db/Schema.h"
#include "core/db/Session.h"
#include "support/FakeUserPort.h"
#include "support/ScratchFolder.h"

namespace korvane::testing {
namespace {

// Records the creation's status texts and the pauses asked of the port on one time line.
class TimelinePort : public FakeUserPort {
 public:
  explicit TimelinePort(std::vector<std::string>& timeline) : timeline_(timeline) {}
  void status(std::string_view text) override {
    FakeUserPort::status(text);
    timeline_.emplace_back(text);
  }
  void wait(int milliseconds) override {
    FakeUserPort::wait(milliseconds);
    timeline_.push_back("wait " + std::to_string(milliseconds));
  }

 private:
  std::vector<std::string>& timeline_;
};

class TrackCreationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(paths_.dataFolder());
    std::filesystem::create_directories(paths_.settingsFolder());
    writeTemplateDatabase(paths_.templateDatabase());
    std::filesystem::copy_file(KORVANE_DATA_DIR "/generic.ini", paths_.handicapTemplate(),
                               std::filesystem::copy_options::overwrite_existing);
  }

  // Every page is missing, except that the first fetch stores a small history in the open
  // database, as a downloaded day would: kennel Fast wins everything, Slow never places.
  // With answers_ set, the site stops answering after that many requests.
  PageFetcher fetcher() {
    return [this](const std::string& address) {
      addresses_.push_back(address);
      EXPECT_TRUE(session_.FillingDatabase);
      if (addresses_.size() == 1) storeHistory();
      if (answers_ && addresses_.size() > *answers_) return FetchedPage::noAnswer();
      if (killAt_ && addresses_.size() == *killAt_) throw std::runtime_error("killed");
      return FetchedPage::answer("<html><title>404 Not Found</title></html>");
    };
  }

  void storeHistory() {
    TrackDatabase& db = *session_.db;
    const auto add = [](Recordset& rs, std::vector<std::pair<const char*, Value>> fields) {
      rs.AddNew();
      for (auto& [name, value] : fields) rs.set(name, value);
      rs.Update();
    };
    add(db.rsKennels, {{"Name", Value("Fast")}});
    const auto fast = db.rsKennels.integer("KennelID");
    add(db.rsKennels, {{"Name", Value("Slow")}});
    const auto slow = db.rsKennels.integer("KennelID");
    add(db.rsDogs, {{"Name", Value("Quick")}, {"KennelID", Value(fast)}});
    const auto quick = db.rsDogs.integer("DogID");
    add(db.rsDogs, {{"Name", Value("Steady")}, {"KennelID", Value(slow)}});
    const auto steady = db.rsDogs.integer("DogID");
    // Post 1 runs 30.00 and 38.00; post 2 runs 30.25 and 38.50.
    for (int race = 1; race <= 2; ++race) {
      const bool longRace = race == 2;
      add(db.rsDogRaceHistory, {{"RaceID", Value(std::int64_t{race})},
                                {"DogID", Value(quick)},
                                {"PostPosition", Value(std::int64_t{1})},
                                {"FinishPosition", Value(std::int64_t{1})},
                                {"FinishTime", Value(longRace ? 38.0 : 30.0)},
                                {"OddsOff", Value("2.00")}});
      add(db.rsDogRaceHistory, {{"RaceID", Value(std::int64_t{race})},
                                {"DogID", Value(steady)},
                                {"PostPosition", Value(std::int64_t{2})},
                                {"FinishPosition", Value(std::int64_t{5})},
                                {"FinishTime", Value(longRace ? 38.5 : 30.25)},
                                {"OddsOff", Value("9.00")}});
    }
  }

  std::string setting(const std::string& key) {
    return ReadIni("HANDICAP", key, session_.handicapFile());
  }

  ScratchFolder folder_;
  AppPaths paths_{folder_.path()};
  std::vector<std::string> timeline_;
  std::vector<std::string> addresses_;
  std::optional<std::size_t> answers_;
  std::optional<std::size_t> killAt_;  // the creation stops dead at that request
  TimelinePort port_{timeline_};
  Session session_{paths_, port_, CalendarDate{2008, 3, 10}};
};

TEST_F(TrackCreationTest, CopiesFillsRatesKennelsAndSavesTheAdjustments) {
  session_.selectTrack(Track(0));
  const CreationResult result = StartFill(session_, fetcher());
  ASSERT_EQ(result.outcome, CreationOutcome::Created) << result.message;

  // The files: the database, its backup made from the fresh copy, the handicap settings.
  EXPECT_TRUE(std::filesystem::exists(paths_.trackDatabase(Track(0))));
  EXPECT_EQ(folder_.read("Data/Korvane Track 0.bak"), folder_.read("Data/Generic.mdb"));
  EXPECT_TRUE(std::filesystem::exists(paths_.handicapFile(Track(0))));

  // The label texts in order, a pause after each of the last three, a step per day.
  std::vector<std::string> expected = {"Creating Race Database for Derby Lane",
                                       "Filling database with races....please standby."};
  for (CalendarDate d = CalendarDate{2008, 3, 10}.addDays(-180); d < CalendarDate{2008, 3, 10};
       d = d.addDays(1))
    expected.push_back("Downloading Derby Lane races from " + d.text());
  for (const char* text : {"Races Downloaded....Updating Kennel Statistics", "wait 2000",
                           "Kennel Statistics Updated....Updating Speed Adjust by Post",
                           "wait 2000", "Updates complete....starting Korvane", "wait 2000"})
    expected.push_back(text);
  EXPECT_EQ(timeline_, expected);
  ASSERT_EQ(port_.progressCalls.size(), 181u);
  for (int i = 0; i <= 180; ++i)
    EXPECT_EQ(port_.progressCalls[static_cast<std::size_t>(i)], std::make_pair(i, 180));
  EXPECT_EQ(addresses_.size(), 540u);  // three cards a day

  // The kennels are rated: the best at 100.
  Database& db = *session_.db->dbTrack;
  EXPECT_EQ(db.query("SELECT TrackID FROM Kennels WHERE Name = 'Fast'").scalar(), "100");
  EXPECT_EQ(db.query("SELECT TrackID FROM Kennels WHERE Name = 'Slow'").scalar(), "0");

  // The 16 speed adjustments: post 1 the reference, post 2 slower, no runs elsewhere.
  EXPECT_EQ(setting("SPEEDADJUST5_1"), "0.000");
  EXPECT_EQ(setting("SPEEDADJUST6_1"), "0.000");
  EXPECT_EQ(setting("SPEEDADJUST5_2"), "0.250");
  EXPECT_EQ(setting("SPEEDADJUST6_2"), "0.500");
  for (int post = 3; post <= 8; ++post) {
    EXPECT_EQ(setting("SPEEDADJUST5_" + std::to_string(post)), "0.000");
    EXPECT_EQ(setting("SPEEDADJUST6_" + std::to_string(post)), "0.000");
  }
  EXPECT_EQ(session_.settings.SpeedAdjustTable[2], "0.250");
  EXPECT_EQ(session_.settings.SpeedAdjustTable[10], "0.500");

  // Nothing was asked or told, the database stays open, and the fill is over.
  EXPECT_TRUE(port_.messages.empty()) << port_.messages.front().text;
  EXPECT_TRUE(session_.db);
  EXPECT_FALSE(session_.FillingDatabase);
}

TEST_F(TrackCreationTest, ASiteLostPartWaySaysHowManyDaysAreMissingOnceAtTheEnd) {
  session_.selectTrack(Track(0));
  answers_ = 30;  // ten days, then nothing
  const CreationResult result = StartFill(session_, fetcher());
  ASSERT_EQ(result.outcome, CreationOutcome::Created) << result.message;
  EXPECT_EQ(result.daysMissing, 170);
  EXPECT_EQ(addresses_.size(), 31u) << "nothing after the page it failed on";
  // The statistics are made of what was stored, and the one message comes last.
  EXPECT_EQ(session_.db->dbTrack->query("SELECT TrackID FROM Kennels WHERE Name = 'Fast'").scalar(),
            "100");
  EXPECT_EQ(timeline_.back(), "wait 2000");
  EXPECT_EQ(port_.messageTexts(),
            std::vector<std::string>{
                "The races of 170 days from 9/22/2007 on could not be downloaded: the site did "
                "not answer.  Korvane will download them the next time it starts, from "
                "9/12/2007 on."});
  EXPECT_FALSE(session_.FillingDatabase);
}

TEST_F(TrackCreationTest, AnExistingDatabaseFileIsNeverTouched) {
  session_.selectTrack(Track(2));
  std::ofstream(paths_.trackDatabase(Track(2))) << "not a database at all";
  const CreationResult result = StartFill(session_, fetcher());
  EXPECT_EQ(result.outcome, CreationOutcome::DatabaseExists);
  EXPECT_EQ(folder_.read("Data/Korvane Track 2.mdb"), "not a database at all");
  EXPECT_FALSE(std::filesystem::exists(paths_.trackBackup(Track(2))));
  EXPECT_FALSE(std::filesystem::exists(paths_.handicapFile(Track(2))));
  EXPECT_TRUE(addresses_.empty());
  ASSERT_EQ(port_.messages.size(), 1u);
  EXPECT_EQ(port_.messages[0].text, result.message);
  EXPECT_NE(result.message.find("Korvane Track 2.mdb already exists"), std::string::npos);
  EXPECT_FALSE(session_.FillingDatabase);
}

TEST_F(TrackCreationTest, AMissingTemplateIsReportedAndNothingIsCopied) {
  for (const auto& missing : {paths_.templateDatabase(), paths_.handicapTemplate()}) {
    SCOPED_TRACE(missing.string());
    SetUp();  // both templates back in place
    std::filesystem::remove(missing);
    port_.messages.clear();
    const CreationResult result = StartFill(session_, fetcher());
    EXPECT_EQ(result.outcome, CreationOutcome::TemplateMissing);
    EXPECT_EQ(result.message, "The template " + missing.string() +
                                  " is missing.  The race database for Derby Lane cannot be "
                                  "created.");
    ASSERT_EQ(port_.messages.size(), 1u);
    EXPECT_EQ(port_.messages[0].text, result.message);
    EXPECT_FALSE(std::filesystem::exists(paths_.trackDatabase(Track(0))));
    EXPECT_FALSE(std::filesystem::exists(paths_.trackBackup(Track(0))));
    EXPECT_FALSE(std::filesystem::exists(paths_.handicapFile(Track(0))));
    EXPECT_TRUE(addresses_.empty());
  }
}

TEST_F(TrackCreationTest, AFailedCopyTakesBackWhatWasCopied) {
  // A folder where the handicap file should go: the last copy cannot land.
  std::filesystem::create_directories(paths_.handicapFile(Track(0)));
  std::ofstream(paths_.trackBackup(Track(0))) << "earlier backup";
  const CreationResult result = StartFill(session_, fetcher());
  EXPECT_EQ(result.outcome, CreationOutcome::CopyFailed);
  EXPECT_NE(result.message.find("Could not create"), std::string::npos) << result.message;
  EXPECT_FALSE(std::filesystem::exists(paths_.trackDatabase(Track(0))));
  EXPECT_EQ(folder_.read("Data/Korvane Track 0.bak"), "earlier backup");
  EXPECT_FALSE(std::filesystem::exists(paths_.trackBase(Track(0), ".old.bak")));
  EXPECT_TRUE(addresses_.empty());
}

TEST_F(TrackCreationTest, AnEarlierBackupWithoutItsDatabaseIsKept) {
  std::ofstream(paths_.trackBackup(Track(0))) << "earlier backup";
  std::ofstream(paths_.trackBase(Track(0), ".old.bak")) << "older still";
  const CreationResult result = StartFill(session_, fetcher());
  ASSERT_EQ(result.outcome, CreationOutcome::Created) << result.message;
  EXPECT_EQ(result.keptBackup, paths_.trackBase(Track(0), ".old2.bak"));
  EXPECT_EQ(folder_.read("Data/Korvane Track 0.old2.bak"), "earlier backup");
  EXPECT_EQ(folder_.read("Data/Korvane Track 0.old.bak"), "older still");
  EXPECT_EQ(folder_.read("Data/Korvane Track 0.bak"), folder_.read("Data/Generic.mdb"));
  // The start's repair found nothing in it to restore the database from, and said so.
  ASSERT_EQ(port_.messages.size(), 2u);
  EXPECT_EQ(port_.messages[0].text, "The file " + paths_.trackBackup(Track(0)).string() +
                                        " could not be used to restore the race database: file "
                                        "is not a database.");
  EXPECT_EQ(port_.messages[1].text,
            "The earlier backup of Derby Lane was kept as " + result.keptBackup.string() + ".");
}

TEST_F(TrackCreationTest, ADatabaseThatWillNotOpenEndsTheProgram) {
  std::ofstream(paths_.templateDatabase(), std::ios::trunc) << "a damaged template";
  const CreationResult result = StartFill(session_, fetcher());
  EXPECT_EQ(result.outcome, CreationOutcome::OpenFailed);
  ASSERT_EQ(port_.messages.size(), 1u);
  EXPECT_EQ(port_.messages[0].text,
            "There is a problem with creating the database.  The program will now end.");
  EXPECT_EQ(port_.messages[0].icon, Icon::None);
  // The copies remain; nothing was fetched; the flag is clear.
  EXPECT_TRUE(std::filesystem::exists(paths_.trackDatabase(Track(0))));
  EXPECT_TRUE(addresses_.empty());
  EXPECT_FALSE(session_.FillingDatabase);
  EXPECT_EQ(timeline_.back(), "Filling database with races....please standby.");
}

// A creation stopped part way (the program killed) is completed by the next one: the steps it
// did not reach are done, and what it had done stays.
TEST_F(TrackCreationTest, AStoppedCreationIsCompletedByTheNextOne) {
  const struct {
    const char* what;
    std::optional<std::size_t> killAt;  // stopped in the fill at that request
    bool handicapFileMade;              // else stopped right after the database was copied
  } cases[] = {
      {"stopped in the fill", 61, true},
      {"stopped after the database copy", std::nullopt, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(folder_.path());
    SetUp();
    session_.db.reset();
    session_.selectTrack(Track(0));
    addresses_.clear();
    timeline_.clear();
    port_.messages.clear();
    if (c.killAt) {
      killAt_ = c.killAt;
      EXPECT_THROW(StartFill(session_, fetcher()), std::runtime_error);
      killAt_.reset();
      session_.db.reset();
    } else {
      std::ofstream(paths_.trackCreationMarker(Track(0)));
      std::filesystem::copy_file(paths_.templateDatabase(), paths_.trackDatabase(Track(0)));
    }
    ASSERT_TRUE(creationUnfinished(paths_, Track(0)));
    EXPECT_EQ(std::filesystem::exists(paths_.handicapFile(Track(0))), c.handicapFileMade);

    // The next start: the creation is completed rather than refused.
    const std::size_t before = addresses_.size();
    const CreationResult result = StartFill(session_, fetcher());
    ASSERT_EQ(result.outcome, CreationOutcome::Created) << result.message;
    EXPECT_FALSE(creationUnfinished(paths_, Track(0)));
    EXPECT_GT(addresses_.size(), before);
    EXPECT_TRUE(std::filesystem::exists(paths_.trackBackup(Track(0))));
    EXPECT_EQ(
        session_.db->dbTrack->query("SELECT TrackID FROM Kennels WHERE Name = 'Fast'").scalar(),
        "100");
    EXPECT_EQ(setting("SPEEDADJUST5_2"), "0.250");
    EXPECT_EQ(timeline_.back(), "wait 2000");

    // Finished, the database is never touched again.
    session_.db.reset();
    EXPECT_EQ(StartFill(session_, fetcher()).outcome, CreationOutcome::DatabaseExists);
  }
}

}  // namespace
}  // namespace korvane::testing
