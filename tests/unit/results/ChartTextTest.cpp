/*
 * Checks the ChartText column helpers: columns are 1-based, cuts past the end of a line return
 * what is there, and a finishing position is one digit column.
 */
#include <gtest/gtest.h>

#include <optional>

#include "core/results/ChartText.h"

namespace korvane::chart {
namespace {

TEST(ChartTextTest, CutsPastTheEndOfALineGiveWhatIsThere) {
  const std::string_view line = "ABCDEF";
  EXPECT_EQ(cols(line, 2, 4), "BCD");
  EXPECT_EQ(cols(line, 5, 20), "EF");
  // A cut that starts past the end, starts at column 0 or ends before its start gives empty text;
  // col gives '\0' past the end, and firstByte gives -1 on empty text.
  EXPECT_EQ(cols(line, 7, 9), "");
  EXPECT_EQ(cols(line, 0, 3), "");
  EXPECT_EQ(cols(line, 4, 3), "");
  EXPECT_EQ(colsFrom(line, 6), "F");
  EXPECT_EQ(colsFrom(line, 7), "");
  EXPECT_EQ(col(line, 1), 'A');
  EXPECT_EQ(col(line, 7), '\0');
  EXPECT_EQ(firstByte(""), -1);
  EXPECT_EQ(firstByte("\xBD"), 0xBD);
}

TEST(ChartTextTest, PositionsAreOneDigitColumns) {
  EXPECT_EQ(readPosition('7'), 7);
  EXPECT_EQ(readPosition(' '), std::nullopt);
  EXPECT_EQ(readPosition('\0'), std::nullopt);
}

}  // namespace
}  // namespace korvane::chart
