#pragma once

#include <compare>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace korvane {

// A day of the proleptic Gregorian calendar. Dates the program shows, stores and puts in
// addresses are month/day/year whatever the machine's locale, so nothing here reads one.
struct CalendarDate {
  int year = 1970;
  int month = 1;
  int day = 1;

  // Reads month/day/year; "-" may stand for "/". Month and day take one or two digits, the
  // year four. Blanks around the text are allowed; an impossible date gives nullopt.
  static std::optional<CalendarDate> parse(std::string_view text);
  // The machine's local date.
  static CalendarDate systemToday();

  bool isValid() const;

  // "3/5/2008": no leading zeros, four-digit year.
  std::string text() const;

  CalendarDate addDays(int days) const;
  // other - *this in days: positive when other is later.
  int daysUntil(CalendarDate other) const;

  // 0 Sunday .. 6 Saturday.
  int weekday() const;
  // "Sunday" .. "Saturday".
  std::string weekdayName() const;

  // Pieces of the track sites' addresses.
  std::string mm() const;        // "03"
  std::string dd() const;        // "05"
  std::string yyyy() const;      // "2008"
  std::string yy() const;        // "08"
  std::string mmddyyyy() const;  // "03-05-2008"

  friend bool operator==(const CalendarDate&, const CalendarDate&) = default;
  friend auto operator<=>(const CalendarDate&, const CalendarDate&) = default;
};

// a - b in days.
inline int operator-(CalendarDate a, CalendarDate b) {
  return b.daysUntil(a);
}

}  // namespace korvane

template <>
struct std::hash<korvane::CalendarDate> {
  std::size_t operator()(const korvane::CalendarDate& d) const noexcept {
    return std::hash<int>{}((d.year * 16 + d.month) * 32 + d.day);
  }
};
