/*
 * Tests BetText, which writes a bet as its amount, caption and picks. Straight bets show one pick.
 * Exotic bets join one pick per list with "/". Box bets repeat the picks of every list in each
 * position. The tests also check the BetKinds catalogue against the stored type descriptions, and
 * parseBetKind, which accepts an index, a caption in any case or a stored description.
 */
#include <gtest/gtest.h>

#include "core/bets/BetKinds.h"

namespace korvane::testing {
namespace {

TEST(BetKindsTest, BetTextOfEveryKind) {
  const std::array<std::string, kPickLists> picks = {"3", "5", "2", "1"};
  struct Case {
    int kind;
    const char* amount;
    const char* text;
  };
  const Case cases[] = {
      {0, "$5", "$5 to Win 3"},       {1, "$10", "$10 to Place 3"},
      {2, "$5", "$5 to Show 3"},      {3, "$2", "$2 Perfecta 3/5"},
      {4, "$2", "$2 Quinela 3/5"},    {5, "$1", "$1 Quinela Box 352/352"},
      {6, "$1", "$1 Trifecta 3/5/2"}, {7, "$1", "$1 Trifecta Box 352/352/352"},
      {8, "$1", "$1 Pick 3 3/5/2"},   {9, "$2", "$2 Superfecta 3/5/2/1"},
  };
  // Quinela Box joins the first three picks into "352" and shows it twice. Trifecta Box shows it
  // three times. Pick 3 and Trifecta use three lists, and Superfecta uses all four.
  for (const Case& c : cases) EXPECT_EQ(BetText(c.kind, c.amount, picks), c.text);
  // A card of two dogs leaves the later lists without a pick.
  EXPECT_EQ(BetText(6, "$1", {"4", "1", "", ""}), "$1 Trifecta 4/1/");
}

TEST(BetKindsTest, KindsMatchTheStoredBetTypes) {
  const char* descriptions[] = {"Win",     "Place",       "Show",     "Perfecta",
                                "Quinela", "QuinelaBox3", "Trifecta", "TrifectaBox3",
                                "Pick3",   "Superfecta"};
  for (const BetKind& kind : BetKinds()) {
    EXPECT_STREQ(kind.description, descriptions[kind.id]);
    // Only the straight bets and the two-dog exactas never go at $1 from the list.
    EXPECT_EQ(kind.neverOneDollar, kind.id <= 4) << kind.caption;
  }
  // The same kind is reached by its index, by its spaced caption in lower case, or by its stored
  // description.
  EXPECT_EQ(parseBetKind("7"), 7);
  EXPECT_EQ(parseBetKind("trifecta box"), 7);
  EXPECT_EQ(parseBetKind("TrifectaBox3"), 7);
  EXPECT_EQ(parseBetKind("pick 3"), 8);
  EXPECT_EQ(parseBetKind("Pick3"), 8);
  // Indexes run from 0 to 9 only.
  EXPECT_EQ(parseBetKind("10"), std::nullopt);
  EXPECT_EQ(parseBetKind("Exacta"), std::nullopt);
}

}  // namespace
}  // namespace korvane::testing
