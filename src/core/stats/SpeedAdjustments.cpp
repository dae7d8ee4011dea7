/*
 * Saves the post statistics' two time columns as speed-adjust keys in the handicap file, tells the
 * person how it went, and then reloads the settings.
 */
#include "core/stats/SpeedAdjustments.h"

#include "core/base/HandicapSettings.h"
#include "core/base/IniFile.h"
#include "core/base/Numbers.h"
#include "core/base/UserPort.h"
#include "core/db/DatabaseLifecycle.h"
#include "core/db/Session.h"
#include "core/stats/PostStatistics.h"

namespace korvane {

bool SaveSpeedAdjustments(Session& s, const PostStatistics& stats) {
  const auto file = s.handicapFile();
  bool written = true;
  for (const auto& [prefix, column] : {std::pair{"SpeedAdjust5_", PostStatistics::kAvgTimeShort},
                                       std::pair{"SpeedAdjust6_", PostStatistics::kAvgTimeLong}}) {
    for (std::size_t post = 1; post <= 8; ++post) {
      std::string value = stats.cells[post][column];
      // The speed factor reads these as numbers.
      if (!ToDouble(value)) value = "0.000";
      // WriteIni is called before the &&, so a failed key does not stop the remaining keys from
      // being tried; written stays false after any failure.
      written = WriteIni(kHandicapSection, prefix + std::to_string(post), value, file) && written;
    }
  }
  if (!written) {
    s.port->message("The speed adjustments by post could not be written to " + file.string() + ".",
                    Icon::Critical);
  } else if (!s.FillingDatabase) {
    s.port->message("Speed adjustments by post saved!", Icon::None, "Average Time File Updated!");
  }
  LoadSettings(s);
  return written;
}

}  // namespace korvane
