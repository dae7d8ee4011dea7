/*
 * Gives each of the four tracks its display name and the layouts, stored date forms and download
 * messages that set it apart, and turns typed text into a Track by number or name. Phoenix is the
 * one track whose answers depend on the day, so the layout and date methods take the day being
 * handled and compare it with the switch dates.
 */
#include "core/base/Track.h"

#include "core/base/Numbers.h"
#include "core/base/Text.h"

namespace korvane {

namespace {

constexpr std::array<const char*, Track::kCount> kNames = {"Derby Lane", "Palm Beach", "Phoenix",
                                                           "Gulf Park"};

}  // namespace

std::optional<Track> Track::parse(std::string_view text) {
  // When the text reads as a number, names are never tried: an out-of-range number gives nullopt.
  if (const auto n = readWholeNumber(text)) {
    if (*n >= 0 && *n < kCount) return Track(static_cast<int>(*n));
    return std::nullopt;
  }
  for (const Track track : kTracks)
    if (equalsNoCase(kNames[static_cast<std::size_t>(track.index())], text)) return track;
  return std::nullopt;
}

std::string Track::name() const {
  // at() throws std::out_of_range for an invalid track such as Track(7) rather than reading past
  // the table.
  return kNames.at(static_cast<std::size_t>(index_));
}

ChartLayout Track::chartLayout(const CalendarDate& day) const {
  if (*this == kDerbyLane) return ChartLayout::One;
  if (*this == kPalmBeach) return ChartLayout::Two;
  // On the switch day itself `day < kPhoenixChartSwitch` is false, so 3/7/2008 already takes
  // layout Two.
  if (*this == kPhoenix) return day < kPhoenixChartSwitch ? ChartLayout::One : ChartLayout::Two;
  return ChartLayout::Three;
}

EntriesLayout Track::entriesLayout(const CalendarDate& day) const {
  if (*this == kDerbyLane) return EntriesLayout::A;
  if (*this == kPalmBeach) return EntriesLayout::B;
  if (*this == kPhoenix) return day < kPhoenixEntriesSwitch ? EntriesLayout::A : EntriesLayout::B;
  return EntriesLayout::C;
}

bool Track::storesCalendarDate(const CalendarDate& day) const {
  // !(day < switch) means "on or after" using only operator<.
  return *this == kPalmBeach || (*this == kPhoenix && !(day < kPhoenixChartSwitch));
}

std::string Track::storedDateText(const CalendarDate& day) const {
  if (storesCalendarDate(day)) return day.text();
  // The month is printed without padding and the day with two digits, so 3/5/2008 becomes
  // "3/05/2008".
  return std::to_string(day.month) + "/" + day.dd() + "/" + day.yyyy();
}

bool Track::chartDateFromDownload() const {
  return *this == kPalmBeach || *this == kPhoenix;
}

std::string Track::alreadyStoredMessage(const CalendarDate& day) const {
  if (*this == kPalmBeach || *this == kPhoenix)
    return "Races from " + day.text() + " are already in the database!";
  return "Races from " + day.text() + " are already in database";
}

bool Track::toldOfNoConnection() const {
  return *this != kGulfPark;
}

bool Track::statusShowsAddress() const {
  return *this == kGulfPark;
}

bool Track::fillEndsAtStoredDay() const {
  return *this == kGulfPark;
}

}  // namespace korvane
