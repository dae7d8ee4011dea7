#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/base/Track.h"

namespace korvane {

class AppPaths;

// What a fetch gives: the page's text, and whether the site answered at all. A fetch the site
// did not answer (refused, time-out, reset, a body over the size cap, a server error) is told
// apart from a page that came back empty.
struct FetchedPage {
  std::string text;
  bool answered = false;

  // A fetcher that gives plain text gives the empty text for "no connection", as the program's
  // callers have always taken it; only a fetch that says so gives an empty page.
  FetchedPage(std::string page) : text(std::move(page)), answered(!text.empty()) {}

  static FetchedPage noAnswer() { return FetchedPage(std::string()); }
  static FetchedPage answer(std::string page) {
    FetchedPage fetched(std::move(page));
    fetched.answered = true;
    return fetched;
  }
};

// Fetches a page and returns its body as single-byte text. A not-found answer gives the server's
// not-found page.
FetchedPage FetchPage(const std::string& address);

// The fetch the downloads use; tests put a function of their own in its place.
using PageFetcher = std::function<FetchedPage(const std::string& address)>;

enum class PageKind { NotFound, Empty, Page, NoConnection };

// The callers' exact, case-sensitive tests on a fetched text: not found, empty, or a page.
PageKind classifyPage(std::string_view text);
// The same for a fetch, which adds the fetch the site did not answer. An empty page is not a
// lost connection.
PageKind kindOf(const FetchedPage& fetched);

// Base address of the track's web site: settings.ini, section HOSTS, key TRACKn.
std::string trackHost(const AppPaths& paths, Track track);

inline constexpr const char* kDefaultTrackHost = "http://127.0.0.1:8642";

// The status left after a fetch the site did not answer: it names the site, so that a person
// can see which address failed ("The site http://127.0.0.1:8642 did not answer.").
std::string NoAnswerStatus(const std::string& host);

}  // namespace korvane
