/*
 * Converts between page addresses and URL paths for four site layouts. results and entries build a
 * path from track, date and card; parse reads a path back into a PageAddress; resolve turns that
 * address into a date. Track 2 changes layout at one switch date for charts and another for
 * programs, so parse marks its new-style paths and resolve rejects dates on the wrong side of the
 * switch. Named paths hold month, day and weekday but no year, and resolve supplies the year.
 */
#include "SitePaths.h"

#include <array>
#include <cstring>

#include "TrackProfile.h"

namespace korvane::tracksim {

namespace {

std::string dashed(Date d) {
  return twoDigits(d.month()) + "-" + twoDigits(d.day()) + "-" + std::to_string(d.year());
}

const char* resEnding(Card card, bool filling) {
  switch (card) {
    case Card::Afternoon:
      // Both spellings parse back to the same card in resAddress.
      return filling ? "aRES.htm" : "ARes.htm";
    case Card::Evening:
      return filling ? "eRES.htm" : "ERes.htm";
    case Card::Schooling:
      break;
  }
  // Schooling has one ending whatever filling is.
  return "SRes.htm";
}

std::string named(Date d, bool twoDigitDay) {
  return std::string(monthLower(d.month())) +
         (twoDigitDay ? twoDigits(d.day()) : std::to_string(d.day())) + "-" +
         weekdayName(d.weekday()) + "-";
}

bool eat(std::string_view& s, std::string_view prefix) {
  // Consumes only on a match, so a failed try leaves s ready for the next candidate.
  if (!s.starts_with(prefix)) return false;
  s.remove_prefix(prefix.size());
  return true;
}

// Exactly `count` digits.
std::optional<int> digits(std::string_view& s, std::size_t count) {
  // On any failure s is left unconsumed.
  if (s.size() < count) return std::nullopt;
  int v = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (s[i] < '0' || s[i] > '9') return std::nullopt;
    v = v * 10 + (s[i] - '0');
  }
  s.remove_prefix(count);
  return v;
}

// "MM-DD-YYYY"
std::optional<Date> dashedDate(std::string_view& s) {
  auto m = digits(s, 2);
  if (!m || !eat(s, "-")) return std::nullopt;
  auto d = digits(s, 2);
  if (!d || !eat(s, "-")) return std::nullopt;
  auto y = digits(s, 4);
  // isValid rejects impossible days of a month before fromYmd is called.
  if (!y || !Date::isValid(*y, *m, *d)) return std::nullopt;
  return Date::fromYmd(*y, *m, *d);
}

std::optional<int> monthOf(std::string_view& s) {
  for (int m = 1; m <= 12; ++m) {
    if (eat(s, monthLower(m))) return m;
  }
  return std::nullopt;
}

std::optional<int> weekdayOf(std::string_view& s) {
  for (int w = 0; w < 7; ++w) {
    if (eat(s, weekdayName(w))) return w;
  }
  return std::nullopt;
}

std::optional<Card> cardOf(std::string_view& s) {
  for (Card c : {Card::Afternoon, Card::Evening, Card::Schooling}) {
    if (eat(s, cardName(c))) return c;
  }
  return std::nullopt;
}

// "mar05-Wednesday-Evening-Charts.html" and its kin, with the day in two digits or without a
// leading zero.
std::optional<PageAddress> namedAddress(std::string_view s, int track, bool twoDigitDay,
                                        std::string_view charts, std::string_view program) {
  PageAddress a;
  a.track = track;
  auto month = monthOf(s);
  if (!month) return std::nullopt;
  int day = 0;
  // The two-digit form needs exactly two digits; otherwise one or two digits with no leading zero,
  // so "5-" gives 5 and "15-" gives 15.
  if (twoDigitDay) {
    auto d = digits(s, 2);
    if (!d) return std::nullopt;
    day = *d;
  } else {
    if (s.empty() || s[0] < '1' || s[0] > '9') return std::nullopt;
    day = s[0] - '0';
    s.remove_prefix(1);
    if (!s.empty() && s[0] >= '0' && s[0] <= '9') {
      day = day * 10 + (s[0] - '0');
      s.remove_prefix(1);
    }
  }
  if (!eat(s, "-")) return std::nullopt;
  auto weekday = weekdayOf(s);
  if (!weekday || !eat(s, "-")) return std::nullopt;
  auto card = cardOf(s);
  if (!card || !eat(s, "-")) return std::nullopt;
  // An empty charts or program text disables that kind, and the rest of the path must equal it
  // exactly; schooling cards have no programs.
  if (!charts.empty() && s == charts) {
    a.kind = PageKind::Results;
  } else if (!program.empty() && s == program && *card != Card::Schooling) {
    a.kind = PageKind::Entries;
  } else {
    return std::nullopt;
  }
  // Only 1..31 is checked here; a day that does not exist in its month is skipped later by
  // resolve's isValid.
  if (day < 1 || day > 31) return std::nullopt;
  a.card = *card;
  a.month = *month;
  a.day = day;
  a.weekday = *weekday;
  return a;
}

// The ending must match a listed text exactly; schooling has no entries ending.
std::optional<PageAddress> resAddress(std::string_view ending, int track, Date date) {
  static const struct {
    const char* text;
    PageKind kind;
    Card card;
  } kEndings[] = {{"aRES.htm", PageKind::Results, Card::Afternoon},
                  {"ARes.htm", PageKind::Results, Card::Afternoon},
                  {"eRES.htm", PageKind::Results, Card::Evening},
                  {"ERes.htm", PageKind::Results, Card::Evening},
                  {"SRes.htm", PageKind::Results, Card::Schooling},
                  {"aENT.htm", PageKind::Entries, Card::Afternoon},
                  {"eENT.htm", PageKind::Entries, Card::Evening}};
  for (const auto& e : kEndings) {
    if (ending == e.text) {
      PageAddress a;
      a.track = track;
      a.kind = e.kind;
      a.card = e.card;
      a.date = date;
      return a;
    }
  }
  return std::nullopt;
}

}  // namespace

std::string SitePaths::results(int track, Date date, Card card, bool filling) {
  // Track 0 uses dashed dates, track 1 named paths, track 2 changes from dashed to named at
  // phoenixChartSwitch, and any other track uses monthly text directories.
  switch (track) {
    case 0:
      return "/EntriesResult/SP" + dashed(date) + resEnding(card, filling);
    case 1:
      return "/trackdata/Palm Beach-" + named(date, true) + cardName(card) + "-Charts.html";
    case 2:
      if (date < phoenixChartSwitch()) return "/text/PH" + dashed(date) + resEnding(card, filling);
      return "/text/PHOENIX-" + named(date, true) + cardName(card) + "-Charts.htm";
    default: {
      static const char* kFile[] = {"/ggmr", "/gger", "/ggsr"};
      // kFile is indexed by the card's enum value.
      return "/greyhounds/results/" + std::string(monthLower(date.month())) +
             twoDigits(date.year() % 100) + kFile[static_cast<int>(card)] +
             twoDigits(date.month()) + twoDigits(date.day()) + ".txt";
    }
  }
}

std::string SitePaths::entries(int track, Date date, Card card) {
  const bool evening = card == Card::Evening;
  switch (track) {
    case 0:
      return "/EntriesResult/SP" + dashed(date) + (evening ? "eENT.htm" : "aENT.htm");
    case 1:
      return "/trackdata/Palm Beach-" + named(date, true) + cardName(card) + "-Program.html";
    case 2:
      // The program switch has its own date, and new-style programs write the day without a
      // leading zero.
      if (date < phoenixProgramSwitch()) {
        return "/text/" + dashed(date) + (evening ? "PHeENT.htm" : "PHaENT.htm");
      }
      return "/text/PHOENIX-" + named(date, false) + cardName(card) + "-Program.htm";
    default:
      return "/greyhounds/programs/" + std::string(monthLower(date.month())) +
             twoDigits(date.year() % 100) + (evening ? "/ggep" : "/ggmp") +
             twoDigits(date.month()) + twoDigits(date.day()) + ".txt";
  }
}

std::optional<PageAddress> SitePaths::parse(std::string_view s) {
  if (eat(s, "/EntriesResult/SP")) {
    auto date = dashedDate(s);
    if (!date) return std::nullopt;
    return resAddress(s, 0, *date);
  }
  if (eat(s, "/trackdata/Palm Beach-")) {
    return namedAddress(s, 1, true, "Charts.html", "Program.html");
  }
  if (eat(s, "/text/")) {
    if (eat(s, "PHOENIX-")) {
      // Charts carry a two-digit day, programs the day without a leading zero.
      std::string_view copy = s;
      auto a = namedAddress(copy, 2, true, "Charts.htm", "");
      if (!a) a = namedAddress(s, 2, false, "", "Program.htm");
      if (a) a->newStyle = true;
      return a;
    }
    if (eat(s, "PH")) {
      auto date = dashedDate(s);
      if (!date) return std::nullopt;
      auto a = resAddress(s, 2, *date);
      // Old-style track 2 pages under "PH" are only results; an entries ending here is rejected.
      if (!a || a->kind != PageKind::Results) return std::nullopt;
      return a;
    }
    // Old-style track 2 programs put the dashed date first and "PH" after it, as in
    // "/text/MM-DD-YYYYPHeENT.htm".
    auto date = dashedDate(s);
    if (!date) return std::nullopt;
    PageAddress a;
    a.track = 2;
    a.kind = PageKind::Entries;
    a.date = date;
    if (s == "PHaENT.htm") {
      a.card = Card::Afternoon;
    } else if (s == "PHeENT.htm") {
      a.card = Card::Evening;
    } else {
      return std::nullopt;
    }
    return a;
  }
  PageKind kind;
  if (eat(s, "/greyhounds/results/")) {
    kind = PageKind::Results;
  } else if (eat(s, "/greyhounds/programs/")) {
    kind = PageKind::Entries;
  } else {
    return std::nullopt;
  }
  auto month = monthOf(s);
  auto yy = digits(s, 2);
  // The month's lower-case name, two year digits, then "/gg" and at least one more character must
  // follow.
  if (!month || !yy || !eat(s, "/gg") || s.empty()) return std::nullopt;
  PageAddress a;
  a.track = 3;
  a.kind = kind;
  // The letter names the card, with s allowed only for results; then "r" or "p" must agree with
  // the directory kind.
  const char letter = s[0];
  s.remove_prefix(1);
  if (letter == 'm') {
    a.card = Card::Afternoon;
  } else if (letter == 'e') {
    a.card = Card::Evening;
  } else if (letter == 's' && kind == PageKind::Results) {
    a.card = Card::Schooling;
  } else {
    return std::nullopt;
  }
  if (!eat(s, kind == PageKind::Results ? "r" : "p")) return std::nullopt;
  auto mm = digits(s, 2);
  auto dd = digits(s, 2);
  // The month in the file name must agree with the directory's month.
  if (!mm || !dd || s != ".txt" || *mm != *month) return std::nullopt;
  const int year = 2000 + *yy;
  if (!Date::isValid(year, *mm, *dd)) return std::nullopt;
  a.date = Date::fromYmd(year, *mm, *dd);
  return a;
}

std::optional<Date> SitePaths::resolve(const PageAddress& a, Date today) {
  // For track 2 a date fits only when the path's style matches its side of the switch: new style
  // on or after it, old style before it.
  const auto fitsLayout = [&](Date d) {
    if (a.track != 2) return true;
    const Date change = a.kind == PageKind::Results ? phoenixChartSwitch() : phoenixProgramSwitch();
    return a.newStyle == !(d < change);
  };
  if (a.date) {
    if (!fitsLayout(*a.date)) return std::nullopt;
    return a.date;
  }
  std::optional<Date> best;
  // Each served year is tried with the address's month, day and weekday; results keep the latest
  // match before today, entries the first match on or after today.
  for (int y = firstServedDate().year(); y <= lastServedDate().year(); ++y) {
    if (!Date::isValid(y, a.month, a.day)) continue;
    const Date d = Date::fromYmd(y, a.month, a.day);
    if (d.weekday() != a.weekday || !fitsLayout(d)) continue;
    if (a.kind == PageKind::Results) {
      if (d < today) best = d;  // the latest one
    } else if (!(d < today) && !best) {
      best = d;  // the first one
    }
  }
  return best;
}

std::string SitePaths::percentDecode(std::string_view path) {
  const auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::string out;
  for (std::size_t i = 0; i < path.size(); ++i) {
    // A '%' is decoded only when two hex digits follow it; otherwise it is copied as is.
    if (path[i] == '%' && i + 2 < path.size() && hex(path[i + 1]) >= 0 && hex(path[i + 2]) >= 0) {
      // "%20" becomes a space, which lets "Palm%20Beach" match the prefix parse expects.
      out += static_cast<char>(hex(path[i + 1]) * 16 + hex(path[i + 2]));
      i += 2;
    } else {
      out += path[i];
    }
  }
  return out;
}

}  // namespace korvane::tracksim
