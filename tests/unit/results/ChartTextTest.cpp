#include <gtest/gtest.h>

#include <optional>

#include "core/results/ChartText.h"

namespace korvane::chart {
namespace {

TEST(ChartTextTest, LinesBreakAtCrLfAndAtBareLf) {
  using Lines = std::vector<std::string_view>;
  EXPECT_EQ(splitLines("a\r\nb\r\n"), (Lines{"a", "b", ""}));
  EXPECT_EQ(splitLines("a\nb"), (Lines{"a", "b"}));
  EXPECT_EQ(splitLines("a\r\n\nb"), (Lines{"a", "", "b"}));
  // A carriage return that does not end a line stays in it.
  EXPECT_EQ(splitLines("a\rb\r\r\n"), (Lines{"a\rb\r", ""}));
  EXPECT_EQ(splitLines(""), (Lines{""}));
}

TEST(ChartTextTest, CutsPastTheEndOfALineGiveWhatIsThere) {
  const std::string_view line = "ABCDEF";
  EXPECT_EQ(cols(line, 2, 4), "BCD");
  EXPECT_EQ(cols(line, 5, 20), "EF");
  EXPECT_EQ(cols(line, 7, 9), "");
  EXPECT_EQ(cols(line, 0, 3), "");
  EXPECT_EQ(cols(line, 4, 3), "");
  EXPECT_EQ(colsFrom(line, 6), "F");
  EXPECT_EQ(colsFrom(line, 7), "");
  EXPECT_EQ(col(line, 1), 'A');
  EXPECT_EQ(col(line, 7), '\0');
  EXPECT_EQ(firstByte(""), -1);
  EXPECT_EQ(firstByte("\xBD"), 0xBD);
  EXPECT_EQ(trimBlanks("  a b \t "), "a b \t");
}

TEST(ChartTextTest, ReplacingIsOnePassWithoutOverlaps) {
  std::string text = "2...40";
  replaceAll(text, "..", ".");
  EXPECT_EQ(text, "2..40");
  text = "a  b    c";
  replaceAll(text, "  ", " ");
  EXPECT_EQ(text, "a b  c");
  text = "Quin (Ex $5";
  removeAll(text, "Ex");
  removeAll(text, '(');
  EXPECT_EQ(text, "Quin  $5");
}

struct NumberCase {
  std::string_view text;
  std::optional<double> decimal;
  std::optional<double> amount;
};

class ChartNumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(ChartNumberTest, ReadsDecimalNumbersOnly) {
  const NumberCase& c = GetParam();
  EXPECT_EQ(readDecimal(c.text), c.decimal) << c.text;
  EXPECT_EQ(readAmount(c.text), c.amount) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ChartNumberTest,
    ::testing::Values(
        NumberCase{"30.51", 30.51, 30.51}, NumberCase{" 5 ", 5.0, 5.0}, NumberCase{"5.", 5.0, 5.0},
        NumberCase{".90", 0.9, 0.9}, NumberCase{"-2.5", -2.5, -2.5}, NumberCase{"+3", 3.0, 3.0},
        NumberCase{"", std::nullopt, std::nullopt}, NumberCase{".", std::nullopt, std::nullopt},
        NumberCase{"-", std::nullopt, std::nullopt}, NumberCase{"1e5", std::nullopt, std::nullopt},
        NumberCase{"2..40", std::nullopt, std::nullopt},
        NumberCase{"4.60.", std::nullopt, std::nullopt},
        NumberCase{"$5.40", std::nullopt, std::nullopt},
        NumberCase{"1,234.50", std::nullopt, 1234.5}, NumberCase{"1,2,3", std::nullopt, 123.0},
        NumberCase{",5", std::nullopt, std::nullopt}, NumberCase{"5,", std::nullopt, std::nullopt},
        NumberCase{"1.5,0", std::nullopt, std::nullopt},
        NumberCase{"3 0", std::nullopt, std::nullopt},
        NumberCase{"\xBD", std::nullopt, std::nullopt},
        NumberCase{"99999999999999999999999999999999999999999", std::nullopt, std::nullopt}));

TEST(ChartTextTest, WholeNumbersRoundHalvesToEvenAndStayInRange) {
  EXPECT_EQ(readWhole("12", 0, 100), 12);
  EXPECT_EQ(readWhole("2.5", 0, 100), 2);
  EXPECT_EQ(readWhole("3.5", 0, 100), 4);
  EXPECT_EQ(readWhole("101", 0, 100), std::nullopt);
  EXPECT_EQ(readWhole("x", 0, 100), std::nullopt);
  EXPECT_EQ(readPosition('7'), 7);
  EXPECT_EQ(readPosition(' '), std::nullopt);
  EXPECT_EQ(readPosition('\0'), std::nullopt);
}

}  // namespace
}  // namespace korvane::chart
