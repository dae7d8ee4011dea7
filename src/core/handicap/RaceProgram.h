#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/CalendarDate.h"
#include "core/handicap/EntriesUrl.h"

namespace korvane {

struct TrackDatabase;
class UserPort;

// Whether a fetched page is a race program of its layout: it carries the layout's race marker
// (layout A: inside the preformatted text; layout B: with the posts' "<B>" marks), and whole:
// the document closes ("</body>" or "</html>", any case) after the last race. Nothing of a page
// that is not is read or stored.
bool isEntriesPage(std::string_view page, Track track, EntriesLayout layout);

// What the main window keeps of a downloaded race program, from one download to the next: the
// races cut from the entries page, the dogs of each race, the race key of the race on screen
// and the RaceID bound of its handicapping. Arrays are indexed from 1 (index 0 is unused).
class RaceProgram {
 public:
  // Which program this is: the track, the calendar's date and the chosen card.
  Track track;
  CalendarDate calendarDate;
  CardTime timeOfDay = CardTime::Evening;
  EntriesLayout layout = EntriesLayout::A;

  std::vector<std::string> RaceBlocks;   // raw page text of each race (single-byte)
  std::vector<std::string> RaceDogIDs;   // "12,40,7": the DogIDs of a race in post order
  std::vector<std::string> RaceHeaders;  // layouts A and C: the race's header text
  std::vector<std::string> RaceInfo;     // layout B: the race's header text
  // Dogs of the page left out because their name is only white space or punctuation.
  int RunnersWithoutName = 0;
  int16_t CurrentRace = 0;
  std::string CardDate;       // date of the card as races are stored (month/day/year)
  std::string CardTimeOfDay;  // "Afternoon" or "Evening"
  int16_t CardRaceNumber = 0;
  std::string MaxRaceID;  // only history below this RaceID feeds the handicapping

  // The race information text of the race on screen (the label above the card). Its last
  // three characters give the race's length class.
  std::string RaceInfoLabel;

  int raceCount() const { return RaceDogIDs.empty() ? 0 : int(RaceDogIDs.size()) - 1; }

  // The race information as the card's label shows it, naming the card's date and time of day
  // on every track: layout A's information holds both; layout B's neither (they go in front);
  // Gulf Park's the date but not the time of day (it follows the date).
  std::string CardHeading() const;

  // Cuts the entries page of the program described by track, date and time into races and
  // reads every race's dogs, finding or adding each dog and kennel in db. Replaces all arrays;
  // CurrentRace is 1 afterwards. The page is single-byte text as fetched.
  void ParseEntries(std::string_view page, Track track, const CalendarDate& date, CardTime time,
                    TrackDatabase& db, UserPort& port);

  // Reads the dogs of one race block (race CurrentRace) and returns its DogID list. Layouts A
  // and C also set the race's header; layout C sets the card's date and time from race 1.
  std::string ParseRace(std::string_view block, TrackDatabase& db, UserPort& port);

  // Sets the race key (CardDate, CardTimeOfDay, CardRaceNumber) and MaxRaceID of a race about
  // to be handicapped. Reads RaceInfoLabel (layout A) or sets it (layout B).
  void SetRaceKey(int race, TrackDatabase& db, UserPort& port);

 private:
  std::string parseRaceA(std::string_view block, TrackDatabase& db, UserPort& port);
  std::string parseRaceB(std::string_view block, TrackDatabase& db, UserPort& port);
  std::string parseRaceC(std::string_view block, TrackDatabase& db, UserPort& port);
};

}  // namespace korvane
