// The capture sequences of both viewers against a recording desktop: where they click, what
// they type, how long they pause, and what goes to the readers.
#include "core/tote/ToteCapture.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "core/base/JobGate.h"
#include "support/FakeUserPort.h"

namespace korvane::testing {
namespace {

// A desktop that records every step as text and answers each copy from a queue.
class RecordingViewer : public ToteViewer {
 public:
  // find matches any part of a title and minds letter case, as std::string::find does.
  std::vector<std::string> windows;  // titles, top of the stack first
  std::deque<std::string> copies;
  std::vector<std::string> steps;
  std::function<void()> afterCopy;  // runs once each copy has been read

  Search find(std::string_view titlePart) override {
    steps.push_back("find " + std::string(titlePart));
    for (const std::string& title : windows)
      if (title.find(titlePart) != std::string::npos) return Search::Found;
    return Search::NotFound;
  }
  void bringToTop() override { steps.push_back("top"); }
  void movePointer(int x, int y) override {
    steps.push_back("click " + std::to_string(x) + "," + std::to_string(y));
  }
  // Button presses are not recorded, so only pointer moves show up as clicks.
  void pressLeft() override {}
  void releaseLeft() override {}
  // Keys accumulate until the next clipboard read, so each "copy" step lists the keystrokes sent
  // since the previous copy.
  void sendKeys(std::string_view keys) override { keys_ += std::string(keys); }
  void clearClipboard() override { clipboard_.clear(); }
  // Once the queue is empty the clipboard keeps its last text, or "" after clearClipboard.
  std::string clipboardText() override {
    steps.push_back("copy " + keys_);
    keys_.clear();
    if (!copies.empty()) {
      clipboard_ = copies.front();
      copies.pop_front();
    }
    // Lets a test act in the middle of an update, for example by asking the gate to stop.
    if (afterCopy) afterCopy();
    return clipboard_;
  }

 private:
  std::string keys_;
  std::string clipboard_;
};

class ToteCaptureTest : public ::testing::Test {
 protected:
  ToteCaptureTest() { context.port = &port; }

  // rfind at position 0 tests for the "click" prefix.
  std::vector<std::string> clicks() const {
    std::vector<std::string> out;
    for (const std::string& step : viewer.steps)
      if (step.rfind("click", 0) == 0) out.push_back(step);
    return out;
  }

  // One update as the job the gate gives.
  ToteUpdateResult update(ClickPoint first = {}) {
    // Each update runs as a job started through the gate, so requestStop on the gate reaches
    // UpdateTote.
    auto job = gate.start(kToteUpdateJob, port);
    return UpdateTote(*job, viewer, board, context, first);
  }

  FakeUserPort port;
  JobGate gate;
  RecordingViewer viewer;
  ToteContext context;
  ToteBoard board;
};

const char* const kPoolsAll = "Bets: WPS EXA QIN TRI SPR DDB PK4";

TEST_F(ToteCaptureTest, Link2ToteClicksItsThreeButtonsAndGoesBackToTheFirst) {
  context.source = ToteSource::Link2Tote;
  viewer.windows = {"Some editor", "Paydog Link2Tote - Race 2"};
  // The first copy is the win/place/show capture; "perf" and "quin" hold no table, which gives the
  // two notes checked below.
  viewer.copies = {"Paydog Link2Tote  Race 2  MTP: 4 \n#\n1  5-2  100  100  100", "perf", "quin"};
  const ToteUpdateResult result = update();
  EXPECT_TRUE(result.captured());
  EXPECT_EQ(viewer.steps.front(), "find Paydog Link2Tote");
  EXPECT_EQ(viewer.steps[1], "top");
  EXPECT_EQ(clicks(), (std::vector<std::string>{"click 225,225", "click 375,225", "click 460,225",
                                                "click 225,225"}));
  // The first copy carries both pairs of select-all and copy keystrokes.
  EXPECT_EQ(viewer.steps[3], "copy ^a^a^c^c");
  // 500 ms after each button, 250 after each of the four keystrokes of three captures.
  EXPECT_EQ(port.waitedMilliseconds, 4500);
  EXPECT_EQ(board.ToteRaceNumber, 2);
  // The probables' captures held nothing to read: the status bar is told.
  EXPECT_EQ(result.notes.size(), 2u);
}

TEST_F(ToteCaptureTest, RacingChannelFindsItsWinTabFromTheBetsOffered) {
  context.source = ToteSource::RacingChannel;
  viewer.windows = {"Web Bet - Race 6"};
  // The Racing Channel's first copy is the list of bets, which places the win tab; the three
  // captures follow.
  viewer.copies = {kPoolsAll,
                   "Web Bet    Race 6    3 MTP  \n#\n1    5/2    Aa    2    10    10    10    1%",
                   "perf", "quin"};
  const ToteUpdateResult result = update({300, 400});
  EXPECT_TRUE(result.captured());
  // d = 300 - 35 - 35: the pick 4 and daily double tabs push the win tab left.
  EXPECT_EQ(clicks(),
            (std::vector<std::string>{"click 300,400",                   // the first view
                                      "click 230,400", "click 230,350",  // win/place/show
                                      "click 265,400", "click 30,400", "click 230,350",  // perfecta
                                      "click 300,400", "click 30,400", "click 230,350",  // quinela
                                      "click 230,400"}));
  EXPECT_EQ(port.waitedMilliseconds, 8500);
  EXPECT_EQ(board.ToteRaceNumber, 6);
  EXPECT_EQ(board.MinutesToPost, 3);
}

TEST_F(ToteCaptureTest, RacingChannelWithoutQuinelaClearsItsTable) {
  context.source = ToteSource::RacingChannel;
  // A quinela cell set beforehand shows that the table is cleared when the bet list has no QIN.
  board.GridQuinela.at(1, 2) = "45";
  viewer.windows = {"Web Bet"};
  viewer.copies = {"Bets: WPS EXA TRI",
                   "Web Bet    Race 1    2 MTP  \n1    2    Aa    2    1    1    1    1", "perf"};
  update();
  // Without a quinela tab, its three clicks drop out of the ten.
  EXPECT_EQ(clicks().size(), 7u);
  EXPECT_EQ(board.GridQuinela, ToteGrid(9, 9));
}

TEST(RacingChannelWinX, MovesByTheBetsOfTheFirstCapture) {
  // SPR, PK4 and DDB each move the win tab 35 left and QIN moves it 35 right: 340 - 35 - 35 + 35 =
  // 305, and with DDB also present 270.
  EXPECT_EQ(RacingChannelWinX("SPR PK4 QIN", 340), 305);
  EXPECT_EQ(RacingChannelWinX("WPS EXA", 340), 340);
  EXPECT_EQ(RacingChannelWinX("DDB", 340), 305);
  EXPECT_EQ(RacingChannelWinX("SPR PK4 QIN DDB", 340), 270);
  EXPECT_EQ(RacingChannelWinX("QIN", 340), 375);
}

TEST_F(ToteCaptureTest, NoOddsFromTheViewerStopsTheUpdateWithItsMessage) {
  context.source = ToteSource::Link2Tote;
  viewer.windows = {"Paydog Link2Tote"};
  // A viewer's no-odds text and an empty capture both end the update as NoData.
  for (const std::string& first :
       {std::string("Race 1\nNo Odds data is currently available."), std::string()}) {
    viewer.copies = {first};
    // Messages are cleared on each pass, so each run must show exactly its own one message.
    port.messages.clear();
    const ToteUpdateResult result = update();
    EXPECT_EQ(result.outcome, ToteUpdateResult::Outcome::NoData);
    EXPECT_EQ(port.messageTexts(), std::vector<std::string>{"No Data currently available."});
    EXPECT_EQ(board.ToteRaceNumber, 0);
  }
}

TEST_F(ToteCaptureTest, NoViewerWindowReadsNothingAndSaysSoOnlyInTheStatusBar) {
  // Only the default source's title is searched, so the Link2Tote window does not count.
  viewer.windows = {"web bet", "Paydog Link2Tote"};  // the title test minds letter case
  const ToteUpdateResult result = update();
  EXPECT_EQ(result.outcome, ToteUpdateResult::Outcome::NoViewer);
  EXPECT_EQ(result.notes,
            std::vector<std::string>{"No window titled \"Web Bet\" is open: nothing was read."});
  EXPECT_TRUE(port.messages.empty());
  // The single step is the search: nothing is clicked or copied.
  EXPECT_EQ(viewer.steps.size(), 1u);
}

TEST_F(ToteCaptureTest, AStopEndsTheUpdateBetweenViewsKeepingWhatWasRead) {
  context.source = ToteSource::Link2Tote;
  viewer.windows = {"Paydog Link2Tote"};
  viewer.copies = {"Race 4  MTP: 0 \n#\n1  5-2  100  100  100", "perf", "quin"};
  board.GridPerfecta.at(1, 2) = "12";
  // The stop arrives right after the win/place/show capture is read.
  viewer.afterCopy = [this] { gate.requestStop(); };
  const ToteUpdateResult result = update();
  EXPECT_EQ(result.outcome, ToteUpdateResult::Outcome::Stopped);
  EXPECT_FALSE(result.captured()) << "no post time alert while the program closes";
  EXPECT_EQ(board.GridWPS.at(1, 1), "5-2");
  EXPECT_EQ(board.GridPerfecta.at(1, 2), "12") << "the perfecta view was never read";
  // Only the first button is clicked before the stop.
  EXPECT_EQ(clicks(), std::vector<std::string>{"click 225,225"});
}

TEST(IsValidPosition, TakesWholeNumbersFromOneToAThousand) {
  // A leading space is accepted; decimals, thousands separators and values outside 1 to 1000 are
  // not.
  for (const char* good : {"1", "1000", "340", " 500"}) EXPECT_TRUE(IsValidPosition(good)) << good;
  for (const char* bad : {"12.5", "1,000", "0", "1001", "-3", "abc", ""})
    EXPECT_FALSE(IsValidPosition(bad)) << bad;
}

}  // namespace
}  // namespace korvane::testing
