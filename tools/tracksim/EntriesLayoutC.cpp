/*
 * Builds the plain-text program for one Gulf Greyhound Park performance. After a three-line page
 * heading, each race gets a heading line, a conditions line and a column-title row. Each runner
 * then gets three fixed lines from kennelLine, dogLine and detailsLine, followed by its past-run
 * lines. kRaceEnd and a blank line close every race, and a sign-off line ends the file.
 */
#include "EntriesLayoutC.h"

#include "Market.h"
#include "NameGenerator.h"
#include "PrintFormat.h"
#include "TextLine.h"

namespace korvane::tracksim {

namespace {

constexpr const char* kNl = PrintFormat::kNewline;

const char* performance(Card card) {
  // Every card other than Afternoon, schooling included, is labelled "Evening".
  return card == Card::Afternoon ? "Matinee" : "Evening";
}

}  // namespace

std::string EntriesLayoutC::headingLine(const CardView& view, const Race& race) {
  // Between the first two dashes: the weekday, then the date as "March 5, 2008".
  const Date d = view.date();
  // For example, race 3 of an evening card on 3/5/2008 gives "Gulf Greyhound Park - Wednesday
  // March 5, 2008 - Evening - Race 3".
  return std::string("Gulf Greyhound Park - ") + weekdayName(d.weekday()) + " " +
         monthName(d.month()) + " " + std::to_string(d.day()) + ", " + std::to_string(d.year()) +
         " - " + performance(view.card()) + " - Race " + std::to_string(race.number);
}

std::string EntriesLayoutC::conditionsLine(const CardView& view, const Race& race) {
  // Starts with the distance and ends with the grade in the last two characters.
  const TrackProfile& t = view.track();
  const std::string grade = gradePrinted(race.grade, race.longRace, t.maidenIsJ);
  TextLine line;
  line.at(1, std::to_string(race.longRace ? t.longYards : t.shortYards) + " Yards");
  // The purse grows by 150 for each step of the grade's underlying value: a value of 2 gives
  // "Purse $1100".
  line.at(30, "Purse $" + std::to_string(800 + 150 * static_cast<int>(race.grade)));
  // The line is right-aligned to column 68. A one-character grade gets a blank in front, so
  // "Grade: " is always followed by exactly two characters.
  line.right(68, "Grade: " + std::string(grade.size() < 2 ? " " : "") + grade);
  return line.str();
}

std::string EntriesLayoutC::kennelLine(const CardView& view, const Runner& r) {
  const Kennel& kennel = view.roster().kennel(view.roster().dog(r.dog).kennel);
  TextLine line;
  // The trainer and kennel line comes before the dog's own line in each runner block.
  line.at(8, "Trainer: " + kennel.trainer);
  line.at(66, "Kennel:");
  line.at(74, kennel.name);
  return line.str();
}

std::string EntriesLayoutC::dogLine(const CardView& view, const Runner& r) {
  const Dog& dog = view.roster().dog(r.dog);
  TextLine line;
  // The post is printed in parentheses from column 2, so "(8)" ends at column 4 before the name at
  // 8.
  line.at(2, "(" + std::to_string(r.post) + ")");
  line.at(8, dog.name);
  line.at(41, PrintFormat::weight(r.weightHalves));
  line.at(47, Market::morningLineText(r.morningLine));
  return line.str();
}

std::string EntriesLayoutC::detailsLine(const CardView& view, const Runner& r) {
  // "Brindle M., Mar 15, 2005 Sire - Dam": the thirteen characters after the first comma end
  // with the year, so a one-digit day is followed by one more blank.
  const Roster& roster = view.roster();
  const Dog& dog = roster.dog(r.dog);
  // Date example: "Mar 5, 2005" is 11 characters and gets padded to 12, while "Mar 15, 2005"
  // already has 12. Either way the sire's name starts at the same column.
  std::string date = std::string(monthShort(dog.whelped.month())) + " " +
                     std::to_string(dog.whelped.day()) + ", " + std::to_string(dog.whelped.year());
  if (date.size() < 12) date += ' ';
  return std::string(7, ' ') + NameGenerator::colorName(dog.color) + " " + dog.sex + "., " + date +
         " " + roster.sire(dog.sire) + " - " + roster.dam(dog.dam);
}

std::string EntriesLayoutC::render(const CardView& view) {
  std::string out;
  const auto add = [&](const std::string& text) { out += text + kNl; };
  add("Gulf Greyhound Park");
  add(std::string("Official Program - ") + performance(view.card()) + " Performance");
  add(PrintFormat::longDate(view.date(), true));
  add("");
  for (const Race& race : view.races()) {
    add(headingLine(view, race));
    add(conditionsLine(view, race));
    add(" PP   Greyhound                         Wt    ML");
    for (const Runner& r : race.runners) {
      add(kennelLine(view, r));
      add(dogLine(view, r));
      add(detailsLine(view, r));
      // Each past run from pastRuns(r, 5) is indented eight blanks, one column past the details
      // line.
      for (const Meet::PastRun& run : view.pastRuns(r, 5)) add("        " + view.pastRunText(run));
    }
    // kRaceEnd and a blank line follow every race, including the last one before the sign-off.
    add(kRaceEnd);
    add("");
  }
  add("Good luck and enjoy the races!");
  return out;
}

}  // namespace korvane::tracksim
