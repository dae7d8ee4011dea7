#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzTrackDb.h"
#include "core/base/Text.h"
#include "core/results/PayoutParser.h"

// Feeds the input as the payoffs of a race of every layout, rolled back after each run. The
// race is stored first, as the chart reader stores it before its payoffs.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace korvane;
  auto& fuzz = fuzzing::FuzzTrackDb::get();
  const std::string_view block(reinterpret_cast<const char*>(data), size);
  for (const ChartContext& context : fuzzing::allLayouts()) {
    Transaction page(*fuzz.db->dbTrack);
    Recordset& races = fuzz.db->rsRaces;
    races.AddNew();
    races.set("Date", "1/2/2000");
    races.set("TimeofDay", "Evening");
    races.set("RaceNumber", std::int64_t{1});
    races.Update();
    const std::int64_t raceID =
        std::stoll(fuzz.db->dbTrack->query("SELECT max(RaceID) FROM Races").scalar());
    SavePayOuts(*fuzz.db, fuzz.port, context, block, raceID);
    // A second record for the race is refused quietly.
    SavePayOuts(*fuzz.db, fuzz.port, context, block, raceID);
    if (!fuzz.untouched() || !fuzz.soundlyStored()) std::abort();
    // Nothing to read gives no payoffs, not payoffs of 0.
    if (trimWhiteSpace(block).empty() &&
        fuzz.db->dbTrack->query("SELECT count(*) FROM Payouts WHERE RaceID = ?", {Value(raceID)})
                .scalar() != "0")
      std::abort();
    page.rollback();
  }
  return 0;
}
