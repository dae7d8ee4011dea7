/*
 * Builds a results-chart HTML page as one string: a fixed heading and column-title block, then one
 * preformatted block per race. Each race block opens with "Grade: " plus headerLine, lists every
 * runner through runnerLine in CardView::chartOrder, then prints the winner's pedigree. Betting
 * races add payoffLines and a scratches list. Other races end with an optional schooling note and
 * a dashed rule. isPalmBeach picks the page title and two of the exotic bet codes; every other
 * track index gets the Phoenix wording.
 */
#include "ChartLayout2.h"

#include "PrintFormat.h"
#include "TextLine.h"
#include "TripComments.h"

namespace korvane::tracksim {

namespace {

constexpr const char* kNl = PrintFormat::kNewline;

bool isPalmBeach(const CardView& view) {
  return view.track().index == 1;
}

void payoffLines(const CardView& view, const Race& race, std::string& out) {
  const Payoffs& p = race.payoffs;
  // Prints at most three finisher lines and stops at the first missing place, so a race with two
  // finishers gets only the win and place rows.
  for (int place = 1; place <= 3; ++place) {
    const Runner* r = race.finisher(place);
    if (!r) break;
    TextLine line;
    line.at(1, std::to_string(r->post));
    line.at(3, view.name(*r));
    // Win ends at column 29, place at 36 and show at 44, so that the three overlapping cuts of
    // the payoff columns each hold one price.
    if (place == 1) {
      // The winner's line carries win, place and show prices, the second finisher's place and
      // show, and the third's show only.
      line.right(29, PrintFormat::money(p.win, false));
      line.right(36, PrintFormat::money(p.place1, false));
      line.right(44, PrintFormat::money(p.show1, false));
    } else if (place == 2) {
      line.right(36, PrintFormat::money(p.place2, false));
      line.right(44, PrintFormat::money(p.show2, false));
    } else {
      line.right(44, PrintFormat::money(p.show3, false));
    }
    out += line.str() + kNl;
  }
  const bool pb = isPalmBeach(view);
  struct Exotic {
    const char* code;
    std::string combo;
    std::int64_t cents;
  };
  // Only the quiniela passes true to combination, so it is printed sorted; the other combinations
  // keep finishing order.
  const Exotic exotics[4] = {{"QU", PrintFormat::combination(race, 2, true), p.quiniela},
                             {pb ? "PF" : "EX", PrintFormat::combination(race, 2), p.perfecta},
                             {pb ? "TF" : "TR", PrintFormat::combination(race, 3), p.trifecta},
                             // Phoenix sells a ten-cent superfecta and prints its price as "TE".
                             {p.superfectaTicketCents == 10 ? "TE" : "SU",
                              PrintFormat::combination(race, 4), p.superfecta}};
  for (const Exotic& e : exotics) {
    // A pool with zero or negative cents prints no line at all, so unsold bets simply vanish from
    // the chart.
    if (e.cents <= 0) continue;
    TextLine line;
    line.at(1, e.code);
    line.at(5, e.combo);
    // Every exotic price ends at column 29, the same right edge as the win price.
    line.right(29, PrintFormat::moneyFitting(e.cents, 9));
    out += line.str() + kNl;
  }
}

}  // namespace

std::string ChartLayout2::headerLine(const CardView& view, const Race& race) {
  const TrackProfile& t = view.track();
  TextLine line;
  // A schooling race leaves the grade columns blank; other grades depend on the distance class and
  // the track's maidenIsJ flag.
  if (race.grade != Grade::Schooling) {
    line.at(1, gradePrinted(race.grade, race.longRace, t.maidenIsJ));
  }
  // The first colon of the block introduces the distance.
  line.at(6, "Distance: " + std::to_string(race.longRace ? t.longYards : t.shortYards));
  // Race number, date and card name sit at fixed columns 24, 34 and 64 after the distance text.
  line.at(24, "Race " + std::to_string(race.number));
  line.at(34, PrintFormat::longDate(view.date(), false));
  line.at(64, cardName(view.card()));
  return line.str();
}

std::string ChartLayout2::runnerLine(const CardView& view, const Race& race, const Runner& r) {
  TextLine line;
  line.at(1, view.name(r));
  line.at(21, PrintFormat::weight(r.weightHalves));
  line.at(26, std::to_string(r.post));
  // A scratched runner returns early with "S" in the finish column (50) and "Scratched" in the
  // comment column (74), so it gets no calls, time or odds.
  if (r.scratched) {
    line.at(50, "S");
    line.at(74, "Scratched");
    return line.str();
  }
  // Name at column 1, weight at 21 and post at 26 line up with "Wt" and "PP" in the column heading
  // that render prints.
  line.at(29, std::to_string(r.calls[0]));
  line.at(32, std::to_string(r.calls[1]));
  line.at(34, PrintFormat::lengths(r.margins[1], 5));
  line.at(41, std::to_string(r.calls[2]));
  line.at(43, PrintFormat::lengths(r.margins[2], 5));
  line.at(50, std::to_string(r.finish));
  line.at(52, PrintFormat::lengths(r.margins[3], 4));
  line.at(59, PrintFormat::time(r.timeCs));
  // Odds are right-aligned to end at column 71, leaving two blanks before the comment at 74.
  line.right(71, PrintFormat::odds(r));
  line.at(74, TripComments::text(r.comment));
  (void)race;
  return line.str();
}

std::string ChartLayout2::render(const CardView& view) {
  const bool pb = isPalmBeach(view);
  std::string out;
  const auto add = [&](const std::string& text) { out += text + kNl; };
  add("<html>");
  add("<head>");
  add("<title>Official Charts</title>");
  add("</head>");
  add("<body>");
  add(pb ? "<h2>Kennel Club Race Charts</h2>" : "<h2>Phoenix Greyhound Park Race Charts</h2>");
  add("<h3>" + std::string(cardName(view.card())) + " Performance - " +
      PrintFormat::longDate(view.date(), false) + "</h3>");
  add("<pre>");
  add("Greyhound           Wt   PP Off 1/8       Str      Fin      Time      Odds  Comments");
  add("</pre>");
  // Palm Beach added a note under its schooling races in August 2007.
  const bool schoolingNote =
      view.card() == Card::Schooling && !(view.date() < palmBeachSchoolingLineSwitch());
  for (const Race& race : view.races()) {
    add("<p>");
    add("<pre>");
    add("Grade: " + headerLine(view, race));
    std::string scratched;
    // Scratched names are joined with ", " in chart order. They are printed only for betting
    // races, after the payoffs.
    for (const Runner* r : CardView::chartOrder(race)) {
      add(runnerLine(view, race, *r));
      if (r->scratched) scratched += (scratched.empty() ? "" : ", ") + view.name(*r);
    }
    // The pedigree line is written for every race, betting or not, right after the runner lines.
    add(PrintFormat::pedigree(view.roster(), race.finisher(1)->dog));
    if (race.betting()) {
      payoffLines(view, race, out);
      if (!scratched.empty()) add("Scratches: " + scratched);
    } else {
      if (schoolingNote) add("No wagering - schooling race");
      // Non-betting races always end with 60 dashes, with or without the schooling note above
      // them.
      add(std::string(60, '-'));
    }
    add("</pre>");
  }
  add("</body>");
  add("</html>");
  return out;
}

}  // namespace korvane::tracksim
