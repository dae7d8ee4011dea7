#pragma once

#include <optional>
#include <vector>

#include "core/tote/ToteBoard.h"

namespace korvane {

// The win/place/show captures of the race on the tote, oldest first: how each runner's odds
// moved, and where money came late.
class ToteTrend {
 public:
  // Keeps the capture; one of another race starts the record anew.
  void add(const WpsCapture& capture);
  const std::vector<WpsCapture>& captures() const { return captures_; }

  // The runner's win odds over the captures; nullopt where they were not readable (scratched).
  std::vector<std::optional<double>> oddsLine(int post) const;
  // How many points the runner's share of the win pool grew from the capture before the last
  // to the last; nullopt before two captures or without a share in either.
  std::optional<double> winShareGain(int post) const;
  // Whether that gain reaches `points`.
  bool lateMoney(int post, double points) const;

 private:
  std::vector<WpsCapture> captures_;
};

}  // namespace korvane
