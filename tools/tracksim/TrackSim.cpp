/*
 * Serves the simulated site. page() decodes and parses a request path, resolves its date against
 * today, applies the serving window, and renders the chart or program through a layout chosen by
 * track and date. Rendering rests on a roster per track, built once, and a meet per track and
 * year. Meets are built once per slot and cached as a small most-recently-used set under mutex_.
 * The heavy builds run outside the lock, so other requests proceed meanwhile. renderPage keeps one
 * simulator per seed for in-process tests.
 */
#include "TrackSim.h"

#include <algorithm>

#include "CardView.h"
#include "ChartLayout1.h"
#include "ChartLayout2.h"
#include "ChartLayout3.h"
#include "EntriesLayoutA.h"
#include "EntriesLayoutB.h"
#include "EntriesLayoutC.h"
#include "TruthJson.h"

namespace korvane::tracksim {

TrackSim::TrackSim(std::uint64_t seed) : seed_(seed) {}

const Roster& TrackSim::roster(int track) const {
  const std::size_t i = static_cast<std::size_t>(track);
  // Concurrent first callers build the roster once, and later calls read it without locking.
  // `track` must be 0..3, since the arrays hold four.
  std::call_once(rosterBuilt_[i],
                 [&] { rosters_[i] = std::make_unique<Roster>(seed_, trackProfile(track)); });
  return *rosters_[i];
}

std::shared_ptr<const Meet> TrackSim::meet(int track, int year) const {
  const std::pair<int, int> key{track, year};
  std::shared_ptr<MeetSlot> slot;
  {
    std::lock_guard lock(mutex_);
    auto it = meets_.find(key);
    if (it == meets_.end()) {
      // A fresh slot holds only its once_flag; the meet is built after the lock is released.
      it = meets_.emplace(key, std::make_shared<MeetSlot>()).first;
    }
    slot = it->second;
    // Moves the key to the front and evicts from the back beyond kMeetsKept. A caller still
    // holding an evicted slot keeps it alive through its shared_ptr, and the next request for that
    // key starts a new slot.
    recent_.remove(key);
    recent_.push_front(key);
    while (recent_.size() > kMeetsKept) {
      meets_.erase(recent_.back());
      recent_.pop_back();
    }
  }
  // Built outside the lock: other tracks and years are served meanwhile.
  const Roster& r = roster(track);
  // Threads asking for the same unbuilt meet wait here for a single build.
  std::call_once(slot->built, [&] { slot->meet = std::make_shared<Meet>(seed_, r, year); });
  return slot->meet;
}

std::optional<std::string> TrackSim::resultsPage(int track, Date date, Card card) const {
  if (date < firstServedDate() || lastServedDate() < date) return std::nullopt;
  const auto m = meet(track, date.year());
  const CardView view(*m, date, card);
  if (view.empty()) return std::nullopt;
  switch (track) {
    case 0:
      return ChartLayout1::render(view);
    case 1:
      return ChartLayout2::render(view);
    case 2:
      // Track 2 changes chart layout at phoenixChartSwitch(), and its programs change later, at
      // phoenixProgramSwitch().
      return date < phoenixChartSwitch() ? ChartLayout1::render(view) : ChartLayout2::render(view);
    default:
      return ChartLayout3::render(view);
  }
}

std::optional<std::string> TrackSim::entriesPage(int track, Date date, Card card) const {
  if (card == Card::Schooling) return std::nullopt;
  if (date < firstServedDate() || lastServedDate() < date) return std::nullopt;
  const auto m = meet(track, date.year());
  const CardView view(*m, date, card);
  if (view.empty()) return std::nullopt;
  switch (track) {
    case 0:
      return EntriesLayoutA::render(view);
    case 1:
      return EntriesLayoutB::render(view);
    case 2:
      return date < phoenixProgramSwitch() ? EntriesLayoutA::render(view)
                                           : EntriesLayoutB::render(view);
    default:
      return EntriesLayoutC::render(view);
  }
}

std::optional<std::string> TrackSim::truth(int track, Date date, Card card) const {
  if (date < firstServedDate() || lastServedDate() < date) return std::nullopt;
  const auto m = meet(track, date.year());
  const CardView view(*m, date, card);
  if (view.empty()) return std::nullopt;
  // Schooling cards have no program address, so entriesPath is passed empty.
  return TruthJson::render(
      view, SitePaths::results(track, date, card),
      card == Card::Schooling ? std::string() : SitePaths::entries(track, date, card));
}

Page TrackSim::notFound() {
  Page p;
  p.status = 404;
  p.contentType = "text/html; charset=windows-1252";
  p.body =
      "<html>\r\n<head>\r\n<title>404 Not Found</title>\r\n</head>\r\n<body>\r\n"
      "<h1>Not Found</h1>\r\n<p>The requested page was not found on this server.</p>\r\n"
      "</body>\r\n</html>\r\n";
  return p;
}

std::string TrackSim::contentType(std::string_view path) {
  return path.ends_with(".txt") ? "text/plain; charset=windows-1252"
                                : "text/html; charset=windows-1252";
}

Page TrackSim::page(std::string_view rawPath, Date today) const {
  const std::string path = SitePaths::percentDecode(rawPath);
  const std::optional<PageAddress> address = SitePaths::parse(path);
  if (!address) return notFound();
  const std::optional<Date> date = SitePaths::resolve(*address, today);
  if (!date || *date < firstServedDate() || lastServedDate() < *date) return notFound();
  std::optional<std::string> body;
  if (address->kind == PageKind::Results) {
    // Charts are served only for dates strictly before today; today's own chart is not found.
    if (!(*date < today)) return notFound();
    body = resultsPage(address->track, *date, address->card);
  } else {
    // Programs are served from today through today + kProgramDaysAhead. With today as day D, days
    // D to D + 13 are found and D + 14 is not.
    if (*date < today || today.plusDays(kProgramDaysAhead) < *date) return notFound();
    body = entriesPage(address->track, *date, address->card);
  }
  if (!body) return notFound();
  Page p;
  p.status = 200;
  // The content type follows the decoded path's extension.
  p.contentType = contentType(path);
  p.body = std::move(*body);
  return p;
}

Page renderPage(std::uint64_t seed, int track, std::string_view path, Date today) {
  static std::mutex mutex;
  static std::map<std::uint64_t, std::unique_ptr<TrackSim>> sims;
  const TrackSim* sim;
  {
    std::lock_guard lock(mutex);
    // operator[] inserts an empty slot for a new seed, which is filled at once. Entries are never
    // removed, so `sim` stays valid after the lock is released.
    auto& slot = sims[seed];
    if (!slot) slot = std::make_unique<TrackSim>(seed);
    sim = slot.get();
  }
  const std::optional<PageAddress> address = SitePaths::parse(SitePaths::percentDecode(path));
  // A path of another track is refused here; page() then decodes the raw path again itself.
  if (!address || address->track != track) return TrackSim::notFound();
  return sim->page(path, today);
}

}  // namespace korvane::tracksim
