// Result pages whose dogs' names are only white space or punctuation, on every track: a fill
// leaves those runners out and counts them, stores every other runner as a clean fill does, and
// never gives two runners of a race one dog.
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "TrackSim.h"
#include "core/base/CalendarDate.h"
#include "core/base/Text.h"
#include "core/db/Database.h"
#include "e2e/CliInProcess.h"
#include "support/ScratchFolder.h"

namespace korvane::testing {
namespace {

const CalendarDate kToday{2008, 4, 20};
constexpr std::uint64_t kSeed = 1;
constexpr int kDays = 4;

// The simulated site of one track in this process, each page passed through `edit`.
class EditedSite {
 public:
  EditedSite(int track, std::function<std::string(std::string)> edit) {
    const auto today = tracksim::Date::fromYmd(kToday.year, kToday.month, kToday.day);
    server_.Get(".*",
                [track, today, edit](const httplib::Request& request, httplib::Response& response) {
                  tracksim::Page page = tracksim::renderPage(kSeed, track, request.path, today);
                  response.status = page.status;
                  response.set_content(edit(std::move(page.body)), page.contentType.c_str());
                });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~EditedSite() {
    server_.stop();
    thread_.join();
  }
  std::string host() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
};

// What a fill of the last days stored, read back from its database.
struct Stored {
  std::string out;
  int code = 0;
  long races = 0, runners = 0;
  long sharedDogs = 0;    // runners of one race under one DogID
  long namelessDogs = 0;  // Dogs rows whose name names nothing
};

Stored fill(int track, std::function<std::string(std::string)> edit) {
  const EditedSite site(track, std::move(edit));
  const ScratchFolder folder;
  const std::string t = std::to_string(track);
  const auto cli = [&](std::vector<std::string> args) {
    args.insert(args.begin(),
                {"--home", folder.path().string(), "--track", t, "--today", kToday.text()});
    return runInProcess(args);
  };
  EXPECT_EQ(cli({"init"}).code, 0);
  std::ofstream(folder / "settings.ini") << "[HOSTS]\nTRACK" << t << "=" << site.host() << "\n";
  const CliResult run = cli({"results", "fill", "--days", std::to_string(kDays)});
  Stored s{run.out + run.err, run.code};
  auto db = Database::open((folder / ("Data/Korvane Track " + t + ".mdb")).string());
  s.races = std::stol(db->query("SELECT count(*) FROM Races").scalar());
  s.runners = std::stol(db->query("SELECT count(*) FROM DogRaceHistory").scalar());
  s.sharedDogs =
      std::stol(db->query("SELECT count(*) FROM (SELECT RaceID, DogID FROM DogRaceHistory "
                          "GROUP BY RaceID, DogID HAVING count(*) > 1)")
                    .scalar());
  const QueryResult names = db->query("SELECT Name FROM Dogs");
  for (std::size_t r = 0; r < names.rowCount(); ++r)
    if (!namesSomething(names.text(r, 0))) ++s.namelessDogs;
  return s;
}

// Every printed occurrence of the names of one dog in five, each byte of the name replaced by
// the filler's bytes in turn, so that the columns stay where they were.
std::function<std::string(std::string)> blankNames(int track, std::string filler) {
  static const tracksim::TrackSim sim(kSeed);
  std::vector<std::string> names;
  const auto& dogs = sim.roster(track).dogs();
  for (std::size_t id = 1; id < dogs.size(); id += 5)
    if (dogs[id].name.size() >= 4) names.push_back(dogs[id].name);
  return [names, filler](std::string page) {
    for (const std::string& name : names) {
      std::string blank;
      while (blank.size() < name.size()) blank += filler;
      blank.resize(name.size(), ' ');
      for (auto at = page.find(name); at != std::string::npos; at = page.find(name, at + 1))
        page.replace(at, name.size(), blank);
    }
    return page;
  };
}

// Names whose first byte would end the runner lines (below '9' where the name leads the line,
// a blank in the Gulf Park layout) are tried only where it does not.
TEST(BadNamesE2E, RunnersWithoutANameAreLeftOutCountedAndNeverMerged) {
  const struct {
    const char* what;
    std::string filler;
    std::vector<int> tracks;
  } kinds[] = {
      {"no-break spaces", "\xA0", {0, 1, 2, 3}},
      {"tabs", "\t", {3}},
      {"a dot", ".", {3}},
      {"punctuation", "-. ", {3}},
  };
  for (int track = 0; track < 4; ++track) {
    const Stored clean = fill(track, [](std::string page) { return page; });
    ASSERT_EQ(clean.code, 0) << clean.out;
    ASSERT_GT(clean.races, 0);
    for (const auto& kind : kinds) {
      if (std::find(kind.tracks.begin(), kind.tracks.end(), track) == kind.tracks.end()) continue;
      SCOPED_TRACE(std::string(kind.what) + " on track " + std::to_string(track));
      const Stored bad = fill(track, blankNames(track, kind.filler));
      EXPECT_EQ(bad.code, 0) << bad.out;
      EXPECT_EQ(bad.races, clean.races);
      const long leftOut = clean.runners - bad.runners;
      EXPECT_GT(leftOut, 0);
      EXPECT_NE(bad.out.find(counted(leftOut, "runner", "runners") + " without a name left out."),
                std::string::npos)
          << bad.out;
      EXPECT_EQ(bad.sharedDogs, 0);
      EXPECT_EQ(bad.namelessDogs, 0);
      std::printf("[ figures  ] track %d, %s: %ld races, %ld runners stored, %ld left out\n", track,
                  kind.what, bad.races, bad.runners, leftOut);
    }
  }
}

}  // namespace
}  // namespace korvane::testing
