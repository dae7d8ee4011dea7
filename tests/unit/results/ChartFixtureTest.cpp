#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "core/results/ChartParser.h"
#include "unit/TrackDbFixture.h"
#include "unit/results/ChartTestSupport.h"

namespace korvane::testing {
namespace {

// One folder per hand-made chart under fixtures/charts: the block as the page holds it, what
// the download passes with it, and the rows it must leave in a fresh track database.
const std::filesystem::path kChartFixtures = std::filesystem::path(KORVANE_FIXTURES_DIR) / "charts";

std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::map<std::string, std::string> readCase(const std::filesystem::path& file) {
  std::map<std::string, std::string> values;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    const auto eq = line.find('=');
    if (eq != std::string::npos) values[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return values;
}

std::vector<std::string> chartCases() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(kChartFixtures)) {
    if (entry.is_directory()) names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

class ChartFixtureTest : public TrackDbFixture,
                         public ::testing::WithParamInterface<std::string> {};

TEST_P(ChartFixtureTest, StoresTheExpectedRows) {
  const auto folder = kChartFixtures / GetParam();
  auto values = readCase(folder / "case.ini");
  ChartContext context;
  context.TrackIndex = std::stoi(values["track"]);
  context.calendarDate = CalendarDate::parse(values["calendar"]).value();
  context.ChartDate = values["chartDate"];
  context.ChartTimeOfDay = values["chartTimeOfDay"];
  const int raceNumber = values["raceNumber"].empty() ? 0 : std::stoi(values["raceNumber"]);

  SaveRaceInfo(*db_, port_, context, readFile(folder / "block.txt"), raceNumber);

  std::string actual =
      "Context\nChartDate=" + context.ChartDate + "\n" + dumpTables(sql()) + "Messages\n";
  for (const std::string& text : port_.messageTexts()) actual += text + "\n";
  EXPECT_EQ(actual, readFile(folder / "expected.txt"));
}

INSTANTIATE_TEST_SUITE_P(Charts, ChartFixtureTest, ::testing::ValuesIn(chartCases()),
                         [](const auto& info) {
                           std::string name = info.param;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

}  // namespace
}  // namespace korvane::testing
