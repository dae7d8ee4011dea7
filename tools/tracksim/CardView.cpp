/*
 * Orders a race's runners for a results chart and writes one of a dog's earlier runs as a
 * fixed-column line for the programs.
 */
#include "CardView.h"

#include <algorithm>

#include "PrintFormat.h"
#include "TextLine.h"
#include "TripComments.h"

namespace korvane::tracksim {

std::vector<const Runner*> CardView::chartOrder(const Race& race) {
  std::vector<const Runner*> order;
  for (const Runner& r : race.runners) {
    if (!r.scratched) order.push_back(&r);
  }
  // std::sort is not stable, so runners sharing a finish may come in either order; the scratched
  // dogs then follow in their race order.
  std::sort(order.begin(), order.end(),
            [](const Runner* a, const Runner* b) { return a->finish < b->finish; });
  for (const Runner& r : race.runners) {
    if (r.scratched) order.push_back(&r);
  }
  return order;
}

std::string CardView::pastRunText(const Meet::PastRun& run) const {
  const Race& race = *run.race;
  const Runner& r = *run.runner;
  const TrackProfile& t = track();
  const Date d = race.date;
  // Indexes the letters by the card's value: 0 gives A, 1 E, 2 S.
  const char cardLetter = "AES"[static_cast<int>(race.card)];
  TextLine line;
  // The year keeps its last two digits: 2008 prints "08".
  line.at(1, twoDigits(d.month()) + "/" + twoDigits(d.day()) + "/" + twoDigits(d.year() % 100));
  line.at(10, std::string(1, cardLetter) + std::to_string(race.number));
  line.at(14, std::to_string(race.longRace ? t.longYards : t.shortYards));
  line.at(18, PrintFormat::time(race.winningTimeCs()));
  line.at(24, gradePrinted(race.grade, race.longRace, t.maidenIsJ));
  line.at(28, std::to_string(r.post));
  line.at(30, std::to_string(r.calls[0]));
  line.at(32, std::to_string(r.calls[1]));
  line.at(34, std::to_string(r.calls[2]));
  line.at(36, std::to_string(r.finish));
  // Only beaten runners get a margin; the winner's column stays blank.
  if (r.finish > 1) line.at(38, PrintFormat::lengths(r.margins[3], 4));
  line.at(43, PrintFormat::time(r.timeCs));
  line.right(54, PrintFormat::odds(r));
  line.at(56, TripComments::text(r.comment));
  return line.str();
}

}  // namespace korvane::tracksim
