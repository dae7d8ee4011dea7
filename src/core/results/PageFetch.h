#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/base/Track.h"

namespace korvane {

class AppPaths;

// Fetches a page and returns its body as single-byte text. Every transport failure (refused,
// time-out, reset, a body over the size cap, a server error) gives the empty text, which the
// callers take as "no connection". A not-found answer gives the server's not-found page.
std::string FetchPage(const std::string& address);

// The fetch the downloads use; tests put a function of their own in its place.
using PageFetcher = std::function<std::string(const std::string& address)>;

enum class PageKind { NotFound, Empty, Page };

// The callers' exact, case-sensitive tests on a fetched text.
PageKind classifyPage(std::string_view text);

// Base address of the track's web site: settings.ini, section HOSTS, key TRACKn.
std::string trackHost(const AppPaths& paths, Track track);

inline constexpr const char* kDefaultTrackHost = "http://127.0.0.1:8642";

}  // namespace korvane
