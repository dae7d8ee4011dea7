#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "TrackSim.h"
#include "core/app/PrepareHome.h"
#include "core/app/TrackCreation.h"
#include "core/db/Session.h"
#include "support/FakeUserPort.h"

namespace korvane::bench {

inline const CalendarDate kSimulatedToday{2008, 6, 1};

// A track created as on its first use, in a home of its own under the temporary folder: 180
// days of the simulated site's charts (rendered in this process, no server), the kennel
// ratings and the speed adjustments.
struct SimulatedTrack {
  static constexpr int kTrack = 0;
  static constexpr std::string_view kHost = "http://sim";

  testing::FakeUserPort port = testing::FakeUserPort::quiet();
  std::filesystem::path home;
  std::unique_ptr<Session> session;
  std::int64_t lastRace = 0;

  explicit SimulatedTrack(const std::string& folder)
      : home(std::filesystem::temp_directory_path() / folder) {
    std::filesystem::remove_all(home);
    AppPaths paths(home);
    prepareHome(paths, KORVANE_BIN_DIR);
    std::ofstream(paths.globalSettings(), std::ios::trunc)
        << "[HOSTS]\nTRACK" << kTrack << "=" << kHost << "\n";
    session = std::make_unique<Session>(paths, port, kSimulatedToday);
    session->selectTrack(Track(kTrack));
    const auto today =
        tracksim::Date::fromYmd(kSimulatedToday.year, kSimulatedToday.month, kSimulatedToday.day);
    const PageFetcher site = [today](const std::string& address) {
      return tracksim::renderPage(1, kTrack, address.substr(kHost.size()), today).body;
    };
    StartFill(*session, site);
    lastRace = std::stoll(session->db->dbTrack->query("SELECT Max(RaceID) FROM Races").scalar());
  }
  ~SimulatedTrack() {
    if (session) session->db.reset();
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
  }
  SimulatedTrack(const SimulatedTrack&) = delete;
  SimulatedTrack& operator=(const SimulatedTrack&) = delete;
};

}  // namespace korvane::bench
