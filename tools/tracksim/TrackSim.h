#pragma once

#include <array>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "Card.h"
#include "Date.h"
#include "Meet.h"
#include "Page.h"
#include "Roster.h"
#include "SitePaths.h"

namespace korvane::tracksim {

// The simulated web site of the four tracks for one seed. Every page is a pure function of
// (seed, track, date, card); "today" only decides whether a page exists: charts for the dates
// before it, programs for it and the days after. Meets are built on demand and a few are kept;
// all members may be called from several threads.
class TrackSim {
 public:
  explicit TrackSim(std::uint64_t seed = 1);

  std::uint64_t seed() const { return seed_; }

  // The response to a request path (percent-encoded or not).
  Page page(std::string_view path, Date today) const;

  // Pages by date, whatever "today" is; nullopt when the track held no such card.
  std::optional<std::string> resultsPage(int track, Date date, Card card) const;
  std::optional<std::string> entriesPage(int track, Date date, Card card) const;
  std::optional<std::string> truth(int track, Date date, Card card) const;

  const Roster& roster(int track) const;
  std::shared_ptr<const Meet> meet(int track, int year) const;

  static Page notFound();
  static std::string contentType(std::string_view path);
  // Programs are published this many days ahead of "today".
  static constexpr int kProgramDaysAhead = 13;
  static constexpr std::size_t kMeetsKept = 12;

 private:
  struct MeetSlot {
    std::once_flag built;
    std::shared_ptr<const Meet> meet;
  };

  std::uint64_t seed_;
  mutable std::array<std::once_flag, 4> rosterBuilt_;
  mutable std::array<std::unique_ptr<Roster>, 4> rosters_;
  mutable std::mutex mutex_;
  mutable std::map<std::pair<int, int>, std::shared_ptr<MeetSlot>> meets_;
  mutable std::list<std::pair<int, int>> recent_;  // most recently used first
};

// The page a request gets, without HTTP, for the end-to-end tests. `track` must be the track
// the path belongs to. Simulators are kept per seed for the life of the process.
Page renderPage(std::uint64_t seed, int track, std::string_view path, Date today);

}  // namespace korvane::tracksim
