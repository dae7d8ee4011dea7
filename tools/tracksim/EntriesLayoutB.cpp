#include "EntriesLayoutB.h"

#include "Market.h"
#include "NameGenerator.h"
#include "PrintFormat.h"

namespace korvane::tracksim {

namespace {

constexpr const char* kNl = PrintFormat::kNewline;

std::string padded(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

}  // namespace

std::string EntriesLayoutB::marker(int track) {
  return track == 1 ? "Palm Beach" : "Phoenix - ";
}

std::string EntriesLayoutB::raceHeading(const CardView& view, const Race& race) {
  // The program reads 37 characters from the third character after "Palm Beach" (the first
  // after "Phoenix - ") as the race's information, whose last three characters must be the
  // distance. Blanks before the text fill the window; the browser does not show them.
  const TrackProfile& t = view.track();
  const std::string info =
      "Race " + std::to_string(race.number) +
      ", Grade: " + gradePrinted(race.grade, race.longRace, t.maidenIsJ) +
      ", Distance: " + std::to_string(race.longRace ? t.longYards : t.shortYards);
  const bool pb = t.index == 1;
  const std::string lead = pb ? " -" : "";
  return lead + std::string(37 - info.size(), ' ') + info + " Yards</B><br>";
}

std::string EntriesLayoutB::dogRecord(const CardView& view, const Runner& r) {
  const Roster& roster = view.roster();
  const Dog& dog = roster.dog(r.dog);
  const Kennel& kennel = roster.kennel(dog.kennel);
  std::string out;
  // The name fills 19 characters after "<B>", the post and two blanks.
  out += "<B>" + std::to_string(r.post) + "  " + padded(dog.name, 19) + "</B> (" +
         PrintFormat::weight(r.weightHalves) + ")  ML: " + Market::morningLineText(r.morningLine) +
         "<br>" + kNl;
  out += "Kennel: " + kennel.name + ", Trainer: " + kennel.trainer + "<br>" + kNl;
  // The dam's name runs to the end of its line.
  out += std::string("Breedline: ") + NameGenerator::colorName(dog.color) + " " + dog.sex + ", " +
         PrintFormat::whelped(dog.whelped) + ", Sire: " + roster.sire(dog.sire) +
         ", Dam: " + roster.dam(dog.dam) + kNl;
  for (const Meet::PastRun& run : view.pastRuns(r, 5)) {
    out += "<br><tt>" + view.pastRunText(run) + "</tt>" + kNl;
  }
  out += "<br>";
  out += kNl;
  return out;
}

std::string EntriesLayoutB::render(const CardView& view) {
  const bool pb = view.track().index == 1;
  std::string out;
  const auto add = [&](const std::string& text) { out += text + kNl; };
  add("<html>");
  add("<head>");
  add(pb ? "<title>Kennel Club Race Program</title>" : "<title>Greyhound Race Program</title>");
  add("</head>");
  add("<body>");
  add(pb ? "<h2>Kennel Club Official Program</h2>"
         : "<h2>Phoenix Greyhound Park Official Program</h2>");
  add("<h3>" + std::string(cardName(view.card())) + " Performance - " +
      PrintFormat::longDate(view.date(), false) + "</h3>");
  for (const Race& race : view.races()) {
    add("<hr>");
    add("<p><B>" + marker(view.track().index) + raceHeading(view, race));
    for (const Runner& r : race.runners) out += dogRecord(view, r);
    add("</p>");
  }
  add("<hr>");
  add("</body>");
  add("</html>");
  return out;
}

}  // namespace korvane::tracksim
