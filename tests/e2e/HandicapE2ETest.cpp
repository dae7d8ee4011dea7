// Downloads the entries of each track from the simulated site, handicaps every race and checks
// every card against factors computed here from the stored history rows, with plain loops and
// exact fractions, without the program's factor code. The history is filled by the results
// download from the same site.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "TrackSim.h"
#include "cli/CliContext.h"
#include "cli/Commands.h"
#include "core/app/TrackFiles.h"
#include "core/base/IniFile.h"
#include "core/base/Track.h"
#include "core/db/DatabaseLifecycle.h"
#include "core/db/Schema.h"
#include "core/db/Session.h"
#include "core/handicap/EntriesDownloader.h"
#include "core/handicap/RaceCardBuilder.h"
#include "core/handicap/TipSheet.h"
#include "core/results/ResultsDownloader.h"
#include "core/stats/PostStatistics.h"
#include "core/stats/SpeedAdjustments.h"
#include "e2e/MiniJson.h"
#include "e2e/SimProcess.h"
#include "support/FakeUserPort.h"
#include "support/ScratchFolder.h"

namespace korvane::testing {
namespace {

const CalendarDate kToday{2008, 3, 9};
constexpr int kHistoryDays = 30;

std::string withoutApostrophes(std::string s) {
  std::erase(s, '\'');
  return s;
}

// ---------------------------------------------------------------------------------------------
// The factors, computed from the rows of DogRaceHistory.

struct PastRun {
  std::int64_t race = 0;
  std::optional<int> post, firstTurn, finish;
  std::optional<float> time;
  std::optional<std::string> comment;
  std::string grade;  // "Scl" when the race is not stored
};

std::optional<int> whole(const std::string& text) {
  if (text.empty()) return std::nullopt;
  return std::stoi(text);
}

// Trouble words of the charts, as the filter lists them, without regard to letter case.
bool clean(const std::optional<std::string>& comment) {
  if (!comment) return false;
  std::string lower = *comment;
  for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
  for (const char* word : {"rowded", "bmpd", "ump", "rwdd", "mpeded", "inched", "locked", "lckd",
                           "ollid", "coll", "bump", "rowd", "rbl"})
    if (lower.find(word) != std::string::npos) return false;
  return true;
}

// num / den to the nearest whole number, halves up (both positive here).
double nearest(long long num, long long den) {
  return double((2 * num + den) / (2 * den));
}

double nearest(double value) {
  return std::floor(value + 0.5 + 1e-9);
}

struct Raw {
  double speed = 0;  // seconds, as the card's text reads back
  double brk = 0, close = 0, cls = 0, trouble = 0;
};

double asCellText(float seconds) {
  char buffer[64];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, seconds).ptr;
  return std::stod(std::string(buffer, end));
}

Raw computeFactors(const std::vector<PastRun>& newestFirst, bool shortRace, int post,
                   const HandicapSettings& s) {
  Raw raw;
  const auto adjust = [&s, shortRace](int p) {
    return float(std::stod(s.SpeedAdjustTable[p + (shortRace ? 0 : 8)]));
  };
  float sum = 0;
  int count = 0;
  for (const PastRun& r : newestFirst) {
    if (!s.UseTroubleRaces && !clean(r.comment)) continue;
    if (!r.time) continue;
    float t = *r.time;
    if (shortRace ? !(t > 25 && t < 36) : !(t > 36 && t < 45)) continue;
    if (s.UseSpeedAdjustPP) t -= adjust(*r.post);
    sum += t;
    if (++count == s.NumberOfRaces) break;
  }
  float speed = 40;
  if (count > 0) {
    speed = sum / float(count);
    if (s.UseSpeedAdjustPP) speed += adjust(post);
  }
  raw.speed = asCellText(speed);

  long long firstSum = 0, firstN = 0, finishSum = 0, finishN = 0;
  for (const PastRun& r : newestFirst) {
    if (r.firstTurn) firstSum += *r.firstTurn, ++firstN;
    if (r.finish) finishSum += *r.finish, ++finishN;
  }
  // (8 - a) / 7 * 100 with a = firstSum / firstN; 8 without rows.
  raw.brk = firstN == 0 ? 0 : nearest((8 * firstN - firstSum) * 100, 7 * firstN);
  // (a - b + 14) / 21 * 100.
  if (firstN > 0 && finishN > 0)
    raw.close = nearest((firstSum * finishN - finishSum * firstN + 14 * firstN * finishN) * 100,
                        21 * firstN * finishN);

  int walked = 0;
  long long points = 0, scored = 0;
  for (const PastRun& r : newestFirst) {
    if (r.finish && *r.finish <= 3) {
      const std::map<std::string, int> table = {{"A", 5}, {"S", 5}, {"T", 5}, {"AA", 5}, {"B", 4},
                                                {"C", 3}, {"D", 2}, {"E", 1}, {"J", 1}};
      if (const auto it = table.find(r.grade); it != table.end()) points += it->second, ++scored;
    }
    if (++walked == s.NumberOfRaces) break;
  }
  raw.cls = scored == 0 ? 0 : nearest(points * 20, scored);

  const long long n = static_cast<long long>(newestFirst.size());
  const long long c = std::count_if(newestFirst.begin(), newestFirst.end(),
                                    [](const PastRun& r) { return clean(r.comment); });
  raw.trouble = n == 0 || c == 0 ? 0 : nearest(c * 100, n);
  return raw;
}

// Best 100, worst 0; all equal: as they are; more than three zeros: all 0.
std::vector<double> rescaled(const std::vector<double>& v, bool higherIsBetter) {
  if (v.empty()) return v;
  const double max = *std::max_element(v.begin(), v.end());
  const double min = *std::min_element(v.begin(), v.end());
  if (max == min) return v;
  std::vector<double> out;
  for (double x : v)
    out.push_back(nearest((higherIsBetter ? x - min : max - x) / (max - min) * 100));
  if (std::count(out.begin(), out.end(), 0.0) > 3) std::fill(out.begin(), out.end(), 0.0);
  return out;
}

// ---------------------------------------------------------------------------------------------

struct Program {
  int track;
  CalendarDate date;
  CardTime time;
  bool overLoopback;  // else the page comes from the simulator in this process (a past date)
};

std::string programName(const Program& p) {
  std::string name = Track(p.track).name() + "_" + p.date.mm() + p.date.dd() + "_" +
                     cardTimeName(p.time) + (p.overLoopback ? "" : "_past");
  std::erase(name, ' ');
  return name;
}

const tracksim::TrackSim& model() {
  static const tracksim::TrackSim sim(1);
  return sim;
}

// A home whose track database holds the results of the days before today, from the site.
class HandicapE2EBase : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!sim_) sim_ = new SimProcess(kToday.text());
  }
  static void TearDownTestSuite() {
    delete sim_;
    sim_ = nullptr;
  }

  void prepare(int track) {
    track_ = track;
    std::filesystem::create_directories(paths_.dataFolder());
    std::filesystem::create_directories(paths_.settingsFolder());
    writeTemplateDatabase(paths_.templateDatabase());
    std::filesystem::copy_file(std::filesystem::path(KORVANE_BIN_DIR) / "Settings" / "generic.ini",
                               paths_.handicapTemplate());
    std::ofstream(paths_.globalSettings())
        << "[HOSTS]\nTRACK" << track_ << "=" << sim_->host() << "\n";
    initTrackFiles(paths_, Track(track_));
    session_.selectTrack(Track(track_));
    session_.FillingDatabase = true;
    ASSERT_EQ(OpenTheDatabase(session_).outcome, OpenOutcome::Opened);
    ResultsDownloader results(session_);
    results.fillDays = kHistoryDays;
    results.Download();
    session_.FillingDatabase = false;
    ASSERT_GT(std::stoi(sql().query("SELECT count(*) FROM DogRaceHistory").scalar()), 1000);
  }

  Database& sql() { return *session_.db->dbTrack; }

  std::optional<std::string> truthText(const Program& p) {
    return model().truth(
        p.track, tracksim::Date::fromYmd(p.date.year, p.date.month, p.date.day),
        p.time == CardTime::Afternoon ? tracksim::Card::Afternoon : tracksim::Card::Evening);
  }

  std::vector<PastRun> history(std::int64_t dog, std::int64_t bound) {
    const QueryResult rows = sql().query(
        "SELECT RaceID, PostPosition, FirstTurnPosition, FinishPosition, FinishTime, Comments "
        "FROM DogRaceHistory WHERE DogID = ?",
        {Value(dog)});
    std::vector<PastRun> runs;
    for (std::size_t i = 0; i < rows.rowCount(); ++i) {
      PastRun r;
      r.race = std::stoll(rows.text(i, "RaceID"));
      if (r.race >= bound) continue;
      r.post = whole(rows.text(i, "PostPosition"));
      r.firstTurn = whole(rows.text(i, "FirstTurnPosition"));
      r.finish = whole(rows.text(i, "FinishPosition"));
      if (const std::string t = rows.text(i, "FinishTime"); !t.empty())
        r.time = float(std::stod(t));
      if (!isNull(rows.value(i, "Comments"))) r.comment = rows.text(i, "Comments");
      const QueryResult race =
          sql().query("SELECT Grade FROM Races WHERE RaceID = ?", {Value(r.race)});
      r.grade = "Scl";
      if (race.rowCount() == 1) {
        r.grade = race.text(0, 0);
        while (!r.grade.empty() && r.grade.back() == ' ') r.grade.pop_back();
        while (!r.grade.empty() && r.grade.front() == ' ') r.grade.erase(0, 1);
      }
      runs.push_back(r);
    }
    std::sort(runs.begin(), runs.end(),
              [](const PastRun& a, const PastRun& b) { return a.race > b.race; });
    return runs;
  }

  // Checks one card of the race against the computation above.
  void checkCard(const RaceCard& card, const Json& race, const Json& truth,
                 const HandicapSettings& s) {
    const auto& runners = race["runners"].array();
    ASSERT_EQ(card.dogCount(), runners.size());
    const bool shortRace = race["length"].integer() == 545 || race["length"].integer() == 550;
    EXPECT_EQ(card.raceInfo.substr(card.raceInfo.size() - 3),
              std::to_string(race["length"].integer()));

    // The race's own results bound the history when the race is stored.
    std::int64_t bound = 999999;
    const QueryResult stored =
        sql().query("SELECT RaceID FROM Races WHERE Date = ? AND TimeofDay = ? AND RaceNumber = ?",
                    {Value(truth["storedDate"].string()), Value(truth["card"].string()),
                     Value(std::int64_t{race["raceNumber"].integer()})});
    if (stored.rowCount() == 1) bound = std::stoll(stored.text(0, 0));
    EXPECT_EQ(card.MaxRaceID, std::to_string(bound));

    // Runners in post order; a dog's post on the card is its place in that order.
    std::vector<std::int64_t> dogs;
    std::vector<Raw> raws;
    std::map<std::int64_t, std::size_t> place;
    for (std::size_t i = 0; i < runners.size(); ++i) {
      const std::string name = withoutApostrophes(runners[i]["name"].string());
      const QueryResult id = sql().query("SELECT DogID FROM Dogs WHERE Name = ?", {Value(name)});
      ASSERT_EQ(id.rowCount(), 1u) << name;
      dogs.push_back(std::stoll(id.text(0, 0)));
      place[dogs.back()] = i;
      raws.push_back(computeFactors(history(dogs.back(), bound), shortRace, int(i + 1), s));
    }
    std::vector<double> speeds, prs;
    for (const Raw& r : raws) speeds.push_back(r.speed);
    speeds = rescaled(speeds, false);
    const double w[5] = {
        shortRace ? s.SpeedWeight5 : s.SpeedWeight6, shortRace ? s.BreakWeight5 : s.BreakWeight6,
        shortRace ? s.CloseWeight5 : s.CloseWeight6, shortRace ? s.ClassWeight5 : s.ClassWeight6,
        shortRace ? s.TroubleWeight5 : s.TroubleWeight6};
    for (std::size_t i = 0; i < raws.size(); ++i)
      prs.push_back(w[0] * speeds[i] + w[1] * raws[i].brk + w[2] * raws[i].close +
                    w[3] * raws[i].cls + w[4] * raws[i].trouble);
    prs = rescaled(prs, true);

    double previousPR = 1e300;
    for (std::size_t r = 1; r <= card.dogCount(); ++r) {
      const RaceCard::Row& row = card.rows[r];
      const std::int64_t dog = std::stoll(row[RaceCard::DogID]);
      ASSERT_TRUE(place.count(dog)) << row[RaceCard::Name];
      const std::size_t i = place[dog];
      const Json& runner = runners[i];
      SCOPED_TRACE(row[RaceCard::Name]);
      EXPECT_EQ(row[RaceCard::Name], withoutApostrophes(runner["name"].string()));
      EXPECT_EQ(row[RaceCard::Kennel], withoutApostrophes(runner["kennel"].string()));
      EXPECT_EQ(row[RaceCard::Post], std::to_string(i + 1));
      // The program's details of the dog, as the entries page gives them.
      EXPECT_EQ(row[RaceCard::Color], runner["color"].string());
      EXPECT_EQ(row[RaceCard::Sex], runner["sex"].string());
      EXPECT_EQ(row[RaceCard::BirthDate], runner["whelped"].string());
      if (Track(track_).entriesLayout(date_) != EntriesLayout::A) {
        EXPECT_EQ(row[RaceCard::Sire], withoutApostrophes(runner["sire"].string()));
        EXPECT_EQ(row[RaceCard::Dame], withoutApostrophes(runner["dam"].string()));
      }
      EXPECT_EQ(std::stod(row[RaceCard::Speed]), speeds[i]);
      EXPECT_EQ(std::stod(row[RaceCard::Break]), raws[i].brk);
      EXPECT_EQ(std::stod(row[RaceCard::Close]), raws[i].close);
      EXPECT_EQ(std::stod(row[RaceCard::Class]), raws[i].cls);
      EXPECT_EQ(std::stod(row[RaceCard::Trouble]), raws[i].trouble);
      EXPECT_NEAR(std::stod(row[RaceCard::PR]), prs[i], 1e-9 * std::max(1.0, prs[i]));
      EXPECT_LE(std::stod(row[RaceCard::PR]), previousPR);
      previousPR = std::stod(row[RaceCard::PR]);
    }
  }

  static SimProcess* sim_;
  int track_ = 0;
  CalendarDate date_;  // of the program being checked
  ScratchFolder folder_;
  AppPaths paths_{folder_.path()};
  FakeUserPort port_;
  Session session_{paths_, port_, kToday};
};

SimProcess* HandicapE2EBase::sim_ = nullptr;

void PrintTo(const Program& p, std::ostream* os) {
  *os << programName(p);
}

class HandicapE2E : public HandicapE2EBase, public ::testing::WithParamInterface<Program> {
 protected:
  void SetUp() override { prepare(GetParam().track); }
};

// Two settings: a race limit with trouble races left out and speed adjusted by post, and every
// race with trouble races counted and no adjustment.
std::vector<HandicapSettings> settingsVariants() {
  HandicapSettings limited;
  limited.NumberOfRaces = 5;
  limited.UseTroubleRaces = false;
  limited.UseSpeedAdjustPP = true;
  for (int post = 1; post <= 8; ++post) {
    limited.SpeedAdjustTable[post] = std::to_string(0.02 * (post - 4)).substr(0, 5);
    limited.SpeedAdjustTable[post + 8] = std::to_string(0.03 * (post - 5)).substr(0, 5);
  }
  limited.SpeedWeight5 = 10, limited.BreakWeight5 = 5, limited.CloseWeight5 = 5;
  limited.ClassWeight5 = 5, limited.TroubleWeight5 = 3;
  limited.SpeedWeight6 = 8, limited.BreakWeight6 = 3, limited.CloseWeight6 = 7;
  limited.ClassWeight6 = 4, limited.TroubleWeight6 = 2.5;
  HandicapSettings all = limited;
  all.NumberOfRaces = 0;
  all.UseTroubleRaces = true;
  all.UseSpeedAdjustPP = false;
  return {limited, all};
}

TEST_P(HandicapE2E, EveryCardMatchesFactorsComputedFromTheHistory) {
  const Program& p = GetParam();
  const auto truthText = this->truthText(p);
  ASSERT_TRUE(truthText) << "the simulator runs no such card";
  const Json truth = Json::parse(*truthText);

  date_ = p.date;
  RaceProgram program;
  PageFetcher fetch = FetchPage;
  if (!p.overLoopback) {
    // Programs of past dates are no longer published: take the page the site had.
    const auto page = model().entriesPage(
        p.track, tracksim::Date::fromYmd(p.date.year, p.date.month, p.date.day),
        p.time == CardTime::Afternoon ? tracksim::Card::Afternoon : tracksim::Card::Evening);
    ASSERT_TRUE(page);
    fetch = [page](const std::string&) { return *page; };
  }
  EntriesDownloader downloader(session_, program, fetch);
  ASSERT_EQ(downloader.Download(p.date, p.time), EntriesDownloader::Outcome::Parsed);
  EXPECT_EQ(downloader.lastAddress(), sim_->host() + truth["entriesPath"].string());
  EXPECT_EQ(program.layout, Track(p.track).entriesLayout(p.date));
  const auto& races = truth["races"].array();
  ASSERT_EQ(program.raceCount(), int(races.size()));

  for (const HandicapSettings& s : settingsVariants()) {
    session_.settings = s;
    for (int race = 1; race <= program.raceCount(); ++race) {
      SCOPED_TRACE("race " + std::to_string(race) + ", limit " + std::to_string(s.NumberOfRaces));
      const auto card = LoadGrid1(session_, program, race);
      ASSERT_TRUE(card);
      checkCard(*card, races[race - 1], truth, s);
      EXPECT_EQ(program.CardRaceNumber, race);
      EXPECT_EQ(program.CardTimeOfDay, cardTimeName(p.time));
    }
  }
  EXPECT_TRUE(port_.messages.empty()) << port_.messages.front().text;

  // The tip sheet of the same program: a block per race, the dogs in the card's order.
  const ShowRace show = [this, &program](int race) { return LoadGrid1(session_, program, race); };
  show(1);
  const auto file = PrintToFile(session_, program, show).value();
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(file.parent_path(), paths_.picksFolder());
  // Named by the card: its date is in the name whatever the page's layout.
  EXPECT_NE(file.filename().string().find(p.date.yyyy()), std::string::npos) << file;
  std::ifstream in(file, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::size_t blocks = 0;
  for (auto at = text.find("\r\nRace # "); at != std::string::npos;
       at = text.find("\r\nRace # ", at + 1))
    ++blocks;
  EXPECT_EQ(blocks, races.size());
}

std::vector<Program> programs() {
  std::vector<Program> list;
  const tracksim::TrackSim& sim = model();
  // Each track's first program from today on, and one from a few days back whose races are
  // stored (so that their own results must be left out); Phoenix on both sides of its switch.
  for (int track = 0; track < 4; ++track) {
    for (bool loopback : {true, false}) {
      for (int d = 0; d < 10; ++d) {
        const CalendarDate date = loopback ? kToday.addDays(d) : kToday.addDays(-3 - d);
        const auto simDate = tracksim::Date::fromYmd(date.year, date.month, date.day);
        if (sim.entriesPage(track, simDate, tracksim::Card::Evening)) {
          list.push_back({track, date, CardTime::Evening, loopback});
          break;
        }
        if (sim.entriesPage(track, simDate, tracksim::Card::Afternoon)) {
          list.push_back({track, date, CardTime::Afternoon, loopback});
          break;
        }
      }
    }
  }
  // Phoenix 3/7 and 3/8 are stored under the calendar date while the program still prints the
  // day with two digits.
  for (const CalendarDate date : {CalendarDate{2008, 3, 7}, CalendarDate{2008, 3, 8},
                                  CalendarDate{2008, 3, 9}, CalendarDate{2008, 3, 10}}) {
    const auto simDate = tracksim::Date::fromYmd(date.year, date.month, date.day);
    for (CardTime time : {CardTime::Afternoon, CardTime::Evening}) {
      const auto card =
          time == CardTime::Afternoon ? tracksim::Card::Afternoon : tracksim::Card::Evening;
      if (sim.entriesPage(2, simDate, card)) list.push_back({2, date, time, !(date < kToday)});
    }
  }
  // The same program listed twice runs once.
  std::vector<Program> unique;
  for (const Program& p : list) {
    const bool seen = std::any_of(unique.begin(), unique.end(), [&p](const Program& q) {
      return programName(q) == programName(p);
    });
    if (!seen) unique.push_back(p);
  }
  return unique;
}

INSTANTIATE_TEST_SUITE_P(Tracks, HandicapE2E, ::testing::ValuesIn(programs()),
                         [](const auto& info) { return programName(info.param); });

// The command line's card and tips on the same kind of home.
class HandicapCliE2E : public HandicapE2EBase {
 protected:
  // Runs korvane-cli with the handicapping commands; returns the exit code.
  int run(std::vector<std::string> args, std::string& out, std::string& err) {
    std::ostringstream o, e;
    std::istringstream in;
    CliContext ctx(o, e, in);
    ctx.homeOption = folder_.path().string();
    ctx.trackOption = std::to_string(track_);
    ctx.todayOption = kToday.text();
    CLI::App app;
    addHandicapCommands(app, ctx);
    args.insert(args.begin(), "korvane-cli");
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    int code = 0;
    try {
      app.parse(int(argv.size()), argv.data());
    } catch (const CLI::ParseError&) {
      code = 2;
    } catch (const CommandFailed& failed) {
      e << failed.what();
      code = 1;
    }
    out = o.str();
    err = e.str();
    return code;
  }
};

TEST_F(HandicapCliE2E, CardAndTipsOfTheFirstProgram) {
  prepare(0);
  // The command line opens the database itself, and takes the track as another program would.
  session_.db.reset();
  session_.trackLock.reset();
  const Program p = programs().front();
  ASSERT_EQ(p.track, 0);
  const std::string date = p.date.text();
  const std::string tod = cardTimeName(p.time);
  const Json truth = Json::parse(*model().truth(
      0, tracksim::Date::fromYmd(p.date.year, p.date.month, p.date.day),
      p.time == CardTime::Afternoon ? tracksim::Card::Afternoon : tracksim::Card::Evening));
  const auto& race1 = truth["races"].array().at(0);

  std::string out, err;
  ASSERT_EQ(run({"card", "--date", date, "--tod", tod, "--race", "1"}, out, err), 0) << err;
  std::vector<std::string> lines;
  for (std::istringstream text(out); std::getline(text, lines.emplace_back());) {
  }
  lines.pop_back();
  ASSERT_EQ(lines.size(), 2 + race1["runners"].array().size()) << out;
  EXPECT_EQ(lines[0].rfind("Race # 1       ", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1], "Post  Speed  Break  Close  Class  Troub     PR  Dog Name            Kennel");
  // Dogs in card order: the first has the highest rating, 100.
  EXPECT_EQ(lines[2].substr(39, 7), "    100") << lines[2];

  ASSERT_EQ(run({"card", "--date", date, "--tod", tod, "--csv"}, out, err), 0) << err;
  std::size_t dogs = 0;
  for (const Json& race : truth["races"].array()) dogs += race["runners"].array().size();
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), std::ptrdiff_t(dogs + 1));
  EXPECT_EQ(out.rfind("Race,Information,Post,Speed,Break,Close,Class,Trouble,PR,Name,Kennel\n", 0),
            0u);

  EXPECT_EQ(run({"card", "--date", date, "--tod", tod, "--race", "99"}, out, err), 1);
  EXPECT_NE(err.find("There is no race 99 on this card"), std::string::npos) << err;

  ASSERT_EQ(run({"tips", "--date", date, "--tod", tod}, out, err), 0) << err;
  const std::filesystem::path file = out.substr(0, out.find('\n'));
  EXPECT_EQ(file.parent_path(), paths_.picksFolder());
  EXPECT_TRUE(std::filesystem::exists(file)) << file;

  // A date without a program: the program's message, exit 1.
  EXPECT_EQ(run({"card", "--date", "12/25/2030", "--tod", "Evening"}, out, err), 1);
  EXPECT_NE(err.find("There is no race at that selected date and time"), std::string::npos) << err;
}

// Saving the post adjustments computed from the stored races changes the speed factor of the
// next card shown: the settings reload at once and the card is rebuilt from them.
class SpeedAdjustE2E : public HandicapE2EBase {};

TEST_F(SpeedAdjustE2E, SavedPostAdjustmentsChangeTheNextCardsSpeed) {
  prepare(0);
  LoadSettings(session_);
  session_.settings.UseSpeedAdjustPP = true;
  WriteIni("HANDICAP", "USESPEEDADJUSTPP", "-1", session_.handicapFile());
  ASSERT_EQ(session_.settings.SpeedAdjustTable[8], "0.000");

  RaceProgram program;
  const Program p = programs().front();  // Derby Lane's first program from today on
  EntriesDownloader downloader(session_, program);
  ASSERT_EQ(downloader.Download(p.date, p.time), EntriesDownloader::Outcome::Parsed);
  auto speeds = [&] {
    std::map<std::string, std::string> byPost;
    for (int race = 1; race <= program.raceCount(); ++race) {
      const auto card = LoadGrid1(session_, program, race);
      for (std::size_t row = 1; card && row <= card->dogCount(); ++row)
        byPost[std::to_string(race) + "/" + card->cell(row, RaceCard::Post)] =
            card->cell(row, RaceCard::Speed);
    }
    return byPost;
  };
  const auto before = speeds();

  ASSERT_TRUE(SaveSpeedAdjustments(session_, ComputePostStatistics(sql(), kDerbyLane)));
  EXPECT_NE(session_.settings.SpeedAdjustTable[8], "0.000") << "settings reloaded";
  EXPECT_EQ(session_.settings.SpeedAdjustTable[1], "0.000") << "post 1 is the base";
  const auto after = speeds();
  ASSERT_EQ(before.size(), after.size());
  EXPECT_NE(before, after);
}

}  // namespace
}  // namespace korvane::testing
