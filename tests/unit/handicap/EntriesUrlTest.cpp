/*
 * Tests the card address each track uses. A track, a date and the afternoon or evening choice give
 * one fixed path, and EntriesUrl puts the host in front of it. Card time names parse without
 * regard to case.
 */
#include <gtest/gtest.h>

#include "core/handicap/EntriesUrl.h"

namespace korvane {
namespace {

// Track 2 changes from the numeric path form to the named form between its two cases. Track 3 uses
// a month folder and a file name whose one letter differs by card time.
TEST(EntriesUrl, PathsOfEveryTrackAndCard) {
  const CalendarDate wed{2008, 3, 5};
  const struct {
    int track;
    CalendarDate date;
    CardTime time;
    const char* path;
  } cases[] = {
      {0, wed, CardTime::Afternoon, "/EntriesResult/SP03-05-2008aENT.htm"},
      {0, wed, CardTime::Evening, "/EntriesResult/SP03-05-2008eENT.htm"},
      {1, wed, CardTime::Afternoon, "/trackdata/Palm Beach-mar05-Wednesday-Afternoon-Program.html"},
      {1, wed, CardTime::Evening, "/trackdata/Palm Beach-mar05-Wednesday-Evening-Program.html"},
      {2, {2008, 3, 9}, CardTime::Afternoon, "/text/03-09-2008PHaENT.htm"},
      {2, {2008, 3, 9}, CardTime::Evening, "/text/03-09-2008PHeENT.htm"},
      {2, {2008, 3, 10}, CardTime::Afternoon, "/text/PHOENIX-mar10-Monday-Afternoon-Program.htm"},
      {2, {2008, 4, 2}, CardTime::Evening, "/text/PHOENIX-apr2-Wednesday-Evening-Program.htm"},
      {3, wed, CardTime::Afternoon, "/greyhounds/programs/mar08/ggmp0305.txt"},
      {3, {2010, 12, 31}, CardTime::Evening, "/greyhounds/programs/dec10/ggep1231.txt"},
  };
  for (const auto& c : cases) EXPECT_EQ(EntriesPath(Track(c.track), c.date, c.time), c.path);
  EXPECT_EQ(EntriesUrl("http://h:1", Track(3), wed, CardTime::Evening),
            "http://h:1/greyhounds/programs/mar08/ggep0305.txt");
}

TEST(EntriesUrl, CardTimeNames) {
  EXPECT_EQ(parseCardTime("evening"), CardTime::Evening);
  EXPECT_EQ(parseCardTime("AFTERNOON"), CardTime::Afternoon);
  // An unknown name gives an empty optional rather than a default card time.
  EXPECT_FALSE(parseCardTime("Schooling"));
  EXPECT_STREQ(cardTimeName(CardTime::Afternoon), "Afternoon");
}

}  // namespace
}  // namespace korvane
