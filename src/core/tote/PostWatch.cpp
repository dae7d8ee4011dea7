#include "core/tote/PostWatch.h"

#include "core/base/Text.h"
#include "core/tote/ToteBoard.h"
#include "core/tote/ToteCapture.h"

namespace korvane {

std::string ReadAgoText(long long seconds) {
  if (seconds < 0) seconds = 0;
  if (seconds < 60) return "read " + std::to_string(seconds) + " s ago";
  const long long minutes = seconds / 60;
  if (minutes >= 10) return "read " + std::to_string(minutes) + " min ago";
  return "read " + std::to_string(minutes) + " min " + std::to_string(seconds % 60) + " s ago";
}

std::optional<int> RaceInTitle(std::string_view title) {
  const std::size_t at = title.rfind("Race ");
  if (at == std::string_view::npos) return std::nullopt;
  int race = 0;
  std::size_t digits = 0;
  for (std::size_t i = at + 5; i < title.size() && isDigit(title[i]) && digits < 3; ++i, ++digits)
    race = race * 10 + (title[i] - '0');
  if (digits == 0) return std::nullopt;
  return race;
}

std::optional<std::string> ViewerTitle(ToteViewer& viewer, ToteSource source) {
  if (viewer.find(ToteWindowTitle(source)) != ToteViewer::Search::Found) return std::nullopt;
  return viewer.title();
}

void PostWatch::postReached(int race, std::string title) {
  waiting_ = true;
  race_ = race;
  title_ = std::move(title);
}

bool PostWatch::showsNewRace(std::string_view title) {
  if (!waiting_) return false;
  const auto race = RaceInTitle(title);
  const bool other = race ? *race != race_ : title != title_;
  if (other) waiting_ = false;
  return other;
}

}  // namespace korvane
