// The racing behind the pages: runs that hold together, a market whose prices follow from its
// pools, grades that move with results, and names that fit every page.

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <numeric>
#include <set>

#include "Market.h"
#include "MarketReport.h"
#include "NameGenerator.h"
#include "SharedSim.h"
#include "TripComments.h"
#include "support/CaseName.h"

namespace korvane::tracksim::test {
namespace {

// The program's trouble filter: LIKE patterns, "*" for any run, without regard to case.
bool like(const std::string& text, const std::string& pattern) {
  // Both sides are lowercased before matching, so the pattern "Coll*" becomes "coll*" and matches
  // "Collided 1st" as well as "collided 1st".
  std::string t, p;
  for (char c : text) t += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (char c : pattern) p += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // Only stars at the ends count. Stars at both ends give a substring search, a trailing star
  // alone gives a prefix test, and no stars gives an exact match. For "*rowded*" (size 8), core is
  // substr(1, 6), which is "rowded".
  const bool lead = p.front() == '*', trail = p.back() == '*';
  const std::string core = p.substr(lead ? 1 : 0, p.size() - (lead ? 1 : 0) - (trail ? 1 : 0));
  if (lead && trail) return t.find(core) != std::string::npos;
  if (trail) return t.starts_with(core);
  return t == core;
}

// A comment counts as trouble when any pattern matches. Several patterns differ only in case and
// lowercase to the same test; the early return means such a repeat is never reached once one
// matches.
bool troubled(const std::string& comment) {
  static const char* kPatterns[] = {"*rowded*", "*bmpd*",   "*ump*",  "*rwdd*",  "*mpeded*",
                                    "*inched*", "*locked*", "*lckd*", "*ollid*", "*coll*",
                                    "Coll*",    "*Bump*",   "*Bmpd*", "*rowd*",  "*rbl*"};
  for (const char* p : kPatterns) {
    if (like(comment, p)) return true;
  }
  return false;
}

// Walks every comment code below codeLimit and requires the model's own trouble flag to agree with
// the pattern filter on that code's text, in both directions. The failing text is streamed into
// the message.
TEST(TripCommentsVocabulary, TroubleWordsAreWhatTheTroubleFilterFinds) {
  for (int code = 0; code < TripComments::codeLimit(); ++code) {
    const std::string text = TripComments::text(static_cast<std::uint16_t>(code));
    EXPECT_EQ(troubled(text), TripComments::isTrouble(static_cast<std::uint16_t>(code))) << text;
  }
}

// A test parameter made of a track index and a date range that is inclusive at both ends, since
// racesOf keeps races dated on either end.
struct Span {
  int track;
  Date from;
  Date to;
};

// Lets gtest print a Span as the track's name and both dates when a parameterised test fails.
std::ostream& operator<<(std::ostream& os, const Span& s) {
  return os << trackProfile(s.track).name << " " << s.from.mdy() << "-" << s.to.mdy();
}

// Visits each calendar year the span touches and asks the shared simulation for that track's meet.
// It keeps races that fall neither before from nor after to, using only Date's less-than. The
// pointers refer into the races the meet returns.
std::vector<const Race*> racesOf(const Span& s) {
  std::vector<const Race*> out;
  for (int year = s.from.year(); year <= s.to.year(); ++year) {
    for (const Race& r : sharedSim().meet(s.track, year)->races()) {
      if (!(r.date < s.from) && !(s.to < r.date)) out.push_back(&r);
    }
  }
  return out;
}

// The superfecta ticket size in cents that each track should use. Track 2 moves from 200 to 10 at
// its chart switch. Track 3 uses 100 before its dime start and on every afternoon card, otherwise
// 10. Other tracks use 200. For example, a track 3 evening card after the start gives 10.
int superfectaTicket(int track, Date d, Card card) {
  if (track == 2) return d < phoenixChartSwitch() ? 200 : 10;
  if (track == 3) return d < gulfDimeSuperfectaStart() || card == Card::Afternoon ? 100 : 10;
  return 200;
}

// Each TEST_P below runs once for every Span in the instantiation further down.
class Racing : public ::testing::TestWithParam<Span> {};

TEST_P(Racing, RunsHoldTogether) {
  const Span span = GetParam();
  const TrackProfile& t = trackProfile(span.track);
  for (const Race* race : racesOf(span)) {
    SCOPED_TRACE(race->date.mdy() + " " + cardName(race->card) + " race " +
                 std::to_string(race->number));
    // Posts are collected from every runner, scratched or not, while calls and finishes are
    // checked over starters only.
    std::vector<const Runner*> starters;
    std::set<int> posts;
    for (const Runner& r : race->runners) {
      posts.insert(r.post);
      if (!r.scratched) starters.push_back(&r);
    }
    const int n = static_cast<int>(starters.size());
    EXPECT_LE(race->runners.size(), 8u);
    // Posts must be unique, and the highest must equal the number of runners, so an eight-runner
    // race has a post 8.
    EXPECT_EQ(posts.size(), race->runners.size());
    EXPECT_EQ(*posts.rbegin(), static_cast<int>(race->runners.size()));
    // Betting races need at least five starters; other races need four.
    EXPECT_GE(n, race->betting() ? 5 : 4);
    // Indices 0 to 2 read the three running calls and index 3 reads the finish. n distinct values
    // whose least is 1 and greatest is n must be exactly 1 to n.
    for (int c = 0; c < 4; ++c) {
      std::set<int> seen;
      for (const Runner* r : starters) seen.insert(c < 3 ? r->calls[c] : r->finish);
      EXPECT_EQ(seen.size(), starters.size());
      EXPECT_EQ(*seen.begin(), 1);
      EXPECT_EQ(*seen.rbegin(), n);
    }
    // Times in the track's ranges, the finish in order of time, lengths from the time gaps.
    const double lo = race->longRace ? 36.0 : 29.0, hi = race->longRace ? 41.8 : 33.5;
    // ASSERT rather than EXPECT, because later steps read the winner's time and odds.
    const Runner* winner = race->finisher(1);
    ASSERT_NE(winner, nullptr);
    for (const Runner* r : starters) {
      EXPECT_GE(r->timeCs / 100.0, lo);
      EXPECT_LE(r->timeCs / 100.0, hi);
      // The last finisher has nobody behind, hence the null check. Ties pass because the bound is
      // less-or-equal.
      const Runner* behind = race->finisher(r->finish + 1);
      if (behind) {
        EXPECT_LE(r->timeCs, behind->timeCs);
      }
      if (r != winner) {
        // The last margin is lengths behind the winner, taken as seven centiseconds per length. A
        // runner 14 cs slower should show 2.0 lengths, within 0.2.
        EXPECT_NEAR(r->margins[3], (r->timeCs - winner->timeCs) / 7.0, 0.2);
      }
    }
    // Races without betting must carry odds of -1 and no win price, and they skip the market
    // checks below.
    if (!race->betting()) {
      for (const Runner* r : starters) EXPECT_EQ(r->oddsTenths, -1);
      EXPECT_EQ(race->payoffs.win, 0);
      continue;
    }
    // One favourite, at the shortest odds; prices that follow from the odds and the pools.
    int favourites = 0;
    for (const Runner* r : starters) {
      EXPECT_GE(r->oddsTenths, 1);
      if (!r->favourite) continue;
      ++favourites;
      // Every starter is compared, so the favourite may tie others at the shortest odds but may
      // never be longer than any of them.
      for (const Runner* o : starters) EXPECT_LE(r->oddsTenths, o->oddsTenths);
    }
    EXPECT_EQ(favourites, 1);
    const Payoffs& p = race->payoffs;
    // Odds are in tenths to one and prices in cents per $2. Odds of 2.5-1 give oddsTenths 25, and
    // 20 × 35 = 700 cents, a $7.00 win price.
    EXPECT_EQ(p.win, 20LL * (winner->oddsTenths + 10));
    for (std::int64_t price : {p.place1, p.show1, p.place2, p.show2, p.show3}) {
      // Every place and show price must reach at least 210 cents, the same minimum the pool test
      // below uses for these pools.
      EXPECT_GE(price, 210);
    }
    EXPECT_LT(p.place1, 10000);  // Palm Beach prints places in five columns
    EXPECT_LT(p.place2, 10000);
    EXPECT_GT(p.quiniela, 0);
    // The perfecta must pay at least half the quiniela.
    EXPECT_GE(p.perfecta, p.quiniela / 2);
    EXPECT_GT(p.trifecta, 0);
    EXPECT_GT(p.superfecta, 0);
    EXPECT_EQ(p.superfectaTicketCents, superfectaTicket(t.index, race->date, race->card));
  }
}

// Aggregates the whole span into counts and shares, then checks each against a range.
TEST_P(Racing, CardsLookLikeATrack) {
  const Span span = GetParam();
  const TrackProfile& t = trackProfile(span.track);
  std::map<std::pair<int, int>, int> cardSizes;  // (day, card) -> races
  int races = 0, scratches = 0, shortFields = 0, longRaces = 0, favouriteWins = 0, betting = 0;
  int starts = 0, troubles = 0;
  std::int64_t winTotal = 0;
  std::set<std::string> grades;
  for (const Race* race : racesOf(span)) {
    ++races;
    // Cards are keyed by the date's serial and the card enum, so two cards on one day are counted
    // apart.
    ++cardSizes[{race->date.serial(), static_cast<int>(race->card)}];
    // Grades are compared as printed, so the maiden grade reads J or M according to the track's
    // maidenIsJ.
    grades.insert(gradePrinted(race->grade, race->longRace, t.maidenIsJ));
    longRaces += race->longRace ? 1 : 0;
    if (race->starters() < 8) ++shortFields;
    for (const Runner& r : race->runners) {
      scratches += r.scratched ? 1 : 0;
      if (r.scratched) continue;
      ++starts;
      troubles += TripComments::isTrouble(r.comment) ? 1 : 0;
    }
    if (race->betting()) {
      ++betting;
      winTotal += race->payoffs.win;
      favouriteWins += race->finisher(1)->favourite ? 1 : 0;
    }
  }
  // Schooling cards may hold up to ten races; every other card must hold 12 to 15.
  for (const auto& [key, count] : cardSizes) {
    if (key.second == static_cast<int>(Card::Schooling)) {
      EXPECT_LE(count, 10);
    } else {
      EXPECT_GE(count, 12);
      EXPECT_LE(count, 15);
    }
  }
  EXPECT_GT(scratches, 0);
  EXPECT_GT(shortFields, 0);
  // Long races must be more than a tenth of all races, using integer division: 130 races need at
  // least 14.
  EXPECT_GT(longRaces, races / 10);
  EXPECT_TRUE(grades.contains(t.maidenIsJ ? "J" : "M"));
  EXPECT_TRUE(grades.contains("TC"));
  EXPECT_TRUE(grades.contains("Scl"));
  EXPECT_EQ(grades.contains("AA"), t.hasAA);
  // Favourites win about a third of the races, as at real tracks with eight dogs.
  const double favouriteShare = static_cast<double>(favouriteWins) / betting;
  EXPECT_GT(favouriteShare, 0.29);
  EXPECT_LT(favouriteShare, 0.39);
  // Win prices are cents per $2, so dividing by 100 gives dollars; the mean $2 win price must lie
  // between $6 and $16.
  const double averageWin = winTotal / 100.0 / betting;
  EXPECT_GT(averageWin, 6.0);
  EXPECT_LT(averageWin, 16.0);
  // The trouble share counts starters only, since scratched runners are skipped before their
  // comment is read.
  const double troubleShare = static_cast<double>(troubles) / starts;
  EXPECT_GT(troubleShare, 0.08);
  EXPECT_LT(troubleShare, 0.4);
}

// Every pool pays out its takeout-free total to the money on what paid, less the breakage (under
// a dime a dollar), unless the tote had to pay its minimum price.
TEST_P(Racing, PoolsPayTheirNetToTheWinningMoney) {
  const Span span = GetParam();
  const TrackProfile& t = trackProfile(span.track);
  // One pool's record. It holds the pool total and its takeout fraction. For each paying
  // combination it holds the money on it and its price per dollar. It also holds the tote's
  // minimum price in cents per ticket, and the printed prices to compare against that minimum.
  struct Paid {
    const char* pool;
    double total;
    double takeout;
    std::vector<std::pair<double, double>> onAndPerDollar;  // money on a paying ticket, price
    std::int64_t minimum;                                   // the minimum price, per ticket
    std::vector<std::int64_t> prices;
  };
  int races = 0;
  for (const Race* race : racesOf(span)) {
    if (!race->betting()) continue;
    ++races;
    const Payoffs& p = race->payoffs;
    SCOPED_TRACE(race->date.mdy() + " " + cardName(race->card) + " race " +
                 std::to_string(race->number));
    // Superfecta prices are per ticket of this many cents, so the per-dollar figure divides by the
    // ticket. Its minimum is 105% of the ticket with integer division: 200 gives 210 and 10 gives
    // 10. Every other pool prices per $2, hence its division by 200.
    const int ticket = p.superfectaTicketCents;
    const Paid pools[] = {
        {"win", p.winPool, t.takeoutWps, {{p.winOn, p.win / 200.0}}, 220, {p.win}},
        {"place",
         p.placePool,
         t.takeoutWps,
         {{p.placeOn[0], p.place1 / 200.0}, {p.placeOn[1], p.place2 / 200.0}},
         210,
         {p.place1, p.place2}},
        {"show",
         p.showPool,
         t.takeoutWps,
         {{p.showOn[0], p.show1 / 200.0},
          {p.showOn[1], p.show2 / 200.0},
          {p.showOn[2], p.show3 / 200.0}},
         210,
         {p.show1, p.show2, p.show3}},
        {"quiniela",
         p.quinielaPool,
         t.takeoutExotic,
         {{p.quinielaOn, p.quiniela / 200.0}},
         210,
         {p.quiniela}},
        {"perfecta",
         p.perfectaPool,
         t.takeoutExotic,
         {{p.perfectaOn, p.perfecta / 200.0}},
         210,
         {p.perfecta}},
        {"trifecta",
         p.trifectaPool,
         t.takeoutExotic,
         {{p.trifectaOn, p.trifecta / 200.0}},
         210,
         {p.trifecta}},
        {"superfecta",
         p.superfectaPool,
         t.takeoutExotic,
         {{p.superfectaOn, static_cast<double>(p.superfecta) / ticket}},
         ticket * 105 / 100,
         {p.superfecta}},
    };
    // Sums the money on the paying combinations and what they were paid. Net is the pool after
    // takeout.
    for (const Paid& pool : pools) {
      double on = 0, paid = 0;
      for (const auto& [money, perDollar] : pool.onAndPerDollar) {
        EXPECT_GT(money, 0) << pool.pool;
        on += money;
        paid += money * perDollar;
      }
      const double net = pool.total * (1.0 - pool.takeout);
      // If any printed price sits at the minimum, the pool may pay out more than its net, so the
      // upper bound is not checked for it.
      const bool minimum =
          std::find(pool.prices.begin(), pool.prices.end(), pool.minimum) != pool.prices.end();
      if (!minimum) {
        EXPECT_LE(paid, net + 1e-6 * net) << pool.pool;
      }
      // The shortfall below net must stay under ten cents per dollar of winning money: with $1,000
      // on the winners, at most $100 short. The 1e-6 terms absorb rounding.
      EXPECT_LT(net - paid, 0.10 * on + 1e-6 * net) << pool.pool;
    }
  }
  // Requires more than 1000 betting races per span, so the bounds are exercised widely.
  EXPECT_GT(races, 1000);
}

// The crowd knows its business: the favourite loses about the takeout or less, and the long
// shots are overbet, so equal stakes on every dog lose more. The report reads the same record.
TEST_P(Racing, TheCrowdBetsAsAtARealTrack) {
  const Span span = GetParam();
  // The report measures the same span, so its race count, favourite wins and win yields must equal
  // what this loop derives from the races.
  const MarketReport::Figures f =
      MarketReport::measure(sharedSim(), span.track, span.from, span.to);
  int races = 0, favouriteWins = 0;
  double favouriteReturn = 0, everyDogStake = 0, everyDogReturn = 0;
  for (const Race* race : racesOf(span)) {
    if (!race->betting()) continue;
    ++races;
    const Runner* winner = race->finisher(1);
    favouriteWins += winner->favourite ? 1 : 0;
    // Backing the favourite means $2 each race, paid only when it wins. Backing every dog means $2
    // on each starter, with only the winner's price coming back.
    if (winner->favourite) favouriteReturn += dollars(race->payoffs.win);
    everyDogStake += 2.0 * race->starters();
    everyDogReturn += dollars(race->payoffs.win);
  }
  EXPECT_EQ(f.races, races);
  EXPECT_EQ(f.favouriteWins, favouriteWins);
  // Yield is return over stake minus one. For example, 35 favourite wins paying $5.00 over 100
  // races give 175 / 200 − 1 = −0.125.
  const double favouriteYield = favouriteReturn / (2.0 * races) - 1.0;
  const double everyDogYield = everyDogReturn / everyDogStake - 1.0;
  EXPECT_NEAR(f.crowd[MarketReport::Win].yield(), favouriteYield, 1e-9);
  EXPECT_NEAR(f.every[MarketReport::Win].yield(), everyDogYield, 1e-9);
  // The favourite must lose between 6% and 22% per dollar, and betting every dog must lose more.
  EXPECT_GT(favouriteYield, -0.22);
  EXPECT_LT(favouriteYield, -0.06);
  EXPECT_LT(everyDogYield, favouriteYield);
  // Its win pool foretells the winner far better than a blind guess.
  EXPECT_LT(f.logLoss, 0.9 * f.uniformLogLoss);
}

// The chances of the orders of finish: Harville's formula, and the same with the lower places
// discounted, where the favourite fills second and third less often and the long shot more.
TEST(FinishOrders, HarvilleAndItsDiscountForTheLowerPlaces) {
  // Four win chances summing to one, from a strong favourite at index 0 to a long shot at index 3.
  const std::vector<double> win = {0.5, 0.3, 0.15, 0.05};
  const FinishOrders plain(win);
  // Each later place goes to a remaining dog in proportion to its win chance among the dogs not
  // yet placed. So dog 1, then 0, then 2 is 0.3 × 0.5/0.7 × 0.15/0.2.
  EXPECT_NEAR(plain.chance({0, 1}), 0.5 * 0.3 / 0.5, 1e-12);
  EXPECT_NEAR(plain.chance({1, 0, 2}), 0.3 * (0.5 / 0.7) * (0.15 / 0.2), 1e-12);
  // A factor for each place, the first being 1. The check on within(1) below expects win chances
  // to come out unchanged.
  const FinishOrders discounted(win, {1.0, 0.75, 0.6, 0.5});
  for (const FinishOrders* orders : {&plain, &discounted}) {
    double threes = 0, fours = 0;
    for (int a = 0; a < 4; ++a) {
      for (int b = 0; b < 4; ++b) {
        for (int c = 0; c < 4; ++c) {
          if (a == b || b == c || a == c) continue;
          threes += orders->chance({a, b, c});
          // The four indices sum to 6, so the dog left over is 6 − a − b − c: with a = 0, b = 1
          // and c = 3 it is 2.
          fours += orders->chance({a, b, c, 6 - a - b - c});
        }
      }
    }
    // The orders of the first three and the full four-dog orders must each total one.
    EXPECT_NEAR(threes, 1.0, 1e-12);
    EXPECT_NEAR(fours, 1.0, 1e-12);
    for (int places = 1; places <= 3; ++places) {
      // within(places) gives each dog's chance of finishing among the first places places, so the
      // dogs together must fill exactly that many.
      const std::vector<double> within = orders->within(places);
      EXPECT_NEAR(std::accumulate(within.begin(), within.end(), 0.0), places, 1e-12);
    }
  }
  EXPECT_NEAR(discounted.within(1)[0], 0.5, 1e-12);
  // The discount moves second and third places away from the favourite (index 0) toward the long
  // shot (index 3).
  EXPECT_LT(discounted.within(2)[0], plain.within(2)[0]);
  EXPECT_LT(discounted.within(3)[0], plain.within(3)[0]);
  EXPECT_GT(discounted.within(2)[3], plain.within(2)[3]);
  EXPECT_GT(discounted.within(3)[3], plain.within(3)[3]);
}

// A winner runs next in the grade above; three poor runs in a row send a dog down.
TEST_P(Racing, GradesMoveWithResults) {
  const Span span = GetParam();
  const TrackProfile& t = trackProfile(span.track);
  // Uses the whole meet of the span's first year, not just the span's dates, and only its betting
  // races.
  const auto meet = sharedSim().meet(span.track, span.from.year());
  // Each dog's runs, as grade and finish, in the order races() lists them.
  std::map<std::uint32_t, std::vector<std::pair<Grade, int>>> runs;  // dog -> (grade, finish)
  for (const Race& race : meet->races()) {
    if (!race.betting()) continue;
    for (const Runner& r : race.runners) {
      if (!r.scratched) runs[r.dog].emplace_back(race.grade, r.finish);
    }
  }
  // Grades rise by adding one to the enum and fall by subtracting one, with the top grade and D as
  // the limits. A winner already at the top stays there.
  const Grade top = t.hasAA ? Grade::AA : Grade::A;
  int ups = 0, downs = 0;
  for (const auto& [dog, list] : runs) {
    int outOfMoney = 0;
    for (std::size_t i = 0; i + 1 < list.size(); ++i) {
      const auto [grade, finish] = list[i];
      const Grade next = list[i + 1].first;
      // A win, a second or a third clears the streak. Each run worse than third outside maiden
      // grade counts. The third such run in a row expects the next race one grade lower and
      // restarts the count. For example, finishes of 5, 4 and 6 expect the grade below next, while
      // a dog already in D stays in D.
      if (finish == 1) {
        outOfMoney = 0;
        const Grade want = grade == top ? top : static_cast<Grade>(static_cast<int>(grade) + 1);
        EXPECT_EQ(next, want) << "dog " << dog;
        ++ups;
      } else if (finish <= 3) {
        outOfMoney = 0;
      } else if (grade != Grade::Maiden && ++outOfMoney == 3) {
        outOfMoney = 0;
        const Grade want =
            grade == Grade::D ? Grade::D : static_cast<Grade>(static_cast<int>(grade) - 1);
        EXPECT_EQ(next, want) << "dog " << dog;
        ++downs;
      }
    }
  }
  EXPECT_GT(ups, 100);
  EXPECT_GT(downs, 50);
}

// One span per track index, 0 to 3; the last argument supplies the instance names.
INSTANTIATE_TEST_SUITE_P(Tracks, Racing,
                         ::testing::Values(Span{0, mdy(1, 1, 2008), mdy(6, 30, 2008)},
                                           Span{1, mdy(1, 1, 2007), mdy(6, 30, 2007)},
                                           Span{2, mdy(1, 1, 2026), mdy(6, 30, 2026)},
                                           Span{3, mdy(3, 1, 2008), mdy(8, 31, 2008)}),
                         korvane::testing::NamedByItsWords());

// The forbidden texts include the markers that readResults and readEntries replace with "~" before
// splitting, and "~" itself.
TEST(RosterNames, FitEveryPage) {
  // Texts that the pages use as markers or separators never appear inside a name.
  const char* kForbidden[] = {
      "~",     "_",     "$",     "<",          ",",         "/",
      "-",     ":",     " x ",   "DERBY LANE", "Phoenix",   "Palm Beach",
      "RACE ", "GRADE", "Grade", "Kennel:",    "This data", "Gulf Greyhound Park"};
  for (int track = 0; track < 4; ++track) {
    const Roster& roster = sharedSim().roster(track);
    const TrackProfile& t = trackProfile(track);
    // Keys are uppercased with apostrophes removed, so two names differing only in case or
    // apostrophes count as the same dog.
    std::set<std::string> keys;
    int fullWidth = 0, apostrophes = 0;
    for (const Dog& dog : roster.dogs()) {
      // Names may reach but not pass the track's maxNameLength, and more than 20 per roster must
      // reach it exactly.
      EXPECT_LE(static_cast<int>(dog.name.size()), t.maxNameLength) << dog.name;
      fullWidth += static_cast<int>(dog.name.size()) == t.maxNameLength ? 1 : 0;
      apostrophes += dog.name.find('\'') != std::string::npos ? 1 : 0;
      std::string key;
      for (char c : withoutApostrophes(dog.name)) key += static_cast<char>(std::toupper(c));
      EXPECT_TRUE(keys.insert(key).second) << "two dogs called " << dog.name;
      EXPECT_TRUE(std::isupper(static_cast<unsigned char>(dog.name[0]))) << dog.name;
      // The same forbidden texts, and any double space, are checked in the name and in the dog's
      // sire and dam.
      for (const std::string& text : {dog.name, roster.sire(dog.sire), roster.dam(dog.dam)}) {
        for (const char* f : kForbidden) EXPECT_EQ(text.find(f), std::string::npos) << text;
        EXPECT_EQ(text.find("  "), std::string::npos) << text;
      }
      EXPECT_LE(roster.sire(dog.sire).size(), 16u);
      EXPECT_LE(roster.dam(dog.dam).size(), 16u);
    }
    EXPECT_GT(fullWidth, 20) << t.name;
    EXPECT_GT(apostrophes, 100) << t.name;
    for (int k = 0; k < roster.kennelCount(); ++k) {
      const std::string& name = roster.kennel(k).name;
      // Kennel names stay within 23 characters and carry no forbidden text.
      EXPECT_LE(name.size(), 23u) << name;
      EXPECT_NE(name.back(), 's') << name;  // the charts add "'s"
      for (const char* f : kForbidden) EXPECT_EQ(name.find(f), std::string::npos) << name;
    }
    // Colour names must avoid separators and the "M." and "F." that readEntries searches for when
    // reading a dog's sex.
    for (int c = 0; c < NameGenerator::colorCount(); ++c) {
      const std::string colour = NameGenerator::colorName(c);
      for (const char* f : {"-", ",", "/", "'", "M.", "F."}) {
        EXPECT_EQ(colour.find(f), std::string::npos) << colour;
      }
    }
  }
}

}  // namespace
}  // namespace korvane::tracksim::test
