/*
 * Reads a track as its index in kTrackNames, from a whole number or from a name matched without
 * regard to case.
 */
#include "core/app/Track.h"

#include <strings.h>

#include <charconv>

namespace korvane {

std::optional<int> parseTrack(std::string_view text) {
  int n = -1;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  // Text that is wholly a number is judged only by its range, so "7" gives nullopt and is not
  // searched for as a name.
  if (ec == std::errc() && p == text.data() + text.size()) {
    if (n >= 0 && n < static_cast<int>(kTrackNames.size())) return n;
    return std::nullopt;
  }
  for (size_t i = 0; i < kTrackNames.size(); ++i) {
    const std::string_view name = kTrackNames[i];
    if (name.size() == text.size() && strncasecmp(name.data(), text.data(), text.size()) == 0)
      return static_cast<int>(i);
  }
  return std::nullopt;
}

}  // namespace korvane
