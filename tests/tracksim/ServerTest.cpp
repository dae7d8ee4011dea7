// The site over HTTP on the loopback, as the program fetches it.

#include <gtest/gtest.h>
#include <httplib.h>

#include "SharedSim.h"
#include "SiteServer.h"

namespace korvane::tracksim::test {
namespace {

TEST(SiteServerHttp, ServesEveryTrackOnOnePort) {
  SiteServer server(sharedSim(), mdy(3, 12, 2008));
  // Port 0 lets the system pick a free port, which port() then reports to the client; bind must
  // succeed before start, or the client would have nothing to reach.
  ASSERT_TRUE(server.bind("127.0.0.1", 0));
  server.start();
  httplib::Client client("127.0.0.1", server.port());

  // The blank in Palm Beach is sent percent-encoded, and the body must match the shared site's
  // stored page byte for byte, with mar05 resolved to 2008 from the server's today of 3/12/2008.
  const auto pb = client.Get("/trackdata/Palm%20Beach-mar05-Wednesday-Evening-Charts.html");
  ASSERT_TRUE(pb);
  EXPECT_EQ(pb->status, 200);
  EXPECT_EQ(pb->get_header_value("Content-Type"), "text/html; charset=windows-1252");
  EXPECT_EQ(pb->body, *sharedSim().resultsPage(1, mdy(3, 5, 2008), Card::Evening));

  const auto gp = client.Get("/greyhounds/programs/mar08/ggep0312.txt");
  ASSERT_TRUE(gp);
  EXPECT_EQ(gp->status, 200);
  EXPECT_EQ(gp->get_header_value("Content-Type"), "text/plain; charset=windows-1252");

  // Derby Lane's 3/12 chart is not yet published on its own day, so it answers 404 just as a path
  // no track uses does.
  for (const char* path : {"/EntriesResult/SP03-12-2008ERes.htm", "/no/such/page.htm"}) {
    const auto missing = client.Get(path);
    ASSERT_TRUE(missing) << path;
    EXPECT_EQ(missing->status, 404) << path;
    EXPECT_NE(missing->body.find("404 Not Found"), std::string::npos) << path;
  }
  server.stop();
}

}  // namespace
}  // namespace korvane::tracksim::test
