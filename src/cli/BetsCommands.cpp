/*
 * Registers the "bets" subcommands that add, list, analyse, recompute, set and clear bet records
 * on the chosen track. For "add", CLI11 fills a shared AddOptions, and betFrom checks it and turns
 * it into a BetEntry before the track is claimed or its database opened. The commands that change
 * records run their work inside withDatabase, so the database is closed with its exit rotation
 * even after a failure. Most commands end by printing the bankroll figures. Every refusal is
 * thrown as CommandFailed, and runCli prints its text.
 */
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "cli/CliContext.h"
#include "cli/Commands.h"
#include "cli/TextTables.h"
#include "core/base/Numbers.h"
#include "core/base/Text.h"
#include "core/bets/BetAnalysis.h"
#include "core/bets/BetKinds.h"
#include "core/bets/BetRecords.h"
#include "core/handicap/EntriesUrl.h"

namespace korvane {

namespace {

// The raw option text as CLI11 fills it. won starts as "0" when --won is not given, and race stays
// 0 only until the required --race (1 to 32767) sets it.
struct AddOptions {
  std::string type;
  std::string amount;
  std::string picks;
  std::string won = "0";
  std::string date;
  std::string tod;
  int race = 0;
};

// The posts picked, "3,5,2": up to four posts 1 to 8.
std::array<std::string, kPickLists> parsePicks(const std::string& text) {
  std::array<std::string, kPickLists> picks;
  if (text.empty()) return picks;
  // "3,5,2" fills picks[0] to picks[2]; the remaining lists stay empty strings.
  const std::vector<std::string_view> posts = split(text, ",");
  if (posts.size() > kPickLists)
    throw CommandFailed("At most " + std::to_string(kPickLists) + " picks: '" + text + "'.");
  for (std::size_t k = 0; k < posts.size(); ++k) {
    const std::string post(trimSpaces(posts[k]));
    // Each entry must be exactly one character from '1' to the digit of kPostCount. So "10" fails
    // on its size, and an empty entry such as the middle of "3,,5" fails as well.
    if (post.size() != 1 || post[0] < '1' || post[0] > '0' + kPostCount)
      throw CommandFailed("'" + post + "' is not a post (1 to " + std::to_string(kPostCount) +
                          ").");
    picks[k] = post;
  }
  return picks;
}

// The checks run in this order: kind, stake, picks, picks against kind, amount won, date, card.
// The first fault is thrown and nothing is stored.
BetEntry betFrom(const AddOptions& o, Track track) {
  BetEntry bet;
  const auto kind = parseBetKind(o.type);
  if (!kind)
    throw CommandFailed("'" + o.type +
                        "' is not a kind of bet (0 to 9, or Win, Place, Show, Perfecta, Quinela, "
                        "Quinela Box, Trifecta, Trifecta Box, Pick 3, Superfecta).");
  bet.kind = *kind;
  // The stake is checked on the untrimmed text. It is then trimmed and given a leading $ when it
  // lacks one, so " 5 " becomes "$5" and "$5" stays as it is.
  if (const auto fault = stakeFault(o.amount)) throw CommandFailed(*fault);
  const std::string_view amount = trimSpaces(o.amount);
  bet.amount = amount.starts_with('$') ? std::string(amount) : "$" + std::string(amount);
  bet.picks = parsePicks(o.picks);
  // picksFault judges the parsed picks against the chosen kind.
  if (const auto fault = picksFault(bet.kind, bet.picks)) throw CommandFailed(*fault);
  if (!AmountWonValid(o.won)) throw CommandFailed(kInvalidAmountWon);
  bet.amountWon = o.won;
  const auto date = CalendarDate::parse(o.date);
  if (!date) throw CommandFailed("'" + o.date + "' is not a date (M/D/YYYY).");
  // As the race is stored, so that the bet and the race share their key.
  bet.date = track.storedDateText(*date);
  const auto time = parseCardTime(o.tod);
  if (!time) throw CommandFailed("'" + o.tod + "' is not a card (Afternoon or Evening).");
  bet.timeOfDay = cardTimeName(*time);
  // The race number is stored as text, e.g. 7 becomes "7".
  bet.raceNumber = std::to_string(o.race);
  return bet;
}

// Prints two lines, the bankroll text and then the bet total text, both taken from one
// ShowBankroll call, and flushes them.
void printFigures(CliContext& ctx, Session& s) {
  const BankrollFigures figures = ShowBankroll(*s.db);
  ctx.out << BankrollText(figures) << '\n' << BetTotalText(figures) << std::endl;
}

// A pick list without a pick is stored as 0.
std::array<std::string, kPickLists> shownPicks(const StoredBet& b) {
  std::array<std::string, kPickLists> picks = b.picks;
  // Only the placeholder "0" is blanked, for the text column; the CSV listing keeps the stored
  // picks as they are.
  for (std::string& pick : picks)
    if (pick == "0") pick.clear();
  return picks;
}

void listBets(CliContext& ctx, bool csv) {
  Session& s = ctx.openSession();
  const std::vector<StoredBet> bets = StoredBets(*s.db->dbTrack);
  // The CSV listing has 13 columns of stored values, including any "0" picks. BetType is empty
  // when BetKindById finds no kind for the id.
  if (csv) {
    TextGrid grid = {{"BetID", "Date", "TimeofDay", "RaceNumber", "BetTypeID", "BetType",
                      "BetAmount", "Pick1", "Pick2", "Pick3", "Pick4", "WonAmount", "Bankroll"}};
    for (const StoredBet& b : bets) {
      const BetKind* kind = BetKindById(b.kind);
      grid.push_back({std::to_string(b.betID), b.date, b.timeOfDay, b.raceNumber,
                      std::to_string(b.kind), kind ? kind->description : "", PlainAmount(b.staked),
                      b.picks[0], b.picks[1], b.picks[2], b.picks[3], TwoDecimals(b.won),
                      TwoDecimals(b.bankroll)});
    }
    printCsv(ctx.out, grid);
    return;
  }
  // In the text table the Bet column joins the kind, the stake with a $ and the shown picks.
  // Columns 1, 2 and 4 (Date, Time, Bet) align left and the rest align right.
  TextGrid grid = {{"BetID", "Date", "Time", "Race", "Bet", "Won", "Bankroll"}};
  for (const StoredBet& b : bets)
    grid.push_back({std::to_string(b.betID), b.date, b.timeOfDay, b.raceNumber,
                    BetText(b.kind, "$" + PlainAmount(b.staked), shownPicks(b)), TwoDecimals(b.won),
                    TwoDecimals(b.bankroll)});
  printGrid(ctx.out, grid, {1, 2, 4});
  ctx.out << '\n';
  printFigures(ctx, s);
}

void analyseBets(CliContext& ctx, bool csv) {
  Session& s = ctx.openSession();
  Database& db = *s.db->dbTrack;
  const std::vector<KindTally> tallies = TallyByKind(db);
  // Each CSV row is one KindTally: its caption, then AnalysisColumn's cells, then the return per
  // dollar, which is empty when the tally has none.
  if (csv) {
    TextGrid grid = {{"Kind", "Heading", "# Bet", "# Won", "$ Bet", "$ Won", "% Won", "% ROI",
                      "% Won 95CI", "Return per $"}};
    for (const KindTally& kind : tallies) {
      const auto column = AnalysisColumn(kind.heading, kind.tally);
      std::vector<std::string> row = {kind.caption};
      row.insert(row.end(), column.begin(), column.end());
      const auto perDollar = kind.tally.returnPerDollar();
      row.push_back(perDollar ? ShortestDecimal(*perDollar) : "");
      grid.push_back(std::move(row));
    }
    printCsv(ctx.out, grid);
    return;
  }
  printGrid(ctx.out, toGrid(FillBetAnalysis(db)), {0});
  ctx.out << '\n';
  // A sideways table: row 0 holds the headings and row 1 the returns, and the first cell of each
  // row is its label in the left-aligned column 0.
  TextGrid returns = {{""}, {"Return per $"}};
  for (const KindTally& kind : tallies) {
    returns[0].push_back(kind.heading);
    const auto perDollar = kind.tally.returnPerDollar();
    // Two decimals in text, against the shortest decimal in CSV; N/A when the tally gives no
    // return per dollar.
    returns[1].push_back(perDollar ? FormatFixed(*perDollar, 2) : "N/A");
  }
  printGrid(ctx.out, returns, {0});
}

}  // namespace

void addBetsCommands(CLI::App& app, CliContext& ctx) {
  auto* bets = app.add_subcommand("bets", "Bet records and the running bankroll");
  // "bets" on its own is a usage error, so runCli returns exit code 2.
  bets->require_subcommand(1);

  // The options are held by shared_ptr so they outlive this function; the callback captures its
  // own copy of the pointer.
  auto o = std::make_shared<AddOptions>();
  auto* add = bets->add_subcommand(
      "add", "Record a bet, with the bankroll after it (asks to confirm; --yes answers)");
  add->add_option("--type", o->type, "Kind of bet: 0-9 or its name (Win, Quinela Box, ...)")
      ->required();
  add->add_option("--amount", o->amount, "Amount bet in whole dollars ($ optional)")->required();
  add->add_option("--picks", o->picks, "Posts picked, best first: 3,5,2");
  // capture_default_str shows the "0" default in the help text.
  add->add_option("--won", o->won, "Amount won; 0 (the default) is asked to confirm")
      ->capture_default_str();
  add->add_option("--date", o->date, "Date of the race, M/D/YYYY")->required();
  add->add_option("--tod", o->tod, "The card: Afternoon or Evening")->required();
  add->add_option("--race", o->race, "Race number")->required()->check(CLI::Range(1, 32767));
  add->callback([&ctx, o] {
    // ctx.session() neither claims the track nor opens the database. betFrom runs before
    // openSession, so bad input is refused without touching the track, and it needs s.track() to
    // store the date the way the race is stored.
    Session& s = ctx.session();
    BetEntry bet = betFrom(*o, s.track());
    // openSession returns the same Session object, now with the track claimed and its database
    // open.
    ctx.openSession();
    withDatabase(s, [&] {
      // Any outcome other than Saved ends in an empty CommandFailed, for which runCli prints
      // nothing and returns 1.
      if (SaveBet(*s.db, ctx.port(), bet) != SaveOutcome::Saved) throw CommandFailed("");
      printFigures(ctx, s);
    });
  });

  auto listCsv = std::make_shared<bool>(false);
  auto* list = bets->add_subcommand("list", "Every recorded bet with the bankroll after it");
  list->add_flag("--csv", *listCsv, "Comma-separated values, one line per bet");
  list->callback([&ctx, listCsv] { listBets(ctx, *listCsv); });

  auto analysisCsv = std::make_shared<bool>(false);
  auto* analysis =
      bets->add_subcommand("analysis", "The bets by kind: won, staked, returned, return per $");
  analysis->add_flag("--csv", *analysisCsv, "Comma-separated values, one line per kind of bet");
  analysis->callback([&ctx, analysisCsv] { analyseBets(ctx, *analysisCsv); });

  bets->add_subcommand("reset-bankroll", "Recompute every bankroll from the stakes and returns")
      ->callback([&ctx] {
        Session& s = ctx.openSession();
        withDatabase(s, [&] {
          ResetBankroll(*s.db, ctx.port());
          printFigures(ctx, s);
        });
      });

  auto bankroll = std::make_shared<std::string>();
  auto* set = bets->add_subcommand("set-bankroll", "Set the bankroll of the newest bet by hand");
  set->add_option("AMOUNT", *bankroll, "The current bankroll")->required();
  set->callback([&ctx, bankroll] {
    Session& s = ctx.openSession();
    withDatabase(s, [&] {
      // With no bet record there is nothing to carry the bankroll, so the command refuses before
      // SetBankroll runs.
      if (s.db->rsBets.empty())
        throw CommandFailed("There is no bet yet to carry a bankroll; nothing was changed.");
      // A text that SetBankroll rejects changes nothing and is reported with NotAnAmountMessage.
      if (!SetBankroll(*s.db, *bankroll)) throw CommandFailed(NotAnAmountMessage(*bankroll));
      ctx.port().message("Your Bankroll has been updated!", Icon::None);
      printFigures(ctx, s);
    });
  });

  bets->add_subcommand("clear", "Delete every bet record (asks to confirm; --yes answers)")
      ->callback([&ctx] {
        Session& s = ctx.openSession();
        withDatabase(s, [&] {
          // When the confirmation is declined, the command fails with an empty message and no
          // record is deleted; --yes answers it.
          if (!ConfirmClearBets(ctx.port())) throw CommandFailed("");
          ClearBets(*s.db);
          ReportBetsCleared(ctx.port());
        });
      });
}

}  // namespace korvane
