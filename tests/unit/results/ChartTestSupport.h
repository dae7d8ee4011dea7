#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/db/Database.h"
#include "core/results/ChartContext.h"

namespace korvane::testing {

// A chart line with each field starting at its 1-based column (bytes, as the page holds them).
inline std::string row(std::initializer_list<std::pair<std::size_t, std::string_view>> fields) {
  std::vector<std::pair<std::size_t, std::string_view>> sorted(fields);
  std::sort(sorted.begin(), sorted.end());
  std::string line;
  for (const auto& [column, text] : sorted) {
    if (line.size() > column - 1) ADD_FAILURE() << "field '" << text << "' overlaps: " << line;
    line.resize(column - 1, ' ');
    line += text;
  }
  return line;
}

// Lines joined as a page joins them, with a line break after the last.
inline std::string block(std::initializer_list<std::string_view> lines) {
  std::string text;
  for (std::string_view line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

inline std::string cellText(const Value& v) {
  return isNull(v) ? "NULL" : valueText(v);
}

// The rows the chart readers write, one line per row in insertion order, under a heading per
// table. Dogs are named in the history rows so that a reader can check them at a glance.
inline std::string dumpTables(Database& db) {
  static constexpr std::pair<std::string_view, std::string_view> kTables[] = {
      {"Races",
       "SELECT RaceID, Date, TimeofDay, RaceNumber, Grade, Length, WinningTime FROM Races "
       "ORDER BY rowid"},
      {"History",
       "SELECT h.RaceID, coalesce(d.Name, '#' || h.DogID), h.Weight, h.PostPosition, "
       "h.FirstTurnPosition, h.StretchPosition, h.FinalTurnPosition, h.FinishPosition, "
       "h.FinishTime, h.OddsOff, h.Comments FROM DogRaceHistory h LEFT JOIN Dogs d "
       "ON d.DogID = h.DogID ORDER BY h.rowid"},
      {"Dogs",
       "SELECT DogID, Name, Color, Sex, BirthDate, Sire, Dame, KennelID FROM Dogs ORDER BY rowid"},
      {"Kennels", "SELECT KennelID, Name FROM Kennels ORDER BY rowid"},
      {"Payouts",
       "SELECT RaceID, Win1, Place1, Show1, Place2, Show2, Show3, Quin, Perf, Tri, Super "
       "FROM Payouts ORDER BY rowid"},
  };
  std::string out;
  for (const auto& [table, sql] : kTables) {
    out += table;
    out += '\n';
    const CachedStatement st = db.prepare(sql);
    st->bind({});
    while (st->step()) {
      for (int i = 0; i < st->columnCount(); ++i) {
        if (i > 0) out += '|';
        out += cellText(st->column(i));
      }
      out += '\n';
    }
  }
  return out;
}

// The hand-made charts under fixtures/charts: one folder per case with the block as the page
// holds it, what the download passes with it, and the rows it must leave in a fresh database.
struct ChartFixture {
  ChartContext context;
  int raceNumber = 0;
  std::string block;
  std::string expected;
};

inline std::filesystem::path chartFixturesDir() {
  return std::filesystem::path(KORVANE_FIXTURES_DIR) / "charts";
}

inline std::string readBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::vector<std::string> chartFixtureNames() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(chartFixturesDir())) {
    if (entry.is_directory()) names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

inline ChartFixture loadChartFixture(const std::string& name) {
  const auto folder = chartFixturesDir() / name;
  std::map<std::string, std::string> values;
  std::ifstream in(folder / "case.ini");
  std::string line;
  while (std::getline(in, line)) {
    const auto eq = line.find('=');
    if (eq != std::string::npos) values[line.substr(0, eq)] = line.substr(eq + 1);
  }
  ChartFixture fixture;
  fixture.context.track = Track(std::stoi(values["track"]));
  fixture.context.calendarDate = CalendarDate::parse(values["calendar"]).value();
  fixture.context.ChartDate = values["chartDate"];
  fixture.context.ChartTimeOfDay = values["chartTimeOfDay"];
  fixture.raceNumber = values["raceNumber"].empty() ? 0 : std::stoi(values["raceNumber"]);
  fixture.block = readBytes(folder / "block.txt");
  fixture.expected = readBytes(folder / "expected.txt");
  return fixture;
}

}  // namespace korvane::testing
