// What the race card's picks would have won on the simulated site: creates a track's database
// from the site as a new user does (180 days of charts, kennel ratings, speed adjustments by
// post), then takes each stored card's program, handicaps every race from the history below
// its own RaceID with the track's settings, and bets the card's order flat: $2 to win on the top
// pick, and $2 tickets in card order in each exotic pool, paid from the stored payouts. The
// crowd's favourite (shortest stored odds) is bet the same way for comparison. Each return comes
// with its standard error, as exotic returns rest on few, widely spread payoffs.
//
//   korvane_card_replay [--seed N] [--track N] [--today M/D/YYYY] [--skip N]
//
// --skip leaves out the first N days of the span from the bets (their cards have little history
// behind them); the database still holds them.

#include <unistd.h>
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "TrackSim.h"
#include "core/app/PrepareHome.h"
#include "core/app/TrackCreation.h"
#include "core/base/AppPaths.h"
#include "core/base/Numbers.h"
#include "core/db/Database.h"
#include "core/db/DatabaseLifecycle.h"
#include "core/db/Session.h"
#include "core/handicap/EntriesDownloader.h"
#include "core/handicap/RaceCardBuilder.h"
#include "support/FakeUserPort.h"

namespace {

using namespace korvane;
namespace sim = korvane::tracksim;

// Flat $2 tickets of one kind.
struct Flat {
  const char* name;
  double staked = 0;
  double returned = 0;
  int bets = 0;
  int wins = 0;

  double largest = 0;  // the largest payoff collected: one can make an exotic's return
  double squares = 0;  // of the payoffs, for the return's sampling spread
  void add(bool won, double price) {
    staked += 2;
    ++bets;
    if (won) {
      ++wins;
      largest = std::max(largest, price);
      returned += price;
      squares += price * price;
    }
  }
  // The standard error of the return: how far another run of as many races could land.
  double spread() const {
    if (bets < 2) return 0;
    const double mean = returned / bets;
    return std::sqrt(std::max(0.0, squares / bets - mean * mean) / bets) / 2.0;
  }
  void print() const {
    std::printf("  %-24s %6d bets  %5.1f%% won  return %+6.1f%% (+-%4.1f)  largest payoff %9.2f\n",
                name, bets, bets ? 100.0 * wins / bets : 0.0,
                staked ? 100.0 * (returned / staked - 1) : 0.0, 100.0 * spread(), largest);
  }
};

// The address's path, for the simulated site in this process.
std::string pathOf(const std::string& address) {
  const auto scheme = address.find("://");
  const auto slash = address.find('/', scheme == std::string::npos ? 0 : scheme + 3);
  return slash == std::string::npos ? std::string("/") : address.substr(slash);
}

sim::Date simDate(const CalendarDate& d) {
  return sim::Date::fromYmd(d.year, d.month, d.day);
}

// One stored race as it finished: posts in finishing order, the stored prices and odds.
struct Finish {
  std::vector<int> posts;                    // F1, F2, ...
  std::vector<std::pair<double, int>> odds;  // (odds, post) of the starters with odds
  double win = 0, place1 = 0, show1 = 0, place2 = 0, show2 = 0, show3 = 0;
  double quin = 0, perf = 0, tri = 0, super = 0;
};

double number(const std::string& text) {
  return readDecimal(text).value_or(0.0);
}

std::optional<Finish> finishOf(Database& db, const std::string& raceID) {
  Finish f;
  const QueryResult rows = db.query(
      "SELECT PostPosition, OddsOff FROM DogRaceHistory WHERE RaceID = ? "
      "ORDER BY FinishPosition ASC",
      {Value(std::stoll(raceID))});
  for (std::size_t r = 0; r < rows.rowCount() && r < 8; ++r) {
    const int post = static_cast<int>(number(rows.text(r, 0)));
    f.posts.push_back(post);
    if (const auto odds = readDecimal(rows.text(r, 1))) f.odds.emplace_back(*odds, post);
  }
  const QueryResult pay = db.query(
      "SELECT Win1, Place1, Show1, Place2, Show2, Show3, Quin, Perf, Tri, Super FROM Payouts "
      "WHERE RaceID = ?",
      {Value(std::stoll(raceID))});
  if (f.posts.empty() || pay.rowCount() == 0) return std::nullopt;
  double* const prices[] = {&f.win,   &f.place1, &f.show1, &f.place2, &f.show2,
                            &f.show3, &f.quin,   &f.perf,  &f.tri,    &f.super};
  for (std::size_t i = 0; i < std::size(prices); ++i) *prices[i] = number(pay.text(0, i));
  std::stable_sort(f.odds.begin(), f.odds.end());
  return f;
}

// The tickets of one order of picks (the card's or the crowd's) on one race.
struct Tickets {
  Flat win{"win"}, place{"place"}, show{"show"}, quin{"quinella 1-2"}, perf{"perfecta 1-2"},
      tri{"trifecta 1-2-3"}, super{"superfecta 1-2-3-4"};

  void add(const std::vector<int>& picks, const Finish& f) {
    const auto at = [&](const std::vector<int>& v, std::size_t i) {
      return i < v.size() ? v[i] : 0;
    };
    const auto inOrder = [&](std::size_t count) {
      for (std::size_t i = 0; i < count; ++i)
        if (at(picks, i) == 0 || at(picks, i) != at(f.posts, i)) return false;
      return true;
    };
    const int p1 = at(picks, 0);
    // Place and show at the price of the place the pick took.
    const int placed = p1 == at(f.posts, 0)   ? 1
                       : p1 == at(f.posts, 1) ? 2
                       : p1 == at(f.posts, 2) ? 3
                                              : 0;
    win.add(placed == 1, f.win);
    place.add(placed == 1 || placed == 2, placed == 1 ? f.place1 : f.place2);
    show.add(placed >= 1, placed == 1 ? f.show1 : placed == 2 ? f.show2 : f.show3);
    const bool quinella = (at(picks, 0) == at(f.posts, 0) && at(picks, 1) == at(f.posts, 1)) ||
                          (at(picks, 0) == at(f.posts, 1) && at(picks, 1) == at(f.posts, 0));
    quin.add(quinella, f.quin);
    perf.add(inOrder(2), f.perf);
    tri.add(inOrder(3), f.tri);
    super.add(inOrder(4), f.super);
  }
  void print() const {
    for (const Flat* flat : {&win, &place, &show, &quin, &perf, &tri, &super}) flat->print();
  }
};

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Flat returns of the race card's picks on the simulated site"};
  std::uint64_t seed = 11;
  int track = 0;
  std::string todayText = "7/1/2008";
  const int days = 180;  // what a new database holds
  int skip = 0;
  app.add_option("--seed", seed, "seed of the simulated racing")->capture_default_str();
  app.add_option("--track", track, "0 Derby Lane, 1 Palm Beach, 2 Phoenix, 3 Gulf Park")
      ->check(CLI::Range(0, 3))
      ->capture_default_str();
  app.add_option("--today", todayText, "the day after the span")->capture_default_str();
  app.add_option("--skip", skip, "first days of the span left out of the bets")
      ->capture_default_str();
  CLI11_PARSE(app, argc, argv);
  const auto today = CalendarDate::parse(todayText);
  if (!today) {
    std::fprintf(stderr, "korvane_card_replay: %s is not a date\n", todayText.c_str());
    return 2;
  }

  const sim::TrackSim site(seed);
  const auto home = std::filesystem::temp_directory_path() /
                    ("korvane-card-replay-" + std::to_string(::getpid()));
  std::filesystem::remove_all(home);
  AppPaths paths(home);
  prepareHome(paths, AppPaths::executableDir());
  testing::FakeUserPort port = testing::FakeUserPort::quiet();
  Session s(paths, port, *today);
  s.selectTrack(Track(track));

  const sim::Date siteToday = simDate(*today);
  const PageFetcher charts = [&](const std::string& address) {
    return site.page(pathOf(address), siteToday).body;
  };
  std::fprintf(stderr, "Storing %d days of %s...\n", days, s.TrackName.c_str());
  const CreationResult created = StartFill(s, charts);
  if (created.outcome != CreationOutcome::Created) {
    std::fprintf(stderr, "korvane_card_replay: the database was not created: %s\n",
                 created.message.c_str());
    return 1;
  }
  LoadSettings(s);
  Database& db = *s.db->dbTrack;

  Tickets card, crowd;
  Flat topNotFavourite{"win, not the favourite"};
  int races = 0, topIsFavourite = 0;
  for (int d = days; d >= 1; --d) {
    const CalendarDate date = today->addDays(-d);
    const bool counted = days - d >= skip;
    for (CardTime time : {CardTime::Afternoon, CardTime::Evening}) {
      // Programs are on the site on their own day.
      const PageFetcher entries = [&](const std::string& address) {
        return site.page(pathOf(address), simDate(date)).body;
      };
      RaceProgram program;
      EntriesDownloader downloader(s, program, entries);
      if (downloader.Download(date, time) != EntriesDownloader::Outcome::Parsed) continue;
      if (!counted) continue;
      for (int race = 1; race <= program.raceCount(); ++race) {
        const auto built = LoadGrid1(s, program, race);
        if (!built || built->MaxRaceID == "999999") continue;
        const auto finish = finishOf(db, built->MaxRaceID);
        if (!finish) continue;
        std::vector<int> picks;
        for (std::size_t r = 1; r <= built->dogCount(); ++r)
          picks.push_back(static_cast<int>(number(built->cell(r, RaceCard::Post))));
        std::vector<int> favourites;
        for (const auto& [odds, post] : finish->odds) favourites.push_back(post);
        ++races;
        if (!favourites.empty() && !picks.empty() && picks[0] == favourites[0]) ++topIsFavourite;
        card.add(picks, *finish);
        if (!favourites.empty() && !picks.empty() && picks[0] != favourites[0])
          topNotFavourite.add(picks[0] == finish->posts[0], finish->win);
        crowd.add(favourites, *finish);
      }
    }
  }

  std::printf("%s, seed %llu: %d races of the %d days before %s (the first %d left out)\n",
              s.TrackName.c_str(), static_cast<unsigned long long>(seed), races, days,
              today->text().c_str(), skip);
  std::printf("The card's top pick was the favourite in %.1f%% of them\n",
              races ? 100.0 * topIsFavourite / races : 0.0);
  std::printf("The card's picks, flat $2 in card order:\n");
  card.print();
  topNotFavourite.print();
  std::printf("The crowd's picks (shortest odds first), flat $2 in that order:\n");
  crowd.print();

  s.db.reset();
  std::filesystem::remove_all(home);
  return 0;
}
