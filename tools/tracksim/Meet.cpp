/*
 * Simulates one track's racing year. The constructor grades every candidate dog at opening, then
 * runs each served day in order: the morning schooling first, then the afternoon and evening cards
 * that Schedule holds. Each card draws races of one grade from the dogs that have waited longest.
 * Each race sets posts and morning line, may scratch a dog, forms the crowd's opinion, runs the
 * race, settles the market, and then updates each runner's rest, form lines and grade. The per-dog
 * states_ exist only during construction. index then turns the races into per-dog run lists for
 * pastRuns, while slots_ maps each day and card to its range in races_ for card().
 */
#include "Meet.h"

#include <algorithm>
#include <cmath>

#include "Market.h"
#include "RaceSimulator.h"
#include "Rng.h"
#include "Schedule.h"
#include "TripComments.h"

namespace korvane::tracksim {

namespace {

// Sizes the per-grade arrays in runCard's draw, indexed by the Grade values 0 to 5.
constexpr int kGrades = 6;  // Maiden .. AA; schooling is not a racing grade

// The share of runs a typical dog has spoilt by trouble, and the seconds a handicapper adds for
// each unit of a dog's own share: a short form tells its proneness only roughly, so less than a
// spoilt run costs (measured: trouble-prone and clean dogs then win and place as often as the
// crowd expects).
constexpr double kTypicalTrouble = 0.25;
constexpr double kTroubleCost = 0.1;

// Seconds added to the course par for a dog with no carried time, so better grades are faster.
// Maiden and Schooling fall to the default.
double gradeOffset(Grade g) {
  switch (g) {
    case Grade::AA:
      return -0.45;
    case Grade::A:
      return -0.30;
    case Grade::B:
      return -0.12;
    case Grade::C:
      return 0.02;
    case Grade::D:
      return 0.15;
    default:
      return 0.25;
  }
}

double poolFactor(Grade g) {
  switch (g) {
    case Grade::AA:
      return 1.3;
    case Grade::A:
      return 1.2;
    case Grade::B:
      return 1.1;
    case Grade::C:
      return 1.0;
    case Grade::D:
      return 0.9;
    default:
      return 0.8;
  }
}

// One step up after a win. A stays A at tracks without AA, and AA and Schooling stay where they
// are.
Grade up(Grade g, bool hasAA) {
  switch (g) {
    case Grade::Maiden:
      return Grade::D;
    case Grade::D:
      return Grade::C;
    case Grade::C:
      return Grade::B;
    case Grade::B:
      return Grade::A;
    case Grade::A:
      return hasAA ? Grade::AA : Grade::A;
    default:
      return g;
  }
}

// One step down after three straight runs out of the money. D and Maiden stay at the bottom.
Grade down(Grade g) {
  switch (g) {
    case Grade::AA:
      return Grade::A;
    case Grade::A:
      return Grade::B;
    case Grade::B:
      return Grade::C;
    case Grade::C:
      return Grade::D;
    default:
      return g;
  }
}

// The superfecta ticket in cents. Track 2 goes from 200 to 10 at phoenixChartSwitch. Track 3
// charges 100 until gulfDimeSuperfectaStart, then 10 on evening cards only. Every other track
// charges 200.
int superfectaTicket(const TrackProfile& track, Date day, Card card) {
  switch (track.index) {
    case 2:
      return day < phoenixChartSwitch() ? 200 : 10;
    case 3:
      if (day < gulfDimeSuperfectaStart()) return 100;
      return card == Card::Evening ? 10 : 100;
    default:
      return 200;
  }
}

template <typename T>
void shuffle(std::vector<T>& v, Rng& rng) {
  // Fisher-Yates: from the last element down, each is swapped with the one at rng.below(i + 1).
  for (int i = static_cast<int>(v.size()) - 1; i > 0; --i) {
    std::swap(v[static_cast<std::size_t>(i)], v[static_cast<std::size_t>(rng.below(i + 1))]);
  }
}

}  // namespace

Meet::Meet(std::uint64_t seed, const Roster& roster, int year)
    : seed_(seed), roster_(&roster), year_(year), first_(Date::fromYmd(year, 1, 1)) {
  // One slot per day of the year, leap day included, indexed by days since January 1.
  slots_.resize(366);
  const Date from = std::max(first_, firstServedDate());
  const Date to = std::min(Date::fromYmd(year, 12, 31), lastServedDate());
  // When the year falls outside the served dates, the meet holds no races and every slot stays
  // empty.
  if (to < from) return;
  const auto [lo, hi] = roster.candidates(from, to);
  firstDog_ = lo;
  // state(id) reads states_ at id - firstDog_, so only ids in [lo, hi) have a state.
  states_.resize(hi - lo);
  gradeAtOpening(from, hi);
  // Days must run in order, since each race's updates to lastRace, nextAvailable, grade and form
  // decide the next day's draws.
  for (Date day = from; day <= to; day = day.plusDays(1)) runDay(day);
  index();
  // index sizes runs_ from states_, so the states are cleared only after it runs.
  states_.clear();
  states_.shrink_to_fit();
}

void Meet::gradeAtOpening(Date opening, std::uint32_t lastDog) {
  const TrackProfile& track = roster_->track();
  std::vector<std::pair<double, std::uint32_t>> graded;
  for (std::uint32_t id = firstDog_; id < lastDog; ++id) {
    const Dog& dog = roster_->dog(id);
    DogState& st = state(id);
    // Keyed by seed, track, year and dog, so each dog's opening draws do not depend on any other
    // dog's.
    Rng rng = Rng::keyed({seed_, static_cast<std::uint64_t>(track.index),
                          static_cast<std::uint64_t>(year_), id, 0x4F50454EULL});
    // As if the dogs had raced in the closing days of the last meet.
    st.lastRace = opening.serial() - 1 - rng.below(5);
    st.nextAvailable = opening.serial();
    if (!(opening < dog.retired) || !(dog.careerStart < opening)) continue;
    const int days = dog.careerStart.daysUntil(opening);
    // Dogs under 12 days into their career have no schooling yet. Those under 45 days are schooled
    // but stay at their default grade, without carried times or ranking.
    if (days < 12) continue;  // still to school
    st.schools = dog.schoolsNeeded;
    if (days < 45) continue;  // a maiden
    const double shortTime = RaceSimulator::expectedTime(dog, track, opening, false, 4);
    st.carried[0] = static_cast<float>(shortTime + rng.normal(0.0, 0.10));
    st.carriedKnown[0] = true;
    if (dog.stayer) {
      st.carried[1] = static_cast<float>(RaceSimulator::expectedTime(dog, track, opening, true, 4) +
                                         rng.normal(0.0, 0.12));
      st.carriedKnown[1] = true;
    }
    // The rank uses fresh noise on the expected time, so grading does not simply follow the
    // carried time.
    graded.emplace_back(shortTime + rng.normal(0.0, 0.08), id);
  }
  std::sort(graded.begin(), graded.end());
  struct Band {
    double upTo;
    Grade grade;
  };
  static const Band kWithAA[] = {
      {0.08, Grade::AA}, {0.22, Grade::A}, {0.44, Grade::B}, {0.70, Grade::C}, {1.01, Grade::D}};
  // The repeated D keeps both tables at five entries. The 1.01 cap stops the band search, since
  // each share is below 1.
  static const Band kPlain[] = {
      {0.19, Grade::A}, {0.42, Grade::B}, {0.69, Grade::C}, {1.01, Grade::D}, {1.01, Grade::D}};
  const Band* bands = track.hasAA ? kWithAA : kPlain;
  for (std::size_t i = 0; i < graded.size(); ++i) {
    // The midpoint share of each rank. With 50 dogs, rank 3 gives 0.07 and is AA where AA exists,
    // while rank 4 gives 0.09 and is A.
    const double share = (i + 0.5) / static_cast<double>(graded.size());
    int b = 0;
    while (share > bands[b].upTo) ++b;
    state(graded[i].second).grade = bands[b].grade;
  }
}

void Meet::runDay(Date day) {
  const DaySchedule s = Schedule::of(seed_, roster_->track(), day);
  // Schooling is held in the morning, before the betting cards.
  if (s.held[2]) runSchooling(day, s.races[2]);
  if (s.held[0]) runCard(day, Card::Afternoon, s.races[0], s.longRaces[0]);
  if (s.held[1]) runCard(day, Card::Evening, s.races[1], s.longRaces[1]);
}

void Meet::runCard(Date day, Card card, int races, int longRaces) {
  struct Candidate {
    std::uint32_t dog;
    double priority;
  };
  const int today = day.serial();
  std::vector<Candidate> pool;
  for (std::uint32_t id = firstDog_; id < firstDog_ + states_.size(); ++id) {
    const Dog& dog = roster_->dog(id);
    if (day < dog.careerStart || !(day < dog.retired)) continue;
    const DogState& st = state(id);
    // A dog needs all its schools, its rest over, and no run yet today.
    if (st.schools < dog.schoolsNeeded || st.nextAvailable > today || st.lastRace == today) {
      continue;
    }
    // The office draws first the dogs that have waited longest.
    const double jitter =
        static_cast<double>(Rng::hash({seed_, id, static_cast<std::uint64_t>(today)}) >> 11) *
        0x1.0p-53;
    // Days waited, capped at 40, plus a hash-drawn fraction in [0, 1) that orders equal waits
    // without lifting a dog over a longer wait. Five days gives 5.something.
    pool.push_back({id, std::min(40, today - st.lastRace) + jitter});
  }
  std::sort(pool.begin(), pool.end(), [](const Candidate& a, const Candidate& b) {
    // The dog id settles exact ties, so the draw does not depend on how sort orders equal
    // priorities.
    return a.priority > b.priority || (a.priority == b.priority && a.dog < b.dog);
  });

  std::vector<char> used(pool.size(), 0);
  std::vector<Planned> plan;
  const auto fits = [&](std::size_t i, bool longRace) {
    if (used[i]) return false;
    if (!longRace) return true;
    // Long races take only stayers that are past maiden.
    return roster_->dog(pool[i].dog).stayer && state(pool[i].dog).grade != Grade::Maiden;
  };
  // One race of the grade whose waiting dogs have waited longest, from eight of them (fewer
  // when the grade is short of dogs, never fewer than six).
  const auto draw = [&](bool longRace) {
    double score[kGrades] = {};
    int count[kGrades] = {};
    for (std::size_t i = 0; i < pool.size(); ++i) {
      if (!fits(i, longRace)) continue;
      const int g = static_cast<int>(state(pool[i].dog).grade);
      // The pool is sorted by priority, so each grade's score sums its eight longest-waiting
      // eligible dogs. For example, C with ten eligible sums its top eight, while B with five
      // eligible cannot be drawn.
      if (count[g]++ < 8) score[g] += pool[i].priority;
    }
    int best = -1;
    for (int g = 0; g < kGrades; ++g) {
      if (count[g] >= 6 && (best < 0 || score[g] > score[best])) best = g;
    }
    if (best < 0) return false;
    Planned p{static_cast<Grade>(best), longRace, {}};
    for (std::size_t i = 0; i < pool.size() && p.dogs.size() < 8; ++i) {
      if (fits(i, longRace) && static_cast<int>(state(pool[i].dog).grade) == best) {
        used[i] = 1;
        p.dogs.push_back(pool[i].dog);
      }
    }
    plan.push_back(std::move(p));
    return true;
  };
  // Long races are drawn first, so short races cannot use up the stayers. A long race with no
  // grade of six eligible stayers is simply left out.
  for (int k = 0; k < longRaces; ++k) draw(true);
  // Short races fill the card until it reaches `races` or no grade has six dogs left.
  while (static_cast<int>(plan.size()) < races && draw(false)) {
  }
  Rng rng = Rng::keyed({seed_, static_cast<std::uint64_t>(roster_->track().index),
                        static_cast<std::uint64_t>(today), static_cast<std::uint64_t>(card),
                        0x504C414EULL});
  // The shuffle keeps race numbers from following the draw order, which puts long races first.
  shuffle(plan, rng);

  // The slot records where this card's races begin in races_ and how many runRace appended.
  Slot& slot = slots_[static_cast<std::size_t>(first_.daysUntil(day))][static_cast<int>(card)];
  slot.begin = static_cast<std::int32_t>(races_.size());
  for (std::size_t k = 0; k < plan.size(); ++k) {
    runRace(day, card, static_cast<int>(k) + 1, plan[k]);
  }
  slot.count = static_cast<std::int32_t>(races_.size()) - slot.begin;
}

void Meet::runSchooling(Date day, int races) {
  struct Candidate {
    std::uint32_t dog;
    double priority;
  };
  const int today = day.serial();
  std::vector<Candidate> pool;
  int tuneUps = 0;
  for (std::uint32_t id = firstDog_; id < firstDog_ + states_.size(); ++id) {
    const Dog& dog = roster_->dog(id);
    if (day < dog.careerStart || !(day < dog.retired)) continue;
    const DogState& st = state(id);
    if (st.nextAvailable > today || st.lastRace == today) continue;
    const double jitter =
        static_cast<double>(Rng::hash({seed_, id, static_cast<std::uint64_t>(today), 5}) >> 11) *
        0x1.0p-53;
    if (st.schools < dog.schoolsNeeded) {
      // Unschooled dogs get a priority above 100, so they always come before tune-ups, whose
      // priority is the jitter alone, below 0.4.
      pool.push_back({id, 100.0 + dog.careerStart.daysUntil(day) + jitter});
    } else if (today - st.lastRace >= 7 && today - st.lastRace < 400 && jitter < 0.4 &&
               tuneUps < 24) {
      // Dogs idle for a week or back from a layoff school to stay sharp.
      ++tuneUps;
      pool.push_back({id, jitter});
    }
  }
  if (pool.size() < 4) return;
  std::sort(pool.begin(), pool.end(), [](const Candidate& a, const Candidate& b) {
    return a.priority > b.priority || (a.priority == b.priority && a.dog < b.dog);
  });
  const int n = std::min<int>(static_cast<int>(pool.size()), races * 8);
  int count = std::min(races, (n + 6) / 7);
  // At most eight per race, about one race per seven dogs, and at least four per race. With races
  // = 3 and 17 dogs, count = 3 and the sizes are 6, 6 and 5.
  count = std::max(1, std::min(count, n / 4));
  Slot& slot = slots_[static_cast<std::size_t>(first_.daysUntil(day))][2];
  slot.begin = static_cast<std::int32_t>(races_.size());
  int next = 0;
  for (int k = 0; k < count; ++k) {
    // The first n % count races take one extra dog.
    const int size = n / count + (k < n % count ? 1 : 0);
    Planned p{Grade::Schooling, false, {}};
    for (int i = 0; i < size; ++i) p.dogs.push_back(pool[static_cast<std::size_t>(next++)].dog);
    runRace(day, Card::Schooling, k + 1, p);
  }
  slot.count = static_cast<std::int32_t>(races_.size()) - slot.begin;
}

double Meet::formTime(std::uint32_t dog, Date day, bool longRace, int post) const {
  const TrackProfile& track = roster_->track();
  const Dog& d = roster_->dog(dog);
  const DogState& st = state(dog);
  // A time over the other course, brought to this one: stayers run the long course at about
  // a quarter more than their short-course margin.
  const auto toCourse = [&](double t, bool fromLong) {
    if (fromLong == longRace) return t;
    // With a short par of 30.0, a short time of 30.4 becomes the long par plus 0.5.
    return longRace ? track.longPar + 1.25 * (t - track.shortPar)
                    : track.shortPar + (t - track.longPar) / 1.25;
  };
  struct Point {
    double time, weight;
  };
  std::vector<Point> points;
  // What is known before any run of this meet: last meet's times, or the grade's par.
  const int cls = longRace ? 1 : 0;
  // The prior is weighted 3 when last meet's time on this course is known, 1.5 when converted from
  // the other course, and 0.7 when only the grade's par is known.
  if (st.carriedKnown[cls]) {
    points.push_back({st.carried[cls], 3.0});
  } else if (st.carriedKnown[1 - cls]) {
    points.push_back({toCourse(st.carried[1 - cls], !longRace), 1.5});
  } else {
    points.push_back({(longRace ? track.longPar : track.shortPar) +
                          gradeOffset(st.grade) * (longRace ? 1.25 : 1.0),
                      0.7});
  }
  const double ageToday = RaceSimulator::ageCost(d.whelped, day);
  double recency = 1.0;
  for (int k = 0; k < st.lineCount; ++k) {
    const FormLine& line = st.lines[k];
    // Each run taken back to the rail box and to the dog's age today.
    double t = line.time - RaceSimulator::postBias(track, line.longRace, line.post) -
               (RaceSimulator::ageCost(d.whelped, Date::fromSerial(line.day)) - ageToday);
    double w = recency;
    t = toCourse(t, line.longRace);
    if (line.longRace != longRace) w *= 0.4;
    // A run spoilt by trouble is credited with what trouble usually costs, and trusted less.
    if (line.trouble) {
      t -= 0.2;
      w *= 0.4;
    }
    points.push_back({t, w});
    // The k-th newest run weighs 0.95^k before any other discount.
    recency *= 0.95;
  }
  // The prior ends at 0.95^lineCount times its weight.
  points.front().weight *= recency;  // older than every run in the form
  const auto mean = [&points] {
    double sum = 0, total = 0;
    for (const Point& p : points) sum += p.time * p.weight, total += p.weight;
    return sum / total;
  };
  // A poor run without an excuse may have been an off day: it counts for less.
  const double first = mean();
  // Starts at 1 so the prior itself is never discounted.
  for (std::size_t k = 1; k < points.size(); ++k) {
    if (points[k].time > first + 0.2) points[k].weight *= 0.35;
  }
  // Trouble once is bad luck; a dog that meets it run after run will meet it again. Its share of
  // troubled runs is drawn toward a typical share while the form is short.
  int troubled = 0;
  for (int k = 0; k < st.lineCount; ++k) troubled += st.lines[k].trouble ? 1 : 0;
  // With no form, (0 + 0.5) / 2 = 0.25, which adds 0.025 s. With 4 troubled runs in 10, 4.5 / 12 =
  // 0.375, which adds 0.0375 s.
  const double proneness = (troubled + kTypicalTrouble * 2.0) / (st.lineCount + 2.0);
  // Today's box bias is added back, since every run was taken to the rail box.
  return mean() + kTroubleCost * proneness + RaceSimulator::postBias(track, longRace, post);
}

void Meet::addFormLine(DogState& st, const Race& race, const Runner& r) {
  // The newest line goes first, and the oldest falls off once kFormLines are held.
  for (int k = kFormLines - 1; k > 0; --k) st.lines[k] = st.lines[k - 1];
  FormLine& line = st.lines[0];
  line.day = race.date.serial();
  line.time = static_cast<float>(r.timeCs / 100.0);
  line.post = r.post;
  line.longRace = race.longRace;
  line.trouble = TripComments::isTrouble(r.comment);
  if (st.lineCount < kFormLines) ++st.lineCount;
}

void Meet::runRace(Date day, Card card, int number, const Planned& plan) {
  const TrackProfile& track = roster_->track();
  const int today = day.serial();
  // Keyed by track, day, card and race number, so each race's draws stand apart.
  Rng rng = Rng::keyed({seed_, static_cast<std::uint64_t>(track.index),
                        static_cast<std::uint64_t>(today), static_cast<std::uint64_t>(card),
                        static_cast<std::uint64_t>(number), 0x52414345ULL});
  Race race;
  race.date = day;
  race.card = card;
  race.number = static_cast<std::uint8_t>(number);
  race.grade = plan.grade;
  race.longRace = plan.longRace;
  std::vector<std::uint32_t> dogs = plan.dogs;
  // Posts follow the shuffled order: the first dog gets post 1.
  shuffle(dogs, rng);
  const int n = static_cast<int>(dogs.size());
  std::vector<double> formTimes(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    Runner r;
    r.dog = dogs[static_cast<std::size_t>(i)];
    r.post = static_cast<std::uint8_t>(i + 1);
    // Twice the roster weight, rounded, then varied by rng.range(-2, 2).
    r.weightHalves =
        static_cast<std::uint8_t>(std::lround(roster_->dog(r.dog).weight * 2.0) + rng.range(-2, 2));
    formTimes[static_cast<std::size_t>(i)] = formTime(r.dog, day, race.longRace, r.post);
    race.runners.push_back(r);
  }
  // The handicapper's shaded chances become indexes into the standard morning-line odds.
  const std::vector<double> line = Market::beliefs(formTimes, 0.12);
  for (int i = 0; i < n; ++i) {
    race.runners[static_cast<std::size_t>(i)].morningLine =
        static_cast<std::uint8_t>(Market::morningLine(line[static_cast<std::size_t>(i)]));
  }
  // A late scratch: the dog stays on the program but does not start.
  if (race.betting() && n >= 7 && rng.chance(0.07)) {
    race.runners[static_cast<std::size_t>(rng.below(n))].scratched = true;
  }

  std::vector<Runner*> starters;
  std::vector<double> opinion;
  for (std::size_t i = 0; i < race.runners.size(); ++i) {
    Runner& r = race.runners[i];
    if (r.scratched) continue;
    starters.push_back(&r);
    // Opinions are formed only for betting races, the only ones settled, and they stay aligned
    // with `starters`.
    if (!race.betting()) continue;
    // The crowd reads the form as well as a good handicapper, and adds a little of what the
    // kennels and the paddock know.
    const double inside =
        RaceSimulator::expectedTime(roster_->dog(r.dog), track, day, race.longRace, r.post) +
        rng.normal(0.0, 0.10);
    // The crowd's expected time: 70% form and 30% inside knowledge.
    opinion.push_back(0.7 * formTimes[i] + 0.3 * inside);
  }
  // This must come before settle, which needs the finish positions.
  RaceSimulator::run(*roster_, day, race.longRace, starters, rng);
  if (race.betting()) {
    Market::Conditions c;
    const double base = card == Card::Evening ? track.eveningWinPool : track.matineeWinPool;
    // The card's base pool, with log-normal noise of 0.25, scaled by grade and raised 10% for long
    // races.
    c.winPool = std::round(base * std::exp(rng.normal(0.0, 0.25)) * poolFactor(race.grade) *
                           (race.longRace ? 1.1 : 1.0));
    c.takeoutWps = track.takeoutWps;
    c.takeoutExotic = track.takeoutExotic;
    c.superfectaTicketCents = superfectaTicket(track, day, card);
    Market::settle(c, starters, opinion, rng, race.payoffs);
  }

  for (Runner& r : race.runners) {
    DogState& st = state(r.dog);
    if (r.scratched) {
      // A scratched dog is free the next day, with its form and grade untouched.
      st.nextAvailable = today + 1;
      continue;
    }
    st.lastRace = today;
    // Three days' rest, and with chance 0.012 a layoff of a further rng.range(14, 45) days.
    st.nextAvailable = today + 3 + (rng.chance(0.012) ? rng.range(14, 45) : 0);
    addFormLine(st, race, r);
    const Dog& dog = roster_->dog(r.dog);
    // Schooling counts toward the dog's schools and never moves its grade.
    if (!race.betting()) {
      if (st.schools < dog.schoolsNeeded) ++st.schools;
      continue;
    }
    if (r.finish == 1) {
      st.grade = up(st.grade, track.hasAA);
      st.outOfMoney = 0;
    } else if (r.finish <= 3) {
      st.outOfMoney = 0;
    } else if (st.grade != Grade::Maiden && ++st.outOfMoney >= 3) {
      st.grade = down(st.grade);
      st.outOfMoney = 0;
    }
  }
  races_.push_back(std::move(race));
}

void Meet::index() {
  runs_.assign(states_.size(), {});
  for (std::size_t ri = 0; ri < races_.size(); ++ri) {
    const Race& race = races_[ri];
    for (std::size_t k = 0; k < race.runners.size(); ++k) {
      const Runner& r = race.runners[k];
      if (!r.scratched) {
        // Each run is coded as race index * 16 + runner index, which pastRuns decodes. A race
        // drawn here holds at most eight runners.
        runs_[r.dog - firstDog_].push_back(static_cast<std::uint32_t>(ri * 16 + k));
      }
    }
  }
}

std::span<const Race> Meet::card(Date date, Card card) const {
  // A date in another year gets an empty span.
  if (date.year() != year_) return {};
  const Slot& slot =
      slots_[static_cast<std::size_t>(first_.daysUntil(date))][static_cast<int>(card)];
  return {races_.data() + slot.begin, static_cast<std::size_t>(slot.count)};
}

std::vector<Meet::PastRun> Meet::pastRuns(std::uint32_t dog, Date before, int limit) const {
  std::vector<PastRun> out;
  // Dogs outside this meet's candidate range have no runs here.
  if (dog < firstDog_ || dog - firstDog_ >= runs_.size()) return out;
  const std::vector<std::uint32_t>& list = runs_[dog - firstDog_];
  // Each list is in race order, so walking it backwards gives the newest runs first. Runs on or
  // after `before` are skipped, and the walk stops at `limit`.
  for (auto it = list.rbegin(); it != list.rend() && static_cast<int>(out.size()) < limit; ++it) {
    const Race& race = races_[*it / 16];
    if (!(race.date < before)) continue;
    out.push_back({&race, &race.runners[*it % 16]});
  }
  return out;
}

}  // namespace korvane::tracksim
