#pragma once

#include <functional>
#include <optional>

#include "core/base/CalendarDate.h"

namespace korvane {

// The date the program takes as today: a fixed date (the --today option, tests), or the
// machine's date read anew each time, so that a program left open past midnight works on the
// new day ("today or the future", the catch-up's range, the calendars' default dates).
class DayClock {
 public:
  // The machine's local date.
  DayClock() = default;
  // Always this date.
  DayClock(CalendarDate fixed) : fixed_(fixed) {}
  // Whatever the source says at each reading.
  explicit DayClock(std::function<CalendarDate()> source) : source_(std::move(source)) {}

  CalendarDate today() const {
    if (fixed_) return *fixed_;
    return source_ ? source_() : CalendarDate::systemToday();
  }

 private:
  std::optional<CalendarDate> fixed_;
  std::function<CalendarDate()> source_;
};

}  // namespace korvane
