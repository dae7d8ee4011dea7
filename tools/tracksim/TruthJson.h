#pragma once

#include <string>

#include "CardView.h"

namespace korvane::tracksim {

// The model's own record of one card, for tests that compare what the program stored with
// what was run. One JSON object per date and card:
//
//   { "track": 0, "trackName": "Derby Lane", "date": "3/5/2008", "card": "Evening",
//     "storedDate": "3/05/2008",        // Races.Date as the program stores it for this track
//     "resultsPath": "...", "entriesPath": "..." (null for schooling),
//     "races": [ { "raceNumber": 1, "grade": "TC" (as printed), "gradeStored": "C",
//                  "length": 550, "winningTime": 30.51, "schooling": false,
//                  "scratched": ["Dog Name"],
//                  "runners": [ { "post": 1, "name": "Jr's Silver" (as printed),
//                                 "scratched": false, "calls": [1, 1, 1], "finish": 1,
//                                 "time": 30.51, "odds": "*1.20" (as printed, "" without
//                                 betting), "favourite": true, "comment": "Led throughout",
//                                 "weight": "71½", "kennel": "...", "trainer": "...",
//                                 "color": "Brindle", "sex": "M", "whelped": "3/15/2005",
//                                 "sire": "...", "dam": "..." } ... ],   // in post order
//                  "payoffs": null for schooling, else { "win", "place1", "show1", "place2",
//                     "show2", "show3", "quiniela", "perfecta", "trifecta", "superfecta" (all
//                     dollars for a $2 ticket, as the program stores them),
//                     "superfectaTicket": 0.10, "superfectaPrinted": 12.34 } } ... ] }
//
// Scratched runners have null calls, finish, time and odds. Text is UTF-8.
class TruthJson {
 public:
  static std::string render(const CardView& view, const std::string& resultsPath,
                            const std::string& entriesPath);
};

}  // namespace korvane::tracksim
