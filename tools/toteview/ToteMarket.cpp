#include "ToteMarket.h"

#include <algorithm>
#include <cmath>

#include "Rng.h"

namespace korvane::toteview {

namespace {

using tracksim::Rng;

constexpr std::array<const char*, 24> kNames = {
    "Bluestreak", "Cinder",   "Dashaway",   "Emberline",   "Flashpoint", "Gunsmoke",
    "Hightail",   "Ironside", "Jetstream",  "Kestrel",     "Lightfoot",  "Moondance",
    "Nightowl",   "Outrider", "Pepperjack", "Quicksilver", "Rimfire",    "Sundance",
    "Tailwind",   "Upshot",   "Valiant",    "Whirlaway",   "Yardarm",    "Zephyr"};

// The tote's odds ladder, as fractions: the odds shown are the highest step not above the
// computed odds (the breakage).
struct Step {
  double value;
  const char* text;
};
constexpr std::array<Step, 35> kLadder = {{
    {1.0 / 9, "1-9"}, {0.2, "1-5"}, {0.4, "2-5"}, {0.5, "1-2"}, {0.6, "3-5"}, {0.8, "4-5"},
    {1, "1"},         {1.2, "6-5"}, {1.4, "7-5"}, {1.5, "3-2"}, {1.6, "8-5"}, {1.8, "9-5"},
    {2, "2"},         {2.5, "5-2"}, {3, "3"},     {3.5, "7-2"}, {4, "4"},     {4.5, "9-2"},
    {5, "5"},         {6, "6"},     {7, "7"},     {8, "8"},     {9, "9"},     {10, "10"},
    {11, "11"},       {12, "12"},   {13, "13"},   {14, "14"},   {15, "15"},   {20, "20"},
    {25, "25"},       {30, "30"},   {40, "40"},   {50, "50"},   {99, "99"},
}};

// The pools open 20 minutes before post; before that the money stands still.
constexpr int kOpening = 20;
constexpr int kLateBetMinute = 2;
constexpr double kLateBet = 0.06;  // of the win money at post

double moneyAtPost(int race) {
  return 24000 + 1500.0 * race;
}

// Money in the win pool by `minutes` to post, without the late bet.
double winMoney(int race, int minutes) {
  const double late = std::clamp(kOpening - minutes, 0, kOpening) / double(kOpening);
  return moneyAtPost(race) * (0.2 + 0.8 * late);
}

// The money that came in during the minute before `minutes` to post; at the opening, all that
// stood there.
double inflow(int race, int minutes) {
  if (minutes >= kOpening) return winMoney(race, minutes);
  return winMoney(race, minutes) - winMoney(race, minutes + 1);
}

// The part of the money each pool gets beside the win pool's dollar.
double poolPart(ToteMarket::Pool pool) {
  return pool == ToteMarket::Pool::Win ? 1 : pool == ToteMarket::Pool::Place ? 0.45 : 0.3;
}

}  // namespace

std::string OddsText(double odds) {
  const char* text = kLadder.front().text;
  for (const Step& step : kLadder)
    if (odds + 1e-9 >= step.value) text = step.text;
  return text;
}

ToteMarket::ToteMarket(int race, std::uint64_t seed, std::vector<int> scratched)
    : race_(race), scratched_(std::move(scratched)) {
  Rng rng = Rng::keyed({seed, std::uint64_t(race), 0x70e});
  std::vector<int> order(kNames.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = int(i);
  for (int post = 1; post <= kRunners; ++post) {
    const std::size_t pick = std::size_t(post - 1 + rng.below(int(order.size()) - post + 1));
    std::swap(order[std::size_t(post - 1)], order[pick]);
    names_[std::size_t(post - 1)] = kNames[std::size_t(order[std::size_t(post - 1)])];
    strength_[std::size_t(post - 1)] = 0.5 + 2.5 * rng.uniform();
  }
  lateRunner_ = 1 + rng.below(kRunners);
  double sum = 0;
  for (double s : strength_) sum += s;
  for (int post = 1; post <= kRunners; ++post)
    morningLines_[std::size_t(post - 1)] =
        OddsText((1 - kTakeout) / (strength_[std::size_t(post - 1)] / sum) - 1);
}

void ToteMarket::setMinutesToPost(int minutes) {
  minutesToPost_ = std::max(0, minutes);
}

bool ToteMarket::scratched(int post) const {
  return std::find(scratched_.begin(), scratched_.end(), post) != scratched_.end();
}

double ToteMarket::winShareAt(int post, int minutes) const {
  if (scratched(post)) return 0;
  double sum = 0, own = 0;
  for (int p = 1; p <= kRunners; ++p) {
    if (scratched(p)) continue;
    // The crowd's opinion wavers a little from minute to minute.
    const double drift = 1 + 0.03 * (((p + minutes) % 5) - 2);
    const double weight = strength_[std::size_t(p - 1)] * drift;
    sum += weight;
    if (p == post) own = weight;
  }
  return own / sum;
}

double ToteMarket::poolShareAt(Pool pool, int post, int minutes) const {
  const double share = winShareAt(post, minutes);
  if (pool == Pool::Win) return share;
  // Place and show money spreads more evenly over the field.
  const auto spread = [pool](double x) {
    return pool == Pool::Place ? std::sqrt(x) : std::cbrt(x);
  };
  double sum = 0;
  for (int p = 1; p <= kRunners; ++p) sum += spread(winShareAt(p, minutes));
  return poolPart(pool) * spread(share) / sum;
}

std::int64_t ToteMarket::pool(Pool pool, int post) const {
  if (scratched(post)) return 0;
  // Before the opening the pools stand as the opinion of the moment spreads them.
  const int from = std::max(kOpening, minutesToPost_);
  double money = inflow(race_, from) * poolShareAt(pool, post, from);
  for (int minute = kOpening - 1; minute >= minutesToPost_; --minute)
    money += inflow(race_, minute) * poolShareAt(pool, post, minute);
  if (post == lateRunner() && minutesToPost_ <= kLateBetMinute)
    money += kLateBet * moneyAtPost(race_) * poolPart(pool);
  return std::llround(money);
}

std::int64_t ToteMarket::total(Pool kind) const {
  std::int64_t sum = 0;
  for (int post = 1; post <= kRunners; ++post) sum += pool(kind, post);
  return sum;
}

std::string ToteMarket::odds(int post) const {
  const double win = double(pool(Pool::Win, post));
  if (win <= 0) return "99";
  return OddsText((double(total(Pool::Win)) * (1 - kTakeout) - win) / win);
}

std::int64_t ToteMarket::perfecta(int first, int second) const {
  const double a = winShare(first), b = winShare(second);
  if (first == second || a <= 0 || b <= 0 || a >= 1) return 0;
  const double chance = a * b / (1 - a);
  return std::clamp<std::int64_t>(std::llround(2 * (1 - kTakeout) / chance), 2, kLongestProbable);
}

std::int64_t ToteMarket::quinela(int a, int b) const {
  const double x = winShare(a), y = winShare(b);
  if (a == b || x <= 0 || y <= 0 || x >= 1 || y >= 1) return 0;
  const double chance = x * y / (1 - x) + y * x / (1 - y);
  return std::clamp<std::int64_t>(std::llround(2 * (1 - kTakeout) / chance), 2, kLongestProbable);
}

std::int64_t ToteMarket::exactaTotal() const {
  return total(Pool::Win) * 3 / 5;
}

}  // namespace korvane::toteview
