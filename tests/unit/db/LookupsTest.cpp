/*
 * Tests the name and race lookups against the fixture's database. port_ collects every message a
 * lookup shows, so a test can check both what is returned and what the user is told. Dog and
 * kennel lookups strip apostrophes from the caller's string in place, match names without regard
 * to case, and add the name when it is absent.
 */
#include <gtest/gtest.h>

#include "core/db/Lookups.h"
#include "unit/TrackDbFixture.h"

namespace korvane::testing {
namespace {

using LookupsTest = TrackDbFixture;

TEST_F(LookupsTest, DogIsFoundByNameWithoutApostrophesOrCase) {
  std::string name = "O'Brien's Pride";
  // The name is passed by reference and rewritten without apostrophes before the search.
  const auto id = GetDogID(*db_, port_, name);
  EXPECT_EQ(name, "OBriens Pride") << "the caller's name loses its apostrophes";
  EXPECT_GT(id, 0);

  std::string again = "obriens pride";
  DogDetails details;
  details.color = "BK";
  details.sire = "Kiowa's Sweet";
  // A different-case spelling finds the same dog, and the given details are stored on it. The sire
  // also loses its apostrophe.
  EXPECT_EQ(GetDogID(*db_, port_, again, details), id);
  const QueryResult dog = sql().query("SELECT * FROM Dogs");
  ASSERT_EQ(dog.rowCount(), 1u);
  EXPECT_EQ(dog.text(0, "Name"), "OBriens Pride");
  EXPECT_EQ(dog.text(0, "Color"), "BK");
  EXPECT_EQ(dog.text(0, "Sire"), "Kiowas Sweet");

  // A later call overwrites only the details it gives.
  std::string third = "OBriens Pride";
  DogDetails sex;
  sex.sex = "F";
  GetDogID(*db_, port_, third, sex);
  // Color stays "BK" from before and Sex becomes "F", so the concatenation reads "BKF".
  EXPECT_EQ(sql().query("SELECT Color || Sex FROM Dogs").scalar(), "BKF");

  std::string other = "Other Dog";
  // A new name gets a new key above the first one, with no message shown.
  EXPECT_GT(GetDogID(*db_, port_, other), id);
  EXPECT_TRUE(port_.messages.empty());
}

TEST_F(LookupsTest, DogFailureShowsBothBoxes) {
  std::string name(60, 'A');  // longer than the name field
  DogDetails details;
  details.color = "W";
  // The 60-character name does not fit the field. The call returns 0 and shows two messages: the
  // error ending with the function's name, then the details joined by CR LF.
  EXPECT_EQ(GetDogID(*db_, port_, name, details), 0);
  ASSERT_EQ(port_.messages.size(), 2u);
  EXPECT_TRUE(port_.messages[0].text.ends_with("\nGetDogID function."));
  EXPECT_EQ(port_.messages[1].text, "Color is W\r\nSex is \r\nBirthdate is \r\nSire is . Dame is ");
}

TEST_F(LookupsTest, KennelIsFoundOrAdded) {
  std::string name = "D'Arcy Kennel";
  const auto id = GetKennelID(*db_, name);
  EXPECT_EQ(name, "DArcy Kennel");
  std::string same = "darcy kennel";
  EXPECT_EQ(GetKennelID(*db_, same), id);
  EXPECT_EQ(GetKennelName(*db_, id), "DArcy Kennel");
  EXPECT_EQ(GetKennelName(*db_, id + 1), "");
}

TEST_F(LookupsTest, RaceLookupsGiveTheirMarkersWhenNothingIsStored) {
  // Nothing stored at all: the race lookups that read a field fail and say so.
  EXPECT_EQ(GetRaceID(*db_, port_, "3/5/2008", 1, "Evening"), 0);
  ASSERT_EQ(port_.messages.size(), 2u);
  EXPECT_TRUE(port_.messages[0].text.starts_with("3021\n"));
  EXPECT_EQ(port_.messages[1].text,
            "Date='3/5/2008' AND TimeofDay = 'Evening' AND RaceNumber = 1  is the sql");
  EXPECT_EQ(GetLength(*db_, 1), "");
  // With nothing stored, GetLength gives an empty string, while GetDate gives "?" without showing
  // a message.
  EXPECT_EQ(GetDate(*db_, port_, 1), "?");
  port_.messages.clear();

  // Grade " B " and length 660. The grade reads back trimmed as "B".
  const auto id = addRace("3/5/2008", 1, "Evening", " B ", 660);
  EXPECT_EQ(GetRaceID(*db_, port_, "3/5/2008", 1, "evening"), id);
  // A race that is simply not stored gives kRaceNotStored, not 0. A quote in the date does not
  // widen the match.
  EXPECT_EQ(GetRaceID(*db_, port_, "3/5/2008", 2, "Evening"), kRaceNotStored);
  EXPECT_EQ(GetRaceID(*db_, port_, "3/5/2008' OR ''='", 1, "Evening"), kRaceNotStored);
  EXPECT_EQ(GetGrade(*db_, port_, id), "B");
  // A race with no stored grade reads as "Scl".
  EXPECT_EQ(GetGrade(*db_, port_, id + 1), "Scl");
  EXPECT_EQ(GetDate(*db_, port_, id), "3/5/2008");
  EXPECT_EQ(GetDate(*db_, port_, id + 1), "?");
  EXPECT_EQ(GetLength(*db_, id), "660");
  EXPECT_TRUE(port_.messages.empty());
}

TEST_F(LookupsTest, LastStoredRaceOfAKeyWins) {
  addRace("3/5/2008", 1, "Evening");
  // Two races share date, number and card. The one added last is returned.
  const auto second = addRace("3/5/2008", 1, "Evening");
  EXPECT_EQ(GetRaceID(*db_, port_, "3/5/2008", 1, "Evening"), second);
}

}  // namespace
}  // namespace korvane::testing
