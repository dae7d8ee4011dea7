// The bet window and the bet analysis window, opened from the main window's Betting menu over
// a card downloaded from a hand-made Derby Lane program (race 1 has three dogs).
#include <QAbstractAxis>
#include <QAction>
#include <QChart>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <fstream>
#include <iterator>

#include "HelpViewerProbe.h"
#include "MainWindowTest.h"
#include "core/bets/BetRecords.h"
#include "core/handicap/EntriesUrl.h"
#include "core/handicap/RaceProgram.h"
#include "support/Controls.h"
#include "ui/BankrollChart.h"
#include "ui/DownloadFrame.h"
#include "ui/RaceCardView.h"
#include "ui/StatsChart.h"
#include "ui/StatsGrid.h"
#include "ui/frmAddBet.h"
#include "ui/frmBetAnalysis.h"

namespace korvane::testing {
namespace {

const CalendarDate kCardDate{2008, 3, 5};

std::string text(const QLabel* label) {
  return label->text().toStdString();
}

class BetWindowsTest : public MainWindowTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(startUpWith(0));
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    std::ifstream page(
        std::filesystem::path(KORVANE_FIXTURES_DIR) / "entries" / "derby_lane_evening.htm",
        std::ios::binary);
    site.pages[EntriesPath(kDerbyLane, kCardDate, CardTime::Evening)] = {
        std::istreambuf_iterator<char>(page), std::istreambuf_iterator<char>()};
    // A database in use holds past races (with none at all, the race key lookup fails).
    session.db->dbTrack->execute(
        "INSERT INTO Races (Date, RaceNumber, Length, Grade, TimeofDay) VALUES ('3/01/2008', 1, "
        "550, 'C', 'Evening')");
  }

  void downloadCard() {
    window->fraDownload->setDate(kCardDate);
    window->fraDownload->optTOD[1]->click();
    QTest::mouseClick(window->fraDownload->cmdDownload, Qt::LeftButton);
    ASSERT_TRUE(window->raceCard->isCardShown());
    port.boxes.clear();
  }

  frmAddBet* openBetWindow() {
    window->mnuAddBet->trigger();
    return window->findChild<frmAddBet*>(QStringLiteral("frmAddBet"));
  }

  std::string pick(frmAddBet* bets, int list) {
    const QListWidgetItem* item =
        control<QListWidget>(*bets, QStringLiteral("lstPicks%1").arg(list))->currentItem();
    return item && item->isSelected() ? item->text().toStdString() : "";
  }

  std::string betsTable(const char* columns) {
    const QueryResult rows =
        session.db->dbTrack->query(std::string("SELECT ") + columns + " FROM Bets ORDER BY BetID");
    std::string out;
    for (std::size_t r = 0; r < rows.rowCount(); ++r) {
      for (std::size_t c = 0; c < rows.columnCount(); ++c) out += (c ? "," : "") + rows.text(r, c);
      out += "\n";
    }
    return out;
  }
};

TEST_F(BetWindowsTest, BetWindowFromTheCardSavesABetThroughBothQuestions) {
  EXPECT_FALSE(window->mnuAddBet->isEnabled());  // no card yet
  downloadCard();
  ASSERT_TRUE(window->mnuAddBet->isEnabled());
  frmAddBet* bets = openBetWindow();
  ASSERT_NE(bets, nullptr);
  EXPECT_TRUE(bets->isVisible());
  EXPECT_EQ(bets->windowTitle().toStdString(), "Add Bet - Derby Lane - Korvane 1.1");
  EXPECT_FALSE(bets->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_FALSE(bets->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_EQ(bets->minimumSize(), bets->maximumSize());

  // The picks are the card's posts in rating order; the card has three dogs only.
  const RaceCard& card = window->raceCard->card();
  ASSERT_EQ(card.dogCount(), 3u);
  for (int k = 0; k < 3; ++k)
    EXPECT_EQ(pick(bets, k), card.cell(std::size_t(k) + 1, RaceCard::Post)) << k;
  EXPECT_EQ(pick(bets, 3), "");
  const std::string top = card.cell(1, RaceCard::Post);

  // The race key of the race shown; defaults "Place" and "$10".
  const RaceProgram& program = window->program();
  EXPECT_EQ(text(control<QLabel>(*bets, "lblDate")), program.CardDate);
  EXPECT_EQ(text(control<QLabel>(*bets, "lblTimeofDay")), "Evening");
  EXPECT_EQ(text(control<QLabel>(*bets, "lblRaceNumber")), "1");
  EXPECT_TRUE(control<QRadioButton>(*bets, "optBetType1")->isChecked());
  auto* amount = control<QComboBox>(*bets, "cboAmount");
  EXPECT_EQ(amount->count(), 14);
  EXPECT_EQ(amount->currentText().toStdString(), "$10");
  auto* betText = control<QLabel>(*bets, "lblBet");
  EXPECT_EQ(text(betText), "$10 to Place " + top);
  // The opening row of a fresh database: a bankroll of 0, nothing staked.
  EXPECT_EQ(text(control<QLabel>(*bets, "lblBankRoll")), "Bankroll = " + CurrencyText(0));
  EXPECT_EQ(text(control<QLabel>(*bets, "lblBetTotal")), "Bet ROI = N/A");
  EXPECT_TRUE(control<QAction>(*bets, "mnuUpdateBankroll")->isEnabled());

  // Win selects $5; $1 from the list turns into $2.
  control<QRadioButton>(*bets, "optBetType0")->click();
  EXPECT_EQ(amount->currentText().toStdString(), "$5");
  amount->setCurrentIndex(0);
  emit amount->activated(0);
  EXPECT_EQ(amount->currentText().toStdString(), "$2");
  EXPECT_EQ(text(betText), "$2 to Win " + top);
  // A Trifecta Box keeps the amount, and may go at $1.
  control<QRadioButton>(*bets, "optBetType7")->click();
  amount->setCurrentIndex(0);
  emit amount->activated(0);
  EXPECT_EQ(text(betText), "$1 Trifecta Box " + pick(bets, 0) + pick(bets, 1) + pick(bets, 2) +
                               "/" + pick(bets, 0) + pick(bets, 1) + pick(bets, 2) + "/" +
                               pick(bets, 0) + pick(bets, 1) + pick(bets, 2));
  control<QRadioButton>(*bets, "optBetType0")->click();
  EXPECT_EQ(text(betText), "$5 to Win " + top);
  amount->setCurrentIndex(1);
  emit amount->activated(1);

  // Saved with amount won 0: "Won or Lost" first, then the confirmation.
  port.inputs = {"0"};
  port.answers = {Answer::Yes};
  QTest::mouseClick(control<QPushButton>(*bets, "cmdSaveBet"), Qt::LeftButton);
  ASSERT_EQ(port.prompts.size(), 1u);
  EXPECT_EQ(port.prompts[0].title, "Won or Lost");
  EXPECT_EQ(port.boxTexts(),
            (std::vector<std::string>{
                "Add following bet to database?\n\n$2 to Win " + top + "; Win Amount: $0",
                "Bet added to database."}));
  EXPECT_EQ(betsTable("BetAmount, BetTypeID, Pick1, Pick4, WonAmount, TimeofDay, Date, "
                      "RaceNumber, Bankroll"),
            "0,0,0,0,0,Afternoon,1/1/2000,0,0\n2,0," + top + ",0,0,Evening," + program.CardDate +
                ",1,-2\n");
  EXPECT_EQ(text(control<QLabel>(*bets, "lblBankRoll")), "Bankroll = " + CurrencyText(-200));
  EXPECT_EQ(text(control<QLabel>(*bets, "lblBetTotal")), "Bet ROI = -100.0%");
  EXPECT_EQ(control<QLineEdit>(*bets, "txtAmountWon")->text().toStdString(), "0");

  // A second use of the menu on race 2 brings the same window forward with the new race key,
  // keeping the picks.
  const std::string firstPick = pick(bets, 0);
  QTest::mouseClick(window->raceCard->cmdNext, Qt::LeftButton);
  EXPECT_EQ(openBetWindow(), bets);
  EXPECT_EQ(text(control<QLabel>(*bets, "lblRaceNumber")), "2");
  EXPECT_EQ(pick(bets, 0), firstPick);
  EXPECT_EQ(window->findChildren<frmAddBet*>().size(), 1);
}

TEST_F(BetWindowsTest, NoBetIsStoredOrClearedWhileADownloadRunsOnTheDatabase) {
  downloadCard();
  frmAddBet* bets = openBetWindow();
  ASSERT_NE(bets, nullptr);
  control<QLineEdit>(*bets, "txtAmountWon")->setText(QStringLiteral("4"));
  std::vector<std::string> told;
  site.duringFetch = [&](const std::string&) {
    QTest::mouseClick(control<QPushButton>(*bets, "cmdSaveBet"), Qt::LeftButton);
    control<QAction>(*bets, "mnuResetBankroll")->trigger();
    window->mnuClearBets->trigger();
    told = port.boxTexts();
  };
  QTest::mouseClick(window->fraDownload->cmdDownload, Qt::LeftButton);
  const std::string busy =
      "The database is busy (Download entries).  Try again when it has finished; nothing was "
      "changed.";
  EXPECT_EQ(told, (std::vector<std::string>{busy, busy, busy}));
  EXPECT_EQ(betsTable("Count(*)"), "1\n");
  // Once the download has ended the same save goes through.
  site.duringFetch = nullptr;
  QTest::mouseClick(control<QPushButton>(*bets, "cmdSaveBet"), Qt::LeftButton);
  EXPECT_EQ(betsTable("Count(*)"), "2\n");
}

TEST_F(BetWindowsTest, AmountWonTakesOnlyDigitsAndPoints) {
  downloadCard();
  frmAddBet* bets = openBetWindow();
  ASSERT_NE(bets, nullptr);
  auto* won = control<QLineEdit>(*bets, "txtAmountWon");
  won->clear();
  won->insert(QStringLiteral("a12"));  // pasted
  EXPECT_EQ(port.boxTexts(), std::vector<std::string>{"Invalid data in Amount Won"});
  EXPECT_EQ(won->text().toStdString(), "");

  // Saved with a return typed in: no "Won or Lost" question; a refusal stores nothing.
  port.boxes.clear();
  QTest::keyClicks(won, "12.40");
  port.answers = {Answer::No};
  QTest::mouseClick(control<QPushButton>(*bets, "cmdSaveBet"), Qt::LeftButton);
  EXPECT_TRUE(port.prompts.empty());
  ASSERT_EQ(port.boxes.size(), 1u);
  EXPECT_EQ(port.boxes[0].buttons, Buttons::YesNo);
  EXPECT_EQ(betsTable("Count(*)"), "1\n");

  // The answer of the Won or Lost box goes through the same check before the bet is confirmed.
  port.boxes.clear();
  won->setText(QStringLiteral("0"));
  port.inputs = {"x"};
  port.answers = {Answer::Yes};
  QTest::mouseClick(control<QPushButton>(*bets, "cmdSaveBet"), Qt::LeftButton);
  EXPECT_EQ(port.boxTexts(), (std::vector<std::string>{"Invalid data in Amount Won"}));
  EXPECT_EQ(betsTable("Count(*)"), "1\n");
}

// A box that cannot be stored is named before any question, and the focus goes back to it.
TEST_F(BetWindowsTest, AFaultyAmountIsNamedAndFocusedBeforeAnyQuestion) {
  downloadCard();
  frmAddBet* bets = openBetWindow();
  ASSERT_NE(bets, nullptr);
  bets->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(bets));
  auto* amount = control<QComboBox>(*bets, "cboAmount");
  auto* won = control<QLineEdit>(*bets, "txtAmountWon");
  struct Case {
    const char* amount;
    const char* won;
    const char* namedBox;
    QWidget* focused;
  };
  const Case cases[] = {
      {"abc", "4", "Amount Bet", amount},
      {"$2.50", "0", "Amount Bet", amount},
      {"$2", "1.2.3", "Amount Won", won},
      {"$2", "", "Amount Won", won},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.amount) + " / " + c.won);
    amount->setEditText(QString::fromLatin1(c.amount));
    won->setText(QString::fromLatin1(c.won));
    control<QPushButton>(*bets, "cmdSaveBet")->setFocus();
    port.boxes.clear();
    port.prompts.clear();
    QTest::mouseClick(control<QPushButton>(*bets, "cmdSaveBet"), Qt::LeftButton);
    ASSERT_EQ(port.boxes.size(), 1u);
    EXPECT_TRUE(port.boxes[0].text.starts_with(c.namedBox)) << port.boxes[0].text;
    EXPECT_TRUE(port.prompts.empty());
    // The window's focus (an editable combo box gives it to its line edit).
    QWidget* focus = bets->focusWidget();
    EXPECT_TRUE(focus == c.focused || c.focused->isAncestorOf(focus));
    EXPECT_EQ(betsTable("Count(*)"), "1\n");
  }
}

TEST_F(BetWindowsTest, ClearingTheBetsAndTheBankrollMenus) {
  downloadCard();
  // Clear Bet Database: the question, then the deletion and its message.
  port.answers = {Answer::No};
  window->mnuClearBets->trigger();
  EXPECT_EQ(betsTable("Count(*)"), "1\n");
  window->mnuClearBets->trigger();
  EXPECT_EQ(port.boxTexts(),
            (std::vector<std::string>{"Are you sure you want to clear the bet database?  Your "
                                      "past betting information cannot be retrieved!",
                                      "Are you sure you want to clear the bet database?  Your "
                                      "past betting information cannot be retrieved!",
                                      "Your bet database has been cleared."}));
  EXPECT_EQ(port.boxes[2].icon, Icon::Critical);
  EXPECT_TRUE(port.boxes[0].defaultNo);  // Enter keeps the bets
  EXPECT_EQ(betsTable("Count(*)"), "0\n");

  frmAddBet* bets = openBetWindow();
  ASSERT_NE(bets, nullptr);
  auto* update = control<QAction>(*bets, "mnuUpdateBankroll");
  EXPECT_FALSE(update->isEnabled());
  EXPECT_EQ(text(control<QLabel>(*bets, "lblBankRoll")), "Bankroll = N/A");
  EXPECT_EQ(text(control<QLabel>(*bets, "lblBetTotal")), "Bet ROI = N/A");

  control<QLineEdit>(*bets, "txtAmountWon")->setText(QStringLiteral("7.20"));
  port.boxes.clear();
  QTest::mouseClick(control<QPushButton>(*bets, "cmdSaveBet"), Qt::LeftButton);
  EXPECT_TRUE(update->isEnabled());
  EXPECT_EQ(betsTable("Bankroll"), "-2.8\n");

  // Update Bankroll by hand, then a reset from the stakes and returns.
  port.boxes.clear();
  port.inputs = {"500"};
  update->trigger();
  EXPECT_EQ(port.prompts.back().title, "Bankroll Adjust");
  EXPECT_EQ(port.boxTexts(), std::vector<std::string>{"Your Bankroll has been updated!"});
  EXPECT_EQ(text(control<QLabel>(*bets, "lblBankRoll")), "Bankroll = " + CurrencyText(50000));
  port.inputs = {"five hundred"};
  update->trigger();
  EXPECT_EQ(port.boxTexts().back(), NotAnAmountMessage("five hundred"));
  EXPECT_EQ(betsTable("Bankroll"), "500\n");
  // The reset would throw the bankroll typed by hand away: asked first, No keeps it.
  auto* reset = control<QAction>(*bets, "mnuResetBankroll");
  port.boxes.clear();
  port.answers = {Answer::No};
  reset->trigger();
  ASSERT_EQ(port.boxes.size(), 1u);
  EXPECT_TRUE(port.boxes[0].defaultNo);
  EXPECT_EQ(betsTable("Bankroll"), "500\n");
  reset->trigger();
  EXPECT_EQ(port.boxTexts().back(), "Bankroll has been reset.");
  EXPECT_EQ(betsTable("Bankroll"), "-2.8\n");
  EXPECT_EQ(text(control<QLabel>(*bets, "lblBankRoll")), "Bankroll = " + CurrencyText(-280));

  // Its help and its way to the analysis.
  control<QAction>(*bets, "mnuHelp")->trigger();
  ASSERT_NE(openHelp(bets), nullptr);
  EXPECT_EQ(openHelp(bets)->topic().toStdString(), "Betting.htm");
  control<QAction>(*bets, "mnuAnalyzeBets")->trigger();
  EXPECT_NE(window->findChild<frmBetAnalysis*>(QStringLiteral("frmBetAnalysis")), nullptr);
}

TEST_F(BetWindowsTest, AnalysisWithoutBetsSaysSoInsteadOfDrawingEmptyAxes) {
  window->mnuAnalyzeBets->trigger();
  auto* analysis = window->findChild<frmBetAnalysis*>(QStringLiteral("frmBetAnalysis"));
  ASSERT_NE(analysis, nullptr);
  auto* bankroll = control<BankrollChart>(*analysis, "chartBankroll");
  // Only the opening row: no bet, no point, and no date from the machine's clock.
  EXPECT_EQ(bankroll->series()->count(), 0);
  EXPECT_TRUE(bankroll->dayLabels().isEmpty());
  auto* none = control<QLabel>(*bankroll, "lblNoBets");
  EXPECT_TRUE(none->isVisibleTo(bankroll));
  EXPECT_EQ(none->text(), "No bets yet");
  for (QAbstractAxis* axis : bankroll->chart()->axes()) EXPECT_FALSE(axis->isVisible());
}

TEST_F(BetWindowsTest, AnalysisWindowShowsTheTableAndBothPlots) {
  BetEntry bet;
  bet.date = "3/05/2008";
  bet.timeOfDay = "Evening";
  bet.raceNumber = "1";
  for (const char* won : {"5.20", "0", "0", "4.60", "0", "0", "0", "5.80", "0", "0"}) {
    bet.kind = 0;
    bet.amount = "$2";
    bet.amountWon = won;
    AddBet(*session.db, bet);
  }
  bet.kind = 9;
  bet.amountWon = "40";
  AddBet(*session.db, bet);

  EXPECT_TRUE(window->mnuAnalyzeBets->isEnabled());
  window->mnuAnalyzeBets->trigger();
  auto* analysis = window->findChild<frmBetAnalysis*>(QStringLiteral("frmBetAnalysis"));
  ASSERT_NE(analysis, nullptr);
  EXPECT_TRUE(analysis->isVisible());
  EXPECT_EQ(analysis->windowTitle().toStdString(), "Bet Analysis - Derby Lane - Korvane 1.1");
  auto* grid = control<StatsGrid>(*analysis, "GridBet");
  ASSERT_EQ(grid->Rows(), 8);
  ASSERT_EQ(grid->Cols(), 11);
  std::vector<std::string> win, total;
  for (int r = 0; r < 8; ++r) {
    win.push_back(grid->TextMatrix(r, 1).toStdString());
    total.push_back(grid->TextMatrix(r, 10).toStdString());
  }
  // The opening row is an eleventh Win bet, of nothing.
  EXPECT_EQ(win,
            (std::vector<std::string>{"W", "11", "3", "20", "15.6", "27.3%", "-22.0%", "0.4%"}));
  EXPECT_EQ(total[1], "12");
  EXPECT_EQ(grid->TextMatrix(7, 0).toStdString(), "% Won 95CI");

  // Eleven bets of one day: the starting balance and that day's end, not a day's width of
  // invented hours.
  auto* bankroll = control<BankrollChart>(*analysis, "chartBankroll");
  EXPECT_EQ(bankroll->series()->count(), 2);
  EXPECT_EQ(bankroll->dayLabels(), (QStringList{"Start", "3/5/2008"}));
  EXPECT_DOUBLE_EQ(bankroll->series()->points().back().y(), 15.6 + 40 - 22);
  EXPECT_FALSE(control<QLabel>(*bankroll, "lblNoBets")->isVisibleTo(bankroll));
  auto* returns = control<StatsChart>(*analysis, "chartReturns");
  EXPECT_EQ(returns->categories().size(), 11);
  EXPECT_EQ(returns->categories().front().toStdString(), "W");
  EXPECT_EQ(returns->categories().back().toStdString(), "Total");
  const auto values = returns->barValues();
  EXPECT_DOUBLE_EQ(*values[0], 0.78);
  EXPECT_FALSE(values[1].has_value());
  EXPECT_DOUBLE_EQ(*values[9], 20);

  // A second opening brings the same window forward; it is computed once, when it opens.
  window->mnuAnalyzeBets->trigger();
  EXPECT_EQ(window->findChildren<frmBetAnalysis*>().size(), 1);
  control<QAction>(*analysis, "mnuHelp")->trigger();
  ASSERT_NE(openHelp(analysis), nullptr);
  EXPECT_EQ(openHelp(analysis)->topic().toStdString(), "Betting.htm");
}

}  // namespace
}  // namespace korvane::testing
