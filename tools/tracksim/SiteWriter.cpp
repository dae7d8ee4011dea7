/*
 * Walks each date from `from` to `to` inclusive, and each of the three cards on it. For every card
 * that has a chart it saves the chart, any second spelling of the chart's address, the program if
 * there is one, and optionally the truth record, each under the folder at its address path.
 * `summary` counts the files written.
 */
#include "SiteWriter.h"

#include <fstream>
#include <stdexcept>

namespace korvane::tracksim {

namespace {

// Creates any missing parent folders and overwrites an existing file. A failed write throws, which
// ends the whole run part-way.
void save(const std::filesystem::path& file, const std::string& bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

std::filesystem::path under(const std::filesystem::path& folder, const std::string& path) {
  // relative_path() drops the root, so an address such as "/a/b.htm" lands inside the folder
  // rather than at the filesystem root.
  return folder / std::filesystem::path(path).relative_path();
}

}  // namespace

SiteWriter::Summary SiteWriter::write(const TrackSim& sim, int track, Date from, Date to,
                                      const std::filesystem::path& folder, bool truth) {
  Summary summary;
  for (Date d = from; d <= to; d = d.plusDays(1)) {
    for (Card card : {Card::Afternoon, Card::Evening, Card::Schooling}) {
      const std::optional<std::string> results = sim.resultsPage(track, d, card);
      // A card without a chart gets nothing at all, so no program or truth file is written for it
      // either.
      if (!results) continue;
      save(under(folder, SitePaths::results(track, d, card, false)), *results);
      ++summary.pages;
      const std::string filling = SitePaths::results(track, d, card, true);
      // For tracks with one spelling both calls give the same path, and the second copy is
      // skipped.
      if (filling != SitePaths::results(track, d, card, false)) {
        save(under(folder, filling), *results);
        ++summary.pages;
      }
      if (const auto program = sim.entriesPage(track, d, card)) {
        save(under(folder, SitePaths::entries(track, d, card)), *program);
        ++summary.pages;
      }
      if (truth) {
        // truth() cannot be empty here, because it checks the same date range and card view that
        // already gave a chart.
        save(folder / "truth" / std::to_string(track) / (d.iso() + "-" + cardName(card) + ".json"),
             *sim.truth(track, d, card));
        ++summary.truthFiles;
      }
    }
  }
  return summary;
}

}  // namespace korvane::tracksim
