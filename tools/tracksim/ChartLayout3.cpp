/*
 * Builds a plain-text results page for one performance. It writes a three-line heading and a
 * column-title row under a 76-underscore rule, then one section per race. Each section is "RACE "
 * plus headerLine, the unscratched runners in chart order, then payoff lines or a no-wagering
 * line. After those come the scratched names, the winner's pedigree and the rule again. A closing
 * notice ends the page.
 */
#include "ChartLayout3.h"

#include "PrintFormat.h"
#include "TextLine.h"
#include "TripComments.h"

namespace korvane::tracksim {

namespace {

constexpr const char* kNl = PrintFormat::kNewline;

// The word that tells the program which performance a file holds.
const char* performance(Card card) {
  // Schooling breaks out of the switch to the shared final return, which also serves any value
  // outside the three listed cards.
  switch (card) {
    case Card::Afternoon:
      return "Matinee Performance";
    case Card::Evening:
      return "Evening Performance";
    case Card::Schooling:
      break;
  }
  return "Schooling Races";
}

std::string dollars(std::int64_t cents) {
  return "$" + PrintFormat::money(cents, true);
}

void payoffLines(const CardView& view, const Race& race, std::string& out) {
  const Payoffs& p = race.payoffs;
  for (int place = 1; place <= 3; ++place) {
    const Runner* r = race.finisher(place);
    if (!r) break;
    TextLine line;
    line.at(2, std::to_string(r->post));
    line.at(5, view.name(*r));
    if (place == 1) {
      // Win and place prices are right-aligned to end at columns 36 and 51; show prices start at
      // column 58.
      line.right(36, dollars(p.win));
      line.right(51, dollars(p.place1));
      line.at(58, dollars(p.show1));
    } else if (place == 2) {
      line.right(51, dollars(p.place2));
      line.at(58, dollars(p.show2));
    } else {
      line.at(58, dollars(p.show3));
    }
    out += line.str() + kNl;
  }
  const auto exotic = [&](const std::string& label, int count, bool sorted, std::int64_t cents) {
    if (cents <= 0) return;
    TextLine line;
    line.at(5, label);
    // Labels longer than 12 characters push the combination from column 20 to 23. Both superfecta
    // labels qualify: "$0.10 Superfecta" (16 characters from column 5) would otherwise overlap
    // column 20, and "$1 Superfecta" (13) moves too.
    line.at(label.size() > 12 ? 23 : 20, PrintFormat::combination(race, count, sorted));
    line.at(52, dollars(cents));
    out += line.str() + kNl;
  };
  // Only the quinella combination is sorted; exacta, trifecta and superfecta keep finishing order.
  exotic("Quinella", 2, true, p.quiniela);
  exotic("Exacta", 2, false, p.perfecta);
  exotic("Trifecta", 3, false, p.trifecta);
  exotic(p.superfectaTicketCents == 10 ? "$0.10 Superfecta" : "$1 Superfecta", 4, false,
         p.superfecta);
}

}  // namespace

std::string ChartLayout3::headerLine(const CardView& view, const Race& race) {
  const TrackProfile& t = view.track();
  TextLine line;
  line.at(1, std::to_string(race.number));
  line.at(6, PrintFormat::slashDate(view.date()));
  // The distance is right-aligned to end at column 24, so 3- and 4-digit yardages both meet
  // "Yards" at column 26.
  line.right(24, std::to_string(race.longRace ? t.longYards : t.shortYards));
  line.at(26, "Yards");
  // Schooling races print "SCH" after "GRADE  " instead of going through gradePrinted.
  line.at(36, "GRADE  " + (race.grade == Grade::Schooling
                               ? std::string("SCH")
                               : gradePrinted(race.grade, race.longRace, t.maidenIsJ)));
  return line.str();
}

std::string ChartLayout3::runnerLine(const CardView& view, const Race& race, const Runner& r) {
  TextLine line;
  line.at(1, view.name(r));
  line.at(19, PrintFormat::weight(r.weightHalves));
  line.at(23, std::to_string(r.post));
  line.at(26, std::to_string(r.calls[0]));
  // Three characters between the 1/8 and stretch calls leave no room for lengths there.
  line.at(29, std::to_string(r.calls[1]));
  line.at(33, std::to_string(r.calls[2]));
  // Stretch lengths get only two characters, between the stretch call at 33 and the finish at 38.
  line.at(35, PrintFormat::lengths(r.margins[2], 2));
  line.at(38, std::to_string(r.finish));
  line.at(40, PrintFormat::lengths(r.margins[3], 4));
  line.at(45, PrintFormat::time(r.timeCs));
  // Odds end at column 56, two blanks before the comment at 58.
  line.right(56, PrintFormat::odds(r));
  line.at(58, TripComments::text(r.comment));
  (void)race;
  return line.str();
}

std::string ChartLayout3::render(const CardView& view) {
  std::string out;
  const auto add = [&](const std::string& text) { out += text + kNl; };
  const std::string rule(76, '_');
  add("Gulf Greyhound Park");
  add(std::string(performance(view.card())) + " Results");
  add(PrintFormat::longDate(view.date(), true));
  add("");
  add("Greyhound         Wt PP Off 1/8  Str  Fin     Time   Odds  Comments");
  add(rule);
  for (const Race& race : view.races()) {
    add("RACE " + headerLine(view, race));
    std::string scratched;
    // Scratched runners get no runner line here; they are gathered for the "Scratched:" line
    // instead.
    for (const Runner* r : CardView::chartOrder(race)) {
      if (r->scratched) {
        scratched += (scratched.empty() ? "" : ", ") + view.name(*r);
      } else {
        add(runnerLine(view, race, *r));
      }
    }
    if (race.betting()) {
      payoffLines(view, race, out);
    } else {
      add("    Schooling race - no wagering");
    }
    // Unlike the betting-only scratches line of the Palm Beach chart, this list is printed for
    // schooling races too.
    if (!scratched.empty()) add("    Scratched: " + scratched);
    // Every race gets a winner line built from its first finisher.
    add("    Winner: " + PrintFormat::pedigree(view.roster(), race.finisher(1)->dog));
    add(rule);
  }
  add("");
  add("Official results. Please check with the tote for the final prices.");
  return out;
}

}  // namespace korvane::tracksim
