#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/base/CalendarDate.h"

namespace korvane {

// The column layouts of the tracks' result charts.
enum class ChartLayout {
  One,    // Derby Lane; Phoenix before 3/7/2008
  Two,    // Palm Beach; Phoenix from 3/7/2008
  Three,  // Gulf Park
};

// The page layouts of the tracks' entries.
enum class EntriesLayout {
  A,  // Derby Lane; Phoenix before 3/10/2008: a preformatted block in a page
  B,  // Palm Beach; Phoenix from 3/10/2008: marked-up text, one "<B>" per post
  C,  // Gulf Park: a plain text file
};

// Phoenix changed its charts (and the date form it stores) and, a few days later, its entries.
inline constexpr CalendarDate kPhoenixChartSwitch{2008, 3, 7};
inline constexpr CalendarDate kPhoenixEntriesSwitch{2008, 3, 10};

// One of the four tracks, chosen at start-up and fixed for the run, and what sets it apart from
// the others. Everything that depends on which track it is asks here rather than comparing
// numbers.
class Track {
 public:
  static constexpr int kCount = 4;

  constexpr Track() = default;
  // 0 Derby Lane, 1 Palm Beach, 2 Phoenix, 3 Gulf Park; any other number is not a track (see
  // isValid).
  constexpr explicit Track(int index) : index_(index) {}

  // A track by number ("0" to "3") or by name without regard to case ("palm beach").
  static std::optional<Track> parse(std::string_view text);

  constexpr int index() const { return index_; }
  constexpr bool isValid() const { return index_ >= 0 && index_ < kCount; }
  // "Derby Lane", "Palm Beach", "Phoenix", "Gulf Park".
  std::string name() const;

  friend constexpr bool operator==(Track, Track) = default;

  // --- Pages and stored forms ----------------------------------------------------------------

  // The layout of the track's result charts of a day.
  ChartLayout chartLayout(const CalendarDate& day) const;
  // The layout of the track's entries (race program) of a day.
  EntriesLayout entriesLayout(const CalendarDate& day) const;
  // Whether Races holds the day's date as the calendar writes it (3/5/2008): Palm Beach, and
  // Phoenix from 3/7/2008. The others store the chart's form, the day with two digits.
  bool storesCalendarDate(const CalendarDate& day) const;
  // The date text under which the track stores the races of a day: 3/5/2008 or 3/05/2008.
  std::string storedDateText(const CalendarDate& day) const;
  // Whether the results download gives each chart its date and card (Palm Beach, Phoenix);
  // the other tracks' charts print both.
  bool chartDateFromDownload() const;

  // --- The results download's messages --------------------------------------------------------

  // The message for a day whose races are stored already (two wordings).
  std::string alreadyStoredMessage(const CalendarDate& day) const;
  // Whether an empty page is told as "Check your internet connection." (all but Gulf Park).
  bool toldOfNoConnection() const;
  // Whether the status texts of a day's download carry the page's address (Gulf Park).
  bool statusShowsAddress() const;
  // Whether a fill ends at the first day already stored (Gulf Park).
  bool fillEndsAtStoredDay() const;

 private:
  int index_ = 0;
};

inline constexpr Track kDerbyLane{0};
inline constexpr Track kPalmBeach{1};
inline constexpr Track kPhoenix{2};
inline constexpr Track kGulfPark{3};
inline constexpr std::array<Track, Track::kCount> kTracks = {kDerbyLane, kPalmBeach, kPhoenix,
                                                             kGulfPark};

}  // namespace korvane
