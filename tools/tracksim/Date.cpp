/*
 * Converts between a day count from 1/1/1970 and year, month and day, so Date keeps only that
 * count. daysFromCivil and civilFromDays are exact inverses over 400-year eras. fromYmd, the
 * accessors and the text forms are built on them. parseMdy checks text through isValid before any
 * conversion. The free functions turn weekday and month numbers into names, and twoDigits
 * zero-pads.
 */
#include "Date.h"

#include <charconv>
#include <ctime>

namespace korvane::tracksim {

namespace {

// Civil-calendar conversions (proleptic Gregorian), exact for every date we serve.
int daysFromCivil(int y, int m, int d) {
  // Counting years from March puts the leap day at the end of the year. Example 1/1/1970: y
  // becomes 1969, era 4, yoe 369, doy 306, doe 135080; 4*146097 + 135080 = 719468, and subtracting
  // the final constant gives 0, matching serial().
  y -= m <= 2 ? 1 : 0;
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = y - era * 400;
  const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

struct Ymd {
  int y, m, d;
};

// Reverses daysFromCivil: it rebases to the same March-based eras, then recovers year of era, day
// of year and a March-first month index.
Ymd civilFromDays(int z) {
  z += 719468;
  const int era = (z >= 0 ? z : z - 146096) / 146097;
  const int doe = z - era * 146097;
  const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int mp = (5 * doy + 2) / 153;
  const int d = doy - (153 * mp + 2) / 5 + 1;
  const int m = mp + (mp < 10 ? 3 : -9);
  // Months 1 and 2 come out of the March-based year, so they belong to the next calendar year; z =
  // 0 returns 1970-01-01.
  return {yoe + era * 400 + (m <= 2 ? 1 : 0), m, d};
}

bool leap(int y) {
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

}  // namespace

Date Date::fromYmd(int year, int month, int day) {
  return Date(daysFromCivil(year, month, day));
}

bool Date::isValid(int year, int month, int day) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Only years 1900 to 2999 are accepted. February gains a day only in leap years, so 2/29/2008
  // passes and 2/29/1900 fails.
  if (year < 1900 || year > 2999 || month < 1 || month > 12 || day < 1) return false;
  const int last = kDays[month - 1] + (month == 2 && leap(year) ? 1 : 0);
  return day <= last;
}

std::optional<Date> Date::parseMdy(std::string_view text) {
  int parts[3] = {0, 0, 0};
  const char* p = text.data();
  const char* end = text.data() + text.size();
  for (int i = 0; i < 3; ++i) {
    // from_chars rejects leading blanks and "+", and the separator checks require exactly two "/".
    // "3/5/2008" yields parts {3, 5, 2008}.
    auto [next, ec] = std::from_chars(p, end, parts[i]);
    if (ec != std::errc() || next == p) return std::nullopt;
    p = next;
    if (i < 2) {
      if (p == end || *p != '/') return std::nullopt;
      ++p;
    }
  }
  // Trailing text such as "3/5/2008x" fails. The parts are passed as year = parts[2], month =
  // parts[0], day = parts[1].
  if (p != end || !isValid(parts[2], parts[0], parts[1])) return std::nullopt;
  return fromYmd(parts[2], parts[0], parts[1]);
}

Date Date::today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // localtime_r is the POSIX thread-safe form. tm_year counts from 1900 and tm_mon from 0, hence
  // the adjustments.
  localtime_r(&now, &local);
  return fromYmd(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

int Date::year() const {
  return civilFromDays(days_).y;
}
int Date::month() const {
  return civilFromDays(days_).m;
}
int Date::day() const {
  return civilFromDays(days_).d;
}

int Date::dayOfYear() const {
  // Example: 3/1/2008 is 31 + 29 = 60 days after 1 January.
  return days_ - daysFromCivil(year(), 1, 1);
}

int Date::weekday() const {
  // 1/1/1970 was a Thursday.
  const int w = (days_ + 4) % 7;
  // C++ % keeps the sign of a negative dividend, so this correction is needed before 1970: days_ =
  // -5 gives -1, corrected to 6, Saturday.
  return w < 0 ? w + 7 : w;
}

std::string Date::mdy() const {
  const Ymd c = civilFromDays(days_);
  return std::to_string(c.m) + "/" + std::to_string(c.d) + "/" + std::to_string(c.y);
}

std::string Date::iso() const {
  const Ymd c = civilFromDays(days_);
  return std::to_string(c.y) + "-" + twoDigits(c.m) + "-" + twoDigits(c.d);
}

const char* weekdayName(int weekday) {
  static const char* kNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                 "Thursday", "Friday", "Saturday"};
  // Index 0 is Sunday, matching weekday().
  return kNames[weekday % 7];
}

const char* monthName(int month) {
  static const char* kNames[] = {"January",   "February", "March",    "April",
                                 "May",       "June",     "July",     "August",
                                 "September", "October",  "November", "December"};
  // Expects months 1 to 12, matching month().
  return kNames[(month - 1) % 12];
}

const char* monthShort(int month) {
  static const char* kNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  return kNames[(month - 1) % 12];
}

const char* monthLower(int month) {
  static const char* kNames[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                 "jul", "aug", "sep", "oct", "nov", "dec"};
  return kNames[(month - 1) % 12];
}

std::string twoDigits(int n) {
  // Only values below 10 get a leading zero; 12 stays "12".
  return n < 10 ? "0" + std::to_string(n) : std::to_string(n);
}

}  // namespace korvane::tracksim
