/*
 * Writes a card's model record as JSON, built by appending strings. First come the card facts and
 * both address paths. Then each race follows, with its grade, length, winning time, scratches,
 * each runner's result and pedigree, and its payoffs. Text passes through utf8() and quoted(),
 * money through dollars(), and the date stored for the track through storedDate().
 */
#include "TruthJson.h"

#include <cstdio>

#include "NameGenerator.h"
#include "PrintFormat.h"
#include "TripComments.h"

namespace korvane::tracksim {

namespace {

// Windows-1252 to UTF-8: the pages' only non-ASCII characters are the fractions.
std::string utf8(const std::string& cp1252) {
  std::string out;
  for (char c : cp1252) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x80) {
      out += c;
    } else {
      // Each high byte becomes the two-byte UTF-8 form of the code point with the same value.
      // Since u >> 6 is 2 or 3, the lead byte is 0xC2 or 0xC3, and the low six bits go into the
      // continuation byte.
      out += static_cast<char>(0xC0 | (u >> 6));
      out += static_cast<char>(0x80 | (u & 0x3F));
    }
  }
  return out;
}

std::string quoted(const std::string& text) {
  std::string out = "\"";
  // Escaping runs over the UTF-8 bytes, whose high bytes are all 0x80 or above and pass through
  // unchanged.
  for (char c : utf8(text)) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string dollars(std::int64_t cents) {
  char buf[32];
  // Prints whole dollars and a two-digit cent part, so 1234 cents gives 12.34 and 5 cents gives
  // 0.05.
  std::snprintf(buf, sizeof buf, "%lld.%02lld", static_cast<long long>(cents / 100),
                static_cast<long long>(cents % 100));
  return buf;
}

std::string storedDate(const CardView& view) {
  const Date d = view.date();
  const int track = view.track().index;
  // Track 1, and track 2 from phoenixChartSwitch() on, store the date as mdy(). The others use the
  // unpadded month, the day through twoDigits(), and the year.
  const bool calendar = track == 1 || (track == 2 && !(d < phoenixChartSwitch()));
  if (calendar) return d.mdy();
  return std::to_string(d.month()) + "/" + twoDigits(d.day()) + "/" + std::to_string(d.year());
}

}  // namespace

std::string TruthJson::render(const CardView& view, const std::string& resultsPath,
                              const std::string& entriesPath) {
  const TrackProfile& t = view.track();
  const Roster& roster = view.roster();
  std::string o;
  o += "{\n";
  o += "  \"track\": " + std::to_string(t.index) + ",\n";
  o += "  \"trackName\": " + quoted(t.name) + ",\n";
  o += "  \"date\": " + quoted(view.date().mdy()) + ",\n";
  o += "  \"card\": " + quoted(cardName(view.card())) + ",\n";
  o += "  \"storedDate\": " + quoted(storedDate(view)) + ",\n";
  o += "  \"resultsPath\": " + quoted(resultsPath) + ",\n";
  // An empty entriesPath, as truth() passes for schooling cards, becomes JSON null.
  o += "  \"entriesPath\": " + (entriesPath.empty() ? std::string("null") : quoted(entriesPath)) +
       ",\n";
  o += "  \"races\": [";
  bool firstRace = true;
  for (const Race& race : view.races()) {
    // The comma goes before every race after the first, so none trails the last one. With no races
    // the array holds only the closing line break.
    o += firstRace ? "\n" : ",\n";
    firstRace = false;
    const bool school = race.grade == Grade::Schooling;
    o += "    {\n";
    o += "      \"raceNumber\": " + std::to_string(race.number) + ",\n";
    o += "      \"grade\": " + quoted(gradePrinted(race.grade, race.longRace, t.maidenIsJ)) + ",\n";
    o += "      \"gradeStored\": " + quoted(gradeLetters(race.grade, t.maidenIsJ)) + ",\n";
    o += "      \"length\": " + std::to_string(race.longRace ? t.longYards : t.shortYards) + ",\n";
    o += "      \"winningTime\": " + PrintFormat::time(race.winningTimeCs()) + ",\n";
    o += std::string("      \"schooling\": ") + (school ? "true" : "false") + ",\n";
    std::string scratched;
    // Names of scratched dogs are joined with ", " into a list written before the runners.
    for (const Runner& r : race.runners) {
      if (r.scratched) scratched += (scratched.empty() ? "" : ", ") + quoted(view.name(r));
    }
    o += "      \"scratched\": [" + scratched + "],\n";
    o += "      \"runners\": [";
    bool firstRunner = true;
    for (const Runner& r : race.runners) {
      const Dog& dog = roster.dog(r.dog);
      const Kennel& kennel = roster.kennel(dog.kennel);
      o += firstRunner ? "\n" : ",\n";
      firstRunner = false;
      o += "        {\"post\": " + std::to_string(r.post) + ", \"name\": " + quoted(dog.name);
      o += std::string(", \"scratched\": ") + (r.scratched ? "true" : "false");
      if (r.scratched) {
        // Scratched runners keep every result key, set to null with favourite false. Weight,
        // kennel and pedigree follow for all runners.
        o += ", \"calls\": null, \"finish\": null, \"time\": null, \"odds\": null";
        o += ", \"favourite\": false, \"comment\": null";
      } else {
        o += ", \"calls\": [" + std::to_string(r.calls[0]) + ", " + std::to_string(r.calls[1]) +
             ", " + std::to_string(r.calls[2]) + "]";
        o += ", \"finish\": " + std::to_string(r.finish);
        o += ", \"time\": " + PrintFormat::time(r.timeCs);
        o += ", \"odds\": " + quoted(PrintFormat::odds(r));
        o += std::string(", \"favourite\": ") + (r.favourite ? "true" : "false");
        o += ", \"comment\": " + quoted(TripComments::text(r.comment));
      }
      o += ", \"weight\": " + quoted(PrintFormat::weight(r.weightHalves));
      o += ", \"kennel\": " + quoted(kennel.name) + ", \"trainer\": " + quoted(kennel.trainer);
      o += ", \"color\": " + quoted(NameGenerator::colorName(dog.color));
      o += ", \"sex\": " + quoted(std::string(1, dog.sex));
      o += ", \"whelped\": " + quoted(PrintFormat::whelped(dog.whelped));
      o += ", \"sire\": " + quoted(roster.sire(dog.sire)) +
           ", \"dam\": " + quoted(roster.dam(dog.dam));
      o += "}";
    }
    o += "\n      ],\n";
    // A race for which race.betting() is false gets null in place of a payoff object.
    if (!race.betting()) {
      o += "      \"payoffs\": null\n";
    } else {
      const Payoffs& p = race.payoffs;
      // Every payoff is held in cents and printed through dollars(). The superfecta appears three
      // ways: per two dollars, per ticket, and the printed amount.
      o += "      \"payoffs\": {\"win\": " + dollars(p.win) + ", \"place1\": " + dollars(p.place1) +
           ", \"show1\": " + dollars(p.show1) + ", \"place2\": " + dollars(p.place2) +
           ", \"show2\": " + dollars(p.show2) + ", \"show3\": " + dollars(p.show3) +
           ", \"quiniela\": " + dollars(p.quiniela) + ", \"perfecta\": " + dollars(p.perfecta) +
           ", \"trifecta\": " + dollars(p.trifecta) +
           ", \"superfecta\": " + dollars(p.superfectaPerTwoDollars()) +
           ", \"superfectaTicket\": " + dollars(p.superfectaTicketCents) +
           ", \"superfectaPrinted\": " + dollars(p.superfecta) + "}\n";
    }
    o += "    }";
  }
  o += "\n  ]\n}\n";
  return o;
}

}  // namespace korvane::tracksim
