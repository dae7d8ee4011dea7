#include "core/stats/SpeedAdjustments.h"

#include "core/app/DatabaseLifecycle.h"
#include "core/app/HandicapSettings.h"
#include "core/app/IniFile.h"
#include "core/app/Session.h"
#include "core/app/UserPort.h"
#include "core/stats/PostStatistics.h"
#include "core/stats/StatsFormat.h"

namespace korvane {

bool SaveSpeedAdjustments(Session& s, const PostStatistics& stats) {
  const auto file = s.handicapFile();
  bool written = true;
  for (const auto& [prefix, column] : {std::pair{"SpeedAdjust5_", PostStatistics::kAvgTimeShort},
                                       std::pair{"SpeedAdjust6_", PostStatistics::kAvgTimeLong}}) {
    for (std::size_t post = 1; post <= 8; ++post) {
      std::string value = stats.cells[post][column];
      // The speed factor reads these as numbers.
      if (!cellNumber(value)) value = "0.000";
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
