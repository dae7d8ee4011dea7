/*
 * Feeds hand-built chart blocks to SavePayOuts for each chart layout and checks the Payouts row
 * left for one race, plus the Dogs row and the fake port's messages. Row builders place each field
 * at a fixed column through row, so a test gives only the values. Parameterized suites table bet
 * labels or codes against the expected Quin|Perf|Tri|Super text. The payouts helper turns the
 * stored row into pipe-joined text, so each check is one string compare, with none for a missing
 * row. The track and date passed through contextFor choose the layout read.
 */
#include <gtest/gtest.h>

#include "core/results/PayoutParser.h"
#include "support/CaseName.h"
#include "unit/TrackDbFixture.h"
#include "unit/results/ChartTestSupport.h"

namespace korvane::testing {
namespace {

// Every save stores under this RaceID and payouts reads back only this ID, so a test sees just the
// row it wrote; the last test uses kRace + 1 for a second row.
constexpr std::int64_t kRace = 7;

// The layout depends on the date as well as the track: track 2 dated 3/6/2008 is read as layout 1
// here, and dated 3/7/2008 as layout 2. The date strings are fixed and valid, so value() is taken
// unchecked.
ChartContext contextFor(int track, std::string_view calendar) {
  ChartContext context;
  context.track = Track(track);
  context.calendarDate = CalendarDate::parse(calendar).value();
  return context;
}

class PayoutParserTest : public TrackDbFixture {
 protected:
  // The stored row as text, or "none".
  std::string payouts(std::string_view columns =
                          "Win1, Place1, Show1, Place2, Show2, Show3, "
                          "Quin, Perf, Tri, Super") {
    // The race ID is bound as a parameter, but the column list is spliced into the SQL, so callers
    // pass a comma-separated list of Payouts columns; only the first row is read.
    const QueryResult rows = sql().query(
        "SELECT " + std::string(columns) + " FROM Payouts WHERE RaceID = ?", {Value(kRace)});
    if (rows.empty()) return "none";
    std::string text;
    // As the expectations show, NULL cells read as NULL and amounts lose trailing zeros, so
    // 1,005.40 in a chart comes back as 1005.4.
    for (size_t i = 0; i < rows.columnCount(); ++i)
      text += (i ? "|" : "") + cellText(rows.value(0, i));
    return text;
  }
};

// Layout 1 finisher line: win, place, show, then the bet label at col 46 and its amount at 70.
std::string layout1Line(std::string_view post, std::string_view win, std::string_view place,
                        std::string_view show, std::string_view label = {},
                        std::string_view amount = {}) {
  return row(
      {{1, post}, {3, "A DOG"}, {20, win}, {28, place}, {36, show}, {46, label}, {70, amount}});
}
// First line of each layout 1 block; the pedigree test expects its colour, sex, sire and dam to be
// stored for the winning dog.
const std::string kPedigree = "SMITH'S BLK M 3/15/2005 SIRE x DAM";

struct LabelCase {
  int track;
  std::string_view calendar;
  std::vector<std::pair<std::string_view, std::string_view>> bets;  // label, amount per line
  std::string stored;                                               // Quin|Perf|Tri|Super
  friend std::ostream& operator<<(std::ostream& out, const LabelCase& c) {
    out << "track " << c.track << " " << c.calendar;
    for (const auto& [label, amount] : c.bets) out << " [" << label << " " << amount << "]";
    return out;
  }
};

class PayoutLayout1Test : public PayoutParserTest,
                          public ::testing::WithParamInterface<LabelCase> {};

TEST_P(PayoutLayout1Test, ReadsTheBetsBesideTheFirstFourFinishers) {
  const LabelCase& c = GetParam();
  std::string text = kPedigree + "\r\n";
  // Bet i rides on the finisher line for post i + 1, so a case can hold at most five bets.
  const char* posts[] = {"1", "2", "3", "4", "5"};
  for (size_t i = 0; i < c.bets.size(); ++i)
    text += layout1Line(posts[i], "", "", "", c.bets[i].first, c.bets[i].second) + "\r\n";
  SavePayOuts(*db_, port_, contextFor(c.track, c.calendar), text, kRace);
  EXPECT_EQ(payouts("Quin, Perf, Tri, Super"), c.stored);
  EXPECT_TRUE(port_.messages.empty());
}

// On track 0, Q, Pe, Tri and Super are read; a following line with no bet word replaces the Tri
// amount, so 88.2 becomes 90. Tri-S is not Super, and Ex, Twi, Pi3 and lowercase q store nothing.
// $1,500.00 gives 1500. Only four finisher lines are read, so Q lines of $1 to $5 end at 4. On
// track 2 dated 3/6/2008, Ex fills Perf, Twi fills Tri and S fills Super, Pe stores nothing, and
// text such as Quin ( before the amount is passed over.
INSTANTIATE_TEST_SUITE_P(
    Labels, PayoutLayout1Test,
    ::testing::Values(
        LabelCase{0, "3/5/2008", {{"Q 1-2", "$12.40"}, {"Pe 1-2", "$30.00"}}, "12.4|30|0|0"},
        LabelCase{0, "3/5/2008", {{"Tri 1-2-3", "$88.20"}, {"1-2-3", "$90.00"}}, "0|0|90|0"},
        LabelCase{0, "3/5/2008", {{"Tri 1-2-3", "$88.20"}, {"Tri-S", "$1.00"}}, "0|0|88.2|0"},
        LabelCase{0, "3/5/2008", {{"Tri 1-2-3", "$88.20"}, {"Tri-super", "$1.00"}}, "0|0|88.2|0"},
        LabelCase{0, "3/5/2008", {{"Super", "$1,500.00"}, {"S", "x"}}, "0|0|0|1500"},
        LabelCase{0,
                  "3/5/2008",
                  {{"Ex 1-2", "$30.00"}, {"Twi", "$5.00"}, {"Pi3", "$7.00"}, {"q", "$8.00"}},
                  "0|0|0|0"},
        // a later line of the same bet: one that does not read leaves the amount, an empty
        // one makes it 0
        LabelCase{0, "3/5/2008", {{"Q", "$12.40"}, {"Q", "$abc"}}, "12.4|0|0|0"},
        LabelCase{0, "3/5/2008", {{"Q", "$12.40"}, {"Q", ""}}, "0|0|0|0"},
        LabelCase{0,
                  "3/5/2008",
                  {{"Q", "$1"}, {"Q", "$2"}, {"Q", "$3"}, {"Q", "$4"}, {"Q", "$5"}},
                  "4|0|0|0"},
        LabelCase{
            2, "3/6/2008", {{"Quin 1-2", "Quin ($14.20"}, {"Ex 1-2", "$30.00"}}, "14.2|30|0|0"},
        LabelCase{2, "3/6/2008", {{"Q", "$14.20 Ex"}, {"Pe 1-2", "$30.00"}}, "14.2|0|0|0"},
        LabelCase{2, "3/6/2008", {{"Twi 1-2-3", "$150.00"}, {"S", "$300.00"}}, "0|0|150|300"}),
    korvane::testing::NamedByItsWords());

// Three finisher lines fill Win1, Place1 and Show1 from post 1, Place2 and Show2 from post 2, and
// Show3 from post 3; the bet columns, absent from the block, read 0 rather than NULL in this
// layout.
TEST_F(PayoutParserTest, Layout1ReadsTheFinishersAndTellsTheWinnersPedigree) {
  std::string name = "A DOG";
  const std::string text =
      block({kPedigree, layout1Line("1", "6.20", "3.80", "2.60"),
             layout1Line("2", "", "4.20", "3.00"), layout1Line("3", "", "", "1,005.40")});
  SavePayOuts(*db_, port_, contextFor(0, "3/5/2008"), text, kRace);
  EXPECT_EQ(payouts(), "6.2|3.8|2.6|4.2|3|1005.4|0|0|0|0");
  EXPECT_EQ(
      sql().query("SELECT Color || Sex || Sire || Dame FROM Dogs WHERE Name = 'A DOG'").scalar(),
      "BLKMSIREDAM");
}

// With one finisher line and no trailing line end, the winner's three prices are kept and every
// other column is stored as 0.
TEST_F(PayoutParserTest, Layout1ChartThatEndsEarlyStoresWhatItHas) {
  SavePayOuts(*db_, port_, contextFor(0, "3/5/2008"),
              kPedigree + "\r\n" + layout1Line("1", "6.20", "3.80", "2.60"), kRace);
  EXPECT_EQ(payouts(), "6.2|3.8|2.6|0|0|0|0|0|0|0");
}

TEST_F(PayoutParserTest, Layout1WithoutAFinisherLineStoresNothing) {
  // Neither " 1" nor "0 x" counts as a finisher line, so no row is written and no message is
  // raised.
  SavePayOuts(*db_, port_, contextFor(0, "3/5/2008"), block({kPedigree, " 1", "0 x"}), kRace);
  EXPECT_EQ(payouts(), "none");
  EXPECT_TRUE(port_.messages.empty());
}

// Layout 2 winner line: win ends by col 31, place in 32-37, show from 38.
std::string layout2Line(std::string_view post, std::string_view win, std::string_view place,
                        std::string_view show) {
  return row({{1, post}, {3, "A DOG"}, {25, win}, {32, place}, {38, show}});
}
std::string layout2Bet(std::string_view code, std::string_view amount) {
  return row({{1, code}, {4, "1-2"}, {21, amount}});
}

class PayoutLayout2Test : public PayoutParserTest,
                          public ::testing::WithParamInterface<LabelCase> {};

TEST_P(PayoutLayout2Test, ReadsTheBetLinesByTheirCode) {
  const LabelCase& c = GetParam();
  // A header line, three winner lines with full prices, then one line per bet code.
  std::string text = "TA  Distance: 550\r\n" + layout2Line("1", "6.20", "3.80", "2.60") + "\r\n" +
                     layout2Line("2", "", "4.20", "3.00") + "\r\n" +
                     layout2Line("3", "", "", "2.20") + "\r\n";
  for (const auto& [code, amount] : c.bets) text += layout2Bet(code, amount) + "\r\n";
  SavePayOuts(*db_, port_, contextFor(c.track, c.calendar), text, kRace);
  EXPECT_EQ(payouts("Quin, Perf, Tri, Super"), c.stored);
}

// On track 1, QU fills Quin and PF fills Perf with its trailing point dropped. TR fills Tri while
// TF does not, and with SU, TS and TE Super ends as the TS amount, 90. EX, lowercase qu and a code
// not at column 1 leave NULL. An unreadable second QU keeps 14.2, and -3.00 is not stored. On
// track 2 dated 3/7/2008, EX fills Perf and PF does not. TE alone gives Super 20 times its amount,
// 12.35 becoming 247. After SU $5.00, an unreadable TE leaves 5 and an empty TE leaves NULL.
INSTANTIATE_TEST_SUITE_P(
    Codes, PayoutLayout2Test,
    ::testing::Values(
        LabelCase{1, "3/5/2008", {{"QU", "$14.20"}, {"PF", "$45.60."}}, "14.2|45.6|NULL|NULL"},
        LabelCase{1, "3/5/2008", {{"TF", "$120.00"}, {"TR", "$1,234.50"}}, "NULL|NULL|1234.5|NULL"},
        LabelCase{1,
                  "3/5/2008",
                  {{"SU", "$80.00"}, {"TS", "$90.00"}, {"TE", "$12.35"}},
                  "NULL|NULL|NULL|90"},
        LabelCase{1,
                  "3/5/2008",
                  {{"EX", "$10.00"}, {"qu", "$1.00"}, {" QU", "$1.00"}},
                  "NULL|NULL|NULL|NULL"},
        LabelCase{2, "3/7/2008", {{"EX", "$25.50"}, {"PF", "$99.00"}}, "NULL|25.5|NULL|NULL"},
        LabelCase{2, "3/7/2008", {{"TE", "$12.35"}}, "NULL|NULL|NULL|247"},
        LabelCase{2, "3/7/2008", {{"SU", "$5.00"}, {"TE", ""}}, "NULL|NULL|NULL|NULL"},
        LabelCase{2, "3/7/2008", {{"SU", "$5.00"}, {"TE", "$x"}}, "NULL|NULL|NULL|5"},
        LabelCase{1, "3/5/2008", {{"QU", "$14.20"}, {"QU", "14.20.."}}, "14.2|NULL|NULL|NULL"},
        LabelCase{1, "3/5/2008", {{"QU", "-3.00"}}, "NULL|NULL|NULL|NULL"}),
    korvane::testing::NamedByItsWords());

// Place2 of 7..4 reads as 7.4 and Show3 of 2.20. as 2.2; the blank Show1 and every bet column stay
// NULL.
TEST_F(PayoutParserTest, Layout2ReadsThePlaceOf7Dot4AndDropsATrailingPoint) {
  const std::string text =
      block({"TA", layout2Line("1", "6.20", "3.80", ""), layout2Line("2", "", "7..4", "3.00"),
             layout2Line("3", "", "", "2.20.")});
  SavePayOuts(*db_, port_, contextFor(1, "3/5/2008"), text, kRace);
  EXPECT_EQ(payouts(), "6.2|3.8|NULL|7.4|3|2.2|NULL|NULL|NULL|NULL");
}

TEST_F(PayoutParserTest, Layout2ReadsOnlyTheWholeText7Dot4As740) {
  // "17..4" once became 17.40 by a replacement inside it; it does not read as an amount.
  for (const auto& [place, stored] :
       {std::pair{"17..4", "NULL"}, {"7..45", "NULL"}, {"7..4", "7.4"}, {"17.40", "17.4"}}) {
    // A second record for a race is ignored, so the row is cleared each pass or the first pass's
    // values would remain.
    sql().execute("DELETE FROM Payouts");
    const std::string text = block(
        {"TA", layout2Line("1", "6.20", "3.80", ""), layout2Line("2", "", place, "3.00"), "3 X"});
    SavePayOuts(*db_, port_, contextFor(1, "3/5/2008"), text, kRace);
    EXPECT_EQ(payouts(), std::string("6.2|3.8|NULL|") + stored + "|3|NULL|NULL|NULL|NULL|NULL")
        << place;
  }
}

TEST_F(PayoutParserTest, Layout2StoresNothingWithoutAWinnerAndItsPrices) {
  const std::string winner = layout2Line("1", "6.20", "3.80", "2.60");
  const std::string bet = layout2Bet("QU", "$9.00");
  // Each block lacks a usable winner line. In one, no line starts with 1 to 9. In another, the
  // winner is the last line. In a third, the first winner line has no prices though a full one
  // follows. In the last, the post is 0. Since nothing is stored, no clearing is needed between
  // passes.
  for (const std::string& text : {
           block({"TA", "A DOG", " 1 DOG   6.20", bet}),              // no line begins with 1 to 9
           "TA\r\n" + winner,                                         // the winner is the last line
           block({"TA", layout2Line("1", "", "", ""), winner, bet}),  // no win, place or show
           block({"TA", "0" + winner.substr(1), bet}),
       }) {
    SavePayOuts(*db_, port_, contextFor(1, "3/5/2008"), text, kRace);
    EXPECT_EQ(payouts(), "none") << text;
  }
}

// Layout 3 payoff line: win 27-36, place 42-51, show from 58; bet amounts from col 52.
std::string layout3Line(std::string_view win, std::string_view place, std::string_view show) {
  return row({{4, "1"}, {6, "A DOG"}, {27, win}, {42, place}, {58, show}});
}

struct SuperCase {
  std::vector<std::string> lines;  // from the fourth line after the payoff line
  std::string stored;              // Quin|Perf|Tri|Super
  friend std::ostream& operator<<(std::ostream& out, const SuperCase& c) {
    for (const std::string& line : c.lines) out << "[" << line << "]";
    return out;
  }
};

class PayoutLayout3Test : public PayoutParserTest,
                          public ::testing::WithParamInterface<SuperCase> {};

TEST_P(PayoutLayout3Test, ReadsTheSixBetLines) {
  const SuperCase& c = GetParam();
  std::string text = block({"4    03/05/2008    550  GRADE TD", "A DOG", "   Off",
                            layout3Line("$5.60", "$3.20", "$2.40"),
                            layout3Line("", "$4.80", "$3.00"), layout3Line("", "", "$2.80")});
  for (const std::string& line : c.lines) text += line + "\r\n";
  SavePayOuts(*db_, port_, contextFor(3, "3/5/2008"), text, kRace);
  EXPECT_EQ(payouts("Quin, Perf, Tri, Super"), c.stored);
}

std::string bet3(std::string_view label, std::string_view amount) {
  return row({{4, label}, {52, amount}});
}

// A $0.10 Superfecta multiplies by 20, 123.45 giving 2469, and a $1 one by 2, 60 giving 120. A
// lone $ stores 0. An unpriced label at column 1 with its amount at column 52 stores 75, and a
// later unreadable line keeps it; the same label at column 4 stores 0. Quinella, Exacta and
// Trifecta fill Quin, Perf and Tri. Pick and Daily Double lines store nothing, and a seventh bet
// line is not read.
INSTANTIATE_TEST_SUITE_P(
    Bets, PayoutLayout3Test,
    ::testing::Values(SuperCase{{bet3("$0.10 Superfecta 3-6-1-5", "$123.45")}, "0|0|0|2469"},
                      SuperCase{{bet3("$1 Superfecta 3-6-1-5", "$60.00")}, "0|0|0|120"},
                      SuperCase{{bet3("$1 Superfecta 3-6-1-5", "$")}, "0|0|0|0"},
                      SuperCase{{"Superfecta 3-6-1-5" + std::string(33, ' ') + "$75.00",
                                 bet3("$0.10 Superfecta", "$abc")},
                                "0|0|0|75"},
                      SuperCase{{bet3("Superfecta 3-6-1-5", "$75.00")}, "0|0|0|0"},
                      SuperCase{{bet3("Quinella 3-6", "$18.60"), bet3("Exacta 3-6", "$1,034.20"),
                                 bet3("Trifecta 3-6-1", "$88.40"), bet3("Pick 3", "$1.00"),
                                 bet3("Daily Double", "$1.00"), bet3("Pick 4", "$1.00"),
                                 bet3("Quinella 3-6", "$99.00")},
                                "18.6|1034.2|88.4|0"},
                      SuperCase{
                          {bet3("Quinella Exacta", "$5.00"), bet3("Twin Trifecta", "$500.00")},
                          "5|0|500|0"}),
    korvane::testing::NamedByItsWords());

TEST_F(PayoutParserTest, AnEmptyBlockStoresNothingInAnyLayout) {
  for (const auto& [track, calendar] : {std::pair{0, "3/5/2008"}, std::pair{1, "3/5/2008"},
                                        std::pair{2, "3/7/2008"}, std::pair{3, "3/5/2008"}}) {
    for (const std::string& text : {std::string(), std::string("\r\n"), std::string(" \t\n\n")}) {
      SavePayOuts(*db_, port_, contextFor(track, calendar), text, kRace);
      EXPECT_EQ(payouts(), "none") << "track " << track << " '" << text << "'";
    }
  }
}

// Prices without a dollar sign still write a row, with every column 0 rather than NULL.
TEST_F(PayoutParserTest, Layout3ChartWithoutDollarsStoresZeros) {
  SavePayOuts(*db_, port_, contextFor(3, "3/5/2008"), block({"1 03/05/2008", "A DOG", " 5.60"}),
              kRace);
  EXPECT_EQ(payouts(), "0|0|0|0|0|0|0|0|0|0");
}

// Only the first record for a race is kept. A later save with other prices, even one read as
// layout 2, leaves it unchanged and raises no message.
TEST_F(PayoutParserTest, ASecondRecordForARaceIsIgnored) {
  const ChartContext gulfPark = contextFor(3, "3/5/2008");
  SavePayOuts(*db_, port_, gulfPark, block({layout3Line("$5.60", "", "")}), kRace);
  SavePayOuts(*db_, port_, gulfPark, block({layout3Line("$9.99", "", "")}), kRace);
  SavePayOuts(*db_, port_, contextFor(1, "3/5/2008"),
              block({"TA", layout2Line("1", "9.99", "", ""), ""}), kRace);
  EXPECT_EQ(payouts("Win1"), "5.6");
  EXPECT_EQ(sql().query("SELECT count(*) FROM Payouts").scalar(), "1");
  EXPECT_TRUE(port_.messages.empty());
  // The recordset is left ready for the next race.
  SavePayOuts(*db_, port_, gulfPark, block({layout3Line("$1.00", "", "")}), kRace + 1);
  EXPECT_EQ(sql().query("SELECT count(*) FROM Payouts").scalar(), "2");
}

}  // namespace
}  // namespace korvane::testing
