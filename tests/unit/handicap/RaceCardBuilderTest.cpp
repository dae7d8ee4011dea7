/*
 * Tests LoadGrid1, which turns one race of a RaceProgram into a sorted RaceCard. It looks up each
 * listed DogID in the fixture's database and scores the dogs from runs in races stored before the
 * race. It then applies the weights of the race's length class and sorts by power rating. The call
 * also writes the race's key back into the program, so tests check fields of both the card and the
 * program.
 */
#include <gtest/gtest.h>

#include "core/base/Numbers.h"
#include "core/handicap/RaceCardBuilder.h"
#include "unit/handicap/HandicapFixture.h"

namespace korvane {
namespace {

class RaceCardBuilderTest : public testing::HandicapFixture {
 protected:
  // A layout A program of the given races (header text and DogID list each).
  RaceProgram program(const std::vector<std::pair<std::string, std::string>>& races) {
    // Index 0 of each list is a placeholder, so race n sits at index n, the number passed to
    // LoadGrid1.
    RaceProgram p;
    p.layout = EntriesLayout::A;
    p.RaceHeaders.emplace_back();
    p.RaceDogIDs.emplace_back();
    for (const auto& [header, dogs] : races) {
      p.RaceHeaders.push_back(header);
      p.RaceDogIDs.push_back(dogs);
    }
    // RaceInfo gets one empty entry per header, placeholder included; layout A takes its
    // information from the headers.
    p.RaceInfo.assign(p.RaceHeaders.size(), {});
    p.CurrentRace = 1;
    return p;
  }

  static std::string ids(std::initializer_list<std::int64_t> list) {
    std::string out;
    // Joins the ids with commas, the form of a RaceDogIDs entry: {3, 5} gives "3,5".
    for (auto id : list) out += (out.empty() ? "" : ",") + std::to_string(id);
    return out;
  }

  std::vector<std::string> column(const RaceCard& card, RaceCard::Column c) {
    std::vector<std::string> out;
    for (std::size_t r = 1; r < card.rows.size(); ++r) out.push_back(card.rows[r][c]);
    return out;
  }

  HandicapSettings settings;
};

TEST_F(RaceCardBuilderTest, BuildsSortedCardFromHistoryBelowTheRace) {
  settings = HandicapSettings{};
  settings.NumberOfRaces = 10;
  settings.UseTroubleRaces = true;
  settings.SpeedWeight5 = 10;
  // For the short class, speed counts ten times as much as each other factor.
  settings.BreakWeight5 = settings.CloseWeight5 = settings.ClassWeight5 = settings.TroubleWeight5 =
      1;
  const auto past1 = addRace("3/01/2008", 1, "Evening", "B");
  const auto past2 = addRace("3/01/2008", 2, "Evening", "C");
  // today is the race being handicapped; its stored id becomes the card's MaxRaceID.
  const auto today = addRace("3/05/2008", 1, "Evening", "C");
  const auto later = addRace("3/06/2008", 1, "Evening", "C");

  const auto slow = addDog("Slow Poke", "Turtle Kennel");
  const auto fast = addDog("Fast Eddie", "Hare Kennel");
  const auto fresh = addDog("Fresh Face");
  addRun(slow, {past1, 1, 5, 5, 31.00});
  addRun(fast, {past1, 2, 1, 1, 30.00});
  addRun(fast, {past2, 3, 2, 1, 30.20, "Bumped"});
  // The race itself and later races must not count.
  addRun(slow, {today, 1, 1, 1, 29.00});
  addRun(slow, {later, 1, 1, 1, 29.00});

  // The header's date, time and grade let LoadGrid1 find today's race. The fresh dog, with no
  // runs, is still listed.
  RaceProgram p =
      program({{"Wednesday March 05 2008 Evening Grade C 550", ids({slow, fast, fresh})}});
  const auto card = LoadGrid1(p, *db_, port_, settings, 1);
  ASSERT_TRUE(card);

  EXPECT_EQ(card->raceLabel, "Race # 1");
  EXPECT_EQ(card->raceInfo, "Wednesday March 05 2008 Evening Grade C 550");
  EXPECT_EQ(card->MaxRaceID, std::to_string(today));
  EXPECT_EQ(p.MaxRaceID, std::to_string(today));
  EXPECT_EQ(p.CardDate, "3/05/2008");
  ASSERT_EQ(card->dogCount(), 3u);
  const RaceCard::Row& head = card->rows[0];
  // The first eight heading texts; the first two columns share the "Post" heading.
  EXPECT_EQ(std::vector<std::string>(head.begin(), head.begin() + 8),
            (std::vector<std::string>{"Post", "Post", "Avg Time", "Break", "Close", "Class",
                                      "Trouble", "PR"}));
  EXPECT_EQ(head[RaceCard::Name], "Name");
  EXPECT_EQ(head[RaceCard::Kennel], "Kennel");

  // Fast: 30.1 s; break average 1.5 -> 93; close 1.5 - 1 -> 69; class B and C -> 70; one race
  // of two clean -> 50. Slow: 31 s; 43; 67; 0; 100. Fresh, without history: 40 s and zeros.
  // Speed rescaled over 30.1 .. 40; PR 1282, 1120 and 0 rescaled.
  EXPECT_EQ(column(*card, RaceCard::Name),
            (std::vector<std::string>{"Fast Eddie", "Slow Poke", "Fresh Face"}));
  EXPECT_EQ(column(*card, RaceCard::Post), (std::vector<std::string>{"2", "1", "3"}));
  EXPECT_EQ(column(*card, RaceCard::Speed), (std::vector<std::string>{"100", "91", "0"}));
  EXPECT_EQ(column(*card, RaceCard::Break), (std::vector<std::string>{"93", "43", "0"}));
  EXPECT_EQ(column(*card, RaceCard::Close), (std::vector<std::string>{"69", "67", "0"}));
  EXPECT_EQ(column(*card, RaceCard::Class), (std::vector<std::string>{"70", "0", "0"}));
  EXPECT_EQ(column(*card, RaceCard::Trouble), (std::vector<std::string>{"50", "100", "0"}));
  // PR rescales as 1120 / 1282 * 100, about 87.4, shown as 87; Fresh, at 0, stays 0.
  EXPECT_EQ(column(*card, RaceCard::PR), (std::vector<std::string>{"100", "87", "0"}));
  // A dog with no kennel gets an empty Kennel cell.
  EXPECT_EQ(column(*card, RaceCard::Kennel),
            (std::vector<std::string>{"Hare Kennel", "Turtle Kennel", ""}));
  EXPECT_EQ(column(*card, RaceCard::DogID),
            (std::vector<std::string>{std::to_string(fast), std::to_string(slow),
                                      std::to_string(fresh)}));
  EXPECT_TRUE(port_.messages.empty());
}

TEST_F(RaceCardBuilderTest, WeightsFollowTheLengthAtTheEndOfTheInformation) {
  const auto past = addRace("3/01/2008", 1, "Evening", "C");
  const auto quick = addDog("Quick Starter");  // fastest time, worst break
  const auto early = addDog("Early Bird");     // best break, slower time
  addRun(quick, {past, 1, 8, 1, 30.0});
  addRun(early, {past, 2, 1, 2, 30.5});
  // Short races weigh speed only and long races weigh break only, so the top dog shows which class
  // was used.
  settings = HandicapSettings{};
  settings.UseTroubleRaces = true;
  settings.SpeedWeight5 = 1;
  settings.BreakWeight5 = settings.CloseWeight5 = settings.ClassWeight5 = settings.TroubleWeight5 =
      0;
  settings.BreakWeight6 = 1;
  settings.SpeedWeight6 = settings.CloseWeight6 = settings.ClassWeight6 = settings.TroubleWeight6 =
      0;
  const std::string dogs = ids({quick, early});
  const struct {
    const char* info;
    const char* top;
  } cases[] = {{"Grade C 550", "Quick Starter"},
               {"Grade C 545", "Quick Starter"},
               {"Grade C 660", "Early Bird"},
               {"Grade C 685", "Early Bird"},
               {"no length", "Early Bird"}};
  // 550 and 545 take the short weights; 660, 685 and a header with no length take the long
  // weights.
  for (const auto& c : cases) {
    RaceProgram p = program({{std::string("Wednesday March 05 2008 Evening ") + c.info, dogs}});
    const auto card = LoadGrid1(p, *db_, port_, settings, 1);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->rows[1][RaceCard::Name], c.top) << c.info;
  }
}

TEST_F(RaceCardBuilderTest, EqualRatingsKeepListOrderUnscaled) {
  addRace("3/01/2008", 1, "Evening", "C");
  const auto a = addDog("Twin A");
  const auto b = addDog("Twin B");
  const auto c = addDog("Twin C");
  RaceProgram p = program({{"Wednesday March 05 2008 Evening Grade C 550", ids({c, a, b})}});
  // Default settings apply, and no dog has a run, so all three get the 40 figure.
  const auto card = LoadGrid1(p, *db_, port_, settings, 1);
  ASSERT_TRUE(card);
  // No history: 40 each, all equal, so speed and PR keep their unscaled values.
  EXPECT_EQ(column(*card, RaceCard::Speed), (std::vector<std::string>{"40", "40", "40"}));
  // The equal speeds are not rescaled, as in NormalizeColumn's all-equal case, so each PR is the
  // speed weight times 40.
  const std::string pr = ShortestDecimal(settings.SpeedWeight5 * 40);
  EXPECT_EQ(column(*card, RaceCard::PR), (std::vector<std::string>{pr, pr, pr}));
  // Equal ratings keep the listed order c, a, b, and each post is the dog's place in that list.
  EXPECT_EQ(column(*card, RaceCard::Name),
            (std::vector<std::string>{"Twin C", "Twin A", "Twin B"}));
  EXPECT_EQ(column(*card, RaceCard::Post), (std::vector<std::string>{"1", "2", "3"}));
}

TEST_F(RaceCardBuilderTest, PostIsThePlaceInTheListAndUnknownDogsAreLeftOut) {
  addRace("3/01/2008", 1, "Evening", "C");
  const auto a = addDog("First Listed");
  const auto b = addDog("Third Listed");
  // 9999 is no dog in the database, and race 2 has an empty list.
  RaceProgram p = program({{"Grade C 550", ids({a, 9999, b})}, {"Grade C 550", ""}});
  const auto card = LoadGrid1(p, *db_, port_, settings, 1);
  ASSERT_TRUE(card);
  // The unknown id is dropped but still takes place 2, so the third listed dog keeps post 3.
  ASSERT_EQ(card->dogCount(), 2u);
  for (std::size_t r = 1; r <= 2; ++r)
    EXPECT_EQ(card->rows[r][RaceCard::Post],
              card->rows[r][RaceCard::Name] == "First Listed" ? "1" : "3");

  // An empty race still yields a card, holding only the heading row.
  const auto empty = LoadGrid1(p, *db_, port_, settings, 2);
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->dogCount(), 0u);
  EXPECT_EQ(empty->rows[0][RaceCard::PR], "PR");

  // Race 0 and races beyond the last yield no card.
  EXPECT_FALSE(LoadGrid1(p, *db_, port_, settings, 0));
  EXPECT_FALSE(LoadGrid1(p, *db_, port_, settings, 3));
}

TEST_F(RaceCardBuilderTest, LayoutBTakesTheInformationFromTheProgram) {
  addRace("3/01/2008", 1, "Evening", "C");
  // Stored as race 2 of the same evening, under the unpadded date that matches the program's
  // CardDate.
  const auto stored = addRace("3/5/2008", 2, "Evening", "C");
  const auto dog = addDog("Palm Runner");
  RaceProgram p;
  p.layout = EntriesLayout::B;
  p.RaceDogIDs = {"", std::to_string(dog), std::to_string(dog)};
  p.RaceHeaders = {"", "", ""};
  p.RaceInfo = {"", "Race   1      Grade: C      Distance: 545",
                "Race   2      Grade: B      Distance: 660"};
  p.CardDate = "3/5/2008";
  p.CardTimeOfDay = "Evening";
  // LoadGrid1 takes the program by reference and fills in its label, race number and MaxRaceID.
  const auto card = LoadGrid1(p, *db_, port_, settings, 2);
  ASSERT_TRUE(card);
  EXPECT_EQ(card->raceInfo, "Race   2      Grade: B      Distance: 660");
  EXPECT_EQ(p.RaceInfoLabel, card->raceInfo);
  EXPECT_EQ(p.CardRaceNumber, 2);
  EXPECT_EQ(p.MaxRaceID, std::to_string(stored));
}

}  // namespace
}  // namespace korvane
