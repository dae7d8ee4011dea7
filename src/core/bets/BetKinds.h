#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace korvane {

// The ten kinds of bet a record can hold; the index is the stored BetTypeID (the BetType
// table's rows).
struct BetKind {
  int id;
  const char* caption;        // of the bet window's option
  const char* description;    // BetType.BetDescription
  const char* heading;        // short, for table columns and plots
  const char* amountOnClick;  // amount the window selects when the option is clicked, or null
  int picksUsed;              // pick lists that make up the bet
  bool neverOneDollar;        // "$1" in the list turns into "$2"
};

inline constexpr int kBetKindCount = 10;
const std::array<BetKind, kBetKindCount>& BetKinds();
// Null outside 0 to 9.
const BetKind* BetKindById(int id);

// A kind by its number, its option caption or its stored description, without regard to case
// or blanks ("7", "trifecta box", "TrifectaBox3").
std::optional<int> parseBetKind(std::string_view text);

// The amounts of the bet window's list, in order.
inline constexpr std::array<const char*, 14> kBetAmounts = {
    "$1", "$2", "$3", "$4", "$5", "$6", "$7", "$8", "$9", "$10", "$12", "$15", "$20", "$25"};
inline constexpr int kDefaultAmountIndex = 9;  // "$10"
inline constexpr int kDefaultBetKind = 1;      // "Place"
inline constexpr int kPickLists = 4;
inline constexpr int kPostCount = 8;

// The most one bet may stake, in whole dollars: far above any stake at a track's windows, far
// below what would upset the bankroll's sums.
inline constexpr long kMostDollarsBet = 10000;

// Why an amount typed for a bet is no stake: it must be whole dollars from 1 to
// kMostDollarsBet ("$" in front optional). nullopt when it is one.
std::optional<std::string> stakeFault(std::string_view amount);

// Why the picks (a post "1" to "8" in each pick list used, "" for none) do not make a bet of the
// kind: it takes exactly its picksUsed picks, all different posts except in a Pick 3, whose
// picks are in three races. nullopt when they do.
std::optional<std::string> picksFault(int kind, const std::array<std::string, kPickLists>& picks);

// The text of a bet as the window shows and confirms it ("$2 Perfecta 3/5"): amount is the
// amount text as shown, picks the selected post of each pick list ("" for none).
std::string BetText(int kind, std::string_view amount,
                    const std::array<std::string, kPickLists>& picks);

}  // namespace korvane
