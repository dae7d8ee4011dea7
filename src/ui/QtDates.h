#pragma once

#include <QDate>

#include "core/base/CalendarDate.h"

namespace korvane {

// The calendar controls' dates and the program's.
inline CalendarDate toCalendarDate(const QDate& date) {
  return {date.year(), date.month(), date.day()};
}

inline QDate toQDate(const CalendarDate& date) {
  return {date.year, date.month, date.day};
}

}  // namespace korvane
