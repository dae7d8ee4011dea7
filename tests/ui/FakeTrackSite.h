#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/results/PageFetch.h"

namespace korvane::testing {

// A track web site in memory, keyed by address path: the pages it holds, the server's
// not-found page for the rest, and the empty text (no connection) while it is down. Records
// every address asked, and can run something while a page is being fetched, as the person
// could click during a download.
struct FakeTrackSite {
  std::map<std::string, std::string> pages;
  bool down = false;
  std::vector<std::string> asked;
  std::function<void(const std::string& path)> duringFetch;

  static std::string pathOf(const std::string& address) {
    const auto scheme = address.find("://");
    const auto slash = address.find('/', scheme == std::string::npos ? 0 : scheme + 3);
    return slash == std::string::npos ? std::string("/") : address.substr(slash);
  }

  PageFetcher fetcher() {
    return [this](const std::string& address) -> std::string {
      const std::string path = pathOf(address);
      asked.push_back(path);
      if (duringFetch) duringFetch(path);
      if (down) return "";
      const auto it = pages.find(path);
      return it == pages.end() ? "<html><head><title>404 Not Found</title></head></html>"
                               : it->second;
    };
  }
};

}  // namespace korvane::testing
