#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace korvane::tracksim {

// A calendar date held as a day count, so that day arithmetic and ordering are trivial.
class Date {
 public:
  constexpr Date() = default;

  static Date fromYmd(int year, int month, int day);
  static constexpr Date fromSerial(int serial) { return Date(serial); }
  // "3/5/2008" or "03/05/2008"; nullopt when the text is not a valid date.
  static std::optional<Date> parseMdy(std::string_view text);
  static bool isValid(int year, int month, int day);
  // The local date of the machine.
  static Date today();

  // Days since 1/1/1970.
  constexpr int serial() const { return days_; }
  int year() const;
  int month() const;
  int day() const;
  int dayOfYear() const;  // 0 for 1 January
  // 0 = Sunday ... 6 = Saturday
  int weekday() const;

  Date plusDays(int n) const { return Date(days_ + n); }
  int daysUntil(Date later) const { return later.days_ - days_; }

  std::string mdy() const;  // 3/5/2008
  std::string iso() const;  // 2008-03-05

  constexpr auto operator<=>(const Date&) const = default;

 private:
  constexpr explicit Date(int serial) : days_(serial) {}
  int days_ = 0;
};

const char* weekdayName(int weekday);  // "Sunday"
const char* monthName(int month);      // "March"
const char* monthShort(int month);     // "Mar"
const char* monthLower(int month);     // "mar"
std::string twoDigits(int n);          // 5 -> "05"

}  // namespace korvane::tracksim
