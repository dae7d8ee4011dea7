/*
 * Reads the text of results and entry pages back into ChartRace and EntryRace records. readResults
 * and readEntries choose a layout from the track index and date, replace a per-track marker with
 * "~" and split on it, so each block after the first yields one race. Blocks are cut by fixed
 * 1-based columns through mid, cols, from, instr and instrRev, which give empty text or 0 rather
 * than reading out of range. Results blocks feed saveDogHistory for runners and one of three
 * payout readers, skipped for schooling grades. Fields that fail to read fall back to 0, -1 or the
 * previous value.
 */
#include "PageReader.h"

#include <cstdlib>

#include "TrackProfile.h"

namespace korvane::tracksim::test {

namespace {

// Pages are split on CR LF pairs, so text with bare line feeds stays on one line.
const std::string kCrLf = "\r\n";

std::string removeAll(std::string s, const std::string& what) {
  return replaceAll(s, what, "");
}

// A position from one column: a digit, else the previous value.
int position(const std::string& line, int col, int previous) {
  // Reads the single character at a 1-based column. A digit gives 0 to 9, while a blank, a letter
  // or a column past the end gives previous, so an empty call column copies the runner above.
  const std::string c = mid(line, col, 1);
  if (c.size() == 1 && c[0] >= '0' && c[0] <= '9') return c[0] - '0';
  return previous;
}

// An amount: empty is 0, unreadable keeps the earlier value, "," separates thousands.
double amount(const std::string& text, double previous) {
  // Commas go first, so "1,234.60" reads as 1234.6. Blank text gives 0, and text that readNumber
  // rejects, such as "----", keeps previous.
  const std::string t = trim(removeAll(text, ","));
  if (t.empty()) return 0;
  const auto v = readNumber(t);
  return v ? *v : previous;
}

// Trims, then drops one trailing period, so "7.40." reads as "7.40".
std::string dropTrailingPoint(std::string t) {
  t = trim(t);
  if (!t.empty() && t.back() == '.') t.pop_back();
  return t;
}

// Works leftward from the end of the winner's pedigree line, each search bounded by the one
// before. The last " x " ends the sire and starts the dam. The last "/" sits inside the birth
// date, which runs from the space before it to four past it: a slash at 30 ends the birth at 34
// and starts the sire at 35. The character before that space is the sex, and the kennel is
// everything before the last apostrophe, apostrophes removed.
Pedigree winningDogInfo(const std::string& line, const std::string& name) {
  Pedigree p;
  p.read = true;
  p.name = name;
  const int x = instrRev(line, " x ", static_cast<int>(line.size()));
  p.dam = trim(from(line, x + 3));
  const int s = instrRev(line, "/", static_cast<int>(line.size()));
  p.sire = trim(mid(line, s + 5, x - s - 5));
  const int b = instrRev(line, " ", s);
  p.birth = trim(mid(line, b, s - b + 5));
  p.sex = mid(line, b - 1, 1);
  const int a = instrRev(line, "'", b);
  p.kennel = removeAll(line.substr(0, static_cast<std::size_t>(a)), "'");
  p.colour = trim(mid(line, a + 3, b - a - 4));
  return p;
}

// Results layout per track: track 0 uses 1, track 1 uses 2, track 2 uses 1 before a cutoff date
// and 2 from it, and any other index uses 3.
int layoutOf(int track, Date calendar) {
  if (track == 0) return 1;
  if (track == 1) return 2;
  if (track == 2) return calendar < Date::fromYmd(2008, 3, 7) ? 1 : 2;
  return 3;
}

// 1-based columns of a runner line. Two-element fields are the first and last column for cols,
// single ones are the column that position reads, and comments is where the rest of the line
// starts.
struct Layout {
  int name[2], weight[2], post, first, stretch, finalTurn, finish, time[2], odds[2], comments;
};

// Indexed by layout − 1.
constexpr Layout kLayouts[3] = {{{1, 17}, {18, 21}, 22, 24, 26, 31, 36, {44, 48}, {50, 55}, 56},
                                {{1, 19}, {20, 25}, 26, 29, 32, 41, 50, {59, 63}, {64, 72}, 73},
                                {{1, 18}, {19, 21}, 23, 26, 29, 33, 38, {45, 49}, {51, 56}, 57}};

void saveDogHistory(int layout, bool schoolingLine, const std::vector<std::string>& lines,
                    ChartRace& race) {
  int end = -1;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::string& l = lines[i];
    const bool ends = layout == 3 ? (!l.empty() && l[0] == ' ') : (l.empty() || l[0] < '9');
    if (ends) {
      end = static_cast<int>(i);
      break;
    }
  }
  if (end < 0) return;
  const int n = layout == 3 ? end - 1 : end - (schoolingLine ? 3 : 2);
  if (layout == 2 && n < 4) return;
  const Layout& c = kLayouts[layout - 1];
  // Holds the last runner read, so blank or unreadable columns copy the runner above; before the
  // first runner it is a default ChartRunner.
  ChartRunner prev;
  for (int i = 1; i <= n; ++i) {
    const std::string& l = lines[static_cast<std::size_t>(i)];
    // Layout 2 lines holding HTML tags are passed over without touching prev.
    if (layout == 2 &&
        (l.find("</pre>") != std::string::npos || l.find("<p>") != std::string::npos)) {
      continue;
    }
    ChartRunner r;
    r.name = trim(cols(l, c.name[0], c.name[1]));
    r.weight = trim(cols(l, c.weight[0], c.weight[1]));
    r.post = position(l, c.post, prev.post);
    // In layout 2, a line with S or X in column 50, or a lone period in columns 56 to 60, is not
    // saved. Its post still goes into prev, so the next line's post fallback follows on from it.
    if (layout == 2) {
      const std::string fin = mid(l, 50, 1);
      if (fin == "S" || fin == "X" || trim(cols(l, 56, 60)) == ".") {
        prev.post = r.post;
        continue;
      }
    }
    const auto blank = [&](int col) { return trim(mid(l, col, 1)).empty(); };
    r.first = position(l, c.first, prev.first);
    r.stretch = position(l, c.stretch, prev.stretch);
    // Finish is read before the final turn so that layout 2 can copy it into a blank final turn.
    r.finish = position(l, c.finish, prev.finish);
    r.finalTurn = position(l, c.finalTurn, prev.finalTurn);
    // In layout 2, a blank first call takes the post, a blank stretch takes the first call and a
    // blank final turn takes the finish, replacing the previous-runner fallback.
    if (layout == 2) {
      if (blank(c.first)) r.first = r.post;
      if (blank(c.stretch)) r.stretch = r.first;
      if (blank(c.finalTurn)) r.finalTurn = r.finish;
    }
    // An unreadable time copies the runner above.
    const auto t = readNumber(trim(cols(l, c.time[0], c.time[1])));
    r.time = t ? *t : prev.time;
    // Stars are stripped from the odds, and empty odds become "----" in every layout. Layout 2
    // also treats "0" and a first character outside '.' to '9' as empty and folds ".." to ".".
    // Layout 3 also treats "---" as empty.
    std::string odds = trim(removeAll(cols(l, c.odds[0], c.odds[1]), "*"));
    if (layout == 1 && odds.empty()) odds = "----";
    if (layout == 2) {
      if (odds.empty() || odds == "0" || odds[0] < '.' || odds[0] > '9') odds = "----";
      odds = replaceAll(odds, "..", ".");
    }
    if (layout == 3 && (odds.empty() || odds == "---")) odds = "----";
    r.odds = odds;
    // Comments run to the end of the line. In layout 3, each pass shortens every run of spaces to
    // about half, because replaceAll resumes after what it inserted: five spaces go to 3, then 2,
    // then 1. Ten passes bring any run of up to 1024 spaces down to one.
    r.comments = trim(from(l, c.comments));
    if (layout == 3) {
      for (int k = 0; k < 10; ++k) r.comments = replaceAll(r.comments, "  ", " ");
    }
    // Layouts 2 and 3 take the winning time from the first runner saved; layout 1 reads it from
    // the header before calling here.
    if (layout != 1 && race.runners.empty()) race.winningTime = r.time;
    race.runners.push_back(r);
    prev = r;
  }
}

// Commas are dropped, and the first line starting with a digit 1 to 9 is the win row. It needs a
// line above, which is handed to winningDogInfo. Win, place and show sit in three column bands
// over rows w to w + 2. Rows w to w + 3 also carry exotic pools, chosen by the label at column 46
// with the amount from column 70. The phoenix flag changes the perfecta label and strips "Ex",
// "Quin" and "(" from quiniela text.
void savePayoutsLayout1(bool phoenix, const std::string& block, ChartRace& race) {
  const std::vector<std::string> lines = split(removeAll(block, ","), kCrLf);
  int w = -1;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!lines[i].empty() && lines[i][0] > '0' && lines[i][0] < ':') {
      w = static_cast<int>(i);
      break;
    }
  }
  if (w < 1) return;
  // Returns an empty line past the end, so the fixed row offsets below read as blank amounts,
  // which become 0.
  const auto line = [&](int k) {
    return k < static_cast<int>(lines.size()) ? lines[static_cast<std::size_t>(k)] : std::string();
  };
  race.winner = winningDogInfo(line(w - 1), trim(cols(line(w), 3, 19)));
  ChartPayouts& p = race.payouts;
  p.stored = true;
  p.win1 = amount(cols(line(w), 20, 27), 0);
  p.place1 = amount(cols(line(w), 28, 35), 0);
  p.show1 = amount(cols(line(w), 36, 43), 0);
  p.place2 = amount(cols(line(w + 1), 28, 35), 0);
  p.show2 = amount(cols(line(w + 1), 36, 43), 0);
  p.show3 = amount(cols(line(w + 2), 36, 43), 0);
  for (int k = w; k <= w + 3; ++k) {
    const std::string label = from(line(k), 46);
    std::string text = removeAll(from(line(k), 70), "$");
    if (label.starts_with("Q")) {
      if (phoenix) text = removeAll(removeAll(removeAll(text, "Ex"), "Quin"), "(");
      p.quin = amount(text, p.quin);
    } else if (label.starts_with(phoenix ? "Ex" : "Pe")) {
      p.perf = amount(text, p.perf);
    } else if (label.starts_with("Tri") || label.starts_with("1") ||
               (phoenix && label.starts_with("Twi"))) {
      // Labels starting "Tri-s" or "Tri-S" are kept out of the trifecta.
      if (!label.starts_with("Tri-s") && !label.starts_with("Tri-S")) p.tri = amount(text, p.tri);
    } else if (label.starts_with("S")) {
      p.super = amount(text, p.super);
    }
  }
}

// Commas are left in here because amount removes them. The win row is the first line starting with
// a digit 1 to 9. Nothing is stored when there is none, when it is the last line, or when its win,
// place and show columns are all blank.
void savePayoutsLayout2(bool phoenix, const std::string& block, ChartRace& race) {
  const std::vector<std::string> lines = split(block, kCrLf);
  int w = -1;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!lines[i].empty() && lines[i][0] > '0' && lines[i][0] < ':') {
      w = static_cast<int>(i);
      break;
    }
  }
  if (w < 0 || w == static_cast<int>(lines.size()) - 1) return;
  const auto line = [&](int k) {
    return k < static_cast<int>(lines.size()) ? lines[static_cast<std::size_t>(k)] : std::string();
  };
  const std::string win = trim(cols(line(w), 24, 31));
  const std::string place = trim(cols(line(w), 30, 37));
  const std::string show = trim(cols(line(w), 37, 44));
  if (win.empty() && place.empty() && show.empty()) return;
  ChartPayouts& p = race.payouts;
  p.stored = true;
  p.win1 = amount(win, 0);
  p.place1 = amount(place, 0);
  p.show1 = amount(show, 0);
  const std::string place2 = trim(cols(line(w + 1), 30, 37));
  // The exact text "7..4" is read as 7.40; any other unreadable place price falls back to 0.
  p.place2 = amount(place2 == "7..4" ? "7.40" : place2, 0);
  p.show2 = amount(cols(line(w + 1), 37, 44), 0);
  p.show3 = amount(dropTrailingPoint(cols(line(w + 2), 37, 44)), 0);
  // Exotic rows follow the third price row and are told apart by their first two characters. Each
  // amount comes from columns 21 to 29, with the dollar sign and a trailing period removed.
  for (std::size_t k = static_cast<std::size_t>(w) + 3; k < lines.size(); ++k) {
    const std::string code = lines[k].substr(0, 2);
    const std::string text = dropTrailingPoint(removeAll(cols(lines[k], 21, 29), "$"));
    if (code == "QU") {
      p.quin = amount(text, p.quin);
    } else if (code == (phoenix ? "EX" : "PF")) {
      p.perf = amount(text, p.perf);
    } else if (code == "TF" || code == "TR") {
      p.tri = amount(text, p.tri);
    } else if (phoenix && code == "TE") {
      // A phoenix "TE" amount is multiplied by 20, and its fallback is divided by 20 first so an
      // unreadable text keeps the old price. So "3.15" gives 63.0, and a blank amount gives 0.
      p.super = trim(text).empty() ? 0 : amount(text, p.super / 20) * 20;
    } else if (code == "SU" || code == "TS") {
      p.super = amount(text, p.super);
    }
  }
}

// Payouts are marked stored before the search, so a block with no dollar sign keeps stored set
// with nothing read. The first line containing "$" is the win row, and prices come from fixed
// bands on it and the two rows below.
void savePayoutsLayout3(const std::string& block, ChartRace& race) {
  const std::vector<std::string> lines = split(removeAll(block, ","), kCrLf);
  ChartPayouts& p = race.payouts;
  p.stored = true;
  int at = -1;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].find('$') != std::string::npos) {
      at = static_cast<int>(i);
      break;
    }
  }
  if (at < 0) return;
  const auto line = [&](int k) {
    return k < static_cast<int>(lines.size()) ? lines[static_cast<std::size_t>(k)] : std::string();
  };
  const auto dollars = [](const std::string& t) { return removeAll(t, "$"); };
  p.win1 = amount(dollars(cols(line(at), 27, 36)), 0);
  p.place1 = amount(dollars(cols(line(at), 42, 51)), 0);
  p.show1 = amount(dollars(from(line(at), 58)), 0);
  p.place2 = amount(dollars(cols(line(at + 1), 42, 51)), 0);
  p.show2 = amount(dollars(from(line(at + 1), 58)), 0);
  p.show3 = amount(dollars(from(line(at + 2), 58)), 0);
  // Exotic pools are looked for in the six rows after the price rows, each found by a word on its
  // line, with the amount from column 52.
  for (int k = at + 3; k <= at + 8; ++k) {
    const std::string l = line(k);
    const auto afterLastDollar = [&] {
      const std::size_t d = l.rfind('$');
      return trim(l.substr(d + 1));
    };
    if (l.find("Quinella") != std::string::npos) {
      p.quin = amount(dollars(from(l, 52)), p.quin);
    } else if (l.find("Exacta") != std::string::npos) {
      p.perf = amount(dollars(from(l, 52)), p.perf);
    } else if (l.find("Trifecta") != std::string::npos) {
      p.tri = amount(dollars(from(l, 52)), p.tri);
    } else if (l.find("$0.10 Superfecta") != std::string::npos) {
      const std::string t = afterLastDollar();
      p.super = t.empty() ? 0 : 20 * amount(t, p.super / 20);
    } else if (l.find("$1 Superfecta") != std::string::npos) {
      const std::string t = afterLastDollar();
      p.super = t.empty() ? 0 : 2 * amount(t, p.super / 2);
    } else if (l.starts_with("Superfecta")) {
      p.super = amount(dollars(from(l, 52)), p.super);
    }
  }
}

}  // namespace

// Strips spaces only, so tabs and carriage returns stay. Text that is all spaces gives empty.
std::string trim(const std::string& s) {
  const std::size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return {};
  const std::size_t b = s.find_last_not_of(' ');
  return s.substr(a, b - a + 1);
}

// Takes up to length characters from a 1-based start. A start below 1 or past the end, or a length
// of zero or less, gives empty; a length past the end is cut short.
std::string mid(const std::string& s, int start, int length) {
  if (start < 1 || length <= 0 || start > static_cast<int>(s.size())) return {};
  return s.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(length));
}

// Inclusive 1-based columns: cols(l, 20, 27) is eight characters.
std::string cols(const std::string& line, int first, int last) {
  return mid(line, first, last - first + 1);
}

// The rest of the line from a 1-based column; the line's size is always enough as the length.
std::string from(const std::string& line, int first) {
  return mid(line, first, static_cast<int>(line.size()));
}

// The 1-based position of the first match at or after start, or 0 when there is none; a start
// below 1 searches from the beginning. Callers chain searches by passing an earlier result as
// start.
int instr(const std::string& s, const std::string& what, int start) {
  if (start < 1) start = 1;
  const std::size_t p = s.find(what, static_cast<std::size_t>(start - 1));
  return p == std::string::npos ? 0 : static_cast<int>(p) + 1;
}

// The 1-based position of the last match beginning at or before start, or 0. In "a/b/c", searching
// for "/" from 5 gives 4, and from 3 gives 2.
int instrRev(const std::string& s, const std::string& what, int start) {
  if (start < 1) return 0;
  const std::size_t p = s.rfind(what, static_cast<std::size_t>(start - 1));
  return p == std::string::npos ? 0 : static_cast<int>(p) + 1;
}

// Resumes after each inserted text, so the replacement is never rescanned: replacing "  " with " "
// in four spaces leaves two. An empty search text returns s unchanged.
std::string replaceAll(std::string s, const std::string& what, const std::string& with) {
  if (what.empty()) return s;
  std::size_t p = 0;
  while ((p = s.find(what, p)) != std::string::npos) {
    s.replace(p, what.size(), with);
    p += with.size();
  }
  return s;
}

// Keeps empty pieces, so k separators give k + 1 parts and the text before the first separator is
// part 0. That is why the readers start their loops at 1.
std::vector<std::string> split(const std::string& s, const std::string& separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t p = s.find(separator, start);
    if (p == std::string::npos) {
      parts.push_back(s.substr(start));
      return parts;
    }
    parts.push_back(s.substr(start, p - start));
    start = p + separator.size();
  }
}

// Accepts only digits, '.' and '-' after trimming, and strtod must use every character. So "12.5"
// reads, while "$5", "1.2.3", a lone '-' and blank text give nothing.
std::optional<double> readNumber(const std::string& piece) {
  const std::string t = trim(piece);
  if (t.empty()) return std::nullopt;
  for (char c : t) {
    if (!(c >= '0' && c <= '9') && c != '.' && c != '-') return std::nullopt;
  }
  char* end = nullptr;
  const double v = std::strtod(t.c_str(), &end);
  if (end != t.c_str() + t.size()) return std::nullopt;
  return v;
}

// Matches full or three-letter English month names exactly, case included. It returns the month
// number unpadded, from "1" to "12", and anything else gives empty.
std::string monthNumber(const std::string& name) {
  static const char* kLong[] = {"January",   "February", "March",    "April",
                                "May",       "June",     "July",     "August",
                                "September", "October",  "November", "December"};
  static const char* kShort[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  for (int m = 0; m < 12; ++m) {
    if (name == kLong[m] || name == kShort[m]) return std::to_string(m + 1);
  }
  return {};
}

// Keeps what lies after the first "<pre>" and before the last "</pre>", then removes underscores
// and trims.
std::string extractPreText(const std::string& page) {
  const int p = instr(page, "<pre>");
  std::string text = from(page, p + 5);
  const std::size_t last = text.rfind("</pre>");
  if (last != std::string::npos) text = text.substr(0, last);
  return trim(removeAll(text, "_"));
}

// Each track has its own marker text. Replacing it with "~" and splitting leaves the page head in
// block 0 and one race in each later block.
std::vector<ChartRace> readResults(int track, Date calendar, Card card, const std::string& page) {
  const int layout = layoutOf(track, calendar);
  std::string text, marker;
  switch (track) {
    case 0:
      text = extractPreText(page);
      marker = "DERBY LANE";
      break;
    case 1:
      text = extractPreText(page);
      marker = "Grade: ";
      break;
    case 2:
      text = extractPreText(page);
      marker = layout == 1 ? "Phoenix" + std::string(10, ' ') : "Grade: ";
      break;
    default:
      text = trim(removeAll(page, "_"));
      marker = "RACE ";
  }
  const std::vector<std::string> blocks = split(replaceAll(text, marker, "~"), "~");
  std::string chartDate = calendar.mdy();
  std::string timeOfDay = cardName(card);
  // Track 3 takes the card type from the page head rather than from the card argument. The checks
  // run in order, so a later match wins.
  if (track == 3) {
    timeOfDay.clear();
    if (blocks[0].find("Matinee") != std::string::npos) timeOfDay = "Afternoon";
    if (blocks[0].find("Evening") != std::string::npos) timeOfDay = "Evening";
    if (blocks[0].find("Schooling") != std::string::npos) timeOfDay = "Schooling";
  }
  // Set only for layout 2 schooling cards from a cutoff date onward; it makes saveDogHistory leave
  // out one more line.
  const bool schoolingLine =
      layout == 2 && timeOfDay == "Schooling" && !(calendar < Date::fromYmd(2007, 8, 8));

  std::vector<ChartRace> races;
  for (std::size_t i = 1; i < blocks.size(); ++i) {
    // Each pair of line breaks becomes one, so a single blank line disappears, while longer runs
    // of blank lines are only shortened.
    const std::string block = replaceAll(blocks[i], "\r\n\r\n", "\r\n");
    const std::vector<std::string> lines = split(block, kCrLf);
    const std::string& head = lines[0];
    ChartRace race;
    if (layout == 1) {
      const bool dl = track == 0;
      // Layout 1 header columns differ between track 0 and the other track using this layout. In
      // the date field, words 1 to 3 are the month name, day and year, word 4 is the time of day,
      // and word 0 is skipped.
      const std::string dateField = trim(dl ? cols(head, 20, 53) : cols(head, 10, 43));
      const std::vector<std::string> words = split(dateField, " ");
      race.date = monthNumber(words.at(1)) + "/" + words.at(2) + "/" + words.at(3);
      race.timeOfDay = words.at(4);
      // An unreadable race number gives -1, and an unreadable length, with its parentheses
      // removed, gives 0.
      race.raceNumber = static_cast<int>(
          readNumber(trim(dl ? cols(head, 59, 60) : cols(head, 52, 53))).value_or(-1));
      race.length =
          readNumber(
              trim(removeAll(removeAll(dl ? cols(head, 74, 81) : cols(head, 67, 71), "("), ")")))
              .value_or(0);
      std::string grade = dl ? cols(head, 71, 73) : trim(cols(head, 63, 65));
      grade = removeAll(removeAll(grade, "T"), "(");
      if (!dl && grade == "Sc") grade = "Scl";
      race.grade = trim(grade);
      race.winningTime = readNumber(dl ? cols(head, 88, 92) : cols(head, 81, 85)).value_or(0);
      // Runners and payouts are read only when the header's time is positive, and payouts never
      // for a schooling grade. The phoenix flag is set for every layout 1 track other than track
      // 0.
      if (race.winningTime > 0) {
        saveDogHistory(1, false, lines, race);
        if (race.grade != "Scl") savePayoutsLayout1(!dl, block, race);
      }
    } else if (layout == 2) {
      // Layout 2 puts the grade in the block's first two characters: blank means schooling, and a
      // T is dropped only from a two-character grade. The length comes from the six characters
      // after the first colon, the date from the calendar argument and the race number from the
      // block's position.
      std::string grade = trim(block.substr(0, 2));
      if (grade.empty()) grade = "Scl";
      if (grade.size() == 2) grade = removeAll(grade, "T");
      race.grade = grade;
      const std::size_t colon = block.find(':');
      race.length =
          colon == std::string::npos ? 0 : readNumber(trim(block.substr(colon + 1, 6))).value_or(0);
      race.date = trim(chartDate.substr(0, 10));
      race.timeOfDay = timeOfDay;
      race.raceNumber = static_cast<int>(i);
      saveDogHistory(2, schoolingLine, lines, race);
      if (race.grade != "Scl") savePayoutsLayout2(track == 2, block, race);
    } else {
      // Layout 3 reads the date, race number and length from header columns, and drops one leading
      // zero from the date.
      std::string date = trim(cols(head, 6, 19));
      if (date.starts_with("0")) date = date.substr(1);
      race.date = date;
      race.raceNumber = static_cast<int>(readNumber(trim(cols(head, 1, 4))).value_or(-1));
      race.length = readNumber(trim(cols(head, 20, 24))).value_or(0);
      race.timeOfDay = timeOfDay;
      if (timeOfDay == "Schooling") {
        race.grade = "Scl";
      } else {
        // The grade is the rest of the line after "GRADE", trimmed, with T removed.
        const std::size_t g = block.find("GRADE");
        const std::size_t eol = block.find(kCrLf, g);
        race.grade = removeAll(trim(block.substr(g + 5, eol - g - 5)), "T");
      }
      saveDogHistory(3, false, lines, race);
      if (race.grade != "Scl") savePayoutsLayout3(block, race);
    }
    races.push_back(race);
  }
  return races;
}

// Entry pages have their own layouts: 'A' for track 0 and older track 2 pages, 'B' for track 1 and
// newer track 2 pages, and 'C' for track 3. Track 2's cutoff here is its own, separate from
// layoutOf's.
std::vector<EntryRace> readEntries(int track, Date calendar, const std::string& page) {
  const bool oldPhoenix = track == 2 && calendar < Date::fromYmd(2008, 3, 10);
  const char layout = track == 3 ? 'C' : (track == 1 || (track == 2 && !oldPhoenix) ? 'B' : 'A');
  std::string text = page, marker;
  if (track == 0) {
    text = extractPreText(page);
    marker = "DERBY LANE";
  } else if (track == 1) {
    marker = "Palm Beach";
  } else if (track == 2) {
    if (oldPhoenix) text = extractPreText(page);
    marker = oldPhoenix ? "Phoenix" + std::string(10, ' ') : "Phoenix - ";
  } else {
    marker = "This data may be subject to revision prior to post time";
  }
  std::vector<std::string> blocks = split(replaceAll(text, marker, "~"), "~");
  if (layout == 'C') {
    blocks.pop_back();                             // the text after the last marker
    blocks.insert(blocks.begin(), std::string());  // race i is the text before the i-th marker
  }
  std::vector<EntryRace> races;
  std::string cardDate, cardTimeOfDay;
  for (std::size_t i = 1; i < blocks.size(); ++i) {
    std::string block = blocks[i];
    EntryRace race;
    // Layout B: info is 37 characters from the block's start, with commas turned to spaces and tag
    // brackets removed. Tripling every space and then folding ":   " back to ": " widens the gaps
    // between words everywhere except after colons.
    if (layout == 'B') {
      std::string info = trim(mid(block, track == 1 ? 3 : 1, 37));
      info = replaceAll(info, ",", " ");
      info = removeAll(removeAll(info, "</"), "<");
      info = replaceAll(info, " ", "   ");
      race.info = replaceAll(info, ":   ", ": ");
      // Each post from 1 to 8 is found by "<B>", its digit and two spaces, and missing posts are
      // skipped. The name starts six columns on, just past that marker, and each later search
      // starts from the previous find so the fields come from this dog.
      for (int j = 1; j <= 8; ++j) {
        const int p = instr(block, "<B>" + std::to_string(j) + "  ");
        if (p == 0) continue;
        EntryDog d;
        d.name = trim(mid(block, p + 6, 19));
        const int k = instr(block, "Kennel:", p);
        d.kennel = trim(mid(block, k + 7, instr(block, ", Trainer:", k) - k - 7));
        // On the breed line, the first ", " after "Breedline:" follows the sex character, with the
        // colour before it and the birth date after it, running to the next comma. The sire runs
        // from "Sire: " to a comma, and the dam from "Dam: " to the end of the line.
        const int b = instr(block, "Breedline:", p);
        const int c = instr(block, ", ", b);
        d.sex = mid(block, c - 1, 1);
        d.colour = trim(mid(block, b + 10, c - 2 - (b + 10) + 1));
        d.birth = trim(mid(block, c + 2, instr(block, ",", c + 2) - c - 2));
        const int s = instr(block, "Sire: ", c);
        const int dm = instr(block, "Dam: ", s);
        d.sire = trim(mid(block, s + 5, instr(block, ",", s) - s - 5));
        d.dam = trim(mid(block, dm + 4, instr(block, kCrLf, dm) - dm - 4));
        race.dogs.push_back(d);
      }
      races.push_back(race);
      continue;
    }
    block = replaceAll(block, "\r\n\r\n", "\r\n");
    const std::vector<std::string> lines = split(block, kCrLf);
    // Layout A: the header loses its "Race i" prefix and its double spaces. Its words 1 to 3 give
    // the card date and word 4 the time of day.
    if (layout == 'A') {
      std::string header = trim(lines[0]);
      header = removeAll(header, "Race " + std::to_string(i) + "  ");
      race.info = replaceAll(header, "  ", " ");
      const std::vector<std::string> w = split(race.info, " ");
      race.cardDate = monthNumber(w.at(1)) + "/" + w.at(2) + "/" + w.at(3);
      race.cardTimeOfDay = w.at(4);
      // A line starting with a digit 1 to 9 is a dog, and the line two below holds colour, sex and
      // birth around its first "/". The birth starts two columns before the slash and runs ten
      // characters, the sex is the two columns before that, and the colour is the text from the
      // start of the line up to there.
      for (std::size_t k = 0; k < lines.size(); ++k) {
        const std::string& l = lines[k];
        if (l.empty() || l[0] < '1' || l[0] > '9') continue;
        EntryDog d;
        d.name = trim(mid(l, 3, 18));
        d.kennel = trim(mid(l, 31, 23));
        const std::string& below = lines.at(k + 2);
        const int p = instr(below, "/");
        d.birth = trim(mid(below, p - 2, 10));
        d.sex = trim(mid(below, p - 4, 2));
        d.colour = trim(below.substr(0, static_cast<std::size_t>(std::max(0, p - 4))));
        race.dogs.push_back(d);
      }
    } else {
      // Layout C: the header is the first line holding the track's name followed by " -", and its
      // text between the first two dashes becomes info. Only the first race sets the card's date
      // and time of day, which are kept outside the loop for later races. "Matinee" and
      // "Afternoon" are checked after "Evening", so they win.
      std::size_t h = 0;
      while (h < lines.size() && lines[h].find("Gulf Greyhound Park -") == std::string::npos) ++h;
      const std::string& head = lines.at(h);
      const int dash1 = instr(head, "-");
      const int dash2 = instr(head, "-", dash1 + 1);
      std::string header = trim(mid(head, dash1 + 1, dash2 - dash1 - 1));
      if (i == 1) {
        if (head.find("Evening") != std::string::npos) cardTimeOfDay = "Evening";
        if (head.find("Matinee") != std::string::npos) cardTimeOfDay = "Afternoon";
        if (head.find("Afternoon") != std::string::npos) cardTimeOfDay = "Afternoon";
        // The date text follows the header's first space. The year is its last four characters,
        // the month its first word, and the day the two columns before the comma. The day is
        // padded to two digits while the month stays unpadded.
        const std::string t = trim(from(header, instr(header, " ")));
        const std::string year = t.substr(t.size() - 4);
        const std::string month = monthNumber(split(t, " ").at(0));
        const int comma = instr(t, ",");
        std::string day = trim(mid(t, comma - 2, 2));
        if (day.size() == 1) day = "0" + day;
        cardDate = month + "/" + day + "/" + year;
      }
      // The line below the header gives the grade from its last two characters and the length from
      // its first four.
      const std::string& conditions = lines.at(h + 1);
      header += ", Grade: " + trim(conditions.substr(conditions.size() - 2));
      header += ", Length: " + trim(trim(conditions.substr(0, 4)));
      race.info = header;
      race.cardDate = cardDate;
      race.cardTimeOfDay = cardTimeOfDay;
      // Dog lines have "(" as their second character and a digit 1 to 9 as their third. The kennel
      // comes from the line above and the breed details from the line below.
      for (std::size_t k = 0; k < lines.size(); ++k) {
        const std::string& l = lines[k];
        if (l.size() < 3 || l[1] != '(' || l[2] < '1' || l[2] > '9') continue;
        EntryDog d;
        d.name = trim(mid(l, 8, 32));
        d.kennel = trim(mid(lines.at(k - 1), 74, 31));
        const std::string& below = lines.at(k + 1);
        // The birth date is the 13 characters after the first comma: a three-letter month, the day
        // up to its comma, and the last four characters as the year.
        const int c1 = instr(below, ",") + 1;
        const int c2 = instr(below, ",", c1);
        const int m = instr(below, "-");
        const std::string r = trim(mid(below, c1, 13));
        d.birth = trim(monthNumber(r.substr(0, 3)) + "/" +
                       removeAll(mid(r, instr(r, " ") + 1, 2), ",") + "/" + r.substr(r.size() - 4));
        int marker = 0;
        // The sex comes from "M., " or "F., ", with F checked last. The colour runs from column 8
        // up to that marker, the sire from seven columns past the second comma to the first dash,
        // and the dam from that dash to column 75.
        if (below.find("M., ") != std::string::npos) {
          d.sex = "M";
          marker = instr(below, "M.,");
        }
        if (below.find("F., ") != std::string::npos) {
          d.sex = "F";
          marker = instr(below, "F.,");
        }
        d.colour = trim(mid(below, 8, marker - 8));
        d.sire = trim(mid(below, c2 + 7, m - c2 - 7));
        d.dam = trim(mid(below, m + 1, 75 - m));
        race.dogs.push_back(d);
      }
    }
    races.push_back(race);
  }
  return races;
}

}  // namespace korvane::tracksim::test
