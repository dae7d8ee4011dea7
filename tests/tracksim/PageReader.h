#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Card.h"
#include "Date.h"

namespace korvane::tracksim::test {

// An independent reading of the simulated pages by the program's own rules: markers, cuts at
// CR LF, columns counted from 1, pieces trimmed of blanks. The tests compare what it reads
// with what the model ran.

std::string trim(const std::string& s);
std::string mid(const std::string& s, int start, int length);  // 1-based; clipped at the end
std::string cols(const std::string& line, int first, int last);
std::string from(const std::string& line, int first);
int instr(const std::string& s, const std::string& what, int start = 1);  // 1-based, 0 = none
int instrRev(const std::string& s, const std::string& what, int start);   // at or before start
std::string replaceAll(std::string s, const std::string& what, const std::string& with);
std::vector<std::string> split(const std::string& s, const std::string& separator);
std::optional<double> readNumber(const std::string& piece);
std::string monthNumber(const std::string& name);
std::string extractPreText(const std::string& page);

struct ChartRunner {
  std::string name, weight, odds, comments;
  int post = 0, first = 0, stretch = 0, finalTurn = 0, finish = 0;
  double time = 0;
};

struct ChartPayouts {
  bool stored = false;
  double win1 = 0, place1 = 0, show1 = 0, place2 = 0, show2 = 0, show3 = 0;
  double quin = 0, perf = 0, tri = 0, super = 0;
};

struct Pedigree {
  bool read = false;
  std::string name, kennel, colour, sex, birth, sire, dam;
};

struct ChartRace {
  std::string date, timeOfDay, grade;
  int raceNumber = 0;
  double length = 0;
  double winningTime = 0;
  std::vector<ChartRunner> runners;
  ChartPayouts payouts;
  Pedigree winner;
};

// A results page as the download stores it; `calendar` is the date being downloaded.
std::vector<ChartRace> readResults(int track, Date calendar, Card card, const std::string& page);

struct EntryDog {
  std::string name, kennel, colour, sex, birth, sire, dam;
};

struct EntryRace {
  std::string info;  // the race information label
  std::vector<EntryDog> dogs;
  std::string cardDate, cardTimeOfDay;  // the race key (layouts A and C)
};

std::vector<EntryRace> readEntries(int track, Date calendar, const std::string& page);

}  // namespace korvane::tracksim::test
