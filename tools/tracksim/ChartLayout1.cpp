/*
 * Writes one card's official results as an HTML page whose chart sits in a preformatted block.
 * After the page heading and column headings, each race gets a track marker with its header line,
 * its starters in finishing order, the winner's pedigree, then payoff lines or a schooling note
 * and the scratched dogs' names. Track index 0 selects the Derby Lane wording and columns; every
 * other index uses Phoenix's.
 */
#include "ChartLayout1.h"

#include "PrintFormat.h"
#include "TextLine.h"
#include "TripComments.h"

namespace korvane::tracksim {

namespace {

constexpr const char* kNl = PrintFormat::kNewline;

bool isDerbyLane(const CardView& view) {
  return view.track().index == 0;
}

// "Wednesday Mar 05 2008 Evening": words split at single blanks, the month by name and the
// day with two digits, as the program rebuilds the stored date from them.
std::string dateField(const CardView& view) {
  const Date d = view.date();
  return std::string(weekdayName(d.weekday())) + " " + monthShort(d.month()) + " " +
         twoDigits(d.day()) + " " + std::to_string(d.year()) + " " + cardName(view.card());
}

// The grade in parentheses, right-aligned so that ")" follows the grade column: " (A)",
// "(TA)", "(Scl)" at Derby Lane, "(Sc)" at Phoenix.
std::string gradeText(const CardView& view, const Race& race) {
  // No closing parenthesis: the caller right-aligns this text and writes ")" in the next column,
  // so "(A" and "(Scl" both end just before it.
  if (race.grade == Grade::Schooling) return isDerbyLane(view) ? "(Scl" : "(Sc";
  return "(" + gradePrinted(race.grade, race.longRace, view.track().maidenIsJ);
}

// Writes one line for each of the first four places and stops at the first missing finisher. The
// winner's line holds win, place and show, second's place and show, third's show; each line also
// carries one exotic, in order quiniela, perfecta (exacta at Phoenix), trifecta and superfecta.
void payoffLines(const CardView& view, const Race& race, std::string& out) {
  const bool dl = isDerbyLane(view);
  const Payoffs& p = race.payoffs;
  struct Exotic {
    const char* label;
    std::string combo;
    std::int64_t cents;
  };
  const Exotic exotics[4] = {
      {"Quiniela", PrintFormat::combination(race, 2, true), p.quiniela},
      {dl ? "Perfecta" : "Exacta", PrintFormat::combination(race, 2), p.perfecta},
      {"Trifecta", PrintFormat::combination(race, 3), p.trifecta},
      {"Superfecta", PrintFormat::combination(race, 4), p.superfecta}};
  for (int place = 1; place <= 4; ++place) {
    const Runner* r = race.finisher(place);
    if (!r) break;
    TextLine line;
    line.at(1, std::to_string(r->post));
    line.at(3, view.name(*r));
    if (place == 1) {
      line.right(27, PrintFormat::money(p.win, true));
      line.right(35, PrintFormat::money(p.place1, true));
      line.right(43, PrintFormat::money(p.show1, true));
    } else if (place == 2) {
      line.right(35, PrintFormat::money(p.place2, true));
      line.right(43, PrintFormat::money(p.show2, true));
    } else if (place == 3) {
      line.right(43, PrintFormat::money(p.show3, true));
    }
    const Exotic& e = exotics[place - 1];
    line.at(46, std::string(e.label) + " " + e.combo);
    line.at(70, "$" + PrintFormat::money(e.cents, true));
    out += line.str() + kNl;
  }
}

}  // namespace

std::string ChartLayout1::marker(int track) {
  // Derby Lane's marker is the ten letters; Phoenix's is its name padded with ten blanks.
  return track == 0 ? std::string("DERBY LANE") : "Phoenix" + std::string(10, ' ');
}

std::string ChartLayout1::headerLine(const CardView& view, const Race& race) {
  const TrackProfile& t = view.track();
  const std::string length = std::to_string(race.longRace ? t.longYards : t.shortYards);
  const std::string time = PrintFormat::time(race.winningTimeCs());
  TextLine line;
  if (isDerbyLane(view)) {
    line.at(3, "St. Petersburg");
    line.at(20, dateField(view));
    line.at(54, "Race");
    line.right(60, std::to_string(race.number));
    line.at(63, "Grade");
    line.right(73, gradeText(view, race));
    line.at(74, ")");
    line.at(76, length);
    line.at(82, "Time");
    line.at(88, time);
  } else {
    line.at(1, "Results");
    line.at(10, dateField(view));
    line.at(46, "Race");
    line.right(53, std::to_string(race.number));
    line.at(56, "Grade");
    line.right(65, gradeText(view, race));
    line.at(66, ")");
    line.at(68, length);
    line.at(74, "Time");
    line.at(81, time);
  }
  return line.str();
}

std::string ChartLayout1::runnerLine(const CardView& view, const Race& race, const Runner& r) {
  TextLine line;
  line.at(1, view.name(r));
  line.at(18, PrintFormat::weight(r.weightHalves));
  line.at(22, std::to_string(r.post));
  line.at(24, std::to_string(r.calls[0]));
  line.at(26, std::to_string(r.calls[1]));
  line.at(28, PrintFormat::lengths(r.margins[1], 2));
  line.at(31, std::to_string(r.calls[2]));
  line.at(33, PrintFormat::lengths(r.margins[2], 2));
  line.at(36, std::to_string(r.finish));
  line.at(38, PrintFormat::lengths(r.margins[3], 5));
  line.at(44, PrintFormat::time(r.timeCs));
  line.right(55, PrintFormat::odds(r));
  line.at(57, TripComments::text(r.comment));
  (void)race;
  return line.str();
}

std::string ChartLayout1::render(const CardView& view) {
  const bool dl = isDerbyLane(view);
  const Date d = view.date();
  std::string out;
  out += "<html>";
  out += kNl;
  out += "<head>";
  out += kNl;
  out += "<title>Official Results</title>";
  out += kNl;
  out += "</head>";
  out += kNl;
  out += "<body>";
  out += kNl;
  out += "<h3>" + std::string(cardName(view.card())) + " Performance - " +
         PrintFormat::longDate(d, true) + "</h3>";
  out += kNl;
  out += "<pre>";
  out += kNl;
  out += dl ? "St. Petersburg Kennel Club          Official Results"
            : "Phoenix Greyhound Park               Official Results";
  out += kNl;
  out += "Greyhound        Wt  PP Off 1/8     Str     Fin         Time   Odds  Comments";
  out += kNl;
  out += kNl;
  for (const Race& race : view.races()) {
    // Each race's block starts with the marker directly before its header line.
    out += marker(view.track().index) + headerLine(view, race) + kNl;
    const std::vector<const Runner*> order = CardView::chartOrder(race);
    std::string scratched;
    for (const Runner* r : order) {
      if (r->scratched) {
        // Scratched dogs are gathered while the starters are written, joined by ", " and printed
        // after the payoffs.
        scratched += (scratched.empty() ? "" : ", ") + view.name(*r);
      } else {
        out += runnerLine(view, race, *r) + kNl;
      }
    }
    out += PrintFormat::pedigree(view.roster(), race.finisher(1)->dog) + kNl;
    // A race without betting gets a one-line note in place of payoffs.
    if (race.betting()) {
      payoffLines(view, race, out);
    } else {
      out += " Schooling race - no wagering";
      out += kNl;
    }
    if (!scratched.empty()) out += "Scratched: " + scratched + kNl;
    out += kNl;
  }
  out += "</pre>";
  out += kNl;
  out += "</body>";
  out += kNl;
  out += "</html>";
  out += kNl;
  return out;
}

}  // namespace korvane::tracksim
