#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

#include "ToteScreen.h"
#include "core/tote/ToteGrid.h"

namespace korvane::testing {

// The tables a simulated viewer's betting must read as, computed from its pools with plain
// integer arithmetic. Only what the viewer alone decides: the value columns also depend on
// the race card.
class ExpectedTote {
 public:
  explicit ExpectedTote(const toteview::ToteScreen& screen)
      : m_(screen.market()),
        link2Tote_(screen.options().kind == toteview::ViewerKind::Link2Tote),
        quinela_(link2Tote_ || std::find(screen.options().bets.begin(), screen.options().bets.end(),
                                         "QIN") != screen.options().bets.end()) {}

  // Post, odds, the three shares and, in row 9, the pool totals.
  ToteGrid wps() const {
    using Pool = toteview::ToteMarket::Pool;
    ToteGrid g(10, 8);
    const Pool pools[] = {Pool::Win, Pool::Place, Pool::Show};
    for (int r = 1; r <= 8; ++r) {
      g.at(r, 0) = std::to_string(r);
      g.at(r, 1) = m_.scratched(r) ? "SCR" : m_.odds(r);
      for (int k = 0; k < 3; ++k) g.at(r, 2 + k) = share(m_.pool(pools[k], r), m_.total(pools[k]));
    }
    g.at(9, 0) = "Total $";
    for (int k = 0; k < 3; ++k) g.at(9, 2 + k) = std::to_string(m_.total(pools[k]));
    return g;
  }

  // Rows 1 to 8, columns 0 to 8.
  ToteGrid perfecta() const {
    ToteGrid g(9, 9);
    for (int r = 1; r <= 8; ++r) {
      g.at(r, 0) = std::to_string(r);
      for (int c = 1; c <= 8; ++c)
        g.at(r, c) = r == c ? (link2Tote_ ? "x" : "X") : pair(r, c, m_.perfecta(r, c));
    }
    return g;
  }

  // Rows 1 to 8, columns 1 to 8; all empty when the viewer offers no quinela.
  ToteGrid quinela() const {
    ToteGrid g(9, 9);
    if (!quinela_) return g;
    for (int r = 1; r <= 8; ++r)
      for (int c = 1; c <= 8; ++c) {
        const std::string probable = pair(r, c, m_.quinela(r, c));
        if (link2Tote_)
          g.at(r, c) = c > r ? probable : "";  // the upper triangle only
        else if (r == c)
          g.at(r, c) = "X";
        else
          // Runner 1's row from its column; the viewer's "-" where a pair has no probable.
          g.at(r, c) = r == 1 || c < r || probable == "SCR" ? probable : "-";
      }
    return g;
  }

  bool offersQuinela() const { return quinela_; }

 private:
  // A share of a pool as a whole percentage, halves up.
  static std::string share(std::int64_t pool, std::int64_t total) {
    if (total == 0) return "0%";
    return std::to_string((200 * pool + total) / (2 * total)) + "%";
  }
  std::string pair(int a, int b, std::int64_t probable) const {
    return m_.scratched(a) || m_.scratched(b) ? "SCR" : std::to_string(probable);
  }

  const toteview::ToteMarket& m_;
  bool link2Tote_;
  bool quinela_;
};

// The cells of `actual` in the rows and columns given, as "r,c=text" lines where they differ
// from `expected`: empty when they agree.
inline std::string differences(const ToteGrid& actual, const ToteGrid& expected, int firstRow,
                               int lastRow, int firstColumn, int lastColumn) {
  std::string out;
  for (int r = firstRow; r <= lastRow; ++r)
    for (int c = firstColumn; c <= lastColumn; ++c)
      if (actual.at(r, c) != expected.at(r, c))
        out += std::to_string(r) + "," + std::to_string(c) + "=" + actual.at(r, c) + " (not " +
               expected.at(r, c) + ")\n";
  return out;
}

}  // namespace korvane::testing
