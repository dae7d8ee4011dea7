/*
 * Scores a ranking of one race against its finish for each bet kind. BetWon decides whether a kind
 * won, PayoffIndexOf picks the price row that pays it, and GetPayOut turns a stored $2 price into
 * cents. SetPrices must run before EvaluateBets, because EvaluateBets reads the cents cached in
 * race.payoffCents and never the prices themselves. EvaluateBets joins these to BetAllowed and,
 * when the results keep bets, to CrowdTicketChance, and feeds counts, stakes, returns and bet
 * records into BacktestResults.
 */
#include "core/backtest/BetEvaluation.h"

#include <cmath>

#include "core/backtest/CrowdChances.h"
#include "core/base/Numbers.h"

namespace korvane {

namespace {

// Whether post is among the first `places` finishers: 2 for place, 3 for show.
bool inFirst(int post, const FinishOrder& finish, std::size_t places) {
  for (std::size_t p = 0; p < places; ++p)
    if (finish[p] == post) return true;
  return false;
}

// True when the finish's first three posts are the three picks in any of their six orders, as a
// box ticket needs.
bool sameThree(const FinishOrder& f, const PickList& p) {
  const auto& q = p.post;
  return (f[0] == q[0] && f[1] == q[1] && f[2] == q[2]) ||
         (f[0] == q[0] && f[1] == q[2] && f[2] == q[1]) ||
         (f[0] == q[1] && f[1] == q[0] && f[2] == q[2]) ||
         (f[0] == q[1] && f[1] == q[2] && f[2] == q[0]) ||
         (f[0] == q[2] && f[1] == q[0] && f[2] == q[1]) ||
         (f[0] == q[2] && f[1] == q[1] && f[2] == q[0]);
}

// The bet multiple times a payoff, taken to the cent as "$ Won" is written.
std::int64_t multipliedCents(double multiple, std::int64_t cents) {
  // A whole multiple multiplies exactly in integers. Otherwise the product is taken in dollars and
  // rounded to the cent: a multiple of 1.5 on 1234 cents gives 18.51 dollars, so 1851.
  if (multiple == std::floor(multiple)) return static_cast<std::int64_t>(multiple) * cents;
  return std::llround(RoundHalfAway(multiple * static_cast<double>(cents) / 100, 2) * 100);
}

}  // namespace

int PayoffIndexOf(BacktestKind kind, const FinishOrder& finish, const PickList& picks,
                  const CustomBet& custom) {
  // Place and show pay the price of the place the pick took: the Payouts row holds the second
  // and third dogs' prices beside the winner's. Under a dead heat the stored finish order says
  // which of the tied places is the pick's.
  const auto placeOf = [&](std::size_t places) {
    // Gives the pick's index among the first `places` finishers, or -1 when it is not there.
    // EvaluateBets asks only after a win, so -1 is not used there.
    for (std::size_t p = 0; p < places; ++p)
      if (finish[p] == picks.post[0]) return static_cast<int>(p);
    return -1;
  };
  switch (kind) {
    case BacktestKind::Place: {
      const int place = placeOf(2);
      // A second-placed pick pays Place2; a winner, and the -1 of a miss, falls to Place1.
      return place == 1 ? kPayPlace2 : kPayPlace1;
    }
    case BacktestKind::Show: {
      const int place = placeOf(3);
      // Third pays Show3, second pays Show2, and anything else pays Show1.
      return place == 2 ? kPayShow3 : place == 1 ? kPayShow2 : kPayShow1;
    }
    case BacktestKind::Custom:
      // A custom text that matched no pattern has no payoff.
      return custom.pattern ? custom.pattern->payoff : kNoPayoff;
    default:
      return infoOf(kind).payoff;
  }
}

std::int64_t GetPayOut(int payoffIndex, const RacePrices& prices) {
  double price = 0;
  switch (payoffIndex) {
    case kPayWin1:
      price = prices.Win1;
      break;
    case kPayPlace1:
      price = prices.Place1;
      break;
    case kPayShow1:
      price = prices.Show1;
      break;
    case kPayQuin:
      price = prices.Quin;
      break;
    case kPayPerf:
      price = prices.Perf;
      break;
    case kPayTri:
      price = prices.Tri;
      break;
    case kPayTriHalf:
    case kPayTriBoxHalf:
      // The half kinds pay half the $2 price: a Tri of 45.60 gives 2280 cents.
      price = prices.Tri / 2;
      break;
    case kPaySuper:
      price = prices.Super;
      break;
    case kPaySuperHalf:
      price = prices.Super / 2;
      break;
    case kPayPlace2:
      price = prices.Place2;
      break;
    case kPayShow2:
      price = prices.Show2;
      break;
    case kPayShow3:
      price = prices.Show3;
      break;
    default:
      // An index with no stored price pays 0, so SetPrices leaves it at 0.
      return 0;
  }
  // The price is rounded to two decimals before scaling, so llround receives a whole number of
  // cents.
  return std::llround(RoundHalfAway(price, 2) * 100);
}

void SetPrices(RaceFacts& race, const RacePrices& prices) {
  race.prices = prices;
  // Every index from 0 up is worked out once, so EvaluateBets can look up the payoff per kind
  // without reading the prices again.
  for (std::size_t i = 0; i < race.payoffCents.size(); ++i)
    race.payoffCents[i] = GetPayOut(static_cast<int>(i), prices);
}

bool BetWon(BacktestKind kind, const FinishOrder& f, const PickList& picks,
            const CustomBet& custom) {
  const auto& p = picks.post;
  switch (kind) {
    case BacktestKind::Win:
      return f[0] == p[0];
    case BacktestKind::Place:
      return inFirst(p[0], f, 2);
    case BacktestKind::Show:
      return inFirst(p[0], f, 3);
    case BacktestKind::Quin:
      return (f[0] == p[0] && f[1] == p[1]) || (f[0] == p[1] && f[1] == p[0]);
    case BacktestKind::Perf:
      return f[0] == p[0] && f[1] == p[1];
    case BacktestKind::Tri:
      return f[0] == p[0] && f[1] == p[1] && f[2] == p[2];
    case BacktestKind::TriKey:
      // TriKey needs the top pick first, with picks two and three in either order behind it.
      return f[0] == p[0] && ((f[1] == p[1] && f[2] == p[2]) || (f[1] == p[2] && f[2] == p[1]));
    case BacktestKind::TriBox:
      return sameThree(f, picks);
    case BacktestKind::Super:
      return f[0] == p[0] && f[1] == p[1] && f[2] == p[2] && f[3] == p[3];
    case BacktestKind::Custom:
      // With no pattern, a custom ticket never wins.
      return custom.pattern && PatternWon(*custom.pattern, f, picks);
  }
  return false;
}

bool EvaluateBets(BacktestResults& results, const RaceFacts& race, const PickList& picks,
                  const BetRules& rules, const CustomBet& custom) {
  // Skips schooling races, races with no first finisher and rankings with no top pick, before
  // anything is counted.
  if (race.grade.starts_with('S') || race.finish[0] == 0 || picks.post[0] == 0) return false;
  // The race is counted before the loop, so raceCount() - 1 below is this race's index in the bet
  // records.
  results.countRace();
  // The top pick's odds and the second pick's rating are the only race inputs BetAllowed receives.
  const RunnerOdds topOdds = race.oddsOfPost(picks.post[0]);
  for (std::size_t k = 0; k < kBetKinds; ++k) {
    const auto kind = static_cast<BacktestKind>(k);
    if (!BetAllowed(rules, kind, topOdds, picks.rating[1])) continue;
    results.countBet(kind);
    const std::optional<double>& multiple = rules.multiple[k];
    // Custom tickets cost what their pattern costs; every other kind takes its stake from the
    // kinds table.
    const int stake = kind == BacktestKind::Custom ? custom.cost : kBetKindInfo[k].stake;
    // When the multiple did not read as a number, the stake and the return are left out, while the
    // bet and win counts still rise.
    if (multiple) results.addStake(kind, stake * *multiple);
    const bool won = BetWon(kind, race.finish, picks, custom);
    std::int64_t returned = 0;
    if (won) {
      results.countWin(kind);
      const int payoff = PayoffIndexOf(kind, race.finish, picks, custom);
      if (multiple) {
        // The cached payoff of the winning index, scaled by the multiple.
        returned = multipliedCents(*multiple, race.payoffCents[static_cast<std::size_t>(payoff)]);
        results.addReturn(kind, returned);
      }
    }
    if (results.keepsBets(kind)) {
      // The crowd chance is worked out only when the results keep it. -1 is recorded when none is
      // kept or a pick has no odds.
      const auto chance = results.keepsChances() ? CrowdTicketChance(kind, race, picks, custom)
                                                 : std::optional<double>();
      results.addBet(kind, {results.raceCount() - 1, multiple ? stake * *multiple : 0, returned,
                            won, chance.value_or(-1)});
    }
  }
  return true;
}

}  // namespace korvane
