#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ToteMarket.h"

namespace korvane::toteview {

// The two tote viewers the program can read.
enum class ViewerKind { WebBet, Link2Tote };

struct ScreenOptions {
  ViewerKind kind = ViewerKind::WebBet;
  int race = 1;
  int minutesToPost = 10;
  std::uint64_t seed = 1;
  std::vector<int> scratched;
  // The bets the Web Bet viewer has tabs for, in its order.
  std::vector<std::string> bets = {"WPS", "EXA", "QIN", "TRI", "SPR"};
  bool noOdds = false;  // the tote sends no odds yet
};

struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
  bool contains(int px, int py) const {
    return px >= x && px < x + width && py >= y && py < y + height;
  }
};

struct Button {
  std::string caption;
  Rect place;
};

// What a tote viewer shows, in its client coordinates: the buttons that switch its views and
// the text of the view in front, which select-all and copy put on the clipboard. Link2Tote has
// three buttons in a row; Web Bet a row of tabs, one per bet, whose place depends on the bets
// offered, and a switch between a bet's pools and its probables.
class ToteScreen {
 public:
  explicit ToteScreen(ScreenOptions options);

  std::string title() const;
  int width() const;
  int height() const;
  Rect textArea() const;
  const std::vector<Button>& buttons() const { return buttons_; }

  // A click at a client point: true when it landed on a button.
  bool click(int x, int y);
  void press(std::size_t button);

  std::string text() const;
  // Which button's view is in front, and whether Web Bet shows the probables.
  std::size_t current() const { return current_; }
  bool probables() const { return probables_; }

  // A minute nearer post.
  void minutePassed();
  const ToteMarket& market() const { return market_; }
  const ScreenOptions& options() const { return options_; }

 private:
  std::string link2ToteText() const;
  std::string webBetText() const;

  ScreenOptions options_;
  ToteMarket market_;
  std::vector<Button> buttons_;
  std::size_t current_ = 0;
  std::size_t probablesButton_ = 0;
  bool probables_ = false;
};

// The views' texts, as the viewers lay them out.
std::string Link2ToteWps(const ToteMarket& market);
std::string Link2TotePerfecta(const ToteMarket& market);
std::string Link2ToteQuinela(const ToteMarket& market);
std::string WebBetWps(const ToteMarket& market, const std::vector<std::string>& bets);
std::string WebBetProbables(const ToteMarket& market, const std::vector<std::string>& bets,
                            bool quinela);
std::string WebBetPools(const ToteMarket& market, const std::vector<std::string>& bets,
                        const std::string& bet);

}  // namespace korvane::toteview
