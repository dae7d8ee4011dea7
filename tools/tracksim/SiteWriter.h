#pragma once

#include <filesystem>

#include "Date.h"
#include "TrackSim.h"

namespace korvane::tracksim {

// Writes a track's pages for a span of dates into a folder, each under its address path, so that
// a test or a plain file server can use them. Programs and charts are written for every date
// that has the card, whatever "today" is. With `truth`, the model's record of each card goes to
// truth/<track>/<yyyy-mm-dd>-<Card>.json beside them.
class SiteWriter {
 public:
  struct Summary {
    int pages = 0;
    int truthFiles = 0;
  };
  static Summary write(const TrackSim& sim, int track, Date from, Date to,
                       const std::filesystem::path& folder, bool truth);
};

}  // namespace korvane::tracksim
