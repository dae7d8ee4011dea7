#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/bets/BetKinds.h"
#include "core/bets/Money.h"

namespace korvane {

class Database;
struct TrackDatabase;
class UserPort;

// One bet as the bet window holds it before it is saved: texts as shown and typed.
struct BetEntry {
  int kind = kDefaultBetKind;
  std::string amount = kBetAmounts[kDefaultAmountIndex];  // "$10"; every "$" is dropped
  std::array<std::string, kPickLists> picks;              // posts "1" to "8", "" for none
  std::string amountWon = "0";
  // The race key of the card the bet was placed on.
  std::string date;
  std::string timeOfDay;
  std::string raceNumber;

  std::string text() const { return BetText(kind, amount, picks); }
};

inline constexpr const char* kInvalidAmountWon = "Invalid data in Amount Won";
// Only digits and "." may stand in the amount won (several points pass; the save refuses them).
bool AmountWonValid(std::string_view text);

// The Bankroll of the newest Bets row (BetID order); 0 when the table has none.
Cents PreviousBankroll(TrackDatabase& db);

// Adds the bet as a new Bets row whose Bankroll is the previous bankroll plus the amount won
// less the stake. Fails with a numbered error, storing nothing, when the stake is not a whole
// number of dollars or the amount won, a pick or the race key is not what its field holds.
void AddBet(TrackDatabase& db, const BetEntry& bet);

enum class SaveOutcome { Saved, Declined, Failed };

// The two boxes of the bet that are typed, and what is wrong with one of them.
enum class BetBox { AmountBet, AmountWon };
struct BetBoxFault {
  BetBox box;
  std::string message;  // names the box
};
// A stake that is not a whole number of dollars.
std::optional<BetBoxFault> CheckAmountBet(const BetEntry& bet);
// An amount won that is empty or not an amount of money.
std::optional<BetBoxFault> CheckAmountWon(const BetEntry& bet);

// How the answer of the "Won or Lost" box replaces the amount won: the text as it stands
// afterwards. The window puts it in its box, whose check empties it when it is invalid.
using ReplaceAmountWon = std::function<std::string(const std::string& answer)>;

// "Save Bet": the two amounts are checked before any question, and a faulty one is told by
// its box's name (refused gets the box, so that the window can put the focus there). An amount
// won of exactly "0" is confirmed in an input box (its answer replaces bet.amountWon and is
// checked in turn; Cancel ends the save), then the bet is confirmed, stored and told. A
// failure of the database is told as the number, its description and "cmdSaveBet", and nothing
// is stored. Without a replace step, an answer with characters other than digits and "." is
// told as invalid, as the window's box does.
SaveOutcome SaveBet(TrackDatabase& db, UserPort& port, BetEntry& bet,
                    const ReplaceAmountWon& replace = {},
                    const std::function<void(BetBox)>& refused = {});

// What the bankroll and return labels show, from the Bets table.
struct BankrollFigures {
  Cents staked = 0;
  Cents won = 0;
  std::optional<Cents> bankroll;  // the newest row's; none without rows
};
BankrollFigures ShowBankroll(TrackDatabase& db);
// "Bankroll = " and the amount in the locale's currency format, or "Bankroll = N/A".
std::string BankrollText(const BankrollFigures& figures, const std::locale& locale);
std::string BankrollText(const BankrollFigures& figures);
// "Bet ROI = -12.5%", or "Bet ROI = N/A" when nothing was staked.
std::string BetTotalText(const BankrollFigures& figures);

// "Update Bankroll": asks for the current bankroll (without rows, only refreshes and tells) and
// stores it as the newest row's. An empty answer or Cancel changes nothing and says nothing; an
// answer that is not an amount is refused with a message and changes nothing. shown runs
// before the person is told (the window's figures). True when the person was told it was
// updated.
bool UpdateBankroll(TrackDatabase& db, UserPort& port, const std::function<void()>& shown = {});
// Stores text as the newest row's bankroll; false (and nothing changed) when it is not an
// amount or the table has no row.
bool SetBankroll(TrackDatabase& db, std::string_view text);
// The message of a bankroll that is not an amount.
std::string NotAnAmountMessage(std::string_view text);

// "Reset Bankroll": every row's Bankroll recomputed as the running total of the amounts won
// less the stakes, oldest first, in one transaction; shown runs, then the person is told.
void ResetBankroll(TrackDatabase& db, UserPort& port, const std::function<void()>& shown = {});
// The same without telling.
void RecomputeBankrolls(TrackDatabase& db);
// True when a stored bankroll is not the running total of the amounts won less the stakes:
// one typed by hand (Update Bankroll), which a reset would discard.
bool BankrollSetByHand(TrackDatabase& db);
// Before the window's "Reset Bankroll": a bankroll typed by hand is not thrown away without a
// question (No by default). True when the reset may go on.
bool ConfirmResetBankroll(TrackDatabase& db, UserPort& port);

// A change to the bets refused while a job (by its name) runs on the database: a download's
// transaction would take the change with it on a rollback.
std::string BetsBusyMessage(std::string_view job);

// "Clear Bet Database": the question (No ends it), the deletion of every Bets row, the message.
bool ConfirmClearBets(UserPort& port);
void ClearBets(TrackDatabase& db);
void ReportBetsCleared(UserPort& port);

}  // namespace korvane
