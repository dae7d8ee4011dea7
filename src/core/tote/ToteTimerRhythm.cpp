#include "core/tote/ToteTimerRhythm.h"

namespace korvane {

bool ToteTimerRhythm::Tick(int minutesToPost) {
  if (Interval == kOpeningInterval) {
    SkipTick = !SkipTick;
    if (SkipTick) return false;
  }
  if (minutesToPost <= 15) Interval = kOpeningInterval;
  // As good as a minute, without the skipped tick.
  if (minutesToPost <= 7) Interval = 59999;
  if (minutesToPost <= 3) Interval = 30000;
  if (minutesToPost <= 1) Interval = 15000;
  return true;
}

}  // namespace korvane
