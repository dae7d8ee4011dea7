/*
 * Points the session at a track and builds the caption suffix from its track name, title and
 * version.
 */
#include "core/db/Session.h"

namespace korvane {

void Session::selectTrack(Track track) {
  TrackIndex = track.index();
  TrackName = track.name();
}

std::string CaptionSuffix(const Session& s) {
  return " - " + s.TrackName + " - " + s.AppTitle + " " + std::to_string(kVersionMajor) + "." +
         std::to_string(kVersionMinor);
}

}  // namespace korvane
