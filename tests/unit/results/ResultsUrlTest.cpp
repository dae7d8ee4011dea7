/*
 * Checks the path built for each results page across the four tracks, the three chart cards and
 * the filling flag, then checks that the full URL is that path appended to the host.
 */
#include <gtest/gtest.h>

#include "core/results/ResultsUrl.h"

namespace korvane {
namespace {

// One expected path per track, date, card and filling flag; the path doubles as the failure
// message so a broken case names itself.
struct UrlCase {
  int track;
  CalendarDate date;
  ChartCard card;
  bool filling;
  const char* path;
};

TEST(ResultsUrl, PathsOfEveryTrackAndCard) {
  const CalendarDate wed{2008, 3, 5};
  // The filling flag gives a lowercase card letter and "RES" on tracks 0 and 2, but not for
  // Schooling on track 0; track 2 switches to the dated charts name between 6 and 7 March; track 3
  // ignores the flag.
  const std::vector<UrlCase> cases = {
      {0, wed, ChartCard::Afternoon, false, "/EntriesResult/SP03-05-2008ARes.htm"},
      {0, wed, ChartCard::Evening, false, "/EntriesResult/SP03-05-2008ERes.htm"},
      {0, wed, ChartCard::Afternoon, true, "/EntriesResult/SP03-05-2008aRES.htm"},
      {0, wed, ChartCard::Evening, true, "/EntriesResult/SP03-05-2008eRES.htm"},
      {0, wed, ChartCard::Schooling, true, "/EntriesResult/SP03-05-2008SRes.htm"},
      {1, wed, ChartCard::Evening, false,
       "/trackdata/Palm Beach-mar05-Wednesday-Evening-Charts.html"},
      {1, wed, ChartCard::Schooling, true,
       "/trackdata/Palm Beach-mar05-Wednesday-Schooling-Charts.html"},
      {2, {2008, 3, 6}, ChartCard::Afternoon, false, "/text/PH03-06-2008ARes.htm"},
      {2, {2008, 3, 6}, ChartCard::Evening, true, "/text/PH03-06-2008eRES.htm"},
      {2,
       {2008, 3, 7},
       ChartCard::Afternoon,
       false,
       "/text/PHOENIX-mar07-Friday-Afternoon-Charts.htm"},
      {2,
       {2008, 3, 7},
       ChartCard::Schooling,
       true,
       "/text/PHOENIX-mar07-Friday-Schooling-Charts.htm"},
      {3, wed, ChartCard::Afternoon, false, "/greyhounds/results/mar08/ggmr0305.txt"},
      {3, wed, ChartCard::Evening, false, "/greyhounds/results/mar08/gger0305.txt"},
      {3, wed, ChartCard::Schooling, false, "/greyhounds/results/mar08/ggsr0305.txt"},
      {3, {2010, 12, 31}, ChartCard::Afternoon, true, "/greyhounds/results/dec10/ggmr1231.txt"},
  };
  // Track is built from the plain int, so each case names its track by number.
  for (const UrlCase& c : cases)
    EXPECT_EQ(ResultsPath(Track(c.track), c.date, c.card, c.filling), c.path) << c.path;
  // The host keeps its port and gets no added slash, since the path already starts with one.
  EXPECT_EQ(ResultsUrl("http://h:1", Track(3), wed, ChartCard::Schooling, false),
            "http://h:1/greyhounds/results/mar08/ggsr0305.txt");
}

}  // namespace
}  // namespace korvane
