#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "support/StatsHistory.h"
#include "unit/TrackDbFixture.h"
#include "unit/stats/StatsExpectations.h"

namespace korvane::testing {

// A track database with a small hand-made history: races, kennels, dogs and runs added
// through the recordsets, as the results download adds them.
class StatsHistoryFixture : public TrackDbFixture {
 protected:
  using Run = StatsHistory::Run;

  void SetUp() override {
    TrackDbFixture::SetUp();
    history_.emplace(*db_);
  }

  std::int64_t addGradedRace(const std::string& grade, int length, double winningTime) {
    return history_->addGradedRace(grade, length, winningTime);
  }
  std::int64_t addKennel(const std::string& name) { return history_->addKennel(name); }
  std::int64_t addDog(const std::string& name, std::int64_t kennel) {
    return history_->addDog(name, kennel);
  }
  void addRun(const Run& run) { history_->addRun(run); }
  void addVariedHistory(int races, unsigned seed, const std::vector<std::int64_t>& kennels) {
    history_->addVariedHistory(races, seed, kennels);
  }

  static std::string fixed(double value, int decimals) { return expect::fixed(value, decimals); }

  // The single cell of a query written in the test.
  std::string scalar(const std::string& query) { return sql().query(query).scalar(); }

 private:
  std::optional<StatsHistory> history_;
};

}  // namespace korvane::testing
