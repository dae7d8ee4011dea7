/*
 * Converts CalendarDate to and from std::chrono days for arithmetic and weekdays, and parses and
 * formats month/day/year text. parse trims the text and splits it on '/' or '-' into exactly three
 * digit-only pieces, then checks that the calendar date exists; the formatters pad their numbers
 * with snprintf.
 */
#include "core/base/CalendarDate.h"

#include "core/base/Text.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace korvane {

namespace {

using std::chrono::sys_days;
using std::chrono::year_month_day;

year_month_day toYmd(const CalendarDate& d) {
  return year_month_day{std::chrono::year{d.year}, std::chrono::month{unsigned(d.month)},
                        std::chrono::day{unsigned(d.day)}};
}

sys_days toSysDays(const CalendarDate& d) {
  return sys_days{toYmd(d)};
}

CalendarDate fromSysDays(sys_days days) {
  const year_month_day ymd{days};
  return CalendarDate{int(ymd.year()), int(unsigned(ymd.month())), int(unsigned(ymd.day()))};
}

// Reads between minDigits and maxDigits decimal digits, the whole piece.
std::optional<int> readDigits(std::string_view piece, std::size_t minDigits,
                              std::size_t maxDigits) {
  // Empty pieces fail the length check, and at most four digits keep the int from overflowing.
  if (piece.size() < minDigits || piece.size() > maxDigits) return std::nullopt;
  int value = 0;
  for (char c : piece) {
    if (!isDigit(c)) return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

std::string twoDigits(int value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d", value);
  return buffer;
}

}  // namespace

std::optional<CalendarDate> CalendarDate::parse(std::string_view text) {
  text = trimSpacesAndTabs(text);

  std::array<std::string_view, 3> pieces;
  std::size_t count = 0;
  std::size_t start = 0;
  // Treating i == size as a separator closes the last piece. "3/5/2008" gives "3", "5" and "2008",
  // while "3/5/2008/" fails at a fourth piece.
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == '/' || text[i] == '-') {
      if (count == pieces.size()) return std::nullopt;
      pieces[count++] = text.substr(start, i - start);
      start = i + 1;
    }
  }
  if (count != pieces.size()) return std::nullopt;

  const auto month = readDigits(pieces[0], 1, 2);
  const auto day = readDigits(pieces[1], 1, 2);
  const auto year = readDigits(pieces[2], 4, 4);
  if (!month || !day || !year) return std::nullopt;
  const CalendarDate date{*year, *month, *day};
  // "2/30/2008" passes the digit checks but fails here.
  if (!date.isValid()) return std::nullopt;
  return date;
}

CalendarDate CalendarDate::systemToday() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // localtime_r is the POSIX reentrant form. tm_year counts from 1900 and tm_mon from 0.
  localtime_r(&now, &local);
  return CalendarDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

bool CalendarDate::isValid() const {
  // The range checks run first, so a negative month or day is rejected before it is cast to
  // unsigned for chrono.
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= 31 &&
         toYmd(*this).ok();
}

std::string CalendarDate::text() const {
  return std::to_string(month) + "/" + std::to_string(day) + "/" + std::to_string(year);
}

CalendarDate CalendarDate::addDays(int days) const {
  return fromSysDays(toSysDays(*this) + std::chrono::days{days});
}

int CalendarDate::daysUntil(CalendarDate other) const {
  return int((toSysDays(other) - toSysDays(*this)).count());
}

int CalendarDate::weekday() const {
  // c_encoding gives 0 for Sunday through 6 for Saturday, matching kNames.
  return int(std::chrono::weekday{toSysDays(*this)}.c_encoding());
}

std::string CalendarDate::weekdayName() const {
  static constexpr std::array<const char*, 7> kNames = {
      "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
  return kNames[std::size_t(weekday())];
}

std::string CalendarDate::mm() const {
  return twoDigits(month);
}

std::string CalendarDate::dd() const {
  return twoDigits(day);
}

std::string CalendarDate::yyyy() const {
  char buffer[16];
  // The year is padded to four digits, so 800 gives "0800".
  std::snprintf(buffer, sizeof buffer, "%04d", year);
  return buffer;
}

std::string CalendarDate::yy() const {
  // Adding 100 keeps negative years positive: 2008 gives "08", and -5 gives "95".
  return twoDigits(((year % 100) + 100) % 100);
}

std::string CalendarDate::mmddyyyy() const {
  return mm() + "-" + dd() + "-" + yyyy();
}

}  // namespace korvane
