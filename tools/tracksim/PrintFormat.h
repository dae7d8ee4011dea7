#pragma once

#include <cstdint>
#include <string>

#include "Date.h"
#include "Race.h"
#include "Roster.h"

namespace korvane::tracksim {

// How the tracks print numbers and names. Texts are Windows-1252 bytes: "½" is 0xBD, "¾" 0xBE.
class PrintFormat {
 public:
  static constexpr const char* kHalf = "\xBD";
  static constexpr const char* kThreeQuarters = "\xBE";
  static constexpr const char* kNewline = "\r\n";

  // Lengths as charts print them: "ns", "hd", "nk", "½", "1¾", "12". At most `width`
  // characters: wide margins lose their fraction.
  static std::string lengths(float margin, int width);
  static std::string weight(int halves);              // "71", "71½"
  static std::string odds(const Runner& runner);      // "4.20", "*1.20", "" without betting
  static std::string oddsPlain(std::int32_t tenths);  // "4.20"
  static std::string time(std::int32_t cs);           // "30.51"
  static std::string money(std::int64_t cents, bool thousands);  // "8.40", "1,234.60"
  // A dollar amount in at most `width` characters: "$1,234.60", else without "$", else without
  // the thousands separators.
  static std::string moneyFitting(std::int64_t cents, int width);
  // Posts of the first `count` finishers joined by "-" ("5-2-7"); sorted for a quiniela.
  static std::string combination(const Race& race, int count, bool sorted = false);

  // "Bahama Kennel's Brindle M 3/15/2005 Kiowa Mon Manny x Bella Donna"
  static std::string pedigree(const Roster& roster, std::uint32_t dog);
  static std::string whelped(Date date) { return date.mdy(); }

  // "Wednesday, March 05, 2008"
  static std::string longDate(Date date, bool twoDigitDay);
  // "03/05/2008"
  static std::string slashDate(Date date);
};

}  // namespace korvane::tracksim
