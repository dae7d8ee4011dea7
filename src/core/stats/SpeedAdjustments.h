#pragma once

namespace korvane {

struct PostStatistics;
struct Session;

// "Save Post Time Adjust": writes the two time columns of the post statistics, as shown, to
// the 16 SPEEDADJUST keys of the track's handicap file, tells the person (unless a new database
// is being filled) and reloads the settings. A cell showing "N/A" is saved as 0.000: no
// adjustment where there was nothing to measure. Returns false, after telling the person, when
// the file could not be written; the settings are reloaded either way.
bool SaveSpeedAdjustments(Session& s, const PostStatistics& stats);

}  // namespace korvane
