#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "FuzzTrackDb.h"
#include "core/results/ChartParser.h"

// Feeds the input as a race block of every layout. Each run is rolled back, so the database
// stays small and every input meets the same stored race.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace korvane;
  auto& fuzz = fuzzing::FuzzTrackDb::get();
  const std::string_view block(reinterpret_cast<const char*>(data), size);
  // The first byte picks the card, which changes the schooling rules.
  const char* card = size > 0 && (data[0] & 1) ? "Schooling" : "Evening";
  for (ChartContext context : fuzzing::allLayouts()) {
    context.ChartTimeOfDay = card;
    Transaction page(*fuzz.db->dbTrack);
    SaveRaceInfo(*fuzz.db, fuzz.port, context, block, 2);
    if (!fuzz.untouched()) std::abort();
    page.rollback();
  }
  return 0;
}
