#include "EntriesLayoutA.h"

#include "ChartLayout1.h"
#include "Market.h"
#include "NameGenerator.h"
#include "PrintFormat.h"
#include "TextLine.h"

namespace korvane::tracksim {

namespace {

constexpr const char* kNl = PrintFormat::kNewline;

}  // namespace

std::string EntriesLayoutA::headerLine(const CardView& view, const Race& race) {
  // Once "Race n" and its two blanks are cut out and double blanks closed up, the words read
  // weekday, month, day, year, performance ... and the line ends with the distance.
  const TrackProfile& t = view.track();
  const Date d = view.date();
  return "  Race " + std::to_string(race.number) + "  " + weekdayName(d.weekday()) + " " +
         monthName(d.month()) + " " + twoDigits(d.day()) + " " + std::to_string(d.year()) + " " +
         cardName(view.card()) + "  Grade " + gradePrinted(race.grade, race.longRace, t.maidenIsJ) +
         "  " + std::to_string(race.longRace ? t.longYards : t.shortYards);
}

std::string EntriesLayoutA::dogLine(const CardView& view, const Runner& r) {
  const Dog& dog = view.roster().dog(r.dog);
  const Kennel& kennel = view.roster().kennel(dog.kennel);
  TextLine line;
  line.at(1, std::to_string(r.post));
  line.at(3, dog.name);
  line.at(21, PrintFormat::weight(r.weightHalves));
  line.right(29, Market::morningLineText(r.morningLine));
  line.at(31, kennel.name);
  line.at(55, kennel.trainer);
  return line.str();
}

std::string EntriesLayoutA::colorLine(const CardView& view, const Runner& r) {
  // The sex stands three characters before the first "/" of the whelping date, so a one-digit
  // month is preceded by a blank and a two-digit month follows the sex directly.
  const Dog& dog = view.roster().dog(r.dog);
  const int month = dog.whelped.month();
  return std::string("   ") + NameGenerator::colorName(dog.color) + " " + dog.sex +
         (month < 10 ? " " : "") + PrintFormat::whelped(dog.whelped);
}

std::string EntriesLayoutA::render(const CardView& view) {
  const bool dl = view.track().index == 0;
  std::string out;
  const auto add = [&](const std::string& text) { out += text + kNl; };
  add("<html>");
  add("<head>");
  add("<title>Race Program</title>");
  add("</head>");
  add("<body>");
  add("<h3>" + std::string(cardName(view.card())) + " Program - " +
      PrintFormat::longDate(view.date(), true) + "</h3>");
  add("<pre>");
  add(dl ? "St. Petersburg Kennel Club          Official Program"
         : "Phoenix Greyhound Park               Official Program");
  add("");
  for (const Race& race : view.races()) {
    add(ChartLayout1::marker(view.track().index) + headerLine(view, race));
    add(" PP Greyhound          Wt     ML Kennel                  Trainer");
    for (const Runner& r : race.runners) {
      const Dog& dog = view.roster().dog(r.dog);
      add(dogLine(view, r));
      add("   Sire: " + view.roster().sire(dog.sire) + "   Dam: " + view.roster().dam(dog.dam));
      add(colorLine(view, r));
      for (const Meet::PastRun& run : view.pastRuns(r, 5)) add("     " + view.pastRunText(run));
      add("");
    }
    add("");
  }
  add("</pre>");
  add("</body>");
  add("</html>");
  return out;
}

}  // namespace korvane::tracksim
