#pragma once

namespace korvane {

// The rhythm of the tote board's timer: every second tick at the opening interval of a
// minute, then faster as post time nears.
class ToteTimerRhythm {
 public:
  static constexpr int kOpeningInterval = 60000;

  int Interval = kOpeningInterval;
  bool SkipTick = false;

  // One tick, with the minutes to post of the last capture read: true when the tote is to be
  // updated now. Sets the interval of the ticks to come.
  bool Tick(int minutesToPost);
};

}  // namespace korvane
