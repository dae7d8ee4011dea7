#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/base/CalendarDate.h"
#include "core/bets/BetKinds.h"
#include "core/bets/Money.h"

namespace korvane {

class Database;

// Bets of one kind (or all) summed: the figures behind a column of the analysis.
struct BetTally {
  std::int64_t bets = 0;
  std::int64_t won = 0;  // bets with an amount won above 0
  Cents staked = 0;
  Cents returned = 0;  // over the won bets

  // Dollars back per dollar staked (0.85 = 85 cents); none when nothing was staked.
  std::optional<double> returnPerDollar() const;
};

// The eight cells of one column of the analysis: the heading, "# Bet", "# Won", "$ Bet",
// "$ Won" (plain sums), "% Won", "% ROI" and "% Won 95CI", the lower 95% bound of the share won
// (p - 2 * sqrt(p * (1 - p) / n), p being the share as shown, to one decimal). Without bets the
// counts and sums read "0" and the bound is empty; "% ROI" stays "0" while nothing was staked.
std::array<std::string, 8> AnalysisColumn(const std::string& heading, const BetTally& tally);

// Every kind of bet in BetTypeID order (Superfecta included), then all bets together.
struct KindTally {
  std::optional<int> kind;  // none for all bets
  std::string caption;      // the bet window's option caption, or "Total"
  std::string heading;      // "W" ... "Super", or "Total"
  BetTally tally;
};
std::vector<KindTally> TallyByKind(Database& db);

// The analysis table of the recorded bets: 8 rows by 11 columns of text. Row 0 holds the
// headings (the kinds W ... Pick3, then Total), column 0 the row labels. Superfecta bets have
// no column of their own: they count only in Total.
using BetAnalysisTable = std::array<std::array<std::string, 11>, 8>;
BetAnalysisTable FillBetAnalysis(Database& db);

// One stored bet, for the bankroll plot and the listing.
struct StoredBet {
  std::int64_t betID = 0;
  int kind = 0;
  Cents staked = 0;
  std::array<std::string, kPickLists> picks;  // "0" for none
  Cents won = 0;
  std::string timeOfDay;
  std::string date;  // the race's date as stored
  std::string raceNumber;
  Cents bankroll = 0;  // as stored after this bet
};
// Every Bets row in entry (BetID) order.
std::vector<StoredBet> StoredBets(Database& db);

// The bankroll plot is drawn by day: a day's bets have a date but no time, so spreading them
// over the day would show hours that never were.
struct BankrollDay {
  CalendarDate date;
  Cents bankroll = 0;  // after the day's last bet in entry order
  friend bool operator==(const BankrollDay&, const BankrollDay&) = default;
};
// The bankroll at the end of each day that holds bets, in date order. The opening row (the first
// row, without stake or return) is no bet; a row whose date cannot be read is left out.
std::vector<BankrollDay> BankrollByDay(const std::vector<StoredBet>& bets);
// The starting balance: the opening row's bankroll, when the first row is one.
std::optional<Cents> OpeningBankroll(const std::vector<StoredBet>& bets);

}  // namespace korvane
