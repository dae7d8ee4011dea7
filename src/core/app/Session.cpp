/*
 * Sets the session's track by index and builds the caption suffix from the track name, the title
 * and the version constants.
 */
#include "core/app/Session.h"

#include "core/app/Track.h"

namespace korvane {

void Session::selectTrack(int index) {
  TrackIndex = index;
  // at() throws std::out_of_range for an index outside kTrackNames.
  TrackName = kTrackNames.at(static_cast<size_t>(index));
}

std::string CaptionSuffix(const Session& s) {
  return " - " + s.TrackName + " - " + s.AppTitle + " " + std::to_string(kVersionMajor) + "." +
         std::to_string(kVersionMinor);
}

}  // namespace korvane
