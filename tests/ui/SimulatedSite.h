#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "FakeTrackSite.h"
#include "TrackSim.h"
#include "core/base/CalendarDate.h"
#include "core/db/Session.h"
#include "core/results/PageFetch.h"
#include "core/results/ResultsDownloader.h"

namespace korvane::testing {

// The simulated track web site answering in the test's own process: every page a real
// download would get from it, without a server.
inline PageFetcher simulatedSite(int track, CalendarDate today, std::uint64_t seed = 1,
                                 std::function<void(const std::string& path)> duringFetch = {}) {
  const auto simulatorToday = tracksim::Date::fromYmd(today.year, today.month, today.day);
  return [=](const std::string& address) {
    const std::string path = FakeTrackSite::pathOf(address);
    if (duringFetch) duringFetch(path);
    return tracksim::renderPage(seed, track, path, simulatorToday).body;
  };
}

// Fills the session's open track database with the site's results of the days before today, as
// the fill of a new track does.
inline void fillFromSite(Session& session, const PageFetcher& site, int days) {
  session.FillingDatabase = true;
  ResultsDownloader results(session, site);
  results.fillDays = days;
  results.Download();
  session.FillingDatabase = false;
}

}  // namespace korvane::testing
