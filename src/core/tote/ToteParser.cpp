#include "core/tote/ToteParser.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <tuple>
#include <utility>
#include <vector>

#include "core/base/Numbers.h"
#include "core/base/Text.h"
#include "core/base/UserPort.h"
#include "core/handicap/RaceCard.h"
#include "core/tote/ToteOdds.h"

namespace korvane {

namespace {

using Replacements = std::initializer_list<std::pair<std::string_view, std::string_view>>;

constexpr std::size_t kNone = std::string_view::npos;
constexpr int kRunners = 8;
constexpr int kTotalRow = 9;
constexpr int kMostMinutesToPost = 15;

// Pool totals beyond this are no real pool; keeping below it keeps every sum exact.
constexpr double kLargestPool = 1e15;
// One runner's money in one pool beyond this is no real pool (the largest pools of a track
// hold some hundred thousand dollars): a capture that gives it is not read.
constexpr double kMostRunnerPool = 1e8;

enum WpsColumn { Post = 0, WinOdds, WinPool, PlacePool, ShowPool, WinValue, PlaceValue, ShowValue };

constexpr std::array<const char*, ToteBoard::kWpsColumns> kWpsHeadings = {
    "Post", "Win Odds", "W Pool", "P Pool", "S Pool", "$ Win", "$ Place", "$ Show"};
constexpr std::array<const char*, ToteBoard::kReturnColumns> kReturnHeadings = {
    "Post", "Place Ret/$", "Show Ret/$"};

const std::string k2(2, ' '), k3(3, ' '), k4(4, ' ');

// What the board shows for a scratched runner, where the viewer prints "SC" or "Scr".
constexpr const char* kScratched = "SCR";

// The capture from the first marker at or after `from` to the end; nullopt without one.
std::optional<std::string> cutAt(std::string_view capture, std::string_view marker,
                                 std::size_t from = 0) {
  const std::size_t at = capture.find(marker, from);
  if (at == kNone) return std::nullopt;
  return std::string(capture.substr(at));
}

std::string replaced(std::string text, Replacements replacements) {
  for (const auto& [what, with] : replacements) text = replaceAll(text, what, with);
  return text;
}

std::string lineBreaksToBlanks(const std::string& text) {
  return replaced(text, {{"\r\n", " "}, {"\n", " "}, {"\r", " "}});
}

// Runs of `longest` blanks, then of one blank fewer, down to two: each by one blank.
std::string collapseBlanks(std::string text, int longest) {
  for (int run = longest; run >= 2; --run)
    text = replaceAll(text, std::string(std::size_t(run), ' '), " ");
  return text;
}

std::vector<std::string> tokens(std::string_view text) {
  std::vector<std::string> out;
  for (std::string_view piece : split(text, " ")) out.emplace_back(piece);
  return out;
}

// `count` characters from `at`, trimmed, read as a whole number. A line break that follows the
// number is passed over like a blank.
std::optional<int> numberAt(std::string_view text, std::size_t at, std::size_t count) {
  const auto value =
      ToInteger16(replaced(std::string(midZeroBased(text, at, count)), {{"\r", " "}, {"\n", " "}}));
  if (!value) return std::nullopt;
  return *value;
}

std::string postText(int post) {
  return std::to_string(post);
}

// The posts of the race card's top three rows and the second row's rating, when the card on
// screen is the tote's race.
struct TopPicks {
  std::optional<int> first, second, third;
  std::optional<std::int16_t> secondPR;
};

std::optional<int> cardPost(const RaceCard& card, std::size_t row) {
  if (row > card.dogCount()) return std::nullopt;
  const auto post = ToInteger16(card.cell(row, RaceCard::Post));
  if (!post) return std::nullopt;
  return *post;
}

TopPicks topPicks(const ToteContext& context, int toteRace, std::string* note) {
  const RaceCard* card = context.raceCard ? context.raceCard() : nullptr;
  if (!card || card->dogCount() == 0) return {};
  // A card of another race would mark another race's dogs.
  if (toteRace > 0 && card->raceNumber != toteRace) {
    if (note)
      *note = "The race card shows race " + std::to_string(card->raceNumber) + ", the tote race " +
              std::to_string(toteRace) + ": no top pick marked.";
    return {};
  }
  TopPicks picks{cardPost(*card, 1), cardPost(*card, 2), cardPost(*card, 3), std::nullopt};
  if (card->dogCount() >= 2) picks.secondPR = ToInteger16(card->cell(2, RaceCard::PR));
  return picks;
}

// ---------------------------------------------------------------------------------------------
// Win, place and show.

struct RunnerTexts {
  std::array<std::optional<std::string>, 4> texts;  // odds, win, place, show pools
  bool found() const { return texts[0].has_value(); }
};
using Runners = std::array<RunnerTexts, kRunners>;

RunnerTexts runnerAt(const std::vector<std::string>& words, std::size_t first) {
  RunnerTexts runner;
  for (std::size_t k = 0; k < 4; ++k)
    if (first + k < words.size()) runner.texts[k] = words[first + k];
  return runner;
}

// Runner r takes the four tokens after its own number, five tokens to a runner.
Runners link2ToteRunners(const std::vector<std::string>& words) {
  Runners runners;
  for (std::size_t r = 0; r < kRunners; ++r) runners[r] = runnerAt(words, 5 * r + 1);
  return runners;
}

// Each runner starts with its name (a capital letter first); the four tokens after it are
// its odds and pools, and the next name is looked for seven tokens on.
Runners racingChannelRunners(const std::vector<std::string>& words) {
  Runners runners;
  std::size_t found = 0;
  for (std::size_t i = 2; i < words.size() && found < kRunners;) {
    const std::string_view name = trimSpaces(words[i]);
    if (!name.empty() && name.front() >= 'A' && name.front() <= 'Z') {
      runners[found++] = runnerAt(words, i + 1);
      i += 7;
    } else {
      ++i;
    }
  }
  return runners;
}

// The runners' pools added one by one, each sum rounded to a whole number; a text that is no
// number, or an addition past any real pool, is left out.
std::int64_t poolTotal(const ToteGrid& grid, int column) {
  double total = 0;
  for (int r = 1; r <= kRunners; ++r) {
    const auto pool = ToDouble(grid.at(r, column));
    if (!pool) continue;
    const double sum = std::nearbyint(total + *pool);
    if (std::fabs(sum) > kLargestPool) continue;
    total = sum;
  }
  return static_cast<std::int64_t>(total);
}

void writeShares(ToteGrid& grid) {
  for (int column : {WinPool, PlacePool, ShowPool}) {
    const auto total = ToDouble(grid.at(kTotalRow, column)).value_or(0);
    for (int r = 1; r <= kRunners; ++r) {
      const auto pool = ToDouble(grid.at(r, column));
      if (!pool) continue;  // the text stays as captured
      grid.at(r, column) = total == 0 ? "0%" : FormatWhole(*pool / total * 100) + "%";
    }
  }
}

std::optional<double> shareOf(const ToteGrid& grid, int row, int column) {
  return ToDouble(replaceAll(grid.at(row, column), "%", ""));
}

// The value lying in one pool for a chance of p percent: "-" unless p beats the runner's share.
// An unreadable share leaves the cell as it is.
void writeValue(ToteGrid& grid, int row, int poolColumn, int valueColumn, float p) {
  const auto share = shareOf(grid, row, poolColumn);
  if (!share) return;
  const double total = ToDouble(grid.at(kTotalRow, poolColumn)).value_or(0);
  grid.at(row, valueColumn) = p > *share ? FormatNumber((p - *share) / 100 * total, 2) : "-";
}

void writeValues(ToteGrid& grid, const ToteContext& context, const TopPicks& picks) {
  for (int r = 1; r <= kRunners; ++r) {
    const std::string_view odds = trimSpaces(grid.at(r, WinOdds));
    writeValue(grid, r, PlacePool, PlaceValue, OddsToPercent(odds, PoolKind::Place));
    writeValue(grid, r, ShowPool, ShowValue, OddsToPercent(odds, PoolKind::Show));
    grid.at(r, WinValue) = "-";
    // A scratched top pick runs in no pool: its empty shares are no value.
    if (odds == kScratched) continue;
    if (context.odds != OddsChoice::MyOdds || picks.first != r || !picks.secondPR) continue;
    const std::int16_t b = *picks.secondPR;
    writeValue(grid, r, WinPool, WinValue, RatingToPercent(b, PoolKind::Win, context.Takeout));
    writeValue(grid, r, PlacePool, PlaceValue,
               RatingToPercent(b, PoolKind::Place, context.Takeout));
    writeValue(grid, r, ShowPool, ShowValue, RatingToPercent(b, PoolKind::Show, context.Takeout));
  }
}

void markTopPick(ToteGrid& grid, const TopPicks& picks) {
  for (int r = 1; r <= kRunners; ++r)
    for (int c = 1; c <= ShowValue; ++c) grid.mark(r, c, picks.first == r);
}

// The expected return of a dollar to place and to show, from the pools as captured.
ToteGrid expectedReturns(const Runners& runners, const ToteGrid& wps) {
  ToteGrid grid(ToteBoard::kWpsRows, ToteBoard::kReturnColumns);
  for (int c = 0; c < ToteBoard::kReturnColumns; ++c) grid.at(0, c) = kReturnHeadings[c];
  const auto total = [&wps](int column) { return ToDouble(wps.at(kTotalRow, column)).value_or(0); };
  const double winTotal = total(WinPool);
  for (int r = 1; r <= kRunners; ++r) {
    grid.at(r, 0) = postText(r);
    const RunnerTexts& runner = runners[std::size_t(r - 1)];
    const auto pool = [&runner](int column) -> std::optional<double> {
      const auto& text = runner.texts[std::size_t(column - 1)];
      return text ? ToDouble(*text) : std::nullopt;
    };
    const auto win = pool(WinPool);
    for (auto [column, kind, out] :
         {std::tuple{PlacePool, PoolKind::Place, 1}, std::tuple{ShowPool, PoolKind::Show, 2}}) {
      const auto own = pool(column);
      const double poolTotalValue = total(column);
      std::optional<double> ex;
      if (win && own && winTotal > 0 && poolTotalValue > 0)
        ex = ExpectedReturn(*win / winTotal, *own / poolTotalValue, kind);
      if (!ex) {
        grid.at(r, out) = "-";
        continue;
      }
      grid.at(r, out) = FormatFixed(*ex, 2);
      grid.mark(r, out, RoundHalfAway(*ex, 2) >= kGoodExpectedReturn);
    }
  }
  return grid;
}

WpsCapture wpsNumbers(const Runners& runners, const ToteGrid& wps, const ToteBoard& board) {
  WpsCapture out;
  out.race = board.ToteRaceNumber;
  out.minutesToPost = board.MinutesToPost;
  for (std::size_t r = 0; r < kRunners; ++r) {
    const RunnerTexts& runner = runners[r];
    if (!runner.found()) continue;
    out.odds[r] = std::string(trimSpaces(*runner.texts[0]));
    for (std::size_t k = 0; k < 3; ++k)
      if (runner.texts[k + 1]) out.pools[r][k] = ToDouble(*runner.texts[k + 1]);
  }
  for (int k = 0; k < 3; ++k)
    out.totals[std::size_t(k)] =
        static_cast<std::int64_t>(ToDouble(wps.at(kTotalRow, WinPool + k)).value_or(0));
  return out;
}

// The race number and minutes to post, read from the capture's head into the board.
struct Head {
  std::size_t mtp = kNone;  // where the minutes-to-post marker starts
};

Head readLink2ToteHead(ToteBoard& board, std::string_view capture, const ToteContext& context) {
  if (const std::size_t race = capture.find("Race "); race != kNone) {
    if (const auto number = numberAt(capture, race + 5, 2)) {
      board.ToteRaceNumber = *number;
      if (*number > 0) board.lblRaceNumber = "Race " + std::to_string(*number);
    }
  }
  if (context.SyncMainRace) context.SyncMainRace(board.ToteRaceNumber);
  if (context.port) context.port->pumpEvents();
  Head head;
  head.mtp = capture.find("MTP: ");
  if (head.mtp != kNone)
    if (const auto minutes = numberAt(capture, head.mtp + 5, 2)) board.MinutesToPost = *minutes;
  board.lblMTP = "MTP: " + std::to_string(board.MinutesToPost);
  return head;
}

Head readRacingChannelHead(ToteBoard& board, std::string_view capture, const ToteContext& context) {
  const std::size_t race = capture.find("Race ");
  if (race != kNone)
    if (const auto number = numberAt(capture, race + 4, 3)) board.ToteRaceNumber = *number;
  board.lblRaceNumber = "Race " + std::to_string(board.ToteRaceNumber);
  if (context.SyncMainRace) context.SyncMainRace(board.ToteRaceNumber);
  if (context.port) context.port->pumpEvents();
  Head head;
  head.mtp = capture.find("MTP  ", race == kNone ? 0 : race);
  if (head.mtp == kNone) {
    board.MinutesToPost = 0;
  } else {
    const std::size_t from = head.mtp < 4 ? 0 : head.mtp - 4;
    if (const auto minutes = numberAt(capture, from, head.mtp - from))
      board.MinutesToPost = *minutes;
  }
  board.lblMTP = "MTP: " + std::to_string(board.MinutesToPost);
  return head;
}

// The first runner is looked for from the tenth character after the minutes to post on.
std::size_t runnersFrom(const Head& head) {
  return head.mtp == kNone ? 9 : head.mtp + 10;
}

ParseOutcome unusable(std::string note) {
  return {ParseOutcome::Kind::Unusable, std::move(note)};
}

// ---------------------------------------------------------------------------------------------
// Probables.

std::optional<std::vector<std::string>> probableWords(std::string_view capture, ToteSource source) {
  if (source == ToteSource::Link2Tote) {
    const auto cut = cutAt(capture, "1" + k4);
    if (!cut) return std::nullopt;
    // The blank cell where a runner meets itself leaves three blanks: it reads as "x".
    const std::string marked = replaceAll(lineBreaksToBlanks(*cut), k3, " x ");
    return tokens(replaceAll(collapseBlanks(marked, 4), "SC", kScratched));
  }
  const auto cut = cutAt(capture, "1 X");
  if (!cut) return std::nullopt;
  const std::string spaced = replaceAll(lineBreaksToBlanks(*cut), "x", " ");
  // A pair without a probable keeps the viewer's "-": it is no probable of 0.
  return tokens(replaceAll(collapseBlanks(spaced, 8), "Scr", kScratched));
}

// Rows 1 to 8 from nine tokens each: the first runner, then its eight probables.
void fillSquare(ToteGrid& grid, const std::vector<std::string>& words) {
  for (int r = 1; r <= kRunners; ++r) {
    for (int c = 0; c <= kRunners; ++c) {
      const std::size_t at = std::size_t(9 * (r - 1) + c);
      if (at < words.size()) grid.at(r, c) = words[at];
    }
    grid.at(0, r) = postText(r);
  }
}

constexpr std::size_t kOneRow = 9;

}  // namespace

std::optional<double> WpsCapture::share(int post, Pool pool) const {
  if (post < 1 || post > kRunners) return std::nullopt;
  const auto& own = pools[std::size_t(post - 1)][std::size_t(pool)];
  const std::int64_t total = totals[std::size_t(pool)];
  if (!own || total == 0) return std::nullopt;
  return *own / double(total) * 100;
}

ParseOutcome ParseWPS(ToteBoard& board, std::string_view capture, const ToteContext& context) {
  const bool link2Tote = context.source == ToteSource::Link2Tote;
  const Head head = link2Tote ? readLink2ToteHead(board, capture, context)
                              : readRacingChannelHead(board, capture, context);
  if (board.MinutesToPost > kMostMinutesToPost) {
    if (context.port) context.port->message(kTooEarlyMessage, Icon::None);
    return {ParseOutcome::Kind::TooEarly, "Post is more than 15 minutes away: the table was kept."};
  }

  const auto cut = cutAt(capture, link2Tote ? "1" + k2 : "1" + k4, runnersFrom(head));
  if (!cut) return unusable("The win/place/show capture holds no runner 1: the table was kept.");
  // The columns' runs of blanks become one; the second pass of two catches what is left.
  const auto columns = [](const std::string& text) {
    return replaceAll(collapseBlanks(text, 4), k2, " ");
  };
  const Runners runners =
      link2Tote ? link2ToteRunners(tokens(replaceAll(columns(lineBreaksToBlanks(*cut)), "SC", "0")))
                : racingChannelRunners(tokens(replaced(columns(*cut), {{"Scr", "0"}, {"/", "-"}})));
  bool any = false;
  for (const RunnerTexts& runner : runners) any = any || runner.found();
  if (!any) return unusable("The win/place/show capture holds no runners: the table was kept.");
  for (std::size_t r = 0; r < kRunners; ++r) {
    for (std::size_t k = 1; k < 4; ++k) {
      const auto& text = runners[r].texts[k];
      const auto pool = text ? ToDouble(*text) : std::nullopt;
      if (pool && !(std::fabs(*pool) <= kMostRunnerPool))
        return unusable("The win/place/show capture gives runner " + std::to_string(r + 1) +
                        " a pool of " + *text + ", beyond any real pool: the table was kept.");
    }
  }

  ToteGrid grid(ToteBoard::kWpsRows, ToteBoard::kWpsColumns);
  for (int c = 0; c < ToteBoard::kWpsColumns; ++c) grid.at(0, c) = kWpsHeadings[std::size_t(c)];
  grid.at(kTotalRow, Post) = "Total $";
  for (int r = 1; r <= kRunners; ++r) {
    grid.at(r, Post) = postText(r);
    const RunnerTexts& runner = runners[std::size_t(r - 1)];
    for (int c = WinOdds; c <= ShowPool; ++c)
      if (const auto& text = runner.texts[std::size_t(c - 1)]) grid.at(r, c) = *text;
    // The scratch marker was read as 0 to keep the pools' sums; the odds say what it was.
    if (runner.texts[0] && trimSpaces(*runner.texts[0]) == "0") grid.at(r, WinOdds) = kScratched;
  }
  for (int column : {WinPool, PlacePool, ShowPool})
    grid.at(kTotalRow, column) = std::to_string(poolTotal(grid, column));
  ToteGrid returns = expectedReturns(runners, grid);
  WpsCapture numbers = wpsNumbers(runners, grid, board);
  writeShares(grid);

  ParseOutcome outcome;
  const TopPicks picks = topPicks(context, board.ToteRaceNumber, &outcome.note);
  writeValues(grid, context, picks);
  markTopPick(grid, picks);

  board.GridWPS = std::move(grid);
  board.GridReturn = std::move(returns);
  board.wps = std::move(numbers);
  return outcome;
}

ParseOutcome ParsePerfecta(ToteBoard& board, std::string_view capture, const ToteContext& context) {
  const auto words = probableWords(capture, context.source);
  if (!words || words->size() < kOneRow)
    return unusable("The perfecta capture holds no probables: the table was kept.");
  ToteGrid grid(ToteBoard::kProbableRows, ToteBoard::kProbableColumns);
  fillSquare(grid, *words);
  const TopPicks picks = topPicks(context, board.ToteRaceNumber, nullptr);
  for (int r = 1; r <= kRunners; ++r)
    for (int c = 1; c <= kRunners; ++c)
      grid.mark(r, c, picks.first == r && (picks.second == c || picks.third == c));
  grid.at(0, 0) = "PERF";
  board.GridPerfecta = std::move(grid);
  return {};
}

ParseOutcome ParseQuinela(ToteBoard& board, std::string_view capture, const ToteContext& context) {
  ToteGrid grid(ToteBoard::kProbableRows, ToteBoard::kProbableColumns);
  if (context.source == ToteSource::Link2Tote) {
    const auto cut = cutAt(capture, "1" + k4);
    if (!cut) return unusable("The quinela capture holds no probables: the table was kept.");
    const std::vector<std::string> words =
        tokens(replaceAll(collapseBlanks(lineBreaksToBlanks(*cut), 9), "SC", kScratched));
    // The upper triangle in reading order: each row's runner, then its pairs with the later
    // runners.
    std::size_t next = 0;
    for (int r = 1; r <= kRunners; ++r) {
      if (next < words.size()) grid.at(r, 0) = words[next];
      ++next;
      for (int c = r + 1; c <= kRunners; ++c, ++next)
        if (next < words.size()) grid.at(r, c) = words[next];
    }
  } else {
    const auto words = probableWords(capture, context.source);
    if (!words || words->size() < kOneRow)
      return unusable("The quinela capture holds no probables: the table was kept.");
    fillSquare(grid, *words);
    // The viewer prints the lower triangle: runner 1's pairs stand in column 1.
    for (int c = 0; c <= kRunners; ++c) grid.at(1, c) = grid.at(c, 1);
    grid.at(1, 0) = "1";
    grid.at(1, 1) = "X";
  }
  grid.at(0, 0) = "QUIN";
  for (int c = 1; c <= kRunners; ++c) grid.at(0, c) = postText(c);
  board.GridQuinela = std::move(grid);
  return {};
}

std::optional<int> RaceLabelNumber(std::string_view label) {
  const std::size_t from = label.size() < 2 ? 0 : label.size() - 2;
  const auto number = ToInteger16(trimSpaces(label.substr(from)));
  if (!number) return std::nullopt;
  return *number;
}

void SyncMainRace(int toteRace, int currentRace, const std::function<void()>& next,
                  const std::function<void()>& prev, UserPort& port) {
  if (toteRace < 1) return;
  for (int step = currentRace; step < toteRace; ++step) {
    next();
    port.pumpEvents();
  }
  for (int step = currentRace; step > toteRace; --step) {
    prev();
    port.pumpEvents();
  }
}

}  // namespace korvane
