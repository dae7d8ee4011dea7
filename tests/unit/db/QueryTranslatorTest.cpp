/*
 * Each Case pairs a query in the classic dialect with the SQLite text translateQuery must return,
 * and the test is named and printed by its classic text. The cases cover several rules. "DELETE *"
 * loses its star, brackets become double quotes, and every division gains "*1.0". The * and ?
 * wildcards change only inside LIKE patterns. Double-quoted strings become single-quoted with
 * doubled apostrophes. Text inside literals and bare ? parameters stays as it was.
 */
#include <gtest/gtest.h>

#include "core/db/QueryTranslator.h"
#include "support/CaseName.h"

namespace korvane {
namespace {

struct Case {
  const char* classic;
  const char* sqlite;
  // Printing a Case shows only its classic query.
  friend std::ostream& operator<<(std::ostream& out, const Case& c) { return out << c.classic; }
};

class QueryTranslatorTest : public ::testing::TestWithParam<Case> {};

TEST_P(QueryTranslatorTest, Translates) {
  EXPECT_EQ(translateQuery(GetParam().classic), GetParam().sqlite);
}

INSTANTIATE_TEST_SUITE_P(
    Dialect, QueryTranslatorTest,
    ::testing::Values(Case{"DELETE * FROM Races", "DELETE FROM Races"},
                      Case{"DELETE * From Bets", "DELETE From Bets"},
                      Case{"SELECT * FROM Dogs", "SELECT * FROM Dogs"},
                      Case{"SELECT Avg([FirstTurnPosition]) FROM DogRaceHistory",
                           "SELECT Avg(\"FirstTurnPosition\") FROM DogRaceHistory"},
                      Case{"SELECT Sum(FinishPosition)/2 FROM DogRaceHistory",
                           "SELECT Sum(FinishPosition)*1.0/2 FROM DogRaceHistory"},
                      Case{"WHERE OddsOff NOT LIKE '*-*'", "WHERE OddsOff NOT LIKE '%-%'"},
                      Case{"WHERE Comments LIKE '*Bump*' AND Name = 'A*B'",
                           "WHERE Comments LIKE '%Bump%' AND Name = 'A*B'"},
                      Case{"WHERE Name = \"O'Neil\"", "WHERE Name = 'O''Neil'"},
                      Case{"WHERE Name = 'it''s' AND x = ?", "WHERE Name = 'it''s' AND x = ?"},
                      Case{"WHERE Comments LIKE 'a?c'", "WHERE Comments LIKE 'a_c'"},
                      Case{"WHERE a/b > 1 AND c = '1/2'", "WHERE a*1.0/b > 1 AND c = '1/2'"}),
    korvane::testing::NamedByItsWords());

}  // namespace
}  // namespace korvane
