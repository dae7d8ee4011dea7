// The golden folders of tote captures through `tote parse`: each text prints its expected
// table, or is refused with its expected message.
#include <gtest/gtest.h>

#include "core/base/Text.h"
#include "e2e/CliInProcess.h"
#include "support/ToteGolden.h"

namespace korvane::testing {
namespace {

class ToteParseGoldenTest : public ::testing::TestWithParam<ToteGoldenCase> {};

TEST_P(ToteParseGoldenTest, EveryTextPrintsItsExpectedTable) {
  const ToteGoldenCase& c = GetParam();
  int texts = 0;
  for (const std::string kind : ToteGoldenCase::kKinds) {
    if (!c.has(kind)) continue;
    ++texts;
    SCOPED_TRACE(kind);
    const CliResult run = runInProcess(c.parse(kind));
    if (c.refused(kind)) {
      EXPECT_EQ(run.code, 1);
      // The message names the file as given: here without its folder.
      EXPECT_EQ(replaceAll(run.err, c.folder.string() + "/", ""), readWhole(c.file(kind, ".err")));
      EXPECT_EQ(run.out, "");
    } else {
      EXPECT_EQ(run.code, 0) << run.err;
      EXPECT_EQ(run.out, readWhole(c.file(kind, ".out")));
    }
  }
  EXPECT_GT(texts, 0) << "a golden folder without a capture";
}

INSTANTIATE_TEST_SUITE_P(Captures, ToteParseGoldenTest,
                         ::testing::ValuesIn(toteGoldenCases(KORVANE_FIXTURES_DIR "/tote")),
                         [](const auto& info) { return info.param.name; });

TEST(ToteParse, AFileThatCannotBeReadIsRefused) {
  const CliResult run = runInProcess({"tote", "parse", "--kind", "wps", "/nonexistent/capture"});
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err, "Cannot read /nonexistent/capture.\n");
}

}  // namespace
}  // namespace korvane::testing
