/*
 * Checks page fetching and page text against a local httplib server and fixed strings.
 * classifyPage sorts raw text into empty, not found or a page; singleByteToUtf8 and toSingleByte
 * convert between single-byte pages and UTF-8; FetchPage returns a FetchedPage whose kindOf must
 * tell an answered empty page from no answer at all.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <thread>

#include "core/results/PageFetch.h"
#include "core/results/PageText.h"

namespace korvane {
namespace {

// The markers count only with their exact case: "404 not found" in lower case is an ordinary page.
TEST(PageFetch, ClassifiesWithExactCaseSensitiveTests) {
  EXPECT_EQ(classifyPage(""), PageKind::Empty);
  EXPECT_EQ(classifyPage("<h1>404 Not Found</h1>"), PageKind::NotFound);
  EXPECT_EQ(classifyPage("chart... HTTP Error 404 ...chart"), PageKind::NotFound);
  EXPECT_EQ(classifyPage("<title>The page cannot be found</title>"), PageKind::NotFound);
  EXPECT_EQ(classifyPage("404 not found"), PageKind::Page);
  EXPECT_EQ(classifyPage("http error 404"), PageKind::Page);
  EXPECT_EQ(classifyPage("DERBY LANE"), PageKind::Page);
}

// With a charset in the content type, toSingleByte follows it; without one, valid UTF-8 bytes are
// turned back into single bytes, while "\xFF\xFE junk" is not valid UTF-8 and passes through
// unchanged.
TEST(PageText, PiecesBecomeUtf8AndUtf8PagesBecomeSingleByte) {
  EXPECT_EQ(singleByteToUtf8("70\xBD"), "70\xC2\xBD");
  EXPECT_EQ(singleByteToUtf8("\x93Hi\x94"), "\xE2\x80\x9CHi\xE2\x80\x9D");
  EXPECT_EQ(toSingleByte("70\xBD", "text/html; charset=windows-1252"), "70\xBD");
  EXPECT_EQ(toSingleByte("70\xC2\xBD", "text/html; charset=utf-8"), "70\xBD");
  EXPECT_EQ(toSingleByte("70\xC2\xBD \xE2\x82\xAC"), "70\xBD \x80") << "UTF-8 proven by its bytes";
  EXPECT_EQ(toSingleByte("\xFF\xFE junk"), "\xFF\xFE junk");
}

class LocalSite : public ::testing::Test {
 protected:
  // The server binds to any free loopback port and listens on its own thread; the wait loop keeps
  // requests from arriving before it is running.
  void SetUp() override {
    server_.Get("/chart.htm", [](const httplib::Request&, httplib::Response& r) {
      r.set_content("<pre>70\xBD</pre>", "text/html; charset=windows-1252");
    });
    // A path with a space, to check that such a path is still fetched.
    server_.Get("/Palm Beach-x.html", [](const httplib::Request&, httplib::Response& r) {
      r.set_content("blank path", "text/html");
    });
    server_.Get("/moved", [](const httplib::Request&, httplib::Response& r) {
      r.set_redirect("/chart.htm");
    });
    server_.Get("/empty", [](const httplib::Request&, httplib::Response& r) {
      r.set_content("", "text/plain");
    });
    server_.Get("/broken", [](const httplib::Request&, httplib::Response& r) {
      r.status = 500;
      r.set_content("Internal error", "text/plain");
    });
    server_.Get("/bare404", [](const httplib::Request&, httplib::Response& r) {
      r.status = 404;
      r.set_content("nothing here", "text/plain");
    });
    server_.Get("/huge", [](const httplib::Request&, httplib::Response& r) {
      // A 20 MB body, over the size cap FetchPage applies.
      r.set_content(std::string(20 * 1024 * 1024, 'x'), "text/plain");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::yield();
  }
  void TearDown() override {
    // stop must come before join, because listen_after_bind blocks the thread until the server
    // stops.
    server_.stop();
    thread_.join();
  }
  std::string url(const std::string& path) {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

struct FetchCase {
  const char* path;
  PageKind kind;
  const char* text;
};

TEST_F(LocalSite, FetchTellsAnEmptyPageFromNoAnswer) {
  // A null text means the text is not compared. "/nowhere" has no handler, so the server answers
  // 404.
  const FetchCase cases[] = {
      {"/chart.htm", PageKind::Page, "<pre>70\xBD</pre>"},
      {"/Palm Beach-x.html", PageKind::Page, "blank path"},
      {"/moved", PageKind::Page, "<pre>70\xBD</pre>"},
      {"/nowhere", PageKind::NotFound, nullptr},
      {"/bare404", PageKind::NotFound, nullptr},
      // The site answered, with nothing: a page to pass over, not a lost connection.
      {"/empty", PageKind::Empty, ""},
      {"/broken", PageKind::NoConnection, ""},
      {"/huge", PageKind::NoConnection, ""},  // over the size cap
  };
  for (const FetchCase& c : cases) {
    SCOPED_TRACE(c.path);
    const FetchedPage fetched = FetchPage(url(c.path));
    EXPECT_EQ(kindOf(fetched), c.kind);
    if (c.text) {
      EXPECT_EQ(fetched.text, c.text);
    }
  }
}

TEST(PageFetch, RefusedConnectionIsNoAnswer) {
  // Port 1 on loopback: nobody listens there.
  EXPECT_EQ(kindOf(FetchPage("http://127.0.0.1:1/x.htm")), PageKind::NoConnection);
  // Non-web schemes are refused with the same kind as a refused connection.
  EXPECT_EQ(kindOf(FetchPage("file:///etc/passwd")), PageKind::NoConnection)
      << "only web addresses are fetched";
}

TEST(PageFetch, PlainTextFetchersKeepEmptyTextAsNoConnection) {
  // A FetchedPage built from a plain string treats empty text as no connection; only answer("")
  // marks a site that answered with nothing.
  EXPECT_EQ(kindOf(FetchedPage(std::string())), PageKind::NoConnection);
  EXPECT_EQ(kindOf(FetchedPage::answer("")), PageKind::Empty);
  EXPECT_EQ(kindOf(FetchedPage(std::string("<h1>404 Not Found</h1>"))), PageKind::NotFound);
  EXPECT_EQ(kindOf(FetchedPage(std::string("DERBY LANE"))), PageKind::Page);
}

}  // namespace
}  // namespace korvane
