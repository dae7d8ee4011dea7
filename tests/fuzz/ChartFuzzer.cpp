#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzTrackDb.h"
#include "core/results/ChartPage.h"
#include "core/results/ChartParser.h"

// Feeds the input as a race block of every layout, then as a whole result page of every layout
// as the download would read it. Each run is rolled back, so the database stays small and every
// input meets the same stored race; what was stored must be sound.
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
    if (!fuzz.untouched() || !fuzz.soundlyStored()) std::abort();
    page.rollback();
  }
  for (ChartContext context : fuzzing::allLayouts()) {
    context.ChartTimeOfDay = card;
    if (!isWholeChartPage(block, context)) continue;
    Transaction page(*fuzz.db->dbTrack);
    const ChartPageForm form = chartPageForm(context);
    const std::string text = chartPageText(block, form);
    std::size_t at = text.find(form.marker);
    for (int race = 1; at != std::string::npos; ++race) {
      const std::size_t next = text.find(form.marker, at + form.marker.size());
      const std::size_t start = at + form.marker.size();
      SaveRaceInfo(*fuzz.db, fuzz.port, context,
                   std::string_view(text).substr(
                       start, next == std::string::npos ? std::string::npos : next - start),
                   form.numbered ? race : 0);
      at = next;
    }
    if (!fuzz.untouched() || !fuzz.soundlyStored()) std::abort();
    page.rollback();
  }
  return 0;
}
