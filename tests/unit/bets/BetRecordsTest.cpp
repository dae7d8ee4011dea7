/*
 * Tests the saving and bookkeeping of bets against the fixture's database and the scripted
 * FakeUserPort. The port records each prompt, question and message, and replays the queued inputs
 * and answers. SaveBet checks the stake, then the amount won. It asks "Won or Lost" only when the
 * amount won is "0", then asks for confirmation, then stores the row and reports it. Each row's
 * bankroll is the previous row's bankroll minus the stake plus the return. UpdateBankroll
 * overwrites the newest row, RecomputeBankrolls and ResetBankroll rebuild every row from the
 * stakes and returns, and ClearBets removes every row, the opening row included.
 */
#include <gtest/gtest.h>

#include "core/bets/BetRecords.h"
#include "unit/TrackDbFixture.h"

namespace korvane::testing {
namespace {

class BetRecordsTest : public TrackDbFixture {
 protected:
  // Picks, date, time and race are fixed, so the stored row is predictable apart from kind, stake
  // and return.
  static BetEntry bet(int kind, const std::string& amount, const std::string& won) {
    BetEntry b;
    b.kind = kind;
    b.amount = amount;
    b.amountWon = won;
    b.picks = {"3", "5", "2", "1"};
    b.date = "3/05/2008";
    b.timeOfDay = "Evening";
    b.raceNumber = "4";
    return b;
  }

  // The stored bankroll of every row, oldest first.
  std::vector<double> bankrolls() {
    std::vector<double> out;
    // Ordering by BetID gives entry order, with the opening row, ID 0, first.
    const QueryResult rows = sql().query("SELECT Bankroll FROM Bets ORDER BY BetID");
    // The column holds dollars, not cents, so it is read back as a double.
    for (std::size_t r = 0; r < rows.rowCount(); ++r) out.push_back(std::stod(rows.text(r, 0)));
    return out;
  }

  std::string betCount() { return sql().query("SELECT Count(*) FROM Bets").scalar(); }
};

TEST_F(BetRecordsTest, FirstSaveOnAFreshDatabaseGoesThroughBothQuestions) {
  EXPECT_EQ(BankrollText(ShowBankroll(*db_), std::locale::classic()), "Bankroll = $0.00");
  EXPECT_EQ(BetTotalText(ShowBankroll(*db_)), "Bet ROI = N/A");  // the opening row staked 0

  BetEntry win = bet(0, "$2", "0");
  // No input is scripted for the prompt, and the amount stored comes out as its default of 0.
  EXPECT_EQ(SaveBet(*db_, port_, win), SaveOutcome::Saved);

  ASSERT_EQ(port_.prompts.size(), 1u);
  EXPECT_EQ(port_.prompts[0].prompt,
            "Confirm you did not win by entering zero; else enter amount won here.");
  EXPECT_EQ(port_.prompts[0].title, "Won or Lost");
  EXPECT_EQ(port_.prompts[0].defaultText, "0");
  ASSERT_EQ(port_.asks.size(), 1u);
  // The confirmation shows the bet as BetText writes it, followed by the amount won with a dollar
  // sign.
  EXPECT_EQ(port_.asks[0].text, "Add following bet to database?\n\n$2 to Win 3; Win Amount: $0");
  EXPECT_EQ(port_.asks[0].buttons, Buttons::YesNo);
  EXPECT_EQ(port_.messageTexts(), std::vector<std::string>{"Bet added to database."});

  const QueryResult row = sql().query("SELECT * FROM Bets WHERE BetID > 0");
  ASSERT_EQ(row.rowCount(), 1u);
  EXPECT_EQ(row.text(0, "BetAmount"), "2");
  EXPECT_EQ(row.text(0, "BetTypeID"), "0");
  EXPECT_EQ(
      row.text(0, "Pick1") + row.text(0, "Pick2") + row.text(0, "Pick3") + row.text(0, "Pick4"),
      "3521");
  EXPECT_EQ(row.text(0, "WonAmount"), "0");
  EXPECT_EQ(row.text(0, "TimeofDay"), "Evening");
  EXPECT_EQ(row.text(0, "Date"), "3/05/2008");
  EXPECT_EQ(row.text(0, "RaceNumber"), "4");
  // The result is 0 - 2 + 0. The stored figure is in whole dollars, not cents.
  EXPECT_EQ(row.text(0, "Bankroll"), "-2");

  const BankrollFigures figures = ShowBankroll(*db_);
  EXPECT_EQ(BankrollText(figures, std::locale::classic()), "Bankroll = -$2.00");
  // -2 on 2 staked is -100%.
  EXPECT_EQ(BetTotalText(figures), "Bet ROI = -100.0%");
}

TEST_F(BetRecordsTest, TheWonOrLostAnswerIsWhatIsStored) {
  // The answer replaces the "0" typed in the box.
  port_.inputs = {"12.40"};
  BetEntry place = bet(1, "$5", "0");
  ASSERT_EQ(SaveBet(*db_, port_, place), SaveOutcome::Saved);
  EXPECT_EQ(port_.asks[0].text,
            "Add following bet to database?\n\n$5 to Place 3; Win Amount: $12.40");
  EXPECT_EQ(sql().query("SELECT WonAmount FROM Bets WHERE BetID > 0").scalar(), "12.4");
  // The bankroll is 0 - 5 + 12.40.
  EXPECT_EQ(bankrolls(), (std::vector<double>{0, 7.4}));

  // Any other amount won is taken as typed, without the question.
  BetEntry show = bet(2, "$5", "3.20");
  ASSERT_EQ(SaveBet(*db_, port_, show), SaveOutcome::Saved);
  EXPECT_EQ(port_.prompts.size(), 1u);
  // 7.4 - 5 + 3.20 = 5.6.
  EXPECT_EQ(bankrolls(), (std::vector<double>{0, 7.4, 5.6}));
  // 15.60 returned on 10 staked across both bets is a profit of 5.60, which is 56%.
  EXPECT_EQ(BetTotalText(ShowBankroll(*db_)), "Bet ROI = 56.0%");
}

// The checks run in a fixed order: the stake first, then the box's amount won, then the "Won or
// Lost" answer when the box held "0". The first failure is reported, the callback receives the box
// to return to, and SaveBet gives Failed before any confirmation is asked. Text made only of
// digits and points but holding several points gets the "not an amount" message. Text with other
// characters gets the short "Invalid data" message. Cancelling the prompt declines the save
// without any message.
TEST_F(BetRecordsTest, AFaultyBoxIsToldByItsNameBeforeAnyQuestionAndNothingIsStored) {
  const auto notWhole = [](const std::string& typed) {
    return "Amount Bet must be a whole number of dollars, such as $2 or 10; \"" + typed +
           "\" is not.  The bet has not been saved.";
  };
  const auto notAmount = [](const std::string& typed) {
    return "Amount Won must be an amount of money, such as 12.40; \"" + typed +
           "\" is not.  The bet has not been saved.";
  };
  const std::string emptyWon =
      "Amount Won is empty.  Enter what the bet returned, or 0 if it lost.  The bet has not been "
      "saved.";
  struct Case {
    const char* name;
    std::string amount;
    std::string won;
    std::optional<std::string> wonOrLost;  // the input box's answer, nullopt = Cancel
    std::vector<std::string> told;
    std::optional<BetBox> refused;  // the box the window is sent back to
    std::size_t prompted;           // "Won or Lost" boxes shown
    SaveOutcome outcome;
  };
  const std::vector<Case> cases = {
      {"amount not a number",
       "abc",
       "1",
       "",
       {notWhole("abc")},
       BetBox::AmountBet,
       0,
       SaveOutcome::Failed},
      {"cents in the stake",
       "$2.50",
       "1",
       "",
       {notWhole("$2.50")},
       BetBox::AmountBet,
       0,
       SaveOutcome::Failed},
      {"empty stake", "", "1", "", {notWhole("")}, BetBox::AmountBet, 0, SaveOutcome::Failed},
      {"stake checked before the zero is confirmed",
       "abc",
       "0",
       "",
       {notWhole("abc")},
       BetBox::AmountBet,
       0,
       SaveOutcome::Failed},
      {"several points",
       "$2",
       "1.2.3",
       "",
       {notAmount("1.2.3")},
       BetBox::AmountWon,
       0,
       SaveOutcome::Failed},
      {"empty amount won", "$2", "", "", {emptyWon}, BetBox::AmountWon, 0, SaveOutcome::Failed},
      {"empty answer to Won or Lost",
       "$2",
       "0",
       "",
       {emptyWon},
       BetBox::AmountWon,
       1,
       SaveOutcome::Failed},
      {"several points in the answer",
       "$2",
       "0",
       "4.5.6",
       {notAmount("4.5.6")},
       BetBox::AmountWon,
       1,
       SaveOutcome::Failed},
      {"letters in the answer",
       "$2",
       "0",
       "a12",
       {"Invalid data in Amount Won"},
       BetBox::AmountWon,
       1,
       SaveOutcome::Failed},
      {"Won or Lost cancelled",
       "$2",
       "0",
       std::nullopt,
       {},
       std::nullopt,
       1,
       SaveOutcome::Declined},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh port per case makes the prompt and message counts start from zero.
    port_ = FakeUserPort();
    port_.inputs = {c.wonOrLost};
    std::optional<BetBox> refused;
    BetEntry entry = bet(0, c.amount, c.won);
    EXPECT_EQ(SaveBet(*db_, port_, entry, {}, [&](BetBox box) { refused = box; }), c.outcome);
    EXPECT_EQ(port_.messageTexts(), c.told);
    EXPECT_EQ(refused, c.refused);
    EXPECT_EQ(port_.prompts.size(), c.prompted);
    EXPECT_TRUE(port_.asks.empty());  // never asked to confirm a bet that cannot be stored
    // Only the opening row remains.
    EXPECT_EQ(betCount(), "1");
  }
  // Declined at the question: nothing stored, nothing told.
  port_ = FakeUserPort();
  port_.answers = {Answer::No};
  // The amount won is not "0", so the prompt is skipped and the No answer goes to the
  // confirmation.
  BetEntry declined = bet(0, "$2", "1");
  EXPECT_EQ(SaveBet(*db_, port_, declined), SaveOutcome::Declined);
  EXPECT_TRUE(port_.messages.empty());
  EXPECT_EQ(betCount(), "1");
  // A race key the fields cannot hold fails the same way, and the next save still works.
  BetEntry noRace = bet(0, "$2", "1");
  noRace.raceNumber = "";
  // An empty race number makes AddBet throw DbError without leaving a row.
  EXPECT_THROW(AddBet(*db_, noRace), DbError);
  EXPECT_EQ(betCount(), "1");
  AddBet(*db_, bet(0, "$2", "1"));
  // The next save computes 0 - 2 + 1, so the bankroll is unaffected by the failed save.
  EXPECT_EQ(bankrolls(), (std::vector<double>{0, -1}));
}

TEST_F(BetRecordsTest, UpdateBankrollSetsOnlyTheNewestRowAndLaterBetsGoOnFromIt) {
  AddBet(*db_, bet(0, "$2", "0"));
  port_.inputs = {"500"};
  int refreshed = 0;
  // The refresh callback runs before the confirmation message is shown.
  EXPECT_TRUE(UpdateBankroll(*db_, port_, [&] {
    ++refreshed;
    EXPECT_TRUE(port_.messages.empty());  // the figures first, then the message
  }));
  EXPECT_EQ(refreshed, 1);
  EXPECT_EQ(port_.prompts[0].prompt, "Enter your current bankroll");
  EXPECT_EQ(port_.prompts[0].title, "Bankroll Adjust");
  EXPECT_EQ(port_.prompts[0].defaultText, "");
  EXPECT_EQ(port_.messageTexts(), std::vector<std::string>{"Your Bankroll has been updated!"});
  // Only the newest row changes. The opening row keeps 0.
  EXPECT_EQ(bankrolls(), (std::vector<double>{0, 500}));

  AddBet(*db_, bet(0, "$2", "0"));
  // The next bet continues from the typed figure: 500 - 2.
  EXPECT_EQ(bankrolls(), (std::vector<double>{0, 500, 498}));

  // Cancel, an empty answer and an answer that is no amount leave it as it was.
  port_ = FakeUserPort();
  // Each call takes one queued input: Cancel, empty, then text that does not parse.
  port_.inputs = {std::nullopt, "", "lots"};
  EXPECT_FALSE(UpdateBankroll(*db_, port_));
  EXPECT_FALSE(UpdateBankroll(*db_, port_));
  EXPECT_FALSE(UpdateBankroll(*db_, port_));
  // Only the unparsable answer is reported; Cancel and the empty answer return false without a
  // message.
  EXPECT_EQ(port_.messageTexts(), std::vector<std::string>{NotAnAmountMessage("lots")});
  EXPECT_EQ(bankrolls(), (std::vector<double>{0, 500, 498}));

  // Without any row there is nothing to ask: the figures are refreshed and the person told.
  ClearBets(*db_);
  port_ = FakeUserPort();
  // With no row to overwrite, the call still reports success.
  EXPECT_TRUE(UpdateBankroll(*db_, port_));
  EXPECT_TRUE(port_.prompts.empty());
  EXPECT_EQ(port_.messageTexts(), std::vector<std::string>{"Your Bankroll has been updated!"});
}

TEST_F(BetRecordsTest, ResetRecomputesEveryBankrollDiscardingManualChanges) {
  AddBet(*db_, bet(0, "$2", "0"));
  AddBet(*db_, bet(0, "$2", "7.2"));
  sql().execute("UPDATE Bets SET Bankroll = 999");
  ResetBankroll(*db_, port_);
  // Every row is rebuilt from the stakes and returns alone: 0, 0 - 2, then -2 - 2 + 7.2. Every 999
  // is overwritten, the opening row's included.
  EXPECT_EQ(bankrolls(), (std::vector<double>{0, -2, 3.2}));
  EXPECT_EQ(port_.messageTexts(), std::vector<std::string>{"Bankroll has been reset."});
}

TEST_F(BetRecordsTest, ResetAsksFirstOnlyWhenABankrollTypedByHandWouldBeLost) {
  const std::string question =
      "Your bankroll was set by hand (Update Bankroll).  Reset Bankroll recomputes it from your "
      "bets alone, and the amount you entered will be lost.  Reset the bankroll?";
  // Bankrolls as the saves left them: nothing to lose, no question.
  EXPECT_FALSE(BankrollSetByHand(*db_));
  AddBet(*db_, bet(0, "$2", "0"));
  AddBet(*db_, bet(0, "$2", "7.2"));
  EXPECT_FALSE(BankrollSetByHand(*db_));
  EXPECT_TRUE(ConfirmResetBankroll(*db_, port_));
  EXPECT_TRUE(port_.asks.empty());

  // One typed by hand, newest or older: asked, with No as the default; No keeps it.
  for (const char* row : {"(SELECT Max(BetID) FROM Bets)", "(SELECT Min(BetID) FROM Bets)"}) {
    SCOPED_TRACE(row);
    sql().execute(std::string("UPDATE Bets SET Bankroll = 500 WHERE BetID = ") + row);
    EXPECT_TRUE(BankrollSetByHand(*db_));
    port_ = FakeUserPort();
    port_.answers = {Answer::No};
    // Declining returns false and leaves the hand-set figure in place.
    EXPECT_FALSE(ConfirmResetBankroll(*db_, port_));
    ASSERT_EQ(port_.asks.size(), 1u);
    EXPECT_EQ(port_.asks[0].text, question);
    EXPECT_EQ(port_.asks[0].buttons, Buttons::YesNo);
    EXPECT_TRUE(port_.asks[0].defaultNo);
    port_.answers = {Answer::Yes};
    EXPECT_TRUE(ConfirmResetBankroll(*db_, port_));
    // Confirming only answers the question; the rows change only when RecomputeBankrolls runs.
    // That call also restores the figures before the next pass of the loop.
    RecomputeBankrolls(*db_);
    EXPECT_EQ(bankrolls(), (std::vector<double>{0, -2, 3.2}));
  }
}

TEST_F(BetRecordsTest, ClearingRemovesTheOpeningRowTooAndTheNextBetStartsFromZero) {
  AddBet(*db_, bet(0, "$2", "0"));
  port_.answers = {Answer::No};
  // Confirming only asks. The rows go only when ClearBets is called, and the report is a separate
  // call.
  EXPECT_FALSE(ConfirmClearBets(port_));
  EXPECT_EQ(port_.asks[0].text,
            "Are you sure you want to clear the bet database?  Your past betting information "
            "cannot be retrieved!");
  EXPECT_EQ(port_.asks[0].icon, Icon::Critical);
  EXPECT_TRUE(port_.asks[0].defaultNo);  // Enter keeps the bets

  ClearBets(*db_);
  ReportBetsCleared(port_);
  EXPECT_EQ(port_.messages.back().text, "Your bet database has been cleared.");
  EXPECT_EQ(port_.messages.back().icon, Icon::Critical);
  const BankrollFigures empty = ShowBankroll(*db_);
  // With no rows left there is no bankroll to show, unlike the fresh database whose opening row
  // shows $0.00.
  EXPECT_EQ(BankrollText(empty), "Bankroll = N/A");
  EXPECT_EQ(BetTotalText(empty), "Bet ROI = N/A");

  AddBet(*db_, bet(3, "$2", "14.80"));
  // With no opening row, the first bet starts from zero and is the only row: 0 - 2 + 14.80.
  EXPECT_EQ(bankrolls(), (std::vector<double>{12.8}));
}

// 1000 returns of 210 cents sum exactly to 210000 and the stakes to 200000, leaving 10000 cents.
// ROI is 10000 / 200000 = 5%.
TEST_F(BetRecordsTest, AThousandReturnsOf210AddUpToTheCent) {
  sql().execute("DELETE * FROM Bets");
  for (int i = 0; i < 1000; ++i) AddBet(*db_, bet(0, "$2", "2.10"));
  const BankrollFigures figures = ShowBankroll(*db_);
  EXPECT_EQ(figures.won, 210000);
  EXPECT_EQ(figures.staked, 200000);
  EXPECT_EQ(*figures.bankroll, 10000);
  EXPECT_EQ(bankrolls().back(), 100.0);  // stored exactly, not 99.99999
  RecomputeBankrolls(*db_);
  EXPECT_EQ(bankrolls().back(), 100.0);
  EXPECT_EQ(BetTotalText(figures), "Bet ROI = 5.0%");
}

TEST(AmountWonTest, OnlyDigitsAndPointsPass) {
  // This check looks only at the characters. An empty text or one with several points passes here
  // and is caught by the later checks shown in the table above.
  for (const char* good : {"", "0", "12.40", "1.2.3", "."}) EXPECT_TRUE(AmountWonValid(good));
  for (const char* bad : {"a12", "-5", "1,000", "$3", " 4"}) EXPECT_FALSE(AmountWonValid(bad));
}

}  // namespace
}  // namespace korvane::testing
