#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace korvane {

// The handicapped card of one race, as the main window shows it and the tip sheet, the bet
// entry and the tote board read it: 16 text columns, row 0 the headings, then one row per dog,
// best power rating first.
struct RaceCard {
  enum Column : std::size_t {
    PostImage = 0,  // the saddle-cloth picture (the window's)
    Post = 1,       // 1 to 8: the dog's place in the race's list
    Speed = 2,      // rescaled 0 to 100
    Break = 3,
    Close = 4,
    Class = 5,
    Trouble = 6,
    PR = 7,  // power rating, rescaled 0 to 100
    DogID = 8,
    Name = 9,
    Color = 10,
    Sex = 11,
    BirthDate = 12,
    Sire = 13,
    Dame = 14,
    Kennel = 15,  // the kennel's name
  };
  static constexpr std::size_t kColumns = 16;
  using Row = std::array<std::string, kColumns>;

  std::vector<Row> rows;  // rows[0] holds the headings

  int raceNumber = 0;
  std::string raceLabel;  // "Race # " + number
  std::string raceInfo;   // the race information text
  std::string heading;    // the same as the card's label shows it, with the date and time of day
  std::string MaxRaceID;  // the RaceID bound the factors used

  std::size_t dogCount() const { return rows.empty() ? 0 : rows.size() - 1; }
  const std::string& cell(std::size_t row, Column column) const { return rows.at(row)[column]; }
};

}  // namespace korvane
