/*
 * Checks isWholeChartPage on pages built from chart fixtures. A page of a track's layout counts as
 * whole only when complete; pages that are cut, lack a race marker, or are binary are rejected.
 * Each case gives the track, the date, the page and the expected answer, and every context uses
 * the Evening card.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "core/results/ChartPage.h"
#include "support/CaseName.h"

namespace korvane::testing {
namespace {

// Read in binary so CRLF line ends stay as they are. A file that cannot be opened gives an empty
// string.
std::string chartFixture(const std::string& name) {
  std::ifstream in(std::string(KORVANE_FIXTURES_DIR) + "/charts/" + name + "/block.txt",
                   std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct PageCase {
  const char* what;
  int track;
  CalendarDate date;
  std::string page;
  bool whole;
  // A failing case prints only its name.
  friend std::ostream& operator<<(std::ostream& out, const PageCase& c) { return out << c.what; }
};

class ChartPageTest : public ::testing::TestWithParam<PageCase> {};

TEST_P(ChartPageTest, OnlyAWholePageOfItsLayoutIsRead) {
  const PageCase& c = GetParam();
  ChartContext context;
  context.track = Track(c.track);
  context.calendarDate = c.date;
  context.ChartTimeOfDay = "Evening";
  EXPECT_EQ(isWholeChartPage(c.page, context), c.whole);
}

// Two copies of the same race block, each after a DERBY LANE heading, wrapped in pre and html
// tags.
const std::string kDerby = "<html><pre>\r\nDERBY LANE" + chartFixture("dl-evening") + "DERBY LANE" +
                           chartFixture("dl-evening") + "</pre></html>";
const std::string kPalm = "<html><pre>\r\nGrade: " + chartFixture("pb-evening") + "</pre></html>";
const std::string kPhoenixOld =
    "<pre>\r\nPhoenix          " + chartFixture("phx-old-labels") + "</pre></html>";
const std::string kGulf = "GULF PARK Evening\r\nRACE " + chartFixture("gp-evening");
// The length of 30 keeps the embedded NUL bytes in the string. The page holds "<pre>", "RACE" and
// "Grade: " and is still rejected under each layout.
const std::string kJunk =
    std::string("\x89PNG\r\n\x1a\n\0\0<pre>RACE Grade: \xff\xfe", 30) + std::string(300, '\x90');

// The page up to (not including) the line that starts with `text`, searched from the end.
std::string cutBefore(const std::string& page, const std::string& text) {
  // If text is absent, rfind gives npos and the whole page is kept.
  return page.substr(0, page.rfind(text));
}

// Track 2's cases use 3/6/2008, one of the dates the bad-input contexts give that track.
INSTANTIATE_TEST_SUITE_P(
    Pages, ChartPageTest,
    ::testing::Values(
        PageCase{"derby lane whole", 0, {2008, 3, 5}, kDerby, true},
        PageCase{"derby lane cut in its second race",
                 0,
                 {2008, 3, 5},
                 cutBefore(kDerby, "O'MALLEY"),
                 false},
        PageCase{"derby lane without the closing marker",
                 0,
                 {2008, 3, 5},
                 cutBefore(kDerby, "</pre>"),
                 false},
        PageCase{"palm beach whole", 1, {2008, 3, 5}, kPalm, true},
        PageCase{"palm beach cut in its table", 1, {2008, 3, 5}, cutBefore(kPalm, "CHALK"), false},
        PageCase{"palm beach without a race marker",
                 1,
                 {2008, 3, 5},
                 "<html><pre>Racing resumes Friday</pre></html>",
                 false},
        PageCase{"phoenix before the switch whole", 2, {2008, 3, 6}, kPhoenixOld, true},
        PageCase{"phoenix before the switch cut",
                 2,
                 {2008, 3, 6},
                 kPhoenixOld.substr(0, kPhoenixOld.size() / 2),
                 false},
        PageCase{"gulf park whole", 3, {2008, 3, 5}, kGulf, true},
        PageCase{
            "gulf park cut in its runners", 3, {2008, 3, 5}, cutBefore(kGulf, "   Off at"), false},
        PageCase{"gulf park without a race marker", 3, {2008, 3, 5}, "No racing today", false},
        PageCase{"junk derby lane", 0, {2008, 3, 5}, kJunk, false},
        PageCase{"junk palm beach", 1, {2008, 3, 5}, kJunk, false},
        PageCase{"junk gulf park", 3, {2008, 3, 5}, kJunk, false}),
    [](const auto& info) { return caseName(info.param.what); });

}  // namespace
}  // namespace korvane::testing
