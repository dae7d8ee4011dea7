/*
 * Builds the text and buttons of two simulated tote viewers, Link2Tote and Web Bet, from a
 * ToteMarket. Free functions lay out each view's text in fixed columns from the market's odds,
 * pools and probables. ToteScreen owns the options and the market, builds its buttons once in the
 * constructor, and keeps which button's view is in front plus Web Bet's probables switch. press
 * changes that state, minutePassed moves the market a minute nearer post, and text() rebuilds the
 * chosen view from the market on every call, so it always shows the current minute.
 */
#include "ToteScreen.h"

#include <algorithm>

#include "TextLine.h"

namespace korvane::toteview {

namespace {

using Pool = ToteMarket::Pool;
using tracksim::TextLine;

constexpr int kRunners = ToteMarket::kRunners;
// Replaces a whole view's body when the options say the tote has sent no odds.
constexpr const char* kNoOdds = "No Odds data is currently available.";

// Link2Tote: three buttons in a row, the text below them.
constexpr int kLink2ToteWidth = 600, kLink2ToteHeight = 580;
// The text area's place and size for Link2Tote; textArea hands it to the window.
constexpr Rect kLink2ToteText{10, 260, 580, 300};

// Web Bet: the text above a row of tabs 35 pixels apart. Its win tab stands at 340, one tab
// further right with a quinela, one further left for each of the sprint, pick 4 and daily
// double tabs that crowd the row's right end.
constexpr int kWebBetWidth = 640, kWebBetHeight = 560;
constexpr Rect kWebBetText{10, 50, 620, 420};
constexpr int kTabRow = 500, kTabSpacing = 35, kTabHeight = 30;
constexpr int kWinTab = 340;
constexpr int kProbablesLeftOfWin = 200, kProbablesWidth = 60;

// The order of Web Bet's tabs: an offered bet gets its tab in this order, whatever its place in
// the options, and a bet missing from this list gets no tab at all.
const std::vector<std::string> kWebBetOrder = {"WPS", "EXA", "QIN", "TRI", "SPR", "DDB", "PK4"};

bool offers(const std::vector<std::string>& bets, const std::string& bet) {
  return std::find(bets.begin(), bets.end(), bet) != bets.end();
}

// Turns a centre point into a top-left corner; odd sizes round toward the left, so a 34-wide tab
// centred at 340 starts at 323.
Rect centred(int x, int y, int width, int height) {
  return {x - width / 2, y - height / 2, width, height};
}

std::string minutesText(int minutes) {
  std::string text = std::to_string(minutes);
  // Pads one digit with a trailing blank, so "5 " and "12" take the same width in the Link2Tote
  // heading.
  if (text.size() < 2) text += ' ';
  return text;
}

std::string link2ToteHead(const ToteMarket& m, const char* what) {
  return "Paydog Link2Tote  Race " + minutesText(m.race()) +
         " MTP: " + minutesText(m.minutesToPost()) + "\n" + what + "\n";
}

std::string webBetHead(const ToteMarket& m, const std::vector<std::string>& bets) {
  std::string text = "Web Bet    Race " + std::to_string(m.race()) + "    " +
                     std::to_string(m.minutesToPost()) + " MTP  \nBets:";
  for (const std::string& bet : bets) text += " " + bet;
  return text + "\n";
}

std::string amount(std::int64_t dollars) {
  return std::to_string(dollars);
}

// The odds as Web Bet prints them: 5/2 for 5-2.
std::string slashed(std::string odds) {
  std::replace(odds.begin(), odds.end(), '-', '/');
  return odds;
}

std::string percent(std::int64_t part, std::int64_t whole) {
  // Rounds half up: 37 of 120 gives (3700 + 60) / 120 = 31, so "31%"; an empty pool prints "0%"
  // instead of dividing by zero.
  return std::to_string(whole > 0 ? (100 * part + whole / 2) / whole : 0) + "%";
}

// Where Web Bet's probable of the second runner ends; the first stands one blank after the
// row's runner ("1 X").
int probableColumn(int second) {
  // Second runner 2 ends at 11 and runner 8 at 53, seven columns apart.
  return 4 + 7 * (second - 1);
}

}  // namespace

// Rows are post, odds at 4, then win, place and show pools right-aligned to 14, 22 and 30; the
// last row gets no newline.
std::string Link2ToteWps(const ToteMarket& m) {
  std::string text = link2ToteHead(m, "Win / Place / Show");
  text += "#  Odds      Win   Place    Show\n";
  for (int post = 1; post <= kRunners; ++post) {
    TextLine line;
    line.at(1, std::to_string(post));
    if (m.scratched(post)) {
      line.at(4, "SC").right(14, "SC").right(22, "SC").right(30, "SC");
    } else {
      line.at(4, m.odds(post))
          .right(14, amount(m.pool(Pool::Win, post)))
          .right(22, amount(m.pool(Pool::Place, post)))
          .right(30, amount(m.pool(Pool::Show, post)));
    }
    text += line.str() + (post < kRunners ? "\n" : "");
  }
  return text;
}

// A blank cell where a runner meets itself; "SC" where a scratched runner stands.
std::string Link2TotePerfecta(const ToteMarket& m) {
  std::string text = link2ToteHead(m, "Perfecta probables ($2)");
  text += "PERF  1  2  3  4  5  6  7  8\n";
  for (int first = 1; first <= kRunners; ++first) {
    // Cells are appended rather than placed in columns: each is two blanks and the amount, so a
    // row's width grows with the amounts' digits; the diagonal takes three blanks.
    text += std::to_string(first);
    for (int second = 1; second <= kRunners; ++second) {
      if (first == second) {
        text += "   ";
      } else if (m.scratched(first) || m.scratched(second)) {
        text += "  SC";
      } else {
        text += "  " + amount(m.perfecta(first, second));
      }
    }
    if (first < kRunners) text += "\n";
  }
  return text;
}

// The upper triangle: each row holds its runner's pairs with the later runners.
std::string Link2ToteQuinela(const ToteMarket& m) {
  std::string text = link2ToteHead(m, "Quinela probables ($2)");
  text += "QUIN  1  2  3  4  5  6  7  8\n";
  for (int first = 1; first <= kRunners; ++first) {
    // Indents row n by 5 * n blanks before its first pair, so each row starts further right,
    // leaving the lower triangle blank.
    text += std::to_string(first) + std::string(std::size_t(5 * first), ' ');
    for (int second = first + 1; second <= kRunners; ++second)
      text += "  " + (m.scratched(first) || m.scratched(second) ? std::string("SC")
                                                                : amount(m.quinela(first, second)));
    if (first < kRunners) text += "\n";
  }
  return text;
}

std::string WebBetWps(const ToteMarket& m, const std::vector<std::string>& bets) {
  std::string text = webBetHead(m, bets);
  text += "#    ML     Runner          Odds    Win      Place    Show     Win%\n";
  // The win total is read once and shared by every row's Win% cell.
  const std::int64_t winTotal = m.total(Pool::Win);
  for (int post = 1; post <= kRunners; ++post) {
    TextLine line;
    line.at(1, std::to_string(post)).at(6, slashed(m.morningLine(post))).at(13, m.name(post));
    if (m.scratched(post)) {
      line.at(29, "Scr").at(37, "Scr").at(46, "Scr").at(55, "Scr").at(64, "Scr");
    } else {
      line.at(29, slashed(m.odds(post)))
          .at(37, amount(m.pool(Pool::Win, post)))
          .at(46, amount(m.pool(Pool::Place, post)))
          .at(55, amount(m.pool(Pool::Show, post)))
          .at(64, percent(m.pool(Pool::Win, post), winTotal));
    }
    text += line.str() + (post < kRunners ? "\n" : "");
  }
  return text;
}

// Rows of the first runner; "X" where a runner meets itself, "-" where there is no probable
// (the quinela's upper triangle), "Scr" for a scratched runner.
std::string WebBetProbables(const ToteMarket& m, const std::vector<std::string>& bets,
                            bool quinela) {
  std::string text = webBetHead(m, bets);
  text += quinela ? "QIN probables ($2)\n" : "EXA probables ($2)\n";
  // The heading puts "1" where the first cell starts and right-aligns the others to the columns
  // their cells end at.
  TextLine heading;
  heading.at(3, "1");
  for (int second = 2; second <= kRunners; ++second)
    heading.right(probableColumn(second), std::to_string(second));
  text += heading.str() + "\n";
  for (int first = 1; first <= kRunners; ++first) {
    TextLine line;
    line.at(1, std::to_string(first));
    for (int second = 1; second <= kRunners; ++second) {
      std::string cell;
      // The checks run in order, so a scratched runner shows "Scr" even in the quinela's blank
      // triangle; Web Bet fills the quinela's lower triangle, where Link2Tote fills the upper.
      if (first == second)
        cell = "X";
      else if (m.scratched(first) || m.scratched(second))
        cell = "Scr";
      else if (quinela && second > first)
        cell = "-";
      else
        cell = amount(quinela ? m.quinela(first, second) : m.perfecta(first, second));
      // The first cell stands one blank after the runner: "1 X".
      if (second == 1)
        line.at(3, cell);
      else
        line.right(probableColumn(second), cell);
    }
    text += line.str() + (first < kRunners ? "\n" : "");
  }
  return text;
}

std::string WebBetPools(const ToteMarket& m, const std::vector<std::string>& bets,
                        const std::string& bet) {
  // The named bet labels the market's exacta total, whichever bet it is.
  return webBetHead(m, bets) + bet + " pool: " + amount(m.exactaTotal()) +
         "\nChoose Probables for the probables of this bet.";
}

ToteScreen::ToteScreen(ScreenOptions options)
    : options_(std::move(options)), market_(options_.race, options_.seed, options_.scratched) {
  market_.setMinutesToPost(options_.minutesToPost);
  // The three buttons' order is the index link2ToteText switches on: 0 win/place/show, 1 perfecta,
  // 2 quinela; probablesButton_ stays 0 and press never reads it here.
  if (options_.kind == ViewerKind::Link2Tote) {
    buttons_ = {{"Win/Place/Show", centred(225, 225, 110, 30)},
                {"Perfecta", centred(375, 225, 80, 30)},
                {"Quinela", centred(460, 225, 70, 30)}};
    return;
  }
  const auto& bets = options_.bets;
  // Each offered quinela moves the tabs one place right and each offered sprint, pick 4 or daily
  // double one place left: the default bets give 340 + 35 * (1 - 1) = 340, while quinela without
  // sprint gives 375.
  const int winTab = kWinTab + kTabSpacing * (int(offers(bets, "QIN")) - int(offers(bets, "SPR")) -
                                              int(offers(bets, "PK4")) - int(offers(bets, "DDB")));
  int tab = 0;
  // The tab index counts only offered bets, so the tabs stand side by side with no gaps; each is
  // one pixel narrower than the spacing.
  for (const std::string& bet : kWebBetOrder) {
    if (!offers(bets, bet)) continue;
    buttons_.push_back(
        {bet, centred(winTab + kTabSpacing * tab++, kTabRow, kTabSpacing - 1, kTabHeight)});
  }
  // The Probables button follows the tabs in the list, centred 200 pixels left of the first tab:
  // 140 with the default bets.
  probablesButton_ = buttons_.size();
  buttons_.push_back(
      {"Probables", centred(winTab - kProbablesLeftOfWin, kTabRow, kProbablesWidth, kTabHeight)});
}

std::string ToteScreen::title() const {
  return std::string(options_.kind == ViewerKind::Link2Tote ? "Paydog Link2Tote" : "Web Bet") +
         " - Race " + std::to_string(market_.race());
}

int ToteScreen::width() const {
  return options_.kind == ViewerKind::Link2Tote ? kLink2ToteWidth : kWebBetWidth;
}

int ToteScreen::height() const {
  return options_.kind == ViewerKind::Link2Tote ? kLink2ToteHeight : kWebBetHeight;
}

Rect ToteScreen::textArea() const {
  return options_.kind == ViewerKind::Link2Tote ? kLink2ToteText : kWebBetText;
}

bool ToteScreen::click(int x, int y) {
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    // Rect::contains is half-open, so a point on a button's right or bottom edge misses it; the
    // first button containing the point wins.
    if (!buttons_[i].place.contains(x, y)) continue;
    press(i);
    return true;
  }
  return false;
}

void ToteScreen::press(std::size_t button) {
  // Out-of-range indexes are ignored. Web Bet's Probables button only turns the switch on and
  // keeps the bet tab in front; any other button moves the view and turns probables off.
  if (button >= buttons_.size()) return;
  if (options_.kind == ViewerKind::WebBet && button == probablesButton_) {
    probables_ = true;
    return;
  }
  current_ = button;
  probables_ = false;
}

void ToteScreen::minutePassed() {
  // The market derives shares and pools from the count, so the next text() reflects the new
  // minute.
  market_.setMinutesToPost(market_.minutesToPost() - 1);
}

std::string ToteScreen::text() const {
  return options_.kind == ViewerKind::Link2Tote ? link2ToteText() : webBetText();
}

std::string ToteScreen::link2ToteText() const {
  // With no odds, Link2Tote shows only its heading and the message, whatever button is in front.
  if (options_.noOdds) return link2ToteHead(market_, kNoOdds);
  switch (current_) {
    case 1:
      return Link2TotePerfecta(market_);
    case 2:
      return Link2ToteQuinela(market_);
    default:
      return Link2ToteWps(market_);
  }
}

std::string ToteScreen::webBetText() const {
  if (options_.noOdds) return webBetHead(market_, options_.bets) + kNoOdds;
  // The caption of the button in front picks the view; win/place/show ignores the probables
  // switch, probables exist only for the exacta and quinela, and every other case shows the pools
  // line.
  const std::string& bet = buttons_.at(current_).caption;
  if (bet == "WPS") return WebBetWps(market_, options_.bets);
  if (probables_ && (bet == "EXA" || bet == "QIN"))
    return WebBetProbables(market_, options_.bets, bet == "QIN");
  return WebBetPools(market_, options_.bets, bet);
}

}  // namespace korvane::toteview
