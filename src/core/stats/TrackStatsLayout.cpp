#include "core/stats/TrackStatsLayout.h"

#include <stdexcept>

namespace korvane {

const TrackStatsLayout& trackStatsLayout(Track track) {
  static const std::array<TrackStatsLayout, 4> kLayouts = {{
      {{550, 660}, {"A", "B", "C", "D", "M", "Scl"}},  // Derby Lane
      {{545, 660}, {"A", "B", "C", "D", "M", "Scl"}},  // Palm Beach
      {{550, 685}, {"A", "B", "C", "D", "M", "Scl"}},  // Phoenix
      {{550, 660}, {"AA", "A", "B", "C", "D", "J"}},   // Gulf Park
  }};
  if (!track.isValid()) throw std::out_of_range("no track " + std::to_string(track.index()));
  return kLayouts[static_cast<std::size_t>(track.index())];
}

}  // namespace korvane
