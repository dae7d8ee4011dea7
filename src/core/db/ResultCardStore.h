#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace korvane {

class Database;

// What became of a result page a download asked for.
enum class CardState {
  Read = 0,        // a whole page of results, stored
  NotFound = 1,    // the site has no page for it
  Empty = 2,       // it came back empty
  Unreadable = 3,  // cut short, or no result page
};

struct CardRecord {
  std::string date;  // as Races stores the date
  std::string card;  // "Afternoon", "Evening" or "Schooling"
  CardState state = CardState::Read;
  int tries = 1;  // answers in a row with this state
};

// The store of the ResultCards table.
class ResultCardStore {
 public:
  explicit ResultCardStore(Database& db) : db_(db) {}

  // Records the latest answer for a card; the same answer again counts one more try.
  void record(std::string_view date, std::string_view card, CardState state);
  std::vector<CardRecord> all();

 private:
  Database& db_;
};

}  // namespace korvane
