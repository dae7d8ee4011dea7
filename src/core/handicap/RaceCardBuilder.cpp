/*
 * Builds the displayed card of one race from a parsed `RaceProgram`. `LoadGrid1` reads the race's
 * dog ID list, loads each dog's Dogs row through `loadDogs`, writes the headings and numbers the
 * posts. It then calls `program.SetRaceKey`, which fills the fields the rest reads:
 * `RaceInfoLabel` for layout B and `MaxRaceID` for every layout. Each dog's five factors come from
 * `ComputeDogFactors`, bounded by that race ID. The card then goes through the `PowerRatings`
 * steps, and kennel numbers are finally replaced by names. Several steps run inside `passOver`.
 */
#include "core/handicap/RaceCardBuilder.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "core/base/NumberedError.h"
#include "core/base/Numbers.h"
#include "core/base/Text.h"
#include "core/base/UserPort.h"
#include "core/db/Lookups.h"
#include "core/db/Session.h"
#include "core/db/TrackDatabase.h"
#include "core/handicap/HandicapFactors.h"
#include "core/handicap/PowerRatings.h"

namespace korvane {

namespace {

// The dogs' rows of Dogs, one card row per dog, in the order of the race's list.
void loadDogs(RaceCard& card, Database& db, const std::vector<std::int64_t>& ids) {
  // Duplicate IDs are dropped, keeping the first-seen order, so a dog listed twice gets one row.
  std::vector<std::int64_t> distinct;
  for (std::int64_t id : ids)
    if (std::find(distinct.begin(), distinct.end(), id) == distinct.end()) distinct.push_back(id);
  // With no IDs no query runs, and the card holds only the headings row.
  if (distinct.empty()) return;

  std::string sql = "SELECT * FROM Dogs WHERE DogID In (";
  std::vector<Value> params;
  for (std::size_t i = 0; i < distinct.size(); ++i) {
    sql += i == 0 ? "?" : ", ?";
    params.emplace_back(distinct[i]);
  }
  // One placeholder per ID, so three IDs give "In (?, ?, ?) ".
  sql += ") ";
  const QueryResult dogs = db.query(sql, params);

  static constexpr std::array<std::pair<RaceCard::Column, const char*>, 8> kFields = {{
      {RaceCard::DogID, "DogID"},
      {RaceCard::Name, "Name"},
      {RaceCard::Color, "Color"},
      {RaceCard::Sex, "Sex"},
      {RaceCard::BirthDate, "BirthDate"},
      {RaceCard::Sire, "Sire"},
      {RaceCard::Dame, "Dame"},
      {RaceCard::Kennel, "KennelID"},
  }};
  // Rows follow the list order, not the query's order, and an ID with no Dogs row gets no card
  // row.
  for (std::int64_t id : distinct) {
    for (std::size_t r = 0; r < dogs.rowCount(); ++r) {
      // Matching compares the DogID cell's text with the ID's decimal form.
      if (dogs.text(r, "DogID") != std::to_string(id)) continue;
      RaceCard::Row row;
      // At this point the Kennel column holds the KennelID number; the loop near the end replaces
      // it with the name.
      for (const auto& [column, name] : kFields) row[column] = dogs.text(r, name);
      card.rows.push_back(std::move(row));
      break;
    }
  }
}

}  // namespace

std::optional<RaceCard> LoadGrid1(RaceProgram& program, TrackDatabase& db, UserPort& port,
                                  const HandicapSettings& settings, int race) {
  // Checked first, since `RaceDogIDs[race]` is indexed next.
  if (race < 1 || race > program.raceCount()) return std::nullopt;

  std::vector<std::int64_t> list;
  if (!program.RaceDogIDs[race].empty()) {
    // Pieces that `readWholeNumber` rejects are dropped; for example, "12,x,15" gives 12 and 15.
    for (std::string_view id : split(program.RaceDogIDs[race], ","))
      if (const auto value = readWholeNumber(id)) list.push_back(*value);
  }

  RaceCard card;
  card.raceNumber = race;
  // Row 0 exists before the dogs are loaded, so dog rows start at 1 and the headings can be
  // written after them.
  card.rows.emplace_back();
  passOver([&] { loadDogs(card, *db.dbTrack, list); });

  RaceCard::Row& headings = card.rows[0];
  headings[RaceCard::PostImage] = "Post";
  headings[RaceCard::Post] = "Post";
  headings[RaceCard::Speed] = "Avg Time";
  headings[RaceCard::Break] = "Break";
  headings[RaceCard::Close] = "Close";
  headings[RaceCard::Class] = "Class";
  headings[RaceCard::Trouble] = "Trouble";
  headings[RaceCard::PR] = "PR";
  headings[RaceCard::DogID] = "DogID";
  headings[RaceCard::Name] = "Name";
  headings[RaceCard::Color] = "Color";
  headings[RaceCard::Sex] = "Sex";
  headings[RaceCard::BirthDate] = "BirthDate";
  headings[RaceCard::Sire] = "Sire";
  headings[RaceCard::Dame] = "Dame";
  headings[RaceCard::Kennel] = "KennelID";

  card.raceLabel = "Race # " + std::to_string(race);
  // Layout B gets its label from `SetRaceKey` below. The other layouts take this race's parsed
  // header here, or an empty text when no header is stored for the race.
  if (program.layout != EntriesLayout::B)
    program.RaceInfoLabel =
        std::size_t(race) < program.RaceHeaders.size() ? program.RaceHeaders[race] : "";

  // A dog's post is its place in the race's list.
  for (std::size_t k = 0; k < list.size(); ++k) {
    // A dog listed twice is given its last place, because later matches overwrite earlier ones;
    // for example, list 7,9,7 gives dog 7 post 3.
    const std::string id = std::to_string(list[k]);
    for (std::size_t r = 1; r < card.rows.size(); ++r)
      if (card.rows[r][RaceCard::DogID] == id) card.rows[r][RaceCard::Post] = std::to_string(k + 1);
  }

  // Must run before the next three lines, which read the label, heading and `MaxRaceID` it sets.
  passOver([&] { program.SetRaceKey(race, db, port); });
  card.raceInfo = program.RaceInfoLabel;
  card.heading = program.CardHeading();
  card.MaxRaceID = program.MaxRaceID;

  // One length class chooses both the factor computation and the weights below.
  const LengthClass lengthClass = lengthClassOf(lengthTextOf(program.RaceInfoLabel));
  // An unreadable `MaxRaceID` gives a bound of 0.
  const std::int64_t bound = readWholeNumber(program.MaxRaceID).value_or(0);
  for (std::size_t r = 1; r < card.rows.size(); ++r) {
    RaceCard::Row& row = card.rows[r];
    const auto dogID = readWholeNumber(row[RaceCard::DogID]);
    const auto post = readWholeNumber(row[RaceCard::Post]);
    // Rows without a numeric DogID get no factors; a missing post passes 0.
    if (!dogID) continue;
    const DogFactors f = ComputeDogFactors(*db.dbTrack, port, *dogID, bound, lengthClass,
                                           int(post.value_or(0)), settings);
    const auto write = [&row](RaceCard::Column column, const std::optional<float>& value) {
      // An absent factor leaves its cell empty. That makes `ComputePowerRatings` skip the row, and
      // makes `NormalizeColumn` leave the column, if that column is rescaled.
      if (value) row[column] = ShortestFloat(*value);
    };
    write(RaceCard::Speed, f.speed);
    write(RaceCard::Break, f.breakAverage);
    write(RaceCard::Close, f.closeAverage);
    write(RaceCard::Class, f.classRating);
    write(RaceCard::Trouble, f.troubleRating);
  }

  // Only speed is rescaled before weighing, with lower values ranking higher so the smallest
  // becomes 100; the other factors enter the PR unscaled.
  NormalizeColumn(card, RaceCard::Speed, false);
  ComputePowerRatings(card, weightsFor(settings, lengthClass));
  // Rescaled before sorting. If more than three ratings round to 0, every PR becomes "0" and the
  // stable sort keeps the list order.
  NormalizeColumn(card, RaceCard::PR, true);
  SortByPowerRating(card);

  port.pumpEvents();
  for (std::size_t r = 1; r < card.rows.size(); ++r) {
    std::string& kennel = card.rows[r][RaceCard::Kennel];
    // Empty kennel cells are skipped, and a cell that is not a number keeps its text.
    if (kennel.empty()) continue;
    passOver([&] {
      if (const auto id = readWholeNumber(kennel)) kennel = GetKennelName(db, *id);
    });
  }
  // Only the heading changes here; the loop above starts at row 1.
  card.rows[0][RaceCard::Kennel] = "Kennel";
  return card;
}

std::optional<RaceCard> LoadGrid1(Session& s, RaceProgram& program, int race) {
  // Uses the session's database, port and settings.
  return LoadGrid1(program, *s.db, *s.port, s.settings, race);
}

}  // namespace korvane
