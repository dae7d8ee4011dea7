/*
 * For each chart fixture, stores its block with SaveRaceInfo and builds one text: the context's
 * ChartDate after the store, a dump of every table, and the port's messages. That text must equal
 * the fixture's expected text exactly.
 */
#include <gtest/gtest.h>

#include "core/results/ChartParser.h"
#include "unit/TrackDbFixture.h"
#include "unit/results/ChartTestSupport.h"

namespace korvane::testing {
namespace {

class ChartFixtureTest : public TrackDbFixture,
                         public ::testing::WithParamInterface<std::string> {};

TEST_P(ChartFixtureTest, StoresTheExpectedRows) {
  ChartFixture fixture = loadChartFixture(GetParam());
  ChartContext& context = fixture.context;
  SaveRaceInfo(*db_, port_, context, fixture.block, fixture.raceNumber);

  std::string actual =
      "Context\nChartDate=" + context.ChartDate + "\n" + dumpTables(sql()) + "Messages\n";
  for (const std::string& text : port_.messageTexts()) actual += text + "\n";
  EXPECT_EQ(actual, fixture.expected);
}

INSTANTIATE_TEST_SUITE_P(Charts, ChartFixtureTest, ::testing::ValuesIn(chartFixtureNames()),
                         [](const auto& info) {
                           std::string name = info.param;
                           // Test names may hold only letters, digits and underscores, so
                           // dl-evening becomes dl_evening.
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

}  // namespace
}  // namespace korvane::testing
