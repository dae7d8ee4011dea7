/*
 * Turns race figures into the text the pages print: margins as lengths, weights in half units,
 * odds in tenths, times in hundredths, money in cents, the posts of the leading finishers,
 * pedigree lines and dates. The functions are independent of each other and keep no state. They
 * read races and the roster only through finisher, dog, kennel, sire and dam.
 */
#include "PrintFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "NameGenerator.h"

namespace korvane::tracksim {

// Margins under 0.35 become ns, hd or nk. Larger ones keep whole lengths and round the fraction:
// 0.875 and up adds a length, 0.625 and up prints three quarters, 0.25 and up prints a half, and
// the rest is dropped. So 2.7 gives "2" plus the three-quarter mark, and 0.4 gives the half mark
// alone. Text wider than width falls back to the whole number, at least 1.
std::string PrintFormat::lengths(float margin, int width) {
  if (margin < 0.1f) return "ns";
  if (margin < 0.2f) return "hd";
  if (margin < 0.35f) return "nk";
  int whole = static_cast<int>(std::floor(margin));
  const double frac = margin - whole;
  std::string fraction;
  if (frac >= 0.875) {
    ++whole;
  } else if (frac >= 0.625) {
    fraction = kThreeQuarters;
  } else if (frac >= 0.25) {
    fraction = kHalf;
  }
  if (whole > 99) whole = 99;
  std::string text = (whole > 0 ? std::to_string(whole) : std::string()) + fraction;
  if (static_cast<int>(text.size()) > width) text = std::to_string(std::max(whole, 1));
  return text;
}

// For example, 145 halves print as "72" plus the half mark.
std::string PrintFormat::weight(int halves) {
  return std::to_string(halves / 2) + (halves % 2 ? kHalf : "");
}

std::string PrintFormat::oddsPlain(std::int32_t tenths) {
  char buf[32];
  // The trailing 0 is always printed, so 35 tenths show as "3.50".
  std::snprintf(buf, sizeof buf, "%d.%d0", tenths / 10, tenths % 10);
  return buf;
}

std::string PrintFormat::odds(const Runner& runner) {
  // A negative value means the runner has no odds, and it prints as nothing; the favourite gets a
  // leading "*".
  if (runner.oddsTenths < 0) return {};
  return (runner.favourite ? "*" : "") + oddsPlain(runner.oddsTenths);
}

std::string PrintFormat::time(std::int32_t cs) {
  char buf[32];
  // For example, 3012 hundredths print as "30.12".
  std::snprintf(buf, sizeof buf, "%d.%02d", cs / 100, cs % 100);
  return buf;
}

std::string PrintFormat::money(std::int64_t cents, bool thousands) {
  std::string dollars = std::to_string(cents / 100);
  if (thousands) {
    // Inserts commas from the right. "1234567" gets a comma at 4 and then at 1, giving
    // "1,234,567".
    for (int i = static_cast<int>(dollars.size()) - 3; i > 0; i -= 3) {
      dollars.insert(static_cast<std::size_t>(i), ",");
    }
  }
  char buf[8];
  std::snprintf(buf, sizeof buf, ".%02d", static_cast<int>(cents % 100));
  return dollars + buf;
}

std::string PrintFormat::moneyFitting(std::int64_t cents, int width) {
  std::string text = "$" + money(cents, true);
  // Drops the "$" first, then the commas, to fit width; if neither fits, the text can still be
  // wider.
  if (static_cast<int>(text.size()) > width) text = money(cents, true);
  if (static_cast<int>(text.size()) > width) text = money(cents, false);
  return text;
}

std::string PrintFormat::combination(const Race& race, int count, bool sorted) {
  std::vector<int> posts;
  // Collects the posts of places 1 to count and skips any place with no finisher, so fewer than
  // count posts can appear. With sorted, posts 5 and 2 print as "2-5" instead of "5-2".
  for (int place = 1; place <= count; ++place) {
    const Runner* r = race.finisher(place);
    if (r) posts.push_back(r->post);
  }
  if (sorted) std::sort(posts.begin(), posts.end());
  std::string text;
  for (int p : posts) text += (text.empty() ? "" : "-") + std::to_string(p);
  return text;
}

std::string PrintFormat::pedigree(const Roster& roster, std::uint32_t id) {
  const Dog& dog = roster.dog(id);
  // Reads as the kennel's name with "'s", then colour, sex, whelping, and sire "x" dam.
  return roster.kennel(dog.kennel).name + "'s " + NameGenerator::colorName(dog.color) + " " +
         dog.sex + " " + whelped(dog.whelped) + " " + roster.sire(dog.sire) + " x " +
         roster.dam(dog.dam);
}

std::string PrintFormat::longDate(Date date, bool twoDigitDay) {
  return std::string(weekdayName(date.weekday())) + ", " + monthName(date.month()) + " " +
         (twoDigitDay ? twoDigits(date.day()) : std::to_string(date.day())) + ", " +
         std::to_string(date.year());
}

std::string PrintFormat::slashDate(Date date) {
  // Month and day are always padded to two digits; the year is printed in full.
  return twoDigits(date.month()) + "/" + twoDigits(date.day()) + "/" + std::to_string(date.year());
}

}  // namespace korvane::tracksim
