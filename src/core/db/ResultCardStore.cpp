/*
 * Keeps the latest answer for each date and card in ResultCards, one row per pair, and reads all
 * rows back in the order each pair was first recorded, since the upsert keeps the row's rowid.
 */
#include "core/db/ResultCardStore.h"

#include <cstdint>
#include <variant>

#include "core/db/Database.h"

namespace korvane {

void ResultCardStore::record(std::string_view date, std::string_view card, CardState state) {
  // Relies on a unique key over Date and TimeofDay. State in the CASE is the stored one, so Tries
  // counts equal answers in a row: NotFound, NotFound, Empty leaves Empty with 1 try, and one more
  // Empty makes 2.
  const CachedStatement st = db_.prepare(
      "INSERT INTO ResultCards (Date, TimeofDay, State, Tries) VALUES (?1, ?2, ?3, 1) "
      "ON CONFLICT (Date, TimeofDay) DO UPDATE SET "
      "Tries = CASE WHEN State = excluded.State THEN Tries + 1 ELSE 1 END, "
      "State = excluded.State");
  st->bind({Value(std::string(date)), Value(std::string(card)),
            Value(static_cast<std::int64_t>(state))});
  st->step();
}

std::vector<CardRecord> ResultCardStore::all() {
  const CachedStatement st =
      db_.prepare("SELECT Date, TimeofDay, State, Tries FROM ResultCards ORDER BY rowid");
  st->bind({});
  std::vector<CardRecord> records;
  while (st->step()) {
    CardRecord r;
    r.date = valueText(st->column(0));
    r.card = valueText(st->column(1));
    r.state = static_cast<CardState>(std::get<std::int64_t>(st->column(2)));
    r.tries = static_cast<int>(std::get<std::int64_t>(st->column(3)));
    records.push_back(std::move(r));
  }
  return records;
}

}  // namespace korvane
