/*
 * Records bets in the Bets table through the rsBets recordset of the track database and keeps its
 * running Bankroll column: each new row holds the last row's bankroll plus the amount won minus
 * the stake. SaveBet is the bet window's path: it checks the boxes, questions a zero win, asks for
 * confirmation and then calls AddBet. Other functions read the figures back for display, set the
 * last row's bankroll by hand, or recompute every row inside one transaction. BankrollSetByHand
 * detects a value set by hand so that a reset can be confirmed first. Amounts are handled as Cents
 * and stored as dollars.
 */
#include "core/bets/BetRecords.h"

#include <algorithm>

#include "core/base/DiscardQuestion.h"
#include "core/base/NumberedError.h"
#include "core/base/Text.h"
#include "core/base/UserPort.h"
#include "core/db/DbError.h"
#include "core/db/TrackDatabase.h"

namespace korvane {

namespace {

constexpr const char* kPickFields[kPickLists] = {"Pick1", "Pick2", "Pick3", "Pick4"};

// The amount typed with its dollar signs dropped, as the stake is stored.
std::optional<Cents> amountWithoutDollarSigns(std::string text) {
  // Every '$' is removed, not only a leading one, so "$$5" reads as 5.
  std::erase(text, '$');
  return parseAmount(text);
}

}  // namespace

bool AmountWonValid(std::string_view text) {
  // Empty text passes; "12.40" passes, while "-1" and "1,000" do not.
  return std::all_of(text.begin(), text.end(), [](char c) { return isDigit(c) || c == '.'; });
}

Cents PreviousBankroll(TrackDatabase& db) {
  Recordset& bets = db.rsBets;
  // With no rows, a new bet's bankroll starts from 0.
  if (bets.empty()) return 0;
  // This moves the cursor of the shared recordset, and callers find it left on the last row.
  bets.MoveLast();
  return centsOf(bets.field("Bankroll"));
}

void AddBet(TrackDatabase& db, const BetEntry& bet) {
  if (!BetKindById(bet.kind))
    throw DbError(kErrConversion, "Data type conversion error.  There is no bet kind " +
                                      std::to_string(bet.kind) + ".");
  // Whole dollars, as the field holds them: a stake rounded on its way in would leave the
  // bankroll off by the difference.
  const auto stake = amountWithoutDollarSigns(bet.amount);
  // The stake in cents must be a multiple of 100: "2.50" is 250 cents and is refused.
  if (!stake || *stake % 100 != 0)
    throw DbError(kErrConversion,
                  "Data type conversion error.  Amount Bet must be a whole number of dollars.");
  const auto won = parseAmount(bet.amountWon);
  if (!won)
    throw DbError(kErrConversion, "Data type conversion error.  Amount Won is not a number.");

  // This is computed before AddNew because PreviousBankroll moves the cursor. For example, 100.00
  // + 12.40 - 2.00 gives 110.40.
  const Cents bankroll = PreviousBankroll(db) + *won - *stake;
  Recordset& bets = db.rsBets;
  bets.AddNew();
  try {
    // The earlier check makes this division exact.
    bets.set("BetAmount", Value(*stake / 100));
    bets.set("BetTypeID", Value(std::int64_t{bet.kind}));
    for (std::size_t k = 0; k < kPickLists; ++k)
      bets.set(kPickFields[k], bet.picks[k].empty() ? Value(std::int64_t{0}) : Value(bet.picks[k]));
    bets.set("WonAmount", Value(toDollars(*won)));
    bets.set("TimeofDay", Value(bet.timeOfDay));
    bets.set("Date", Value(bet.date));
    bets.set("RaceNumber", Value(bet.raceNumber));
    bets.set("Bankroll", Value(toDollars(bankroll)));
    bets.Update();
  } catch (...) {
    // Discards the pending new row so the recordset does not stay in add mode, then passes the
    // error on.
    bets.CancelUpdate();
    throw;
  }
}

std::optional<BetBoxFault> CheckAmountBet(const BetEntry& bet) {
  const auto stake = amountWithoutDollarSigns(bet.amount);
  if (stake && *stake % 100 == 0) return std::nullopt;
  return BetBoxFault{BetBox::AmountBet,
                     "Amount Bet must be a whole number of dollars, such as $2 or 10; \"" +
                         bet.amount + "\" is not.  The bet has not been saved."};
}

std::optional<BetBoxFault> CheckAmountWon(const BetEntry& bet) {
  if (trimSpaces(bet.amountWon).empty())
    return BetBoxFault{BetBox::AmountWon,
                       "Amount Won is empty.  Enter what the bet returned, or 0 if it lost.  The "
                       "bet has not been saved."};
  if (parseAmount(bet.amountWon)) return std::nullopt;
  return BetBoxFault{BetBox::AmountWon, "Amount Won must be an amount of money, such as 12.40; \"" +
                                            bet.amountWon +
                                            "\" is not.  The bet has not been saved."};
}

SaveOutcome SaveBet(TrackDatabase& db, UserPort& port, BetEntry& bet,
                    const ReplaceAmountWon& replace, const std::function<void(BetBox)>& refused) {
  // A faulty box is told by its name before the person answers anything about the bet.
  const auto refuse = [&](const std::optional<BetBoxFault>& fault) {
    if (!fault) return false;
    port.message(fault->message, Icon::Warning);
    if (refused) refused(fault->box);
    return true;
  };
  if (refuse(CheckAmountBet(bet))) return SaveOutcome::Failed;
  // Only the exact text "0" triggers the question; "0.00" goes straight on.
  if (bet.amountWon == "0") {
    const auto answer =
        port.input("Confirm you did not win by entering zero; else enter amount won here.",
                   "Won or Lost", "0");
    if (!answer) return SaveOutcome::Declined;
    if (replace) {
      // A replace hook decides the new text; without one the answer is kept only when
      // AmountWonValid accepts it.
      bet.amountWon = replace(*answer);
    } else if (AmountWonValid(*answer)) {
      bet.amountWon = *answer;
    } else {
      port.message(kInvalidAmountWon, Icon::None);
      bet.amountWon.clear();
    }
    // Characters other than digits and "." were told at once ("Invalid data in Amount Won").
    if (!AmountWonValid(*answer)) {
      if (refused) refused(BetBox::AmountWon);
      return SaveOutcome::Failed;
    }
  }
  // An empty answer passes AmountWonValid and then stops here with the "Amount Won is empty"
  // fault.
  if (refuse(CheckAmountWon(bet))) return SaveOutcome::Failed;
  const std::string question =
      "Add following bet to database?\n\n" + bet.text() + "; Win Amount: $" + bet.amountWon;
  if (port.ask(question, Buttons::YesNo, Icon::None) != Answer::Yes) return SaveOutcome::Declined;
  try {
    AddBet(db, bet);
  } catch (const NumberedError& e) {
    port.message(errorBoxText(e, "cmdSaveBet"), Icon::Critical);
    return SaveOutcome::Failed;
  }
  port.message("Bet added to database.", Icon::None);
  return SaveOutcome::Saved;
}

BankrollFigures ShowBankroll(TrackDatabase& db) {
  BankrollFigures figures;
  // Summed as cents row by row: a thousand returns of 2.10 make 2100.00, not 2099.9999.
  const QueryResult rows = db.dbTrack->query("SELECT BetAmount, WonAmount FROM Bets");
  for (std::size_t r = 0; r < rows.rowCount(); ++r) {
    figures.staked += centsOf(rows.value(r, 0));
    figures.won += centsOf(rows.value(r, 1));
  }
  // With no rows the bankroll stays empty, and BankrollText shows "N/A".
  if (!db.rsBets.empty()) figures.bankroll = PreviousBankroll(db);
  return figures;
}

std::string BankrollText(const BankrollFigures& figures, const std::locale& locale) {
  if (!figures.bankroll) return "Bankroll = N/A";
  return "Bankroll = " + CurrencyText(*figures.bankroll, locale);
}

std::string BankrollText(const BankrollFigures& figures) {
  if (!figures.bankroll) return "Bankroll = N/A";
  return "Bankroll = " + CurrencyText(*figures.bankroll);
}

std::string BetTotalText(const BankrollFigures& figures) {
  // For example, 100.00 staked and 85.00 won give (85 - 100) / 100 = -0.15.
  if (figures.staked <= 0) return "Bet ROI = N/A";
  const double roi =
      static_cast<double>(figures.won - figures.staked) / static_cast<double>(figures.staked);
  return "Bet ROI = " + PercentText(roi);
}

std::string NotAnAmountMessage(std::string_view text) {
  return "\"" + std::string(text) +
         "\" is not an amount of money (enter it as 512.40, for example).  Your Bankroll has not "
         "been changed.";
}

bool SetBankroll(TrackDatabase& db, std::string_view text) {
  // Dollar signs are stripped as for a stake, but no whole-dollar rule applies here.
  const auto bankroll = amountWithoutDollarSigns(std::string(text));
  Recordset& bets = db.rsBets;
  // Returns false both for unreadable text and for an empty table; UpdateBankroll tests for an
  // empty table first, so its false means the text could not be read.
  if (!bankroll || bets.empty()) return false;
  bets.MoveLast();
  bets.Edit();
  try {
    bets.set("Bankroll", Value(toDollars(*bankroll)));
    bets.Update();
  } catch (...) {
    bets.CancelUpdate();
    throw;
  }
  return true;
}

bool UpdateBankroll(TrackDatabase& db, UserPort& port, const std::function<void()>& shown) {
  // With no rows the prompt is skipped, and the code goes straight to shown and the message.
  if (!db.rsBets.empty()) {
    const auto answer = port.input("Enter your current bankroll", "Bankroll Adjust", "");
    // A cancelled or empty answer returns false with no message.
    if (!answer || answer->empty()) return false;
    if (!SetBankroll(db, *answer)) {
      port.message(NotAnAmountMessage(*answer), Icon::Warning);
      return false;
    }
  }
  if (shown) shown();
  port.message("Your Bankroll has been updated!", Icon::None);
  return true;
}

void RecomputeBankrolls(TrackDatabase& db) {
  Recordset& bets = db.rsBets;
  if (bets.empty()) return;
  // All the row edits are committed together, and only after every row has been written.
  Transaction all(*db.dbTrack);
  // The sum starts at 0, so an opening row with no stake and no return gets a bankroll of 0 and
  // any starting balance is dropped.
  Cents running = 0;
  for (bets.MoveFirst(); !bets.eof(); bets.MoveNext()) {
    running += centsOf(bets.field("WonAmount")) - centsOf(bets.field("BetAmount"));
    bets.Edit();
    try {
      bets.set("Bankroll", Value(toDollars(running)));
      bets.Update();
    } catch (...) {
      bets.CancelUpdate();
      throw;
    }
  }
  all.commit();
}

bool BankrollSetByHand(TrackDatabase& db) {
  Recordset& bets = db.rsBets;
  if (bets.empty()) return false;
  Cents running = 0;
  for (bets.MoveFirst(); !bets.eof(); bets.MoveNext()) {
    running += centsOf(bets.field("WonAmount")) - centsOf(bets.field("BetAmount"));
    // Stops at the first row whose stored bankroll differs from the running sum; an opening row
    // holding 500.00 differs from 0 and gives true.
    if (centsOf(bets.field("Bankroll")) != running) return true;
  }
  return false;
}

bool ConfirmResetBankroll(TrackDatabase& db, UserPort& port) {
  // A bankroll that matches the bets leaves nothing to lose, so no question is asked.
  if (!BankrollSetByHand(db)) return true;
  return AskToDiscard(
             port,
             "Your bankroll was set by hand (Update Bankroll).  Reset Bankroll recomputes it from "
             "your bets alone, and the amount you entered will be lost.  Reset the bankroll?",
             Buttons::YesNo, Icon::Warning) == Answer::Yes;
}

void ResetBankroll(TrackDatabase& db, UserPort& port, const std::function<void()>& shown) {
  RecomputeBankrolls(db);
  if (shown) shown();
  port.message("Bankroll has been reset.", Icon::None);
}

std::string BetsBusyMessage(std::string_view job) {
  return "The database is busy (" + std::string(job) +
         ").  Try again when it has finished; nothing was changed.";
}

bool ConfirmClearBets(UserPort& port) {
  return AskToDiscard(
             port,
             "Are you sure you want to clear the bet database?  Your past betting information "
             "cannot be retrieved!",
             Buttons::YesNo, Icon::Critical) == Answer::Yes;
}

void ClearBets(TrackDatabase& db) {
  // Runs on the database directly and removes every row, the opening row included.
  db.dbTrack->execute("DELETE * FROM Bets");
}

void ReportBetsCleared(UserPort& port) {
  port.message("Your bet database has been cleared.", Icon::Critical);
}

}  // namespace korvane
