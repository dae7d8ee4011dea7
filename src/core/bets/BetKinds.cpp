/*
 * Holds the fixed table of the ten kinds of bet, indexed by BetTypeID, and checks and formats what
 * the bet window collects. parseBetKind maps typed text to a kind. stakeFault and picksFault
 * return a sentence explaining why the input makes no bet, or nullopt when it does. BetText writes
 * the bet as the window shows it. BetKindById is the bounds check that the other functions rely on
 * before they index the table.
 */
#include "core/bets/BetKinds.h"

#include <charconv>

#include "core/base/Text.h"

namespace korvane {

const std::array<BetKind, kBetKindCount>& BetKinds() {
  // The table is a function-local static built on the first call, and the entries must stay in id
  // order because BetKindById indexes by position.
  static const std::array<BetKind, kBetKindCount> kinds = {{
      {0, "Win", "Win", "W", "$5", 1, true},
      {1, "Place", "Place", "P", "$5", 1, true},
      {2, "Show", "Show", "S", "$5", 1, true},
      {3, "Perfecta", "Perfecta", "Perf", "$2", 2, true},
      {4, "Quinela", "Quinela", "Quin", "$2", 2, true},
      {5, "Quinela Box", "QuinelaBox3", "QB3", nullptr, 3, false},
      {6, "Trifecta", "Trifecta", "Tri", nullptr, 3, false},
      {7, "Trifecta Box", "TrifectaBox3", "TB3", nullptr, 3, false},
      {8, "Pick 3", "Pick3", "Pick3", nullptr, 3, false},
      {9, "Superfecta", "Superfecta", "Super", "$2", 4, false},
  }};
  return kinds;
}

const BetKind* BetKindById(int id) {
  return id >= 0 && id < kBetKindCount ? &BetKinds()[static_cast<std::size_t>(id)] : nullptr;
}

std::optional<int> parseBetKind(std::string_view text) {
  int id = -1;
  // The whole text must be an integer for it to be read as a number: "12" parses but matches no
  // kind, so it gives nullopt without the names being tried.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
  if (error == std::errc() && end == text.data() + text.size())
    return BetKindById(id) ? std::optional<int>(id) : std::nullopt;
  for (const BetKind& kind : BetKinds())
    if (equalsNoCase(text, kind.caption) || equalsNoCase(text, kind.description)) return kind.id;
  return std::nullopt;
}

std::optional<std::string> stakeFault(std::string_view amount) {
  // Only spaces are trimmed and only one '$' is dropped: for "$ 5" from_chars meets " 5", which it
  // does not skip, so the amount is rejected.
  std::string_view digits = trimSpaces(amount);
  if (digits.starts_with('$')) digits.remove_prefix(1);
  const std::string bound = "whole dollars from $1 to $" + std::to_string(kMostDollarsBet) + ".";
  long dollars = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), dollars);
  // "12.50" stops at '.', so end falls short of the text and the amount is rejected; "0" fails the
  // lower bound.
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() ||
      dollars < 1 || dollars > kMostDollarsBet)
    return "'" + std::string(amount) + "' is not an amount to bet: " + bound;
  return std::nullopt;
}

std::optional<std::string> picksFault(int kind, const std::array<std::string, kPickLists>& picks) {
  const BetKind* k = BetKindById(kind);
  if (!k) return "There is no kind of bet " + std::to_string(kind) + ".";
  int given = 0;
  for (const std::string& pick : picks) {
    if (pick.empty()) continue;
    ++given;
    // A pick must be a single character from '1' to '0' + kPostCount, which is '8'.
    if (pick.size() != 1 || pick[0] < '1' || pick[0] > '0' + kPostCount)
      return "'" + pick + "' is not a post (1 to " + std::to_string(kPostCount) + ").";
  }
  // Only non-empty picks are counted; for example, three picks for a Perfecta give "A Perfecta bet
  // takes 2 picks; 3 were given."
  if (given != k->picksUsed)
    return "A " + std::string(k->caption) + " bet takes " + counted(k->picksUsed, "pick", "picks") +
           "; " +
           (given == 0 ? std::string("none was given.")
                       : counted(given, "was", "were") + " given.");
  for (std::size_t a = 0; a < picks.size(); ++a)
    for (std::size_t b = a + 1; b < picks.size(); ++b)
      if (kind != 8 && !picks[a].empty() && picks[a] == picks[b])
        return "Post " + picks[a] + " is picked twice: the picks of a " + k->caption +
               " bet are different posts.";
  // Picks go in their lists from the first on: a gap would leave a list unread.
  for (int i = 0; i < k->picksUsed; ++i)
    if (picks[static_cast<std::size_t>(i)].empty())
      return "A " + std::string(k->caption) + " bet takes its picks in order, from the first.";
  return std::nullopt;
}

std::string BetText(int kind, std::string_view amount,
                    const std::array<std::string, kPickLists>& picks) {
  const BetKind* k = BetKindById(kind);
  if (!k) return {};
  const std::string& l1 = picks[0];
  const std::string& l2 = picks[1];
  const std::string& l3 = picks[2];
  const std::string head = std::string(amount) + " " + k->caption + " ";
  const std::string box = l1 + l2 + l3;
  switch (kind) {
    case 0:
    case 1:
    case 2:
      // Win, Place and Show read as "$5 to Win 3".
      return std::string(amount) + " to " + k->caption + " " + l1;
    case 3:
    case 4:
      return head + l1 + "/" + l2;
    case 5:
      // Box kinds repeat the joined posts: posts 1, 2 and 3 for a Quinela Box give "$2 Quinela Box
      // 123/123".
      return head + box + "/" + box;
    case 6:
    case 8:
      return head + l1 + "/" + l2 + "/" + l3;
    case 7:
      return head + box + "/" + box + "/" + box;
    default:
      // Only Superfecta (9) reaches this case, because an unknown kind has already returned empty.
      return head + l1 + "/" + l2 + "/" + l3 + "/" + picks[3];
  }
}

}  // namespace korvane
