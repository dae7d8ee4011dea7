/*
 * Fetches a page over HTTP with libcurl and turns the outcome into a FetchedPage, telling a site
 * that did not answer apart from a page that came back. collect gathers the body into a capped
 * buffer, and then the result code, status and content type decide between noAnswer, the text
 * "HTTP Error 404", and the body converted by toSingleByte. classifyPage and kindOf apply the
 * fixed text tests, and trackHost reads the site's base address from the settings.
 */
#include "core/results/PageFetch.h"

#include <curl/curl.h>

#include <mutex>

#include "core/base/AppPaths.h"
#include "core/base/IniFile.h"
#include "core/results/PageText.h"

namespace korvane {

namespace {

constexpr long kConnectTimeoutSeconds = 10;
constexpr long kTotalTimeoutSeconds = 60;
// 16 MiB cap on a body; collect ends the transfer before the body grows past it.
constexpr size_t kMaxBodyBytes = 16 * 1024 * 1024;

struct Body {
  std::string text;
  bool tooLarge = false;
};

size_t collect(char* data, size_t size, size_t count, void* user) {
  auto* body = static_cast<Body*>(user);
  const size_t n = size * count;
  // The test comes before the append, so the text never exceeds the cap; returning a count other
  // than n makes libcurl fail the transfer with a write error, which FetchPage treats as no
  // answer.
  if (body->text.size() + n > kMaxBodyBytes) {
    body->tooLarge = true;
    return 0;  // aborts the transfer
  }
  body->text.append(data, n);
  return n;
}

// Addresses carry blanks as the tracks name their pages ("Palm Beach-..."); the wire wants %20.
std::string encodeBlanks(const std::string& address) {
  std::string out;
  for (char c : address) {
    if (c == ' ')
      out += "%20";
    else
      out += c;
  }
  return out;
}

// curl_global_init is not thread-safe, so call_once runs it a single time per process before any
// handle is made.
void initCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

FetchedPage FetchPage(const std::string& address) {
  initCurlOnce();
  CURL* curl = curl_easy_init();
  if (!curl) return FetchedPage::noAnswer();
  Body body;
  const std::string url = encodeBlanks(address);
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, kTotalTimeoutSeconds);
  // Keeps libcurl from using signals for its timeouts, which matters when fetches run on threads
  // other than the main one.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
  curl_easy_setopt(curl, CURLOPT_USERAGENT, "Korvane/1.1");
  const CURLcode rc = curl_easy_perform(curl);
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  const char* contentType = nullptr;
  curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &contentType);
  const std::string type = contentType ? contentType : "";
  curl_easy_cleanup(curl);

  // A transport failure, a body over the cap, or a 5xx status each count as no answer.
  if (rc != CURLE_OK || body.tooLarge || status >= 500) return FetchedPage::noAnswer();
  // A 404 whose body fails classifyPage's not-found tests is given as the text "HTTP Error 404" so
  // that callers still see NotFound; a recognised not-found body passes through as it is.
  if (status == 404 && classifyPage(body.text) != PageKind::NotFound)
    return FetchedPage::answer("HTTP Error 404");
  return FetchedPage::answer(toSingleByte(body.text, type));
}

PageKind classifyPage(std::string_view text) {
  // The not-found tests come before the empty test and match case-sensitively anywhere in the
  // text.
  if (text.find("404 Not Found") != std::string_view::npos ||
      text.find("HTTP Error 404") != std::string_view::npos ||
      text.find("<title>The page cannot be found</title>") != std::string_view::npos)
    return PageKind::NotFound;
  if (text.empty()) return PageKind::Empty;
  return PageKind::Page;
}

PageKind kindOf(const FetchedPage& fetched) {
  if (!fetched.answered) return PageKind::NoConnection;
  return classifyPage(fetched.text);
}

std::string NoAnswerStatus(const std::string& host) {
  return "The site " + host + " did not answer.";
}

std::string trackHost(const AppPaths& paths, Track track) {
  std::string host =
      ReadIniWhole("HOSTS", "TRACK" + std::to_string(track.index()), paths.globalSettings());
  if (host.empty()) host = kDefaultTrackHost;
  while (!host.empty() && host.back() == '/') host.pop_back();
  return host;
}

}  // namespace korvane
