#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "FuzzTrackDb.h"
#include "core/handicap/RaceProgram.h"

namespace {

// The program's dogs each stand in Dogs: no list names a dog that was not stored.
bool dogsStored(korvane::TrackDatabase& db, const korvane::RaceProgram& program) {
  for (std::size_t race = 1; race < program.RaceDogIDs.size(); ++race) {
    std::string_view ids = program.RaceDogIDs[race];
    while (!ids.empty()) {
      const std::size_t comma = ids.find(',');
      const std::string id(ids.substr(0, comma));
      const korvane::CachedStatement st =
          db.dbTrack->prepare("SELECT count(*) FROM Dogs WHERE DogID = ?");
      st->bind({korvane::Value(std::string(id))});
      if (!st->step() || korvane::valueText(st->column(0)) != "1") return false;
      ids = comma == std::string_view::npos ? std::string_view() : ids.substr(comma + 1);
    }
  }
  return true;
}

}  // namespace

// Feeds the input as the entries page of every layout, as the download reads it: a page that is
// not an entries page of its layout is not read at all; one that is stores sound dogs and
// kennels only, and every dog the program lists. Each run is rolled back.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace korvane;
  auto& fuzz = fuzzing::FuzzTrackDb::get();
  const std::string_view page(reinterpret_cast<const char*>(data), size);
  static const struct {
    Track track;
    CalendarDate date;
  } kPrograms[] = {{kDerbyLane, {2008, 3, 5}},
                   {kPalmBeach, {2008, 3, 5}},
                   {kPhoenix, {2008, 3, 5}},
                   {kPhoenix, {2008, 3, 10}},
                   {kGulfPark, {2008, 3, 5}}};
  for (const auto& p : kPrograms) {
    if (!isEntriesPage(page, p.track, p.track.entriesLayout(p.date))) continue;
    Transaction run(*fuzz.db->dbTrack);
    RaceProgram program;
    program.ParseEntries(page, p.track, p.date, CardTime::Evening, *fuzz.db, fuzz.port);
    if (!fuzz.untouched() || !fuzz.soundlyStored() || !dogsStored(*fuzz.db, program)) std::abort();
    run.rollback();
  }
  return 0;
}
