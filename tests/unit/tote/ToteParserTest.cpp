// The three readers of the tote viewers' captures, on hand-made captures that show one point
// each; the captures of the simulated viewers are read in ToteCaptureFixtureTest.
#include "core/tote/ToteParser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/handicap/RaceCard.h"
#include "support/FakeUserPort.h"

namespace korvane::testing {
namespace {

// Copies one row of a grid as text cells for whole-row comparisons; column does the same for a
// column.
std::vector<std::string> row(const ToteGrid& grid, int r) {
  std::vector<std::string> cells;
  for (int c = 0; c < grid.columns(); ++c) cells.push_back(grid.at(r, c));
  return cells;
}

std::vector<std::string> column(const ToteGrid& grid, int c) {
  std::vector<std::string> cells;
  for (int r = 0; r < grid.rows(); ++r) cells.push_back(grid.at(r, c));
  return cells;
}

// Runner 1 at 5-2 holds 12% of a 1000 place pool; the win pool of 30000 and 5000 is beyond
// 16 bits; runner 3 is scratched.
const std::string kLink2ToteWps =
    "Paydog Link2Tote  Race 3  MTP: 5 \r\n"
    "Win / Place / Show\r\n"
    "#  Odds      Win   Place    Show\r\n"
    "1  5-2     30000     120     300\r\n"
    "2  9-2      5000     380     200\r\n"
    "3  SC         SC      SC      SC\r\n"
    "4  2           0     500     500\r\n"
    "5  99          0       0       0\r\n"
    "6  99          0       0       0\r\n"
    "7  99          0       0       0\r\n"
    "8  99          0       0       0";

// The same field on the Web Bet viewer, without the minutes to post.
const std::string kWebBetWps =
    "Web Bet    Race 4\n"
    "Bets: WPS EXA TRI\n"
    "#    ML     Runner          Odds    Win      Place    Show     Win%\n"
    "1    5/2    Bluestreak      5/2     30000    120      300      86%\n"
    "2    3/1    Cinder          9/2     5000     380      200      14%\n"
    "3    4/1    Dashaway        Scr     Scr      Scr      Scr      Scr\n"
    "4    6/1    Emberline       2       0        500      500      0%\n"
    "5    8/1    Flashpoint      99      0        0        0        0%\n"
    "6    8/1    Gunsmoke        99      0        0        0        0%\n"
    "7    9/1    Hightail        99      0        0        0        0%\n"
    "8    9/1    Ironside        99      0        0        0        0%";

class ToteParserTest : public ::testing::Test {
 protected:
  // SyncMainRace records each race number it is asked for, and raceCard gives the card only after
  // giveCard has set cardShown.
  ToteParserTest() {
    context.source = ToteSource::Link2Tote;
    context.Takeout = 20;
    context.port = &port;
    context.SyncMainRace = [this](int race) { synced.push_back(race); };
    context.raceCard = [this]() -> const RaceCard* { return cardShown ? &card : nullptr; };
  }

  // A card of the race whose top three rows are posts first, second and third, the second
  // rated pr.
  void giveCard(int race, int first, int second, int third, const std::string& pr) {
    // Rows are resized to 5 so rows 1 to 4 hold posts; row 0 is unused and row 4 is post 8.
    card = RaceCard{};
    card.raceNumber = race;
    card.rows.resize(5);
    const int posts[] = {first, second, third, 8};
    for (int r = 1; r <= 4; ++r)
      card.rows[std::size_t(r)][RaceCard::Post] = std::to_string(posts[r - 1]);
    // The top row is always rated 100; only the second row's rating varies.
    card.rows[1][RaceCard::PR] = "100";
    card.rows[2][RaceCard::PR] = pr;
    cardShown = true;
  }

  FakeUserPort port;
  ToteContext context;
  ToteBoard board;
  RaceCard card;
  bool cardShown = false;
  std::vector<int> synced;
};

TEST_F(ToteParserTest, Link2ToteWpsFillsPoolsSharesAndValues) {
  const ParseOutcome outcome = ParseWPS(board, kLink2ToteWps, context);
  EXPECT_TRUE(outcome.updated());
  EXPECT_EQ(board.lblRaceNumber, "Race 3");
  EXPECT_EQ(board.lblMTP, "MTP: 5");
  // The tote's race is synced once, with race 3.
  EXPECT_EQ(synced, std::vector<int>{3});
  const ToteGrid& g = board.GridWPS;
  EXPECT_EQ(row(g, 0), (std::vector<std::string>{"Post", "Win Odds", "W Pool", "P Pool", "S Pool",
                                                 "$ Win", "$ Place", "$ Show"}));
  // (15.4 - 12) / 100 x 1000 in the place pool; 9-2 is not in the odds table.
  EXPECT_EQ(row(g, 1),
            (std::vector<std::string>{"1", "5-2", "86%", "12%", "30%", "-", "34.00", "-"}));
  EXPECT_EQ(row(g, 2), (std::vector<std::string>{"2", "9-2", "14%", "38%", "20%", "-", "-", "-"}));
  // A scratched runner shows "SCR" and 0% in every pool and no value.
  EXPECT_EQ(row(g, 3), (std::vector<std::string>{"3", "SCR", "0%", "0%", "0%", "-", "-", "-"}));
  // Pool totals in whole dollars, the win pool beyond 32767 added in full.
  EXPECT_EQ(row(g, 9),
            (std::vector<std::string>{"Total $", "", "35000", "1000", "1000", "", "", ""}));
  EXPECT_TRUE(port.messages.empty());
}

TEST_F(ToteParserTest, WebBetWpsReadsNamedRunnersAndTakesNoMinutesAsPostTime) {
  context.source = ToteSource::RacingChannel;
  // A preset 12 minutes shows that a capture without minutes to post sets 0 rather than keeping
  // the old value.
  board.MinutesToPost = 12;
  ASSERT_TRUE(ParseWPS(board, kWebBetWps, context).updated());
  EXPECT_EQ(board.MinutesToPost, 0);
  EXPECT_EQ(board.lblMTP, "MTP: 0");
  EXPECT_EQ(board.ToteRaceNumber, 4);
  EXPECT_EQ(board.lblRaceNumber, "Race 4");
  EXPECT_EQ(row(board.GridWPS, 1),
            (std::vector<std::string>{"1", "5-2", "86%", "12%", "30%", "-", "34.00", "-"}));
  EXPECT_EQ(row(board.GridWPS, 3),
            (std::vector<std::string>{"3", "SCR", "0%", "0%", "0%", "-", "-", "-"}));
  // Row 9 holds the totals, and the win total is 30000 + 5000 = 35000.
  EXPECT_EQ(board.GridWPS.at(9, 2), "35000");
}

TEST_F(ToteParserTest, LineBreaksOfEveryKindReadAlike) {
  ASSERT_TRUE(ParseWPS(board, kLink2ToteWps, context).updated());
  const ToteGrid crlf = board.GridWPS;
  for (const char* lineBreak : {"\n", "\r"}) {
    std::string capture = kLink2ToteWps;
    // Searching again from at cannot loop, because the single character put in is never the start
    // of another "\r\n".
    for (std::size_t at = capture.find("\r\n"); at != std::string::npos;
         at = capture.find("\r\n", at))
      capture.replace(at, 2, lineBreak);
    ToteBoard other;
    ASSERT_TRUE(ParseWPS(other, capture, context).updated());
    EXPECT_EQ(other.GridWPS, crlf);
  }
}

TEST_F(ToteParserTest, TopPickGetsItsOwnValuesAndTheYellowRow) {
  // Post 4 tops the card; the second pick's 60 gives 0.8 x (120.48 - 78.6) = 33.504% to win,
  // against 0% of a 35000 win pool.
  giveCard(3, 4, 1, 2, "60");
  ASSERT_TRUE(ParseWPS(board, kLink2ToteWps, context).updated());
  EXPECT_EQ(row(board.GridWPS, 4),
            (std::vector<std::string>{"4", "2", "0%", "50%", "50%", "11,726.40", "-", "-"}));
  // Only the top pick's row is marked, from column 1 on; the post column and the other rows stay
  // unmarked.
  for (int r = 1; r <= 8; ++r)
    for (int c = 0; c < 8; ++c) EXPECT_EQ(board.GridWPS.marked(r, c), r == 4 && c >= 1) << r << c;

  // With crowd odds the $ Win column holds "-" for every runner and stays empty in the totals row.
  context.odds = OddsChoice::CrowdOdds;
  ASSERT_TRUE(ParseWPS(board, kLink2ToteWps, context).updated());
  EXPECT_EQ(column(board.GridWPS, 5),
            (std::vector<std::string>{"$ Win", "-", "-", "-", "-", "-", "-", "-", "-", ""}));
}

TEST_F(ToteParserTest, AScratchedTopPickShowsNoValue) {
  // Its empty shares are no underbet: 33.504% of the win pool would read as 11,726.40.
  giveCard(3, 3, 1, 2, "60");
  for (ToteSource source : {ToteSource::Link2Tote, ToteSource::RacingChannel}) {
    SCOPED_TRACE(int(source));
    context.source = source;
    ASSERT_TRUE(
        ParseWPS(board, source == ToteSource::Link2Tote ? kLink2ToteWps : kWebBetWps, context)
            .updated());
    EXPECT_EQ(row(board.GridWPS, 3),
              (std::vector<std::string>{"3", "SCR", "0%", "0%", "0%", "-", "-", "-"}));
  }
}

// The probables as the viewers print them: "-" where a pair has none stays "-" (it is no
// probable of 0), and a scratched runner's pairs read "SCR".
TEST_F(ToteParserTest, ProbablesKeepTheViewersDashAndMarkScratches) {
  struct Case {
    const char* name;
    ToteSource source;
    bool quinela;
  };
  const Case cases[] = {{"WebBetQuinela", ToteSource::RacingChannel, true},
                        {"WebBetPerfecta", ToteSource::RacingChannel, false},
                        {"Link2ToteQuinela", ToteSource::Link2Tote, true},
                        {"Link2TotePerfecta", ToteSource::Link2Tote, false}};
  // 10a + b gives each pair its own text, for example 2 and 5 give "25", so a cell read from the
  // wrong place shows up.
  const auto probable = [](int a, int b) { return std::to_string(10 * a + b); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    context.source = c.source;
    const bool webBet = c.source == ToteSource::RacingChannel;
    // Runner 3 is scratched. Web Bet prints every pair ("X" on the diagonal, "-" above it in
    // the quinela); Link2Tote leaves the diagonal blank and prints only the quinela's upper
    // triangle.
    std::string capture = webBet ? "Web Bet    Race 4    3 MTP  \nQIN probables ($2)\n"
                                 : "Paydog Link2Tote  Race 4  MTP: 3 \nQUIN  1  2  3\n";
    for (int r = 1; r <= 8; ++r) {
      capture += std::to_string(r);
      // The Link2Tote quinela is indented five spaces per row, so its upper triangle lines up
      // under the header.
      if (!webBet && c.quinela) capture += std::string(std::size_t(5 * r), ' ');
      for (int col = 1; col <= 8; ++col) {
        const bool scratch = r == 3 || col == 3;
        if (webBet) {
          const std::string cell = r == col               ? "X"
                                   : scratch              ? "Scr"
                                   : c.quinela && col > r ? "-"
                                                          : probable(r, col);
          capture += (col == 1 ? " " : "   ") + cell;
        } else if (c.quinela) {
          // The Link2Tote quinela prints only cells right of the diagonal.
          if (col > r) capture += "  " + (scratch ? std::string("SC") : probable(r, col));
        } else {
          capture += r == col ? "   " : "  " + (scratch ? std::string("SC") : probable(r, col));
        }
      }
      capture += "\n";
    }
    // A fresh board per case keeps one case's grid from hiding another's gaps.
    board = ToteBoard();
    ASSERT_TRUE(
        (c.quinela ? ParseQuinela(board, capture, context) : ParsePerfecta(board, capture, context))
            .updated());
    const ToteGrid& g = c.quinela ? board.GridQuinela : board.GridPerfecta;
    for (int r = 1; r <= 8; ++r)
      for (int col = 1; col <= 8; ++col) {
        // The diagonal, and the unprinted lower triangle of the Link2Tote quinela, are not
        // checked.
        if (r == col || (!webBet && c.quinela && col < r)) continue;
        const bool scratch = r == 3 || col == 3;
        // Web Bet's quinela: runner 1's row is read from its column.
        const bool noProbable = webBet && c.quinela && col > r && r > 1;
        const std::string expected = scratch                         ? "SCR"
                                     : noProbable                    ? "-"
                                     : webBet && c.quinela && r == 1 ? probable(col, 1)
                                                                     : probable(r, col);
        EXPECT_EQ(g.at(r, col), expected) << r << "," << col;
      }
  }
}

TEST_F(ToteParserTest, ACardOfAnotherRaceMarksNothing) {
  giveCard(2, 4, 1, 2, "60");
  const ParseOutcome outcome = ParseWPS(board, kLink2ToteWps, context);
  ASSERT_TRUE(outcome.updated());
  // A card for another race is reported in the note and no top pick is marked.
  EXPECT_EQ(outcome.note, "The race card shows race 2, the tote race 3: no top pick marked.");
  EXPECT_EQ(board.GridWPS.at(4, 5), "-");
  EXPECT_FALSE(board.GridWPS.marked(4, 1));
}

TEST_F(ToteParserTest, MoreThanFifteenMinutesAwayKeepsTheTable) {
  ASSERT_TRUE(ParseWPS(board, kLink2ToteWps, context).updated());
  const ToteGrid before = board.GridWPS;
  std::string early = kLink2ToteWps;
  // "MTP: 5 " and "MTP: 16" are both seven characters, so the rest of the capture keeps its
  // layout.
  early.replace(early.find("MTP: 5 "), 7, "MTP: 16");
  const ParseOutcome outcome = ParseWPS(board, early, context);
  EXPECT_EQ(outcome.kind, ParseOutcome::Kind::TooEarly);
  EXPECT_EQ(port.messageTexts(), std::vector<std::string>{kTooEarlyMessage});
  EXPECT_EQ(board.GridWPS, before);
  // The grid is kept, but the minutes label still shows the new reading.
  EXPECT_EQ(board.lblMTP, "MTP: 16");
}

TEST_F(ToteParserTest, ACaptureWithoutRunnersKeepsEveryTable) {
  ASSERT_TRUE(ParseWPS(board, kLink2ToteWps, context).updated());
  const ToteBoard before = board;
  for (const std::string& capture :
       {std::string(), std::string("Paydog Link2Tote  Race 3  MTP: 5 \r\nNo runners here"),
        std::string("some other window's text")}) {
    SCOPED_TRACE(capture);
    // Each unusable capture leaves a note explaining itself, and the probables parsers report no
    // update.
    const ParseOutcome wps = ParseWPS(board, capture, context);
    EXPECT_EQ(wps.kind, ParseOutcome::Kind::Unusable);
    EXPECT_FALSE(wps.note.empty());
    EXPECT_FALSE(ParsePerfecta(board, capture, context).updated());
    EXPECT_FALSE(ParseQuinela(board, capture, context).updated());
    EXPECT_EQ(board.GridWPS, before.GridWPS);
    EXPECT_EQ(board.GridReturn, before.GridReturn);
    EXPECT_EQ(board.GridPerfecta, before.GridPerfecta);
    EXPECT_EQ(board.GridQuinela, before.GridQuinela);
  }
}

TEST_F(ToteParserTest, APoolBeyondAnyRealPoolKeepsTheTable) {
  ASSERT_TRUE(ParseWPS(board, kLink2ToteWps, context).updated());
  const ToteBoard before = board;
  for (const std::string& pool : {std::string("460000000000000000000000"), std::string("1e23"),
                                  std::string("100000001"), std::string("-200000000")}) {
    SCOPED_TRACE(pool);
    std::string capture = kLink2ToteWps;
    // The first "30000" is runner 1's win pool.
    capture.replace(capture.find("30000"), 5, pool);
    const ParseOutcome wps = ParseWPS(board, capture, context);
    EXPECT_EQ(wps.kind, ParseOutcome::Kind::Unusable);
    EXPECT_NE(wps.note.find("a pool of " + pool + ", beyond any real pool"), std::string::npos)
        << wps.note;
    EXPECT_EQ(board.GridWPS, before.GridWPS);
    EXPECT_EQ(board.GridReturn, before.GridReturn);
  }
  // 100000000 is still read, so the cut falls between it and 100000001.
  std::string largest = kLink2ToteWps;
  largest.replace(largest.find("30000"), 5, "100000000");
  EXPECT_TRUE(ParseWPS(board, largest, context).updated());
}

TEST_F(ToteParserTest, ExpectedReturnsStandBesideThePools) {
  ASSERT_TRUE(ParseWPS(board, kLink2ToteWps, context).updated());
  const ToteGrid& g = board.GridReturn;
  EXPECT_EQ(row(g, 0), (std::vector<std::string>{"Post", "Place Ret/$", "Show Ret/$"}));
  // Runner 1: 30000/35000 of the win pool against 120/1000 of the place pool.
  EXPECT_EQ(g.at(1, 1), "4.31");
  EXPECT_TRUE(g.marked(1, 1));
  EXPECT_EQ(g.at(1, 2), "1.60");  // 0.543 + 0.369 x 0.857 / 0.3
  // Runner 4 has no win money: a poor bet, unmarked. A scratched runner has none.
  EXPECT_EQ(g.at(4, 1), "0.32");
  EXPECT_FALSE(g.marked(4, 1));
  EXPECT_EQ(g.at(3, 1), "-");
}

TEST(RaceLabelNumber, ReadsTheLastTwoCharacters) {
  // Only the last two characters are read: " 7" gives 7 and "12" gives 12.
  EXPECT_EQ(RaceLabelNumber("Race # 7"), 7);
  EXPECT_EQ(RaceLabelNumber("Race # 12"), 12);
  EXPECT_EQ(RaceLabelNumber("Race # "), std::nullopt);
  EXPECT_EQ(RaceLabelNumber(""), std::nullopt);
}

TEST(SyncMainRace, StepsOnceForEachRaceBetween) {
  FakeUserPort port;
  std::string steps;
  const auto next = [&] { steps += '>'; };
  const auto prev = [&] { steps += '<'; };
  SyncMainRace(5, 7, next, prev, port);
  // A tote race of 5 against a main race of 7 steps back twice; 9 against 7 steps forward twice.
  EXPECT_EQ(steps, "<<");
  steps.clear();
  SyncMainRace(9, 7, next, prev, port);
  EXPECT_EQ(steps, ">>");
  steps.clear();
  SyncMainRace(7, 7, next, prev, port);
  SyncMainRace(0, 7, next, prev, port);  // the tote's race not read yet
  EXPECT_EQ(steps, "");
  // The port is pumped at least four times over the four steps taken.
  EXPECT_GE(port.pumpCount, 4);
}

}  // namespace
}  // namespace korvane::testing
