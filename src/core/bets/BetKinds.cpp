#include "core/bets/BetKinds.h"

#include <charconv>

#include "core/base/Text.h"

namespace korvane {

const std::array<BetKind, kBetKindCount>& BetKinds() {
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
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
  if (error == std::errc() && end == text.data() + text.size())
    return BetKindById(id) ? std::optional<int>(id) : std::nullopt;
  for (const BetKind& kind : BetKinds())
    if (equalsNoCase(text, kind.caption) || equalsNoCase(text, kind.description)) return kind.id;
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
      return std::string(amount) + " to " + k->caption + " " + l1;
    case 3:
    case 4:
      return head + l1 + "/" + l2;
    case 5:
      return head + box + "/" + box;
    case 6:
    case 8:
      return head + l1 + "/" + l2 + "/" + l3;
    case 7:
      return head + box + "/" + box + "/" + box;
    default:
      return head + l1 + "/" + l2 + "/" + l3 + "/" + picks[3];
  }
}

}  // namespace korvane
