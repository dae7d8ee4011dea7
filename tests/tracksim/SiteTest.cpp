// The site: its addresses, which pages exist on which "today", the 404 page, and that a page
// depends only on the seed and what it names.

#include <gtest/gtest.h>

#include "Schedule.h"
#include "SharedSim.h"
#include "SitePaths.h"
#include "support/CaseName.h"

namespace korvane::tracksim::test {
namespace {

// Each row pairs a path built by SitePaths with the literal address the program expects; on Derby
// Lane the filling flag turns the card letter lowercase and the suffix to RES, except schooling,
// which keeps SRes either way.
TEST(SiteAddresses, BuiltAsTheProgramBuildsThem) {
  struct Row {
    std::string got;
    std::string want;
  };
  const Date mar5 = mdy(3, 5, 2008);
  const Row rows[] = {
      {SitePaths::results(1, mar5, Card::Evening),
       "/trackdata/Palm Beach-mar05-Wednesday-Evening-Charts.html"},
      {SitePaths::results(0, mar5, Card::Afternoon), "/EntriesResult/SP03-05-2008ARes.htm"},
      {SitePaths::results(0, mar5, Card::Afternoon, true), "/EntriesResult/SP03-05-2008aRES.htm"},
      {SitePaths::results(0, mar5, Card::Evening, true), "/EntriesResult/SP03-05-2008eRES.htm"},
      {SitePaths::results(0, mar5, Card::Schooling, true), "/EntriesResult/SP03-05-2008SRes.htm"},
      {SitePaths::results(3, mar5, Card::Schooling), "/greyhounds/results/mar08/ggsr0305.txt"},
      {SitePaths::results(3, mar5, Card::Afternoon), "/greyhounds/results/mar08/ggmr0305.txt"},
      {SitePaths::results(2, mdy(3, 6, 2008), Card::Evening), "/text/PH03-06-2008ERes.htm"},
      {SitePaths::results(2, mdy(3, 7, 2008), Card::Evening),
       "/text/PHOENIX-mar07-Friday-Evening-Charts.htm"},
      {SitePaths::entries(0, mar5, Card::Evening), "/EntriesResult/SP03-05-2008eENT.htm"},
      {SitePaths::entries(1, mar5, Card::Afternoon),
       "/trackdata/Palm Beach-mar05-Wednesday-Afternoon-Program.html"},
      {SitePaths::entries(2, mdy(3, 9, 2008), Card::Afternoon), "/text/03-09-2008PHaENT.htm"},
      {SitePaths::entries(2, mdy(3, 10, 2008), Card::Evening),
       "/text/PHOENIX-mar10-Monday-Evening-Program.htm"},
      {SitePaths::entries(2, mdy(4, 5, 2008), Card::Evening),
       "/text/PHOENIX-apr5-Saturday-Evening-Program.htm"},
      {SitePaths::entries(3, mar5, Card::Evening), "/greyhounds/programs/mar08/ggep0305.txt"},
      {SitePaths::entries(3, mdy(12, 12, 2008), Card::Afternoon),
       "/greyhounds/programs/dec08/ggmp1212.txt"},
  };
  // EXPECT rather than ASSERT, so every mismatching row is reported in one run.
  for (const Row& r : rows) EXPECT_EQ(r.got, r.want);
}

// Round-trips every address over 2/25–3/15/2008 for all four tracks, a span that crosses Phoenix's
// switches of address on 3/7 and 3/10.
TEST(SiteAddresses, ReadBackToWhatTheyName) {
  for (int track = 0; track < 4; ++track) {
    for (Date d = mdy(2, 25, 2008); d <= mdy(3, 15, 2008); d = d.plusDays(1)) {
      for (Card card : {Card::Afternoon, Card::Evening, Card::Schooling}) {
        for (bool filling : {false, true}) {
          const auto a = SitePaths::parse(SitePaths::results(track, d, card, filling));
          ASSERT_TRUE(a) << SitePaths::results(track, d, card, filling);
          EXPECT_EQ(a->track, track);
          EXPECT_EQ(a->kind, PageKind::Results);
          EXPECT_EQ(a->card, card);
          // Charts are resolved from the next day because they exist only before today; programs
          // below are resolved from the day itself because they exist from today on.
          EXPECT_EQ(SitePaths::resolve(*a, d.plusDays(1)), d);
        }
        // Schooling has no program page, so only its charts are checked.
        if (card == Card::Schooling) continue;
        const auto e = SitePaths::parse(SitePaths::entries(track, d, card));
        ASSERT_TRUE(e) << SitePaths::entries(track, d, card);
        EXPECT_EQ(e->kind, PageKind::Entries);
        EXPECT_EQ(e->card, card);
        EXPECT_EQ(SitePaths::resolve(*e, d), d);
      }
    }
  }
}

// Rejected are an unknown card letter, month 13, a Phoenix chart day without its leading zero, a
// Phoenix program day with one, a Palm Beach schooling program, a Gulf Park folder month that
// disagrees with the file's date, schooling programs, and an address cut short.
TEST(SiteAddresses, RejectsWhatNoTrackPublishes) {
  for (const char* path :
       {"/", "/EntriesResult/SP03-05-2008XRes.htm", "/EntriesResult/SP13-05-2008ERes.htm",
        "/text/PHOENIX-mar5-Wednesday-Evening-Charts.htm",
        "/text/PHOENIX-mar05-Wednesday-Evening-Program.htm",
        "/trackdata/Palm Beach-mar05-Wednesday-Schooling-Program.html",
        "/greyhounds/results/apr08/gger0305.txt", "/greyhounds/programs/mar08/ggsp0305.txt",
        "/text/03-05-2008PHsENT.htm", "/trackdata/Palm Beach-mar05-Wednesday-Evening-"}) {
    EXPECT_FALSE(SitePaths::parse(path)) << path;
  }
}

// Addresses without a year name the latest such date before "today" (charts) or the first on
// or after it (programs).
TEST(SiteAddresses, YearlessAddressesTakeTheNearestDate) {
  const auto a = SitePaths::parse("/trackdata/Palm Beach-mar05-Wednesday-Evening-Charts.html");
  ASSERT_TRUE(a);
  // From 12/12/2026 the answer is 3/5/2025, not 2026: 3/5/2026 falls on a Thursday, so the weekday
  // in the address takes part in picking the year.
  EXPECT_EQ(SitePaths::resolve(*a, mdy(3, 10, 2008)), mdy(3, 5, 2008));
  EXPECT_EQ(SitePaths::resolve(*a, mdy(12, 12, 2026)), mdy(3, 5, 2025));
  const auto p = SitePaths::parse("/trackdata/Palm Beach-mar05-Wednesday-Evening-Program.html");
  ASSERT_TRUE(p);
  // A program resolves forward: the first March 5 on or after 3/1/2008 is 3/5/2008.
  EXPECT_EQ(SitePaths::resolve(*p, mdy(3, 1, 2008)), mdy(3, 5, 2008));
  // Phoenix charts under the new address exist only from 3/7/2008.
  const auto old = SitePaths::parse("/text/PHOENIX-mar06-Thursday-Evening-Charts.htm");
  ASSERT_TRUE(old);
  // The test checks only that this chart name does not resolve to 3/6/2008, a day before Phoenix
  // used it.
  EXPECT_NE(SitePaths::resolve(*old, mdy(3, 8, 2008)), mdy(3, 6, 2008));
}

// One case: the path asked for, the simulated today, and the status expected.
struct Existence {
  std::string path;
  Date today;
  int status;
};

// Lets a failing case print its path and date instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Existence& e) {
  return os << e.path << " today " << e.today.mdy();
}

class SiteExistence : public ::testing::TestWithParam<Existence> {};

// The "404 Not Found" text must appear in the body exactly when the status is 404.
TEST_P(SiteExistence, AnswersByToday) {
  const Existence& e = GetParam();
  const Page page = sharedSim().page(e.path, e.today);
  EXPECT_EQ(page.status, e.status);
  if (e.status == 404) {
    EXPECT_NE(page.body.find("404 Not Found"), std::string::npos);
  } else {
    EXPECT_EQ(page.body.find("404 Not Found"), std::string::npos);
  }
}

// The program cases give the window: from 2/25 the page for 3/5 is nine days ahead and exists,
// from 2/15 it is nineteen days ahead and does not, since 2008 has a 29-day February.
INSTANTIATE_TEST_SUITE_P(
    Pages, SiteExistence,
    ::testing::Values(
        // Charts exist before today only.
        Existence{"/EntriesResult/SP03-05-2008ERes.htm", mdy(3, 6, 2008), 200},
        Existence{"/EntriesResult/SP03-05-2008eRES.htm", mdy(3, 6, 2008), 200},
        Existence{"/EntriesResult/SP03-05-2008ERes.htm", mdy(3, 5, 2008), 404},
        Existence{"/EntriesResult/SP03-05-2008ERes.htm", mdy(1, 1, 2008), 404},
        // Programs exist from today on, two weeks ahead.
        Existence{"/EntriesResult/SP03-05-2008eENT.htm", mdy(3, 5, 2008), 200},
        Existence{"/EntriesResult/SP03-05-2008eENT.htm", mdy(2, 25, 2008), 200},
        Existence{"/EntriesResult/SP03-05-2008eENT.htm", mdy(3, 6, 2008), 404},
        Existence{"/EntriesResult/SP03-05-2008eENT.htm", mdy(2, 15, 2008), 404},
        // Palm Beach is asked for with the blank encoded or not.
        Existence{"/trackdata/Palm%20Beach-mar05-Wednesday-Evening-Charts.html", mdy(3, 6, 2008),
                  200},
        Existence{"/trackdata/Palm Beach-mar05-Wednesday-Evening-Charts.html", mdy(3, 6, 2008),
                  200},
        // Phoenix changes its chart addresses on 3/7/2008 and its program addresses on 3/10/2008.
        Existence{"/text/PH03-06-2008ERes.htm", mdy(3, 20, 2008), 200},
        Existence{"/text/PH03-07-2008ERes.htm", mdy(3, 20, 2008), 404},
        Existence{"/text/PHOENIX-mar07-Friday-Evening-Charts.htm", mdy(3, 20, 2008), 200},
        Existence{"/text/03-09-2008PHeENT.htm", mdy(3, 9, 2008), 200},
        Existence{"/text/03-10-2008PHeENT.htm", mdy(3, 9, 2008), 404},
        Existence{"/text/PHOENIX-mar10-Monday-Evening-Program.htm", mdy(3, 9, 2008), 200},
        // Gulf Park's text files; Phoenix holds no evening card on Wednesdays.
        Existence{"/greyhounds/results/mar08/gger0305.txt", mdy(3, 6, 2008), 200},
        Existence{"/greyhounds/programs/mar08/ggep0305.txt", mdy(3, 5, 2008), 200},
        Existence{"/text/PH03-05-2008ERes.htm", mdy(3, 20, 2008), 404},
        // Outside the served span, and no page at all.
        Existence{"/EntriesResult/SP12-30-2005ERes.htm", mdy(3, 6, 2008), 404},
        Existence{"/favicon.ico", mdy(3, 6, 2008), 404}),
    korvane::testing::NamedByItsWords());

// Scans the whole 2008 schedule for Derby Lane with seed 1, the same seed sharedSim uses, and asks
// from 1/1/2009 so that every chart of the year would otherwise be published.
TEST(Site, DarkDaysAnswerNotFound) {
  // Find a date in 2008 when Derby Lane held no card at all, and one without schooling on a
  // schooling weekday.
  const TrackProfile& t = trackProfile(0);
  int dark = 0, noSchooling = 0;
  for (Date d = mdy(1, 1, 2008); d <= mdy(12, 31, 2008); d = d.plusDays(1)) {
    const DaySchedule s = Schedule::of(1, t, d);
    const bool none = !s.held[0] && !s.held[1] && !s.held[2];
    // The post-increment checks only the first dark day while still counting all of them for the
    // final check.
    if (none && dark++ == 0) {
      for (Card card : {Card::Afternoon, Card::Evening, Card::Schooling}) {
        const Page p = sharedSim().page(SitePaths::results(0, d, card), mdy(1, 1, 2009));
        EXPECT_EQ(p.status, 404) << d.mdy();
      }
    }
    // schoolingDays holds one bit per weekday; the case wanted is a schooling weekday where
    // schooling was not held but the evening card was, so the evening chart exists while the
    // schooling chart answers 404.
    if ((t.schoolingDays >> d.weekday() & 1) && !s.held[2] && s.held[1]) {
      if (noSchooling++ == 0) {
        EXPECT_EQ(
            sharedSim().page(SitePaths::results(0, d, Card::Schooling), mdy(1, 1, 2009)).status,
            404);
        EXPECT_EQ(sharedSim().page(SitePaths::results(0, d, Card::Evening), mdy(1, 1, 2009)).status,
                  200);
      }
    }
  }
  // Stops the test from passing without ever finding such a day.
  EXPECT_GT(dark, 0);
  EXPECT_GT(noSchooling, 0);
}

TEST(Site, ContentTypesNameTheCodePage) {
  const Page html = sharedSim().page("/EntriesResult/SP03-05-2008ERes.htm", mdy(3, 6, 2008));
  EXPECT_EQ(html.contentType, "text/html; charset=windows-1252");
  const Page text = sharedSim().page("/greyhounds/results/mar08/gger0305.txt", mdy(3, 6, 2008));
  EXPECT_EQ(text.contentType, "text/plain; charset=windows-1252");
  // The fractions are single Windows-1252 bytes.
  EXPECT_TRUE(html.body.find('\xBD') != std::string::npos ||
              html.body.find('\xBE') != std::string::npos);
}

// A page depends on the seed and what it names, never on earlier requests.
TEST(Site, SameRequestGivesTheSameBytes) {
  // Two 2008 charts read from 7/1/2008 and one 2026 program that must be read from its own day,
  // 11/20/2026.
  const std::string paths[] = {"/greyhounds/results/jun08/gger0604.txt",
                               "/EntriesResult/SP11-20-2026eENT.htm",
                               "/text/PHOENIX-mar11-Tuesday-Evening-Charts.htm"};
  const Date today = mdy(11, 20, 2026);
  const Date past = mdy(7, 1, 2008);
  const auto todayFor = [&](const std::string& p) {
    return p.find("2026") != std::string::npos ? today : past;
  };
  // Asking each page twice on one instance catches state carried from one request to the next.
  const TrackSim first(7);
  std::vector<std::string> bodies;
  for (const std::string& p : paths) bodies.push_back(first.page(p, todayFor(p)).body);
  for (std::size_t i = 0; i < std::size(paths); ++i) {
    EXPECT_EQ(first.page(paths[i], todayFor(paths[i])).body, bodies[i]);
  }
  // A fresh site asked in the other order.
  const TrackSim second(7);
  // Counts down with i-- > 0 so the unsigned index never wraps; the status check makes sure equal
  // bodies are real pages and not two 404 pages.
  for (std::size_t i = std::size(paths); i-- > 0;) {
    const Page p = second.page(paths[i], todayFor(paths[i]));
    EXPECT_EQ(p.status, 200) << paths[i];
    EXPECT_EQ(p.body, bodies[i]) << paths[i];
  }
}

// Different seeds must change both the results page and the name of dog 100 in Derby Lane's
// roster.
TEST(Site, SeedsGiveDifferentCards) {
  const TrackSim one(1), two(2);
  const Date d = mdy(3, 5, 2008);
  const auto a = one.resultsPage(0, d, Card::Evening);
  const auto b = two.resultsPage(0, d, Card::Evening);
  // Both optionals are checked before they are dereferenced.
  ASSERT_TRUE(a && b);
  EXPECT_NE(*a, *b);
  EXPECT_NE(one.roster(0).dog(100).name, two.roster(0).dog(100).name);
}

TEST(Site, RendersWithoutHttp) {
  const std::string path = "/trackdata/Palm%20Beach-mar05-Wednesday-Evening-Charts.html";
  const Page direct = renderPage(1, 1, path, mdy(3, 6, 2008));
  EXPECT_EQ(direct.status, 200);
  EXPECT_EQ(direct.body, sharedSim().page(path, mdy(3, 6, 2008)).body);
  // The same Palm Beach path asked of track 0 is not found, so a page is served only by the track
  // it names.
  EXPECT_EQ(renderPage(1, 0, path, mdy(3, 6, 2008)).status, 404);  // not Derby Lane's page
}

TEST(Site, TruthRecordsEveryRace) {
  const auto json = sharedSim().truth(3, mdy(6, 4, 2008), Card::Evening);
  ASSERT_TRUE(json);
  const auto meet = sharedSim().meet(3, 2008);
  const auto races = meet->card(mdy(6, 4, 2008), Card::Evening);
  std::size_t count = 0;
  // Searching again from p + 1 moves past each match, so every "raceNumber" key is counted once.
  for (std::size_t p = json->find("\"raceNumber\""); p != std::string::npos;
       p = json->find("\"raceNumber\"", p + 1)) {
    ++count;
  }
  EXPECT_EQ(count, races.size());
  // The stored date keeps the month without a zero and the day with one, as in 6/04/2008.
  EXPECT_NE(json->find("\"storedDate\": \"6/04/2008\""), std::string::npos);
  EXPECT_NE(json->find("\"superfectaTicket\": 0.10"), std::string::npos);
  // UTF-8, not the page's code page: "½" is C2 BD.
  for (std::size_t i = 0; i < json->size(); ++i) {
    if (static_cast<unsigned char>((*json)[i]) >= 0x80) {
      ASSERT_EQ((*json)[i], '\xC2') << i;
      ++i;
    }
  }
  EXPECT_NE(json->find("\xC2\xBD"), std::string::npos);
}

}  // namespace
}  // namespace korvane::tracksim::test
