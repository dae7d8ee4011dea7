#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "Card.h"
#include "Date.h"

namespace korvane::tracksim {

enum class PageKind { Results, Entries };

// What a request path names. Palm Beach and the newer Phoenix addresses carry month, day and
// weekday but no year; `date` is then empty and the year is resolved against "today".
struct PageAddress {
  int track = 0;
  PageKind kind = PageKind::Results;
  Card card = Card::Evening;
  std::optional<Date> date;
  int month = 0;
  int day = 0;
  int weekday = -1;
  bool newStyle = false;  // Phoenix: the addresses in use from March 2008
};

// The tracks' addresses, as the program builds them, and their reading back.
class SitePaths {
 public:
  // `filling` chooses Derby Lane's and old Phoenix's other spelling ("aRES.htm" for "ARes.htm").
  static std::string results(int track, Date date, Card card, bool filling = false);
  static std::string entries(int track, Date date, Card card);

  static std::optional<PageAddress> parse(std::string_view path);
  // The date an address stands for, or nullopt when it names none the site can serve: a
  // results address names the latest matching date before `today`, a program address the
  // first on or after it.
  static std::optional<Date> resolve(const PageAddress& address, Date today);
  // "%20" and the like decoded; malformed escapes are kept as they are.
  static std::string percentDecode(std::string_view path);
};

}  // namespace korvane::tracksim
