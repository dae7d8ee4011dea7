/*
 * Sums the Bets table into tallies by kind of bet and turns them into text columns for the
 * analysis table. It also reads every stored bet in BetID order and reduces the bets to one
 * bankroll figure per day. tallyOf runs one query per kind, or one over all bets, and tally walks
 * the rows to count bets and won bets and to add up cents. FillBetAnalysis places the
 * AnalysisColumn results side by side, while TallyByKind returns the same tallies unformatted.
 */
#include "core/bets/BetAnalysis.h"

#include <cmath>
#include <map>

#include "core/base/Numbers.h"
#include "core/db/Database.h"

namespace korvane {

namespace {

constexpr std::array<const char*, 8> kRowLabels = {"",      "# Bet", "# Won", "$ Bet",
                                                   "$ Won", "% Won", "% ROI", "% Won 95CI"};
// Kinds 0 to 8 fill columns 1 to 9 and Total fills column 10, so Superfecta (id 9) gets no column
// of its own.
constexpr std::size_t kTableKinds = 9;  // Win to Pick 3 have columns of their own

BetTally tally(const QueryResult& rows) {
  BetTally t;
  const auto stake = static_cast<std::size_t>(rows.columnIndex("BetAmount"));
  const auto won = static_cast<std::size_t>(rows.columnIndex("WonAmount"));
  for (std::size_t r = 0; r < rows.rowCount(); ++r) {
    ++t.bets;
    const Cents returned = centsOf(rows.value(r, won));
    // A bet counts as won only when its return is above zero; a losing bet's stake is still added
    // below.
    if (returned > 0) {
      ++t.won;
      t.returned += returned;
    }
    t.staked += centsOf(rows.value(r, stake));
  }
  return t;
}

// The bets of one kind, or every bet.
BetTally tallyOf(Database& db, std::optional<int> kind) {
  if (!kind) return tally(db.query("SELECT * FROM Bets "));
  return tally(db.query("SELECT * FROM Bets WHERE BetTypeID = " + std::to_string(*kind) + " "));
}

}  // namespace

std::optional<double> BetTally::returnPerDollar() const {
  // Guards the division: a zero or negative stake gives no ratio.
  if (staked <= 0) return std::nullopt;
  return static_cast<double>(returned) / static_cast<double>(staked);
}

std::array<std::string, 8> AnalysisColumn(const std::string& heading, const BetTally& t) {
  std::array<std::string, 8> cells = {heading, "0", "0", "0", "0", "0", "0", ""};
  // Without bets the defaults stand, including the empty bound in cell 7.
  if (t.bets <= 0) return cells;
  cells[1] = std::to_string(t.bets);
  cells[2] = std::to_string(t.won);
  cells[3] = PlainAmount(t.staked);
  cells[4] = PlainAmount(t.returned);
  cells[5] = PercentText(static_cast<double>(t.won) / static_cast<double>(t.bets));
  // The ratio is present here because staked > 0; for example, 850 cents back on 1000 staked gives
  // 0.85 - 1 = -0.15.
  if (t.staked > 0) cells[6] = PercentText(*t.returnPerDollar() - 1.0);
  // The bound works on the share as shown, to its one decimal.
  const double p =
      ToDouble(std::string_view(cells[5]).substr(0, cells[5].size() - 1)).value_or(0) / 100.0;
  cells[7] = PercentText(p - 2.0 * std::sqrt(p * (1.0 - p) / static_cast<double>(t.bets)));
  return cells;
}

std::vector<KindTally> TallyByKind(Database& db) {
  std::vector<KindTally> tallies;
  for (const BetKind& kind : BetKinds())
    tallies.push_back({kind.id, kind.caption, kind.heading, tallyOf(db, kind.id)});
  // A kind of nullopt makes tallyOf query all bets.
  tallies.push_back({std::nullopt, "Total", "Total", tallyOf(db, std::nullopt)});
  return tallies;
}

BetAnalysisTable FillBetAnalysis(Database& db) {
  BetAnalysisTable table;
  // Column 0 holds the row labels, and row 0's label is the empty corner cell.
  for (std::size_t r = 0; r < kRowLabels.size(); ++r) table[r][0] = kRowLabels[r];
  const auto place = [&table](std::size_t c, const std::array<std::string, 8>& cells) {
    for (std::size_t r = 0; r < cells.size(); ++r) table[r][c] = cells[r];
  };
  for (std::size_t k = 0; k < kTableKinds; ++k) {
    const BetKind& kind = BetKinds()[k];
    place(k + 1, AnalysisColumn(kind.heading, tallyOf(db, kind.id)));
  }
  place(kTableKinds + 1, AnalysisColumn("Total", tallyOf(db, std::nullopt)));
  return table;
}

std::vector<StoredBet> StoredBets(Database& db) {
  const QueryResult rows = db.query("SELECT * FROM Bets ORDER BY BetID");
  std::vector<StoredBet> bets;
  bets.reserve(rows.rowCount());
  const auto whole = [&rows](std::size_t r, std::string_view field) {
    // Each field is read as text and converted through double, so a fraction is truncated and
    // unreadable text gives 0.
    return static_cast<std::int64_t>(ToDouble(rows.text(r, field)).value_or(0));
  };
  for (std::size_t r = 0; r < rows.rowCount(); ++r) {
    StoredBet b;
    b.betID = whole(r, "BetID");
    b.kind = static_cast<int>(whole(r, "BetTypeID"));
    b.staked = centsOf(rows.value(r, "BetAmount"));
    b.picks = {rows.text(r, "Pick1"), rows.text(r, "Pick2"), rows.text(r, "Pick3"),
               rows.text(r, "Pick4")};
    b.won = centsOf(rows.value(r, "WonAmount"));
    b.timeOfDay = rows.text(r, "TimeofDay");
    b.date = rows.text(r, "Date");
    b.raceNumber = rows.text(r, "RaceNumber");
    b.bankroll = centsOf(rows.value(r, "Bankroll"));
    bets.push_back(std::move(b));
  }
  return bets;
}

namespace {

bool isOpeningRow(const StoredBet& bet) {
  // Only the front row is ever tested, so a later row with zero stake and zero return still counts
  // as a bet.
  return bet.staked == 0 && bet.won == 0;
}

}  // namespace

std::optional<Cents> OpeningBankroll(const std::vector<StoredBet>& bets) {
  if (bets.empty() || !isOpeningRow(bets.front())) return std::nullopt;
  return bets.front().bankroll;
}

std::vector<BankrollDay> BankrollByDay(const std::vector<StoredBet>& bets) {
  std::map<CalendarDate, Cents> endOfDay;
  // Skips the opening row so that its balance does not show up as a day.
  const std::size_t first = OpeningBankroll(bets) ? 1 : 0;
  for (std::size_t i = first; i < bets.size(); ++i)
    if (const auto date = CalendarDate::parse(bets[i].date)) endOfDay[*date] = bets[i].bankroll;
  std::vector<BankrollDay> days;
  for (const auto& [date, bankroll] : endOfDay) days.push_back({date, bankroll});
  return days;
}

}  // namespace korvane
