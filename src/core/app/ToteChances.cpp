/*
 * Builds the tote table of each runner's chance, fair odds, edge over the board odds, and
 * suggested stake. ToteChances rejects a card from another race and loads the chance model. It
 * then splits the board's posts into priced runners and scratched ones (odds that do not parse),
 * has chancesOfCard work out the chances, and passes them with the bankroll to ToteChanceTable.
 * ToteChanceTable fills a grid whose row 0 holds the headings and whose row n is post n.
 * KellyStake sizes each stake as a quarter of the Kelly amount, taken down to a listed bet amount.
 */
#include "core/app/ToteChances.h"

#include <array>
#include <cmath>
#include <map>
#include <set>

#include "core/base/Numbers.h"
#include "core/bets/BetKinds.h"
#include "core/bets/BetRecords.h"
#include "core/chances/ChanceTexts.h"
#include "core/chances/WinChances.h"
#include "core/db/Session.h"
#include "core/handicap/RaceCard.h"
#include "core/tote/ToteBoard.h"
#include "core/tote/ToteOdds.h"

namespace korvane {

namespace {

constexpr std::array<const char*, kToteChanceColumns> kHeadings = {"Post", "Chance", "Fair Odds",
                                                                   "Edge", "Stake"};
constexpr double kKellyPart = 0.25;

std::string edgeText(double e) {
  const std::string percent = FormatFixed(e * 100, 1) + "%";
  // An edge that shows as "0.0%" gets no plus sign, so a tiny positive edge never reads "+0.0%".
  return e > 0 && percent != "0.0%" ? "+" + percent : percent;
}

}  // namespace

std::optional<int> KellyStake(double edge, double odds, Cents bankroll) {
  // The negated comparisons also reject a NaN edge or NaN odds.
  if (!(edge > 0) || !(odds > 0) || bankroll <= 0) return std::nullopt;
  // Example: edge 0.2, odds 4 and a bankroll of $1000 give 0.25 * 0.2 / 4 * 1000 = $12.50.
  const double dollars = kKellyPart * edge / odds * toDollars(bankroll);
  std::optional<int> stake;
  // The stake ends as the last listed amount not above the dollars, with 1e-9 of slack for
  // rounding. If no amount fits, the result is nullopt.
  for (std::string_view amount : kBetAmounts) {
    const auto whole = readWholeNumber(amount.substr(1));  // "$10"
    if (whole && double(*whole) <= dollars + 1e-9) stake = int(*whole);
  }
  return stake;
}

ToteGrid ToteChanceTable(const std::vector<RunnerChance>& chances, const WpsCapture& wps,
                         double edgePercent, std::optional<Cents> bankroll) {
  ToteGrid grid(kToteChanceRows, kToteChanceColumns);
  for (int c = 0; c < kToteChanceColumns; ++c) grid.at(0, c) = kHeadings[std::size_t(c)];
  for (int post = 1; post <= WpsCapture::kRunners; ++post)
    grid.at(post, ChancePost) = std::to_string(post);
  for (const RunnerChance& runner : chances) {
    const int post = runner.post;
    if (post < 1 || post > WpsCapture::kRunners) continue;
    grid.at(post, ChanceOf) = chancePercent(runner.chance);
    grid.at(post, ChanceFairOdds) = fairOddsText(runner.chance);
    // A post with no board odds keeps its chance and fair odds, but its edge and stake cells stay
    // empty.
    const auto odds = wps.found(post) ? OddsValue(wps.odds[std::size_t(post - 1)]) : std::nullopt;
    if (!odds) continue;
    const double e = edge(runner.chance, *odds);
    grid.at(post, ChanceEdge) = edgeText(e);
    // edgePercent is in percent: with 5, an edge of 0.06 is marked and 0.05 is not.
    grid.mark(post, ChanceEdge, e > 0 && e * 100 > edgePercent);
    if (const auto stake = bankroll ? KellyStake(e, *odds, *bankroll) : std::nullopt)
      grid.at(post, ChanceStake) = "$" + std::to_string(*stake);
  }
  return grid;
}

std::optional<ToteGrid> ToteChances(Session& s, const RaceCard& card, const WpsCapture& wps,
                                    double edgePercent) {
  // A card of another race would give another race's chances.
  if (!s.db || (wps.race > 0 && card.raceNumber != wps.race)) return std::nullopt;
  const auto model = loadChanceModel(*s.db->dbTrack);
  if (!model) return std::nullopt;
  std::map<int, double> crowdOdds;
  std::set<int> scratched;  // on the board, with odds that are no odds ("0")
  for (int post = 1; post <= WpsCapture::kRunners; ++post) {
    if (!wps.found(post)) continue;
    // A post found on the board whose odds text does not parse counts as scratched instead of
    // priced.
    if (const auto odds = OddsValue(wps.odds[std::size_t(post - 1)]))
      crowdOdds[post] = *odds;
    else
      scratched.insert(post);
  }
  const auto chances =
      chancesOfCard(*s.db->dbTrack, card, s.settings, *model, crowdOdds, scratched);
  return ToteChanceTable(chances, wps, edgePercent, ShowBankroll(*s.db).bankroll);
}

}  // namespace korvane
