/*
 * Tests for Track, which picks one of four tracks by its index 0 to 3 or by its full name in any
 * case. The tests also cover each track's display name and its chart and entries layouts, where
 * Phoenix changes layout at a date. They cover the text form each track stores its dates in, and
 * the per-track wording and flags used when results are downloaded.
 */
#include "core/base/Track.h"

#include <gtest/gtest.h>

namespace korvane::testing {
namespace {

TEST(Track, ByNumberOrNameWithoutRegardToCase) {
  EXPECT_EQ(Track::parse("2"), kPhoenix);
  EXPECT_EQ(Track::parse("palm beach"), kPalmBeach);
  EXPECT_EQ(Track::parse("GULF PARK"), kGulfPark);
  // Parsing is strict: only a whole index in range or a complete name matches, with no trimming
  // and no partial names.
  EXPECT_EQ(Track::parse("0"), kDerbyLane);
  EXPECT_FALSE(Track::parse("4"));
  EXPECT_FALSE(Track::parse("-1"));
  EXPECT_FALSE(Track::parse("4294967296")) << "no wrap into 0..3";
  EXPECT_FALSE(Track::parse(" 1"));
  EXPECT_FALSE(Track::parse("Derby"));
  EXPECT_FALSE(Track::parse(""));
  EXPECT_EQ(kDerbyLane.name(), "Derby Lane");
  EXPECT_EQ(kPalmBeach.name(), "Palm Beach");
  EXPECT_EQ(kPhoenix.name(), "Phoenix");
  EXPECT_EQ(kGulfPark.name(), "Gulf Park");
}

TEST(Track, ChartLayoutByTrackAndPhoenixSwitch) {
  EXPECT_EQ(kDerbyLane.chartLayout({2008, 3, 10}), ChartLayout::One);
  EXPECT_EQ(kPalmBeach.chartLayout({2008, 3, 1}), ChartLayout::Two);
  // Phoenix's chart layout changes between 3/6 and 3/7/2008.
  EXPECT_EQ(kPhoenix.chartLayout({2008, 3, 6}), ChartLayout::One);
  EXPECT_EQ(kPhoenix.chartLayout({2008, 3, 7}), ChartLayout::Two);
  EXPECT_EQ(kGulfPark.chartLayout({2008, 3, 10}), ChartLayout::Three);
}

TEST(Track, EntriesLayoutByTrackAndPhoenixSwitch) {
  EXPECT_EQ(Track(0).entriesLayout({2008, 3, 10}), EntriesLayout::A);
  EXPECT_EQ(Track(1).entriesLayout({2008, 3, 1}), EntriesLayout::B);
  // Phoenix's entries layout changes later, between 3/9 and 3/10/2008.
  EXPECT_EQ(Track(2).entriesLayout({2008, 3, 9}), EntriesLayout::A);
  EXPECT_EQ(Track(2).entriesLayout({2008, 3, 10}), EntriesLayout::B);
  EXPECT_EQ(Track(3).entriesLayout({2008, 3, 10}), EntriesLayout::C);
}

TEST(Track, StoredDateFollowsEachTracksDateForm) {
  // Derby Lane pads the day to two digits and Palm Beach does not. Phoenix pads before 3/7/2008
  // and stops padding from that day on.
  EXPECT_EQ(Track(0).storedDateText({2008, 3, 5}), "3/05/2008");
  EXPECT_EQ(Track(1).storedDateText({2008, 3, 5}), "3/5/2008");
  EXPECT_EQ(Track(2).storedDateText({2008, 3, 6}), "3/06/2008");
  EXPECT_EQ(Track(2).storedDateText({2008, 3, 7}), "3/7/2008");
  EXPECT_EQ(Track(3).storedDateText({2008, 12, 25}), "12/25/2008");
}

TEST(Track, TheResultsDownloadsWordsAndWays) {
  const CalendarDate d{2008, 3, 5};
  // The message always writes the date unpadded, as 3/5/2008, even for Derby Lane, which stores it
  // as 3/05/2008. Only the trailing wording differs between the pairs of tracks.
  EXPECT_EQ(kPalmBeach.alreadyStoredMessage(d), "Races from 3/5/2008 are already in the database!");
  EXPECT_EQ(kPhoenix.alreadyStoredMessage(d), "Races from 3/5/2008 are already in the database!");
  EXPECT_EQ(kDerbyLane.alreadyStoredMessage(d), "Races from 3/5/2008 are already in database");
  EXPECT_EQ(kGulfPark.alreadyStoredMessage(d), "Races from 3/5/2008 are already in database");
  // Gulf Park is the only track whose first three flags differ from the others. Only Palm Beach
  // and Phoenix take the chart date from the download.
  for (const Track track : kTracks) {
    SCOPED_TRACE(track.name());
    const bool gulfPark = track == kGulfPark;
    EXPECT_EQ(track.toldOfNoConnection(), !gulfPark);
    EXPECT_EQ(track.statusShowsAddress(), gulfPark);
    EXPECT_EQ(track.fillEndsAtStoredDay(), gulfPark);
    EXPECT_EQ(track.chartDateFromDownload(), track == kPalmBeach || track == kPhoenix);
  }
}

}  // namespace
}  // namespace korvane::testing
