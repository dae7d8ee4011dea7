#include "core/handicap/RaceProgram.h"

#include <optional>

#include "core/base/Markup.h"
#include "core/base/Text.h"
#include "core/base/UserPort.h"
#include "core/db/Conversions.h"
#include "core/db/Database.h"
#include "core/db/DbError.h"
#include "core/db/Lookups.h"
#include "core/db/TrackDatabase.h"
#include "core/results/ChartPage.h"
#include "core/results/PageText.h"

namespace korvane {

namespace {

constexpr auto npos = std::string_view::npos;

bool contains(std::string_view text, std::string_view part) {
  return text.find(part) != npos;
}

// A piece cut from the page, trimmed, as the database and the windows hold text.
std::string field(std::string_view piece) {
  return singleByteToUtf8(trimSpaces(piece));
}

// A blank kennel is none: the dog is stored without one, and no nameless kennel is added.
std::optional<std::int64_t> kennelID(TrackDatabase& db, std::string_view kennel) {
  std::string name = field(kennel);
  if (!namesSomething(name)) return std::nullopt;
  try {
    return GetKennelID(db, name);
  } catch (const DbError& e) {
    // A name the Kennels table cannot hold (longer than its field): the dog is stored without
    // a kennel rather than the whole program being refused.
    if (e.stopsWork()) throw;
    return std::nullopt;
  }
}

// The dog's name as stored (without apostrophes); a line without one holds no dog.
std::string dogName(std::string_view piece) {
  std::string name = field(piece);
  removeApostrophes(name);
  return name;
}

void appendDog(std::string& list, TrackDatabase& db, UserPort& port, std::string name,
               const DogDetails& details) {
  const std::int64_t id = GetDogID(db, port, name, details);
  // No identity could be read (the failure is told): the dog is left out rather than listed
  // as dog 0.
  if (id <= 0) return;
  if (!list.empty()) list += ',';
  list += std::to_string(id);
}

// The text that marks the start of each race (the end of each race for Gulf Park).
std::string raceMarker(Track track, EntriesLayout layout) {
  if (track == kPalmBeach) return "Palm Beach";
  if (track == kPhoenix)
    return layout == EntriesLayout::A ? "Phoenix" + std::string(10, ' ') : "Phoenix - ";
  if (track == kGulfPark) return "This data may be subject to revision prior to post time";
  return "DERBY LANE";
}

}  // namespace

bool isEntriesPage(std::string_view page, Track track, EntriesLayout layout) {
  const std::string marker = raceMarker(track, layout);
  switch (layout) {
    case EntriesLayout::A:
      return racesInPreformattedText(page, marker);
    case EntriesLayout::B: {
      // The races with their post markers, and the close of the document after the last race:
      // a page cut in its last race lacks it. Paragraphs and other markup are the page's own.
      const std::size_t lastRace = page.rfind(marker);
      return lastRace != npos && findNoCase(page, "<B>") != npos &&
             documentCloses(page, lastRace + marker.size());
    }
    case EntriesLayout::C:
      break;
  }
  return contains(page, marker);
}

void RaceProgram::ParseEntries(std::string_view page, Track track, const CalendarDate& date,
                               CardTime time, TrackDatabase& db, UserPort& port) {
  // Built aside: a failure part way leaves the previous program as it was.
  RaceProgram next;
  next.track = track;
  next.calendarDate = date;
  next.timeOfDay = time;
  next.layout = track.entriesLayout(date);
  // Layout B pages carry no card date or time; layouts A and C overwrite these from the page.
  next.CardDate = date.text();
  next.CardTimeOfDay = cardTimeName(time);

  // Lines broken by a bare LF read as the CR LF lines the layouts are cut by.
  const std::string lines = withCrLf(page);
  std::string text = next.layout == EntriesLayout::A ? ExtractPreText(lines) : lines;
  text = replaceAll(text, raceMarker(track, next.layout), "~");
  const std::vector<std::string_view> blocks = split(text, "~");

  if (next.layout == EntriesLayout::C) {
    // The marker ends a race: the text after the last one is no race.
    next.RaceBlocks.emplace_back();
    for (std::size_t i = 0; i + 1 < blocks.size(); ++i) next.RaceBlocks.emplace_back(blocks[i]);
  } else {
    for (std::string_view block : blocks) next.RaceBlocks.emplace_back(block);
  }
  const int races = int(next.RaceBlocks.size()) - 1;

  next.RaceInfo.assign(races + 1, std::string());
  if (next.layout == EntriesLayout::B) {
    const std::size_t start = track == kPalmBeach ? 2 : 0;
    for (int i = 1; i <= races; ++i) {
      std::string info(trimSpaces(midZeroBased(next.RaceBlocks[i], start, 37)));
      info = replaceAll(info, ",", " ");
      info = replaceAll(info, "</", "");
      info = replaceAll(info, "<", "");
      info = replaceAll(info, " ", "   ");
      info = replaceAll(info, ":   ", ": ");
      next.RaceInfo[i] = singleByteToUtf8(info);
    }
  } else {
    for (int i = 1; i <= races; ++i)
      next.RaceBlocks[i] = replaceAll(next.RaceBlocks[i], "\r\n\r\n", "\r\n");
  }

  port.progress(0, races);
  next.RaceDogIDs.assign(races + 1, std::string());
  next.RunnersWithoutName = 0;
  next.RaceHeaders.assign(races + 1, std::string());
  Transaction tx(*db.dbTrack);
  for (int i = 1; i <= races; ++i) {
    next.CurrentRace = static_cast<int16_t>(i);
    next.RaceDogIDs[i] = next.ParseRace(next.RaceBlocks[i], db, port);
    port.progress(i, races);
  }
  tx.commit();

  next.CurrentRace = 1;
  *this = std::move(next);
}

std::string RaceProgram::ParseRace(std::string_view block, TrackDatabase& db, UserPort& port) {
  if (CurrentRace < 1) return {};
  if (RaceHeaders.size() <= std::size_t(CurrentRace)) RaceHeaders.resize(CurrentRace + 1);
  switch (layout) {
    case EntriesLayout::A:
      return parseRaceA(block, db, port);
    case EntriesLayout::B:
      return parseRaceB(block, db, port);
    default:
      return parseRaceC(block, db, port);
  }
}

std::string RaceProgram::parseRaceA(std::string_view block, TrackDatabase& db, UserPort& port) {
  const std::vector<std::string_view> lines = split(block, "\r\n");
  std::string header(trimSpaces(lines[0]));
  header = replaceAll(header, "Race " + std::to_string(CurrentRace) + "  ", "");
  header = replaceAll(header, "  ", " ");
  RaceHeaders[CurrentRace] = singleByteToUtf8(header);

  std::string list;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    if (line.empty() || line[0] < '1' || line[0] > '9') continue;
    std::string name = dogName(midZeroBased(line, 2, 18));
    if (name.empty()) continue;
    if (!namesSomething(name)) {
      ++RunnersWithoutName;
      continue;
    }
    DogDetails details;
    details.kennelID = kennelID(db, midZeroBased(line, 30, 23));
    // The pedigree line, two below: colour, sex and whelping date stand before the first "/".
    if (i + 2 < lines.size()) {
      const std::string_view below = lines[i + 2];
      const auto slash = below.find('/');
      if (slash != npos && slash >= 4) {
        details.birthDate = field(midZeroBased(below, slash - 2, 10));
        details.sex = field(midZeroBased(below, slash - 4, 2));
        details.color = field(below.substr(0, slash - 3));
      }
    }
    appendDog(list, db, port, std::move(name), details);
  }
  return list;
}

std::string RaceProgram::parseRaceB(std::string_view block, TrackDatabase& db, UserPort& port) {
  std::string list;
  for (int post = 1; post <= 8; ++post) {
    // The post's bold tag in either case ("<b>1  " as well as "<B>1  ").
    const auto p = findNoCase(block, "<B>" + std::to_string(post) + "  ");
    if (p == npos) continue;  // no dog in this box (a scratch)
    std::string name = dogName(midZeroBased(block, p + 6, 19));
    if (name.empty()) continue;
    if (!namesSomething(name)) {
      ++RunnersWithoutName;
      continue;
    }
    DogDetails details;

    const auto k = block.find("Kennel:", p);
    if (k != npos) {
      const Cut kennel = upTo(block, k + 7, ", Trainer:");
      if (kennel.found) details.kennelID = kennelID(db, kennel.text);
    }

    const auto b = block.find("Breedline:", p);
    const auto c = b == npos ? npos : block.find(", ", b);
    if (c != npos) {
      details.sex = field(block.substr(c - 1, 1));
      details.color = c > b + 11 ? field(block.substr(b + 10, c - b - 11)) : std::string();
      const Cut born = upTo(block, c + 2, ",");
      if (born.found) details.birthDate = field(born.text);
    }

    const auto s = block.find("Sire: ", c == npos ? p : c);
    if (s != npos) {
      const Cut sire = upTo(block, s + 5, ",");
      if (sire.found) details.sire = field(sire.text);
      const auto d = block.find("Dam: ", s);
      if (d != npos) {
        const Cut dam = upTo(block, d + 4, "\r\n");
        details.dam = field(dam.found ? dam.text : block.substr(d + 4));
      }
    }
    appendDog(list, db, port, std::move(name), details);
  }
  return list;
}

std::string RaceProgram::parseRaceC(std::string_view block, TrackDatabase& db, UserPort& port) {
  const std::vector<std::string_view> lines = split(block, "\r\n");
  std::size_t h = npos;
  for (std::size_t i = 0; i < lines.size() && h == npos; ++i)
    if (contains(lines[i], "Gulf Greyhound Park -")) h = i;

  if (h != npos) {
    const std::string_view line = lines[h];
    const auto first = line.find('-');
    const auto second = line.find('-', first + 1);
    std::string header(trimSpaces(second == npos ? line.substr(first + 1)
                                                 : line.substr(first + 1, second - first - 1)));
    if (CurrentRace == 1) {
      // The last word found wins.
      if (contains(line, "Evening")) CardTimeOfDay = "Evening";
      if (contains(line, "Matinee")) CardTimeOfDay = "Afternoon";
      if (contains(line, "Afternoon")) CardTimeOfDay = "Afternoon";
      // "Wednesday March 5, 2008": month by name, day with two digits, year.
      const auto blank = header.find(' ');
      if (blank != npos) {
        const std::string t(trimSpaces(std::string_view(header).substr(blank)));
        const std::string year = t.size() > 4 ? t.substr(t.size() - 4) : t;
        const std::string month = MonthNumber(t.substr(0, t.find(' ')));
        const auto comma = t.find(',');
        std::string day;
        if (comma != npos) {
          const std::size_t from = comma >= 2 ? comma - 2 : 0;
          day = trimSpaces(std::string_view(t).substr(from, comma - from));
        }
        if (day.size() == 1) day = "0" + day;
        CardDate = month + "/" + day + "/" + year;
      }
    }
    if (h + 1 < lines.size()) {
      const std::string_view below = lines[h + 1];
      header += ", Grade: ";
      header += trimSpaces(below.size() > 2 ? below.substr(below.size() - 2) : below);
      header += ", Length: ";
      header += trimSpaces(midZeroBased(below, 0, 4));
    }
    RaceHeaders[CurrentRace] = singleByteToUtf8(header);
  }

  std::string list;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    if (line.size() < 3 || line[1] != '(' || line[2] < '1' || line[2] > '9') continue;
    std::string name = dogName(midZeroBased(line, 7, 32));
    if (name.empty()) continue;
    if (!namesSomething(name)) {
      ++RunnersWithoutName;
      continue;
    }
    DogDetails details;
    if (i > 0) details.kennelID = kennelID(db, midZeroBased(lines[i - 1], 73, 31));
    if (i + 1 < lines.size()) {
      // "Brindle F., Feb 3, 2005, ... Sire - Dam": the details line below the dog's line.
      const std::string_view l = lines[i + 1];
      const auto firstComma = l.find(',');
      const auto dash = l.find('-');
      if (firstComma != npos) {
        const std::size_t c1 = firstComma + 1;
        const std::string r(trimSpaces(midZeroBased(l, c1, 13)));
        const auto blank = r.find(' ');
        const std::string day =
            replaceAll(midZeroBased(r, blank == npos ? 0 : blank + 1, 2), ",", "");
        const std::string year = r.size() > 4 ? r.substr(r.size() - 4) : r;
        details.birthDate = field(MonthNumber(midZeroBased(r, 0, 3)) + "/" + day + "/" + year);
        const auto c2 = l.find(',', c1);
        if (c2 != npos && dash != npos && dash > c2 + 7)
          details.sire = field(l.substr(c2 + 7, dash - c2 - 7));
      }
      if (dash != npos) details.dam = field(midZeroBased(l, dash + 1, dash < 74 ? 74 - dash : 0));
      // A line with neither mark leaves sex and colour as they are stored.
      std::size_t mark = npos;
      if (contains(l, "F., ")) {
        details.sex = "F";
        mark = l.find("F.,");
      } else if (contains(l, "M., ")) {
        details.sex = "M";
        mark = l.find("M.,");
      }
      if (mark != npos)
        details.color = field(mark > 7 ? l.substr(7, mark - 7) : std::string_view());
    }
    appendDog(list, db, port, std::move(name), details);
  }
  return list;
}

std::string RaceProgram::CardHeading() const {
  const std::string& info = RaceInfoLabel;
  if (CardTimeOfDay.empty() || contains(info, "Afternoon") || contains(info, "Evening"))
    return info;
  if (layout == EntriesLayout::B)
    return std::string(trimSpaces(CardDate + " " + CardTimeOfDay)) + "   " + info;
  // "Wednesday June 3, 2009, Grade: AA, Length: 550": the time of day after the date.
  auto at = info.find(", Grade");
  if (at == npos) at = info.find(" Grade");
  if (at == npos) return info + " " + CardTimeOfDay;
  return info.substr(0, at) + " " + CardTimeOfDay + info.substr(at);
}

void RaceProgram::SetRaceKey(int race, TrackDatabase& db, UserPort& port) {
  const auto at = [race](const std::vector<std::string>& v) {
    return race >= 0 && std::size_t(race) < v.size() ? v[race] : std::string();
  };
  switch (layout) {
    case EntriesLayout::A: {
      // "Wednesday March 05 2008 Evening Grade: C 550": month, day and year are words 1 to 3.
      const std::vector<std::string_view> words = split(RaceInfoLabel, " ");
      const auto word = [&words](std::size_t i) {
        return i < words.size() ? std::string(words[i]) : std::string();
      };
      CardRaceNumber = static_cast<int16_t>(race);
      CardDate = MonthNumber(word(1)) + "/" + word(2) + "/" + word(3);
      // The key must find the race as stored: Phoenix stores the dates from 3/7/2008 on without
      // a leading zero, while its programs print the day with two digits until 3/10/2008.
      if (const auto date = CalendarDate::parse(CardDate)) CardDate = track.storedDateText(*date);
      CardTimeOfDay = word(4);
      break;
    }
    case EntriesLayout::B:
      RaceInfoLabel = at(RaceInfo);
      CardRaceNumber = static_cast<int16_t>(race);
      break;
    case EntriesLayout::C: {
      CardRaceNumber = static_cast<int16_t>(race);
      const std::string header = at(RaceHeaders);
      if (contains(header, "Evening")) CardTimeOfDay = "Evening";
      if (contains(header, "Afternoon")) CardTimeOfDay = "Afternoon";
      if (contains(header, "Matinee")) CardTimeOfDay = "Afternoon";
      break;
    }
  }
  MaxRaceID = std::to_string(GetRaceID(db, port, CardDate, race, CardTimeOfDay));
}

}  // namespace korvane
