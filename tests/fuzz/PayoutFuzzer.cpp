#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "FuzzTrackDb.h"
#include "core/results/PayoutParser.h"

// Feeds the input as the payoffs of a race of every layout, rolled back after each run.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace korvane;
  auto& fuzz = fuzzing::FuzzTrackDb::get();
  const std::string_view block(reinterpret_cast<const char*>(data), size);
  for (const ChartContext& context : fuzzing::allLayouts()) {
    Transaction page(*fuzz.db->dbTrack);
    SavePayOuts(*fuzz.db, fuzz.port, context, block, 2);
    // A second record for the race is refused quietly.
    SavePayOuts(*fuzz.db, fuzz.port, context, block, 2);
    if (!fuzz.untouched() || !fuzz.soundlyStored()) std::abort();
    page.rollback();
  }
  return 0;
}
