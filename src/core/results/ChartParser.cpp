#include "core/results/ChartParser.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

#include "core/base/Markup.h"
#include "core/base/Numbers.h"
#include "core/base/Text.h"
#include "core/base/UserPort.h"
#include "core/db/Conversions.h"
#include "core/db/DbError.h"
#include "core/db/Lookups.h"
#include "core/db/TrackDatabase.h"
#include "core/results/ChartRecord.h"
#include "core/results/ChartText.h"
#include "core/results/PageText.h"
#include "core/results/PayoutParser.h"

namespace korvane {

namespace {

using namespace chart;

constexpr CalendarDate kSchoolingLinesChange{2007, 8, 8};

// Columns of the layout 1 header line.
struct HeaderColumns {
  std::size_t dateFirst, dateLast;
  std::size_t numberFirst, numberLast;
  std::size_t gradeFirst, gradeLast;
  std::size_t lengthFirst, lengthLast;
  std::size_t timeFirst, timeLast;
};
constexpr HeaderColumns kDerbyLaneHeader{20, 53, 59, 60, 71, 73, 74, 81, 88, 92};
constexpr HeaderColumns kPhoenixHeader{10, 43, 52, 53, 63, 65, 67, 71, 81, 85};

// Columns of a runner line.
struct RunnerColumns {
  std::size_t nameFirst, nameLast;
  std::size_t weightFirst, weightLast;
  std::size_t post, firstTurn, stretch, finalTurn, finish;
  std::size_t timeFirst, timeLast;
  std::size_t oddsFirst, oddsLast;
  std::size_t comments;
};
constexpr RunnerColumns kRunnerLayout1{1, 17, 18, 21, 22, 24, 26, 31, 36, 44, 48, 50, 55, 56};
constexpr RunnerColumns kRunnerLayout2{1, 19, 20, 25, 26, 29, 32, 41, 50, 59, 63, 64, 72, 73};
constexpr RunnerColumns kRunnerLayout3{1, 18, 19, 21, 23, 26, 29, 33, 38, 45, 49, 51, 56, 57};

std::string utf8(std::string_view piece) {
  return singleByteToUtf8(piece);
}

std::optional<int> readRaceNumber(std::string_view piece) {
  const auto n = readRoundedWhole(piece, std::numeric_limits<std::int16_t>::min(),
                                  std::numeric_limits<std::int16_t>::max());
  return n ? std::optional<int>(static_cast<int>(*n)) : std::nullopt;
}

// A length or other Long field; 0 when the piece does not read.
std::int64_t readLong(std::string_view piece) {
  return readRoundedWhole(piece, std::numeric_limits<std::int32_t>::min(),
                          std::numeric_limits<std::int32_t>::max())
      .value_or(0);
}

// Runners and payouts belong to the race just added. When it could not be found again (its
// row was refused, or a field of its key was), they would be stored under a race that does
// not exist, so they are left out.
bool raceFound(std::int64_t raceID) {
  return raceID > 0 && raceID != kRaceNotStored;
}

// The race's key as the block gives it: a block without a race number or a date is no race
// (a cut page's remains, a tilde in the text, a page that is no chart).
bool readsAsRace(const std::string& date, int raceNumber, std::string_view block,
                 const ChartContext& context) {
  return raceNumber >= 1 && CalendarDate::parse(date) && RunnerLineCount(block, context) > 0;
}

// Whether a race of this key is stored already: the same page read twice, or a page that gives
// another day's races, adds nothing twice.
bool raceStored(TrackDatabase& db, const std::string& date, const std::string& timeOfDay,
                int raceNumber) {
  Recordset& races = db.rsRaces;
  try {
    return !races.empty() && races.FindLast({{"Date", date},
                                             {"TimeofDay", timeOfDay},
                                             {"RaceNumber", std::int64_t{raceNumber}}});
  } catch (const DbError&) {
    return false;  // the add below meets the same failure and passes it over
  }
}

// Which outcome a block of this key has before anything is added; Stored means it may be.
RaceBlockOutcome admit(TrackDatabase& db, const std::string& date, const std::string& timeOfDay,
                       int raceNumber, std::string_view block, const ChartContext& context) {
  if (!readsAsRace(date, raceNumber, block, context)) return RaceBlockOutcome::NotARace;
  if (raceStored(db, date, timeOfDay, raceNumber)) return RaceBlockOutcome::AlreadyStored;
  return RaceBlockOutcome::Stored;
}

std::int64_t addRace(TrackDatabase& db, UserPort& port, const std::string& date,
                     const std::string& timeOfDay, int raceNumber, const std::string& grade,
                     std::int64_t length, std::optional<double> winningTime,
                     const std::string& lookupDate) {
  if (winningTime) {
    addRow(db.rsRaces, {{"Date", date},
                        {"TimeofDay", timeOfDay},
                        {"RaceNumber", std::int64_t{raceNumber}},
                        {"Grade", grade},
                        {"Length", length},
                        {"WinningTime", *winningTime}});
  } else {
    addRow(db.rsRaces, {{"Date", date},
                        {"TimeofDay", timeOfDay},
                        {"RaceNumber", std::int64_t{raceNumber}},
                        {"Grade", grade},
                        {"Length", length}});
  }
  return GetRaceID(db, port, lookupDate, raceNumber, timeOfDay);
}

void saveRunnersAndPayouts(TrackDatabase& db, UserPort& port, ChartContext& context,
                           std::string_view block, std::int64_t raceID, const std::string& grade) {
  if (!raceFound(raceID)) return;
  context.runnersWithoutName += SaveDogHistory(db, port, context, block, raceID);
  if (grade != "Scl") SavePayOuts(db, port, context, block, raceID);
}

RaceBlockOutcome saveRaceLayout1(TrackDatabase& db, UserPort& port, ChartContext& context,
                                 std::string_view block, const std::vector<std::string_view>& lines,
                                 int raceNumber) {
  const bool phoenix = context.track == kPhoenix;
  const HeaderColumns& c = phoenix ? kPhoenixHeader : kDerbyLaneHeader;
  const std::string_view header = lines.front();

  // "Wednesday March 05 2008 Evening": the date from words 1 to 3, the card from word 4.
  std::string timeOfDay;
  const auto date = split(trimSpaces(cols(header, c.dateFirst, c.dateLast)), " ");
  // The date is this block's own: without one the block is no race, whatever the last one said.
  std::string chartDate;
  if (date.size() > 3) {
    chartDate =
        utf8(MonthNumber(date[1]) + "/" + std::string(date[2]) + "/" + std::string(date[3]));
    context.ChartDate = chartDate;
  }
  if (date.size() > 4) timeOfDay = utf8(date[4]);

  if (const auto n = readRaceNumber(cols(header, c.numberFirst, c.numberLast))) raceNumber = *n;
  const RaceBlockOutcome admitted = admit(db, chartDate, timeOfDay, raceNumber, block, context);
  if (admitted != RaceBlockOutcome::Stored) return admitted;

  std::string length(cols(header, c.lengthFirst, c.lengthLast));
  std::erase(length, '(');
  std::erase(length, ')');

  std::string grade(phoenix ? trimSpaces(cols(header, c.gradeFirst, c.gradeLast))
                            : cols(header, c.gradeFirst, c.gradeLast));
  std::erase(grade, 'T');
  std::erase(grade, '(');
  if (phoenix && grade == "Sc") grade = "Scl";
  grade = std::string(trimSpaces(grade));

  const double winningTime = readDecimal(cols(header, c.timeFirst, c.timeLast)).value_or(0.0);

  const std::int64_t raceID =
      addRace(db, port, context.ChartDate, timeOfDay, raceNumber, utf8(grade), readLong(length),
              winningTime, context.ChartDate);
  // Without a time the race was not run to a finish: no runners, no payoffs.
  if (winningTime > 0) saveRunnersAndPayouts(db, port, context, block, raceID, grade);
  return RaceBlockOutcome::Stored;
}

RaceBlockOutcome saveRaceLayout2(TrackDatabase& db, UserPort& port, ChartContext& context,
                                 std::string_view block, const std::vector<std::string_view>& lines,
                                 int raceNumber) {
  // The grade stands right after the marker. It is cut from the header line, so that a header
  // shorter than two characters does not take the line break into the grade.
  std::string grade(trimSpaces(cols(lines.front(), 1, 2)));
  if (grade.empty()) {
    grade = "Scl";
  } else if (grade.size() == 2) {
    std::erase(grade, 'T');
  }

  // The distance: six characters after the first ":", within its line.
  std::int64_t length = 0;
  if (const std::size_t colon = block.find(':'); colon != std::string_view::npos) {
    std::string_view after = block.substr(colon + 1, 6);
    after = after.substr(0, after.find_first_of("\r\n"));
    length = readLong(after);
  }

  const std::string date(trimSpaces(std::string_view(context.ChartDate).substr(0, 10)));
  const RaceBlockOutcome admitted =
      admit(db, date, context.ChartTimeOfDay, raceNumber, block, context);
  if (admitted != RaceBlockOutcome::Stored) return admitted;
  const std::int64_t raceID = addRace(db, port, date, context.ChartTimeOfDay, raceNumber,
                                      utf8(grade), length, std::nullopt, context.ChartDate);
  saveRunnersAndPayouts(db, port, context, block, raceID, grade);
  return RaceBlockOutcome::Stored;
}

RaceBlockOutcome saveRaceLayout3(TrackDatabase& db, UserPort& port, ChartContext& context,
                                 std::string_view block, const std::vector<std::string_view>& lines,
                                 int raceNumber) {
  const std::string_view header = lines.front();
  std::string_view date = trimSpaces(cols(header, 6, 19));
  if (date.starts_with('0')) date.remove_prefix(1);
  context.ChartDate = utf8(date);

  if (const auto n = readRaceNumber(cols(header, 1, 4))) raceNumber = *n;
  const std::int64_t length = readLong(cols(header, 20, 24));

  std::string grade;
  if (context.ChartTimeOfDay == "Schooling") {
    grade = "Scl";
  } else if (const std::size_t at = block.find("GRADE"); at != std::string_view::npos) {
    std::string_view rest = block.substr(at + 5);
    rest = rest.substr(0, rest.find('\n'));
    if (rest.ends_with('\r')) rest.remove_suffix(1);
    grade = std::string(trimSpaces(rest));
    std::erase(grade, 'T');
  }

  const RaceBlockOutcome admitted =
      admit(db, context.ChartDate, context.ChartTimeOfDay, raceNumber, block, context);
  if (admitted != RaceBlockOutcome::Stored) return admitted;
  const std::int64_t raceID =
      addRace(db, port, context.ChartDate, context.ChartTimeOfDay, raceNumber, utf8(grade), length,
              std::nullopt, context.ChartDate);
  saveRunnersAndPayouts(db, port, context, block, raceID, grade);
  return RaceBlockOutcome::Stored;
}

// The number of the first line after line 0 that ends the runners, if any.
std::optional<std::size_t> runnersEnd(const std::vector<std::string_view>& lines,
                                      ChartLayout layout) {
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const int first = firstByte(lines[i]);
    if (layout == ChartLayout::Three ? first == ' ' : first < '9') return i;
  }
  return std::nullopt;
}

bool blankAt(std::string_view line, std::size_t at) {
  return at > line.size() || line[at - 1] == ' ';
}

bool scratched(std::string_view line) {
  const char finish = col(line, 50);
  return finish == 'S' || finish == 'X' || trimSpaces(cols(line, 56, 60)) == ".";
}

std::string readOdds(std::string_view line, const RunnerColumns& c, ChartLayout layout) {
  std::string odds(cols(line, c.oddsFirst, c.oddsLast));
  std::erase(odds, '*');
  odds = std::string(trimSpaces(odds));
  switch (layout) {
    case ChartLayout::One:
      if (odds.empty()) odds = "----";
      break;
    case ChartLayout::Two: {
      const int first = odds.empty() ? -1 : static_cast<unsigned char>(odds.front());
      if (odds.empty() || odds == "0" || first < '.' || first > '9') odds = "----";
      odds = replaceAll(odds, "..", ".");
      break;
    }
    case ChartLayout::Three:
      if (odds.empty() || odds == "---") odds = "----";
      break;
  }
  return odds;
}

}  // namespace

RaceBlockOutcome SaveRaceInfo(TrackDatabase& db, UserPort& port, ChartContext& context,
                              std::string_view block, int raceNumber) {
  const auto lines = splitLines(block);
  switch (context.layout()) {
    case ChartLayout::One:
      return saveRaceLayout1(db, port, context, block, lines, raceNumber);
    case ChartLayout::Two:
      return saveRaceLayout2(db, port, context, block, lines, raceNumber);
    case ChartLayout::Three:
      break;
  }
  return saveRaceLayout3(db, port, context, block, lines, raceNumber);
}

int RunnerLineCount(std::string_view block, const ChartContext& context) {
  const ChartLayout layout = context.layout();
  const auto end = runnersEnd(splitLines(block), layout);
  if (!end) return 0;
  // Below the runners: the winner's pedigree line in layouts 1 and 2, and in layout 2 one
  // more line on the schooling charts printed since 8/8/2007.
  long n = static_cast<long>(*end);
  switch (layout) {
    case ChartLayout::One:
      n -= 2;
      break;
    case ChartLayout::Two:
      n -= context.ChartTimeOfDay == "Schooling" && context.calendarDate >= kSchoolingLinesChange
               ? 3
               : 2;
      break;
    case ChartLayout::Three:
      n -= 1;
      break;
  }
  return static_cast<int>(std::max(n, 0L));
}

int SaveDogHistory(TrackDatabase& db, UserPort& port, const ChartContext& context,
                   std::string_view block, std::int64_t raceID) {
  const ChartLayout layout = context.layout();
  const auto lines = splitLines(block);
  const long n = RunnerLineCount(block, context);
  if (layout == ChartLayout::Two && n < 4) return 0;
  int withoutName = 0;

  const RunnerColumns& c = layout == ChartLayout::One   ? kRunnerLayout1
                           : layout == ChartLayout::Two ? kRunnerLayout2
                                                        : kRunnerLayout3;
  const bool layout2 = layout == ChartLayout::Two;

  // A piece that does not read keeps the previous runner's value.
  int post = 0, firstTurn = 0, stretch = 0, finalTurn = 0, finish = 0;
  double finishTime = 0;
  for (long i = 1; i <= n; ++i) {
    const std::string_view line = lines[static_cast<std::size_t>(i)];
    // The tags in any case and with attributes ("</PRE>", "<p align=left>").
    if (layout2 && (findTag(line, "/pre") || findTag(line, "p"))) continue;

    std::string name = utf8(trimSpaces(cols(line, c.nameFirst, c.nameLast)));
    // A runner without a name is no dog: given an identity, every such runner would share one
    // and their histories would merge.
    const bool named = namesSomething(name);
    const std::int64_t dogID = named ? GetDogID(db, port, name) : 0;
    const std::string weight = utf8(trimSpaces(cols(line, c.weightFirst, c.weightLast)));

    const auto readAt = [&line](int& value, std::size_t at) {
      if (const auto v = readPosition(col(line, at))) value = *v;
    };
    readAt(post, c.post);
    // A scratched runner keeps its Dogs row but gets no history.
    if (layout2 && scratched(line)) continue;

    if (layout2 && blankAt(line, c.firstTurn)) {
      firstTurn = post;
    } else {
      readAt(firstTurn, c.firstTurn);
    }
    if (layout2 && blankAt(line, c.stretch)) {
      stretch = firstTurn;
    } else {
      readAt(stretch, c.stretch);
    }
    readAt(finalTurn, layout2 && blankAt(line, c.finalTurn) ? c.finish : c.finalTurn);
    readAt(finish, c.finish);

    if (const auto t = readDecimal(cols(line, c.timeFirst, c.timeLast))) finishTime = *t;

    const std::string odds = utf8(readOdds(line, c, layout));

    std::string comments(trimSpaces(colsFrom(line, c.comments)));
    if (layout == ChartLayout::Three) {
      for (int pass = 0; pass < 10; ++pass) comments = replaceAll(comments, "  ", " ");
    }

    if (!named) {
      ++withoutName;
    } else {
      addRow(db.rsDogRaceHistory, {{"RaceID", raceID},
                                   {"DogID", dogID},
                                   {"Weight", weight},
                                   {"PostPosition", std::int64_t{post}},
                                   {"FirstTurnPosition", std::int64_t{firstTurn}},
                                   {"StretchPosition", std::int64_t{stretch}},
                                   {"FinalTurnPosition", std::int64_t{finalTurn}},
                                   {"FinishPosition", std::int64_t{finish}},
                                   {"FinishTime", finishTime},
                                   {"OddsOff", odds},
                                   {"Comments", utf8(comments)}});
    }

    // The first runner line is the winner's: its time is the race's.
    if (i == 1 && layout != ChartLayout::One) {
      Recordset& races = db.rsRaces;
      passOver([&] {
        if (!races.FindLast({{"RaceID", raceID}})) return;
        races.Edit();
        races.set("WinningTime", finishTime);
        races.Update();
      });
      races.CancelUpdate();
    }
  }
  return withoutName;
}

namespace {

// 1-based position of the last occurrence of what; 0 when there is none.
long lastPosition(std::string_view text, std::string_view what) {
  const std::size_t at = text.rfind(what);
  return at == std::string_view::npos ? 0 : static_cast<long>(at) + 1;
}

// 1-based position of the last c at or before position atOrBefore; 0 when there is none. A
// position before the first character is an invalid call, as for the line's other cuts.
long lastPositionUpTo(std::string_view text, char c, long atOrBefore) {
  if (atOrBefore < 1) throw NumberedError(5, "Invalid procedure call or argument");
  const std::size_t at = text.rfind(c, static_cast<std::size_t>(atOrBefore) - 1);
  return at == std::string_view::npos ? 0 : static_cast<long>(at) + 1;
}

}  // namespace

void GetWinningDogInfo(TrackDatabase& db, UserPort& port, std::string_view pedigreeLine,
                       std::string dogName) {
  // A winner without a name was left out with the runners.
  if (!namesSomething(dogName)) return;
  const std::string_view line = pedigreeLine;
  try {
    // KENNEL'S BLK M 3/15/2005 SIRE x DAM
    const long x = lastPosition(line, " x ");
    DogDetails details;
    details.dam = utf8(trimSpaces(midOneBased(line, x + 3)));
    const long s = lastPosition(line, "/");
    details.sire = utf8(trimSpaces(midOneBased(line, s + 5, x - s - 5)));
    const long b = lastPositionUpTo(line, ' ', s);
    details.birthDate = utf8(trimSpaces(midOneBased(line, b, s - b + 5)));
    details.sex = utf8(trimSpaces(midOneBased(line, b - 1, 1)));
    const long a = lastPositionUpTo(line, '\'', b);
    std::string kennel = utf8(line.substr(0, static_cast<std::size_t>(a)));
    details.color = utf8(trimSpaces(midOneBased(line, a + 3, b - a - 4)));

    if (namesSomething(kennel)) details.kennelID = GetKennelID(db, kennel);
    GetDogID(db, port, dogName, std::move(details));
  } catch (const NumberedError& e) {
    db.rsKennels.CancelUpdate();
    if (e.stopsWork()) throw;
    port.message(errorBoxText(e, "GetWinningDogInfo sub. Dog Name is " + dogName), Icon::Critical);
  }
}

}  // namespace korvane
