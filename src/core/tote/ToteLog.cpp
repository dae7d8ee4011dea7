#include "core/tote/ToteLog.h"

#include "core/base/Numbers.h"

namespace korvane {

std::string ToteLogRows(const WpsCapture& capture, std::string_view time) {
  std::string rows;
  for (int post = 1; post <= WpsCapture::kRunners; ++post) {
    if (!capture.found(post)) continue;
    rows += std::string(time) + "," + std::to_string(capture.race) + "," +
            std::to_string(capture.minutesToPost) + "," + std::to_string(post) + "," +
            capture.odds[std::size_t(post - 1)];
    for (auto pool : {WpsCapture::Win, WpsCapture::Place, WpsCapture::Show}) {
      const auto share = capture.share(post, pool);
      rows += "," + (share ? FormatFixed(*share, 2) : std::string());
    }
    for (std::int64_t total : capture.totals) rows += "," + std::to_string(total);
    rows += "\n";
  }
  return rows;
}

ToteLogStop ToteLogStopAfter(const WpsCapture& first, const WpsCapture& latest) {
  if (latest.race != first.race) return ToteLogStop::RaceChanged;
  if (latest.minutesToPost <= 0) return ToteLogStop::Post;
  return ToteLogStop::None;
}

}  // namespace korvane
