#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "FakeTrackSite.h"
#include "TrackSim.h"
#include "core/base/CalendarDate.h"
#include "core/results/PageFetch.h"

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

}  // namespace korvane::testing
