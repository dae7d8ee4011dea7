// The simulated tote viewers read through the capture sequences and the readers, without a
// display: every table is checked against the viewer's own betting, computed here from its
// pools with plain integer arithmetic.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ExpectedTote.h"
#include "ScreenViewer.h"
#include "ToteScreen.h"
#include "core/base/JobGate.h"
#include "core/tote/ToteCapture.h"
#include "support/FakeUserPort.h"

namespace korvane::testing {
namespace {

using toteview::ScreenOptions;
using toteview::ToteMarket;
using toteview::ToteScreen;
using toteview::ViewerKind;

// One parameter of the reading suite: a viewer set-up and the name that the instantiation's lambda
// turns into the test's suffix.
struct Case {
  std::string name;
  ScreenOptions options;
};

// gtest prints the parameter in failure messages through this, so a failing case shows its name
// rather than the bytes of its options.
void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

// Builds the options of one simulated screen. The default bets include "QIN", so a WebBet viewer
// offers a quinela unless a case passes a list without it. ExpectedTote treats a Link2Tote viewer
// as offering one whatever the list says.
ScreenOptions options(ViewerKind kind, int race, int minutes, std::vector<int> scratched,
                      std::vector<std::string> bets = {"WPS", "EXA", "QIN", "TRI", "SPR"}) {
  ScreenOptions o;
  o.kind = kind;
  o.race = race;
  o.minutesToPost = minutes;
  o.scratched = std::move(scratched);
  o.bets = std::move(bets);
  return o;
}

// Both viewer kinds, with some cases at post (0 minutes) and some with scratched posts; the case
// whose bets lack "QIN" drives the branch where the quinela grid must stay empty.
const std::vector<Case> kCases = {
    {"Link2ToteRace3", options(ViewerKind::Link2Tote, 3, 8, {})},
    {"Link2ToteRace9AtPostTwoScratched", options(ViewerKind::Link2Tote, 9, 0, {2, 7})},
    {"Link2ToteRace1FifteenMinutes", options(ViewerKind::Link2Tote, 1, 15, {8})},
    {"WebBetRace3", options(ViewerKind::WebBet, 3, 8, {})},
    {"WebBetRace12AtPostScratched", options(ViewerKind::WebBet, 12, 0, {1, 6})},
    {"WebBetWithoutQuinelaDailyDoublePick4",
     options(ViewerKind::WebBet, 5, 3, {4}, {"WPS", "EXA", "TRI", "DDB", "PK4"})},
    {"WebBetEverything",
     options(ViewerKind::WebBet, 7, 1, {}, {"WPS", "EXA", "QIN", "TRI", "SPR", "DDB", "PK4"})},
};

class ToteViewReadingTest : public ::testing::TestWithParam<Case> {
 protected:
  // One screen only, so the capture's title search lands on it. A Link2Tote screen is read as the
  // Link2Tote source and a WebBet screen as the racing channel; the port records any message shown
  // to the person.
  ToteViewReadingTest() {
    const ScreenOptions& o = GetParam().options;
    viewer.screens.emplace_back(o);
    context.source =
        o.kind == ViewerKind::Link2Tote ? ToteSource::Link2Tote : ToteSource::RacingChannel;
    context.port = &port;
  }

  // Reads the front screen at the time of the call, so a test that replaces the screens sees the
  // new one's market.
  const ToteMarket& market() { return viewer.screens.front().market(); }

  // Each call opens its own tote-update job on the gate and fills `board` from the simulated
  // desktop.
  ToteUpdateResult update() {
    auto job = gate.start(kToteUpdateJob, port);
    return UpdateTote(*job, viewer, board, context, {});
  }

  FakeUserPort port;
  JobGate gate;
  ScreenViewer viewer;
  ToteContext context;
  ToteBoard board;
};

TEST_P(ToteViewReadingTest, EveryTableReadsTheViewersBetting) {
  const ToteUpdateResult result = update();
  ASSERT_TRUE(result.captured());
  // The streamed note is only built when the check fails, that is when `notes` holds something, so
  // `front()` is never reached on an empty list.
  EXPECT_TRUE(result.notes.empty()) << result.notes.front();
  EXPECT_TRUE(port.messages.empty());
  const ToteMarket& m = market();
  EXPECT_EQ(board.ToteRaceNumber, m.race());
  EXPECT_EQ(board.MinutesToPost, m.minutesToPost());

  const ExpectedTote expected(viewer.screens.front());
  // Rows 1 to 9 and columns 0 to 4: post, odds, the win, place and show shares, and the pool
  // totals in row 9.
  EXPECT_EQ(differences(board.GridWPS, expected.wps(), 1, 9, 0, 4), "");
  // Column 5 lies outside what ExpectedTote fills; with no race card loaded, every row must hold
  // "-" there.
  for (int r = 1; r <= 8; ++r) EXPECT_EQ(board.GridWPS.at(r, 5), "-");  // no card, no pick
  EXPECT_EQ(differences(board.GridPerfecta, expected.perfecta(), 1, 8, 0, 8), "");
  if (expected.offersQuinela())
    EXPECT_EQ(differences(board.GridQuinela, expected.quinela(), 1, 8, 1, 8), "");
  else
    EXPECT_EQ(board.GridQuinela, ToteGrid(9, 9));
}

TEST_P(ToteViewReadingTest, AViewerWithoutOddsStopsTheUpdate) {
  ScreenOptions o = GetParam().options;
  o.noOdds = true;
  // Replaces the screen that the constructor built, keeping the case's kind, race and scratches
  // but with no odds shown.
  viewer.screens = {ToteScreen(o)};
  const ToteUpdateResult result = update();
  EXPECT_EQ(result.outcome, ToteUpdateResult::Outcome::NoData);
  EXPECT_EQ(port.messageTexts(), std::vector<std::string>{"No Data currently available."});
  // The refused update must leave the WPS grid exactly as a fresh 10 by 8 grid.
  EXPECT_EQ(board.GridWPS, ToteGrid(10, 8));
}

INSTANTIATE_TEST_SUITE_P(Viewers, ToteViewReadingTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return info.param.name; });

// At y 225 the Link2Tote buttons stand at x 375 (view 1), 460 (view 2) and 225 (view 0). A click
// at x 300 hits no button, so `click` returns false.
TEST(ToteScreen, Link2ToteButtonsStandWhereTheCaptureClicks) {
  ToteScreen screen(options(ViewerKind::Link2Tote, 1, 5, {}));
  EXPECT_EQ(screen.title(), "Paydog Link2Tote - Race 1");
  for (auto [x, view] : {std::pair{375, 1}, {460, 2}, {225, 0}}) {
    EXPECT_TRUE(screen.click(x, 225));
    EXPECT_EQ(screen.current(), std::size_t(view));
  }
  EXPECT_FALSE(screen.click(300, 225));
}

}  // namespace
}  // namespace korvane::testing
