/*
 * Keeps the win/place/show captures of one race in the order they arrive, and reads each runner's
 * odds and win-share movement from them. Adding a capture of another race discards the earlier
 * ones first, so every query sees one race.
 */
#include "core/tote/ToteTrend.h"

#include "core/tote/ToteOdds.h"

namespace korvane {

void ToteTrend::add(const WpsCapture& capture) {
  // Only the newest capture's race is compared, which is enough because the record never holds two
  // races.
  if (!captures_.empty() && captures_.back().race != capture.race) captures_.clear();
  captures_.push_back(capture);
}

std::vector<std::optional<double>> ToteTrend::oddsLine(int post) const {
  std::vector<std::optional<double>> line;
  for (const WpsCapture& capture : captures_)
    line.push_back(capture.found(post) ? OddsValue(capture.odds[std::size_t(post - 1)])
                                       : std::nullopt);
  return line;
}

std::optional<double> ToteTrend::winShareGain(int post) const {
  if (captures_.size() < 2) return std::nullopt;
  // Only the two newest captures count; a share of 12.0 then 15.5 gives a gain of 3.5.
  const auto before = captures_[captures_.size() - 2].share(post, WpsCapture::Win);
  const auto last = captures_.back().share(post, WpsCapture::Win);
  if (!before || !last) return std::nullopt;
  return *last - *before;
}

bool ToteTrend::lateMoney(int post, double points) const {
  // With fewer than two captures the gain is nullopt, which is never late money.
  const auto gain = winShareGain(post);
  // A hair below the figure still counts: shares are quotients of whole dollars.
  return gain && *gain >= points - 1e-9;
}

}  // namespace korvane
