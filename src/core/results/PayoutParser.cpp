/*
 * Reads one race's payoff amounts from fixed-column chart text and stores them as one Payouts row.
 * SavePayOuts picks a reader by the context's layout. Each reader finds the winner's line, reads
 * win, place and show from set columns on that line and the two after it, then scans the lines
 * that follow for exotic-bet labels. Amounts go into a Payoffs record that starts at 0, which
 * addAll or addGiven turns into the row.
 */
#include "core/results/PayoutParser.h"

#include <optional>
#include <string>
#include <vector>

#include "core/base/Numbers.h"
#include "core/base/Text.h"
#include "core/db/TrackDatabase.h"
#include "core/results/ChartParser.h"
#include "core/results/ChartRecord.h"
#include "core/results/ChartText.h"
#include "core/results/PageText.h"

namespace korvane {

namespace {

using namespace chart;

// Win1 is read from the winner's line, Place2 and Show2 from the next line, and Show3 from the
// line after that, so the digit gives the finishing place.
struct Payoffs {
  double Win1 = 0, Place1 = 0, Show1 = 0, Place2 = 0, Show2 = 0, Show3 = 0;
  double Quin = 0, Perf = 0, Tri = 0, Super = 0;
};

// An empty text is 0; a text that does not read leaves the amount as it was.
void readInto(double& amount, std::string_view text, double scale = 1) {
  // With a blank text the amount becomes 0; with text that readAmount refuses, the earlier value
  // stays. With scale 20, "4.20" stores 84.
  text = trimSpaces(text);
  if (text.empty()) {
    amount = 0;
  } else if (const auto value = readAmount(text)) {
    amount = *value * scale;
  }
}

std::string withoutDollars(std::string_view text) {
  std::string out(trimSpaces(text));
  // Every '$' is dropped, not just a leading one, so "$12.40" reads as 12.40.
  std::erase(out, '$');
  return out;
}

// "45.60." is read as 45.60.
std::string withoutTrailingPoint(std::string_view text) {
  std::string out(trimSpaces(text));
  // Only one trailing point is removed.
  if (out.ends_with('.')) out.pop_back();
  return out;
}

std::string withoutCommas(std::string_view block) {
  std::string out(block);
  // Commas are dropped from the whole block before it is split into lines, so "1,234.50" reads as
  // 1234.50.
  std::erase(out, ',');
  return out;
}

// The first line whose first character is a digit 1 to 9: the winner's payoff line.
std::optional<std::size_t> winnerLine(const std::vector<std::string_view>& lines) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int first = firstByte(lines[i]);
    // A line that begins with '0' or a non-digit is passed over.
    if (first > '0' && first <= '9') return i;
  }
  return std::nullopt;
}

void addAll(TrackDatabase& db, std::int64_t raceID, const Payoffs& p) {
  addRow(db.rsPayouts, {{"RaceID", raceID},
                        {"Win1", p.Win1},
                        {"Place1", p.Place1},
                        {"Show1", p.Show1},
                        {"Place2", p.Place2},
                        {"Show2", p.Show2},
                        {"Show3", p.Show3},
                        {"Quin", p.Quin},
                        {"Perf", p.Perf},
                        {"Tri", p.Tri},
                        {"Super", p.Super}});
}

// Layout 2 leaves an amount the chart does not give empty rather than 0.
void addGiven(TrackDatabase& db, std::int64_t raceID, const Payoffs& p) {
  // A zero or negative amount, including one never read, is stored as an empty value.
  const auto given = [](double amount) { return amount > 0 ? Value(amount) : Value(); };
  addRow(db.rsPayouts, {{"RaceID", raceID},
                        {"Win1", given(p.Win1)},
                        {"Place1", given(p.Place1)},
                        {"Show1", given(p.Show1)},
                        {"Place2", given(p.Place2)},
                        {"Show2", given(p.Show2)},
                        {"Show3", given(p.Show3)},
                        {"Quin", given(p.Quin)},
                        {"Perf", given(p.Perf)},
                        {"Tri", given(p.Tri)},
                        {"Super", given(p.Super)}});
}

void saveLayout1(TrackDatabase& db, UserPort& port, bool phoenix, std::string_view block,
                 std::int64_t raceID) {
  const std::string text = withoutCommas(block);
  const auto lines = splitLines(text);
  const auto found = winnerLine(lines);
  // Without a finisher's line there is nothing to read; such a race has no time and does not
  // come here from the race reader.
  if (!found) return;
  const std::size_t w = *found;
  // Past the last line this gives nullopt, so a winner near the end of the block still stores its
  // own amounts and skips the missing finishers.
  const auto line = [&lines](std::size_t i) -> std::optional<std::string_view> {
    return i < lines.size() ? std::optional(lines[i]) : std::nullopt;
  };

  // The name comes from columns 3 to 19 of the winner's line. The line above the winner goes to
  // GetWinningDogInfo only when there is one.
  const std::string name = singleByteToUtf8(trimSpaces(cols(lines[w], 3, 19)));
  if (w > 0) GetWinningDogInfo(db, port, lines[w - 1], name);

  Payoffs p;
  readInto(p.Win1, cols(lines[w], 20, 27));
  readInto(p.Place1, cols(lines[w], 28, 35));
  readInto(p.Show1, cols(lines[w], 36, 43));
  if (const auto second = line(w + 1)) {
    readInto(p.Place2, cols(*second, 28, 35));
    readInto(p.Show2, cols(*second, 36, 43));
  }
  if (const auto third = line(w + 2)) readInto(p.Show3, cols(*third, 36, 43));

  // The exotic payoffs stand beside the first four finishers: the label from col 46, the
  // amount from col 70.
  for (std::size_t i = w; i <= w + 3; ++i) {
    const auto current = line(i);
    if (!current) break;
    // The label is read from column 46 and the amount from column 70. Lines shorter than that
    // yield empty text, which sets the amount to 0.
    const std::string_view label = colsFrom(*current, 46);
    std::string amount = withoutDollars(colsFrom(*current, 70));
    if (label.starts_with('Q')) {
      // Phoenix quinella amounts have the letters "Ex" and "Quin" and any '(' stripped before
      // reading.
      if (phoenix) {
        amount = replaceAll(amount, "Ex", "");
        amount = replaceAll(amount, "Quin", "");
        std::erase(amount, '(');
      }
      readInto(p.Quin, amount);
    } else if (label.starts_with(phoenix ? "Ex" : "Pe")) {
      readInto(p.Perf, amount);
    } else if (label.starts_with("Tri") || label.starts_with('1') ||
               (phoenix && label.starts_with("Twi"))) {
      // The Tri-Super is a different pool.
      if (!label.starts_with("Tri-s") && !label.starts_with("Tri-S")) readInto(p.Tri, amount);
    } else if (label.starts_with('S')) {
      readInto(p.Super, amount);
    }
  }
  addAll(db, raceID, p);
}

void saveLayout2(TrackDatabase& db, bool phoenix, std::string_view block, std::int64_t raceID) {
  const auto lines = splitLines(block);
  const auto found = winnerLine(lines);
  // A line must follow the winner, because Place2 and Show2 are read from it without a check.
  if (!found || *found + 1 >= lines.size()) return;
  const std::size_t w = *found;

  const std::string_view win = cols(lines[w], 24, 31);
  const std::string_view place = cols(lines[w], 30, 37);
  const std::string_view show = cols(lines[w], 37, 44);
  // When the winner's three payoff windows are all blank, no row is added.
  if (trimSpaces(win).empty() && trimSpaces(place).empty() && trimSpaces(show).empty()) return;

  Payoffs p;
  readInto(p.Win1, win);
  readInto(p.Place1, place);
  readInto(p.Show1, show);
  // A misprint the track is known for; only that whole text, never a part of a longer amount.
  const std::string_view place2 = trimSpaces(cols(lines[w + 1], 30, 37));
  readInto(p.Place2, place2 == "7..4" ? std::string_view("7.40") : place2);
  readInto(p.Show2, cols(lines[w + 1], 37, 44));
  if (w + 2 < lines.size()) readInto(p.Show3, withoutTrailingPoint(cols(lines[w + 2], 37, 44)));

  // Exotic payoffs are searched from the fourth line on: a two-letter code in columns 1 to 2 and
  // the amount in columns 21 to 29.
  for (std::size_t i = w + 3; i < lines.size(); ++i) {
    const std::string_view bet = cols(lines[i], 1, 2);
    const std::string amount = withoutTrailingPoint(withoutDollars(cols(lines[i], 21, 29)));
    if (bet == "QU") {
      readInto(p.Quin, amount);
    } else if (bet == (phoenix ? "EX" : "PF")) {
      readInto(p.Perf, amount);
    } else if (bet == "TF" || bet == "TR") {
      readInto(p.Tri, amount);
    } else if (phoenix && bet == "TE") {
      // A ten-cent superfecta, brought to a $2 ticket.
      readInto(p.Super, amount, 20);
    } else if (bet == "SU" || bet == "TS") {
      // "SU" and "TS" are both read at face value.
      readInto(p.Super, amount);
    }
  }
  addGiven(db, raceID, p);
}

void saveLayout3(TrackDatabase& db, std::string_view block, std::int64_t raceID) {
  // A block with nothing in it is no chart: it gives no payoffs, not payoffs of 0.
  if (trimWhiteSpace(block).empty()) return;
  const std::string text = withoutCommas(block);
  const auto lines = splitLines(text);
  Payoffs p;
  std::optional<std::size_t> payoffLine;
  // The first line that holds a '$' is taken as the winner's payoff line.
  for (std::size_t i = 0; i < lines.size() && !payoffLine; ++i) {
    if (lines[i].find('$') != std::string_view::npos) payoffLine = i;
  }
  // With no '$' line at all, a row of zeros is still added.
  if (payoffLine) {
    const std::size_t first = *payoffLine;
    const std::string_view winner = lines[first];
    readInto(p.Win1, withoutDollars(cols(winner, 27, 36)));
    readInto(p.Place1, withoutDollars(cols(winner, 42, 51)));
    readInto(p.Show1, withoutDollars(colsFrom(winner, 58)));
    if (first + 1 < lines.size()) {
      readInto(p.Place2, withoutDollars(cols(lines[first + 1], 42, 51)));
      readInto(p.Show2, withoutDollars(colsFrom(lines[first + 1], 58)));
    }
    if (first + 2 < lines.size()) readInto(p.Show3, withoutDollars(colsFrom(lines[first + 2], 58)));

    // Exotic labels are looked for only in the six lines after the three finishers' lines.
    for (std::size_t i = first + 3; i <= first + 8 && i < lines.size(); ++i) {
      const std::string_view line = lines[i];
      const auto has = [&line](std::string_view what) {
        return line.find(what) != std::string_view::npos;
      };
      // For example, "$1 Superfecta ... $45.60" gives "45.60", which with scale 2 stores 91.20.
      // Both callers test for a '$' in the line first, so rfind always finds one.
      const auto afterLastDollar = [&line] { return line.substr(line.rfind('$') + 1); };
      if (has("Quinella")) {
        readInto(p.Quin, withoutDollars(colsFrom(line, 52)));
      } else if (has("Exacta")) {
        readInto(p.Perf, withoutDollars(colsFrom(line, 52)));
      } else if (has("Trifecta")) {
        readInto(p.Tri, withoutDollars(colsFrom(line, 52)));
      } else if (has("$0.10 Superfecta")) {
        // Smaller superfecta tickets are brought to a $2 ticket.
        readInto(p.Super, afterLastDollar(), 20);
      } else if (has("$1 Superfecta")) {
        readInto(p.Super, afterLastDollar(), 2);
      } else if (line.starts_with("Superfecta")) {
        readInto(p.Super, withoutDollars(colsFrom(line, 52)));
      }
    }
  }
  addAll(db, raceID, p);
}

}  // namespace

void SavePayOuts(TrackDatabase& db, UserPort& port, const ChartContext& context,
                 std::string_view block, std::int64_t raceID) {
  // The Phoenix flag changes the bet labels in layouts 1 and 2. Layout 3 does not take it.
  const bool phoenix = context.track == kPhoenix;
  // For a layout not named in the switch, nothing is stored.
  switch (context.layout()) {
    case ChartLayout::One:
      saveLayout1(db, port, phoenix, block, raceID);
      break;
    case ChartLayout::Two:
      saveLayout2(db, phoenix, block, raceID);
      break;
    case ChartLayout::Three:
      saveLayout3(db, block, raceID);
      break;
  }
}

}  // namespace korvane
