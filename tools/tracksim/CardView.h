#pragma once

#include <span>
#include <string>
#include <vector>

#include "Card.h"
#include "Date.h"
#include "Meet.h"

namespace korvane::tracksim {

// One card of one date as the page writers see it: its races and the meet they belong to.
class CardView {
 public:
  CardView(const Meet& meet, Date date, Card card)
      : meet_(&meet), date_(date), card_(card), races_(meet.card(date, card)) {}

  const Meet& meet() const { return *meet_; }
  const Roster& roster() const { return meet_->roster(); }
  const TrackProfile& track() const { return meet_->roster().track(); }
  Date date() const { return date_; }
  Card card() const { return card_; }
  std::span<const Race> races() const { return races_; }
  bool empty() const { return races_.empty(); }

  const std::string& name(const Runner& r) const { return roster().dog(r.dog).name; }
  // Starters by finishing position, then the scratched dogs.
  static std::vector<const Runner*> chartOrder(const Race& race);
  // The dog's earlier runs of the meet, newest first.
  std::vector<Meet::PastRun> pastRuns(const Runner& r, int limit) const {
    return meet_->pastRuns(r.dog, date_, limit);
  }
  // A compact line of a past run for the programs ("03/01/08 E5 550 30.54 TC ...").
  std::string pastRunText(const Meet::PastRun& run) const;

 private:
  const Meet* meet_;
  Date date_;
  Card card_;
  std::span<const Race> races_;
};

}  // namespace korvane::tracksim
