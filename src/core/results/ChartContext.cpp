/*
 * Picks the chart layout from the track number: tracks 0 and 1 are fixed, track 2 changes at
 * kPhoenixChartSwitch, and any other track uses Three.
 */
#include "core/results/ChartContext.h"

namespace korvane {

ChartLayout chartLayout(int track, const CalendarDate& calendarDate) {
  switch (track) {
    case 0:
      return ChartLayout::One;
    case 1:
      return ChartLayout::Two;
    case 2:
      return calendarDate < kPhoenixChartSwitch ? ChartLayout::One : ChartLayout::Two;
    default:
      return ChartLayout::Three;
  }
}

}  // namespace korvane
