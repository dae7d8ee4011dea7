#include "core/base/Numbers.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include "support/CaseName.h"

namespace korvane::testing {
namespace {

// The readers side by side: a text as settings and cells read it (ToDouble), as the track pages
// print a decimal (readDecimal), and as they print an amount (readAmount).
struct ReaderCase {
  // A nullopt in a column means that reader must refuse the text.
  std::string_view text;
  std::optional<double> number;
  std::optional<double> decimal;
  std::optional<double> amount;
};

class NumberReadersTest : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(NumberReadersTest, ReadEachItsOwnForm) {
  const ReaderCase& c = GetParam();
  EXPECT_EQ(ToDouble(c.text), c.number);
  EXPECT_EQ(readDecimal(c.text), c.decimal);
  EXPECT_EQ(readAmount(c.text), c.amount);
}

// Short name so the refusals in the table line up.
constexpr std::nullopt_t no = std::nullopt;

INSTANTIATE_TEST_SUITE_P(
    Texts, NumberReadersTest,
    ::testing::Values(ReaderCase{"30.51", 30.51, 30.51, 30.51}, ReaderCase{" 5 ", 5.0, 5.0, 5.0},
                      ReaderCase{"5.", 5.0, 5.0, 5.0}, ReaderCase{".90", 0.9, 0.9, 0.9},
                      ReaderCase{"-2.5", -2.5, -2.5, -2.5}, ReaderCase{"+3", 3.0, 3.0, 3.0},
                      ReaderCase{" -0.25 ", -0.25, -0.25, -0.25}, ReaderCase{"\t7\t", 7.0, no, no},
                      ReaderCase{"", no, no, no}, ReaderCase{".", no, no, no},
                      ReaderCase{"-", no, no, no}, ReaderCase{"+-5", no, no, no},
                      ReaderCase{"1e5", 1e5, no, no}, ReaderCase{"1.5E-02", 0.015, no, no},
                      ReaderCase{"2..40", no, no, no}, ReaderCase{"4.60.", no, no, no},
                      ReaderCase{"$5.40", no, no, no}, ReaderCase{"1,234.50", no, no, 1234.5},
                      ReaderCase{"1,2,3", no, no, 123.0}, ReaderCase{",5", no, no, no},
                      ReaderCase{"5,", no, no, no}, ReaderCase{"1.5,0", no, no, no},
                      ReaderCase{"3 0", no, no, no}, ReaderCase{"N/A", no, no, no},
                      ReaderCase{"5-2", no, no, no}, ReaderCase{"\xBD", no, no, no},
                      ReaderCase{"inf", no, no, no},
                      ReaderCase{"99999999999999999999999999999999999999999", 1e41, no, no},
                      ReaderCase{"1e999", no, no, no}),
    [](const ::testing::TestParamInfo<ReaderCase>& info) { return caseName(info.param.text); });

// 2.5 gives 2 and 3.5 gives 4, so halves go to the even neighbour. 101 lies outside 0..100 and is
// refused, not clamped.
TEST(NumberReaders, RoundedWholesHalvesToEvenAndStayInRange) {
  EXPECT_EQ(readRoundedWhole("12", 0, 100), 12);
  EXPECT_EQ(readRoundedWhole("2.5", 0, 100), 2);
  EXPECT_EQ(readRoundedWhole("3.5", 0, 100), 4);
  EXPECT_EQ(readRoundedWhole("101", 0, 100), std::nullopt);
  EXPECT_EQ(readRoundedWhole("x", 0, 100), std::nullopt);
}

// The whole text must be the number: blanks, a plus sign and a point are refused, while a leading
// minus is taken.
TEST(NumberReaders, WholeNumbersAreTheWholeTextAndNothingElse) {
  EXPECT_EQ(readWholeNumber("12"), 12);
  EXPECT_EQ(readWholeNumber("-7"), -7);
  EXPECT_EQ(readWholeNumber("999999"), 999999);
  EXPECT_EQ(readWholeNumber(" 12"), std::nullopt);
  EXPECT_EQ(readWholeNumber("+12"), std::nullopt);
  EXPECT_EQ(readWholeNumber("1.0"), std::nullopt);
  EXPECT_EQ(readWholeNumber(""), std::nullopt);
}

TEST(ToInteger16Test, RoundsHalvesToEvenAndRefusesWhatIsNotA16BitNumber) {
  const struct {
    const char* text;
    std::optional<int16_t> expected;
  } cases[] = {
      {"10", 10},
      {"7.5", 8},
      {"6.5", 6},
      {"2.6", 3},
      {"2.4", 2},
      {"-2.5", -2},
      {"-3.5", -4},
      {"-3", -3},
      {"0", 0},
      {"+12", 12},
      {" 42\t", 42},
      {".5", 0},
      {"1.5", 2},
      {"1E3", 1000},
      {"32767", 32767},
      {"-32768", -32768},
      {"32767.4", 32767},
      {"32767.5", std::nullopt},  // rounds to 32768
      {"-32768.5", -32768},       // the even neighbour is in range
      {"40000", std::nullopt},
      {"-40000", std::nullopt},
      {"1e400", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"abc", std::nullopt},
      {"12abc", std::nullopt},
      {"1 2", std::nullopt},
      {"1,5", std::nullopt},
      {"inf", std::nullopt},
      {"nan", std::nullopt},
      {".", std::nullopt},
      {"-", std::nullopt},
      {"1e", std::nullopt},
      {"0x10", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToInteger16(c.text), c.expected) << '"' << c.text << '"';
  }
}

TEST(ToDoubleTest, ReadsDecimalsWithAPointOnly) {
  EXPECT_EQ(ToDouble("2.5"), 2.5);
  EXPECT_EQ(ToDouble("-.034"), -0.034);
  EXPECT_EQ(ToDouble("1.5E-02"), 0.015);
  EXPECT_EQ(ToDouble(" 10 "), 10.0);
  EXPECT_EQ(ToDouble("5."), 5.0);
  // A comma is never read as a decimal point here.
  EXPECT_EQ(ToDouble("2,5"), std::nullopt);
  EXPECT_EQ(ToDouble("1e999"), std::nullopt);
  EXPECT_EQ(ToDouble(""), std::nullopt);
}

// Any whole number counts: zero is false in any spelling, such as "-0" or "000", and anything else
// is true, even a number past 64 bits. True and False match in any case, with blanks around them.
// FlagText writes true as -1.
TEST(ToFlagTest, AcceptsTruthTextsAndWholeNumbers) {
  const struct {
    const char* text;
    std::optional<bool> expected;
  } cases[] = {
      {"-1", true},
      {"0", false},
      {"True", true},
      {"FALSE", false},
      {"true", true},
      {" false ", false},
      {"1", true},
      {"2", true},
      {"-0", false},
      {"000", false},
      {"99999999999999999999", true},
      {"", std::nullopt},
      {"yes", std::nullopt},
      {"1.5", std::nullopt},
      {"-", std::nullopt},
      {"Tru", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToFlag(c.text), c.expected) << '"' << c.text << '"';
  }
  EXPECT_EQ(FlagText(true), "-1");
  EXPECT_EQ(FlagText(false), "0");
}

TEST(ShortestDecimalTest, WritesTheShortestTextThatReadsBack) {
  EXPECT_EQ(ShortestDecimal(10), "10");
  EXPECT_EQ(ShortestDecimal(2.5), "2.5");
  EXPECT_EQ(ShortestDecimal(0.1), "0.1");
  EXPECT_EQ(ShortestDecimal(-3), "-3");
  // The sign of negative zero is dropped.
  EXPECT_EQ(ShortestDecimal(-0.0), "0");
  EXPECT_EQ(ShortestDecimal(100), "100");
  EXPECT_EQ(ShortestDecimal(1e6), "1000000");
  for (double value : {0.1 + 0.2, 1.0 / 3.0, 12345.678, -0.000125, 1e300, 5e-324}) {
    EXPECT_EQ(ToDouble(ShortestDecimal(value)), value) << ShortestDecimal(value);
  }
}

struct FixedCase {
  double value;
  int decimals;
  int integerDigits;
  const char* expected;
};

TEST(StatsFormatTest, FixedDecimalsRoundHalvesAwayFromZero) {
  // integerDigits pads the whole part with zeros, so 9.5 gives "09.50", but never cuts it, so
  // 1234567.125 gives "1234567.13". -0.0004 rounds to zero and prints without a minus, while
  // -0.0625 keeps its minus.
  const FixedCase cases[] = {
      {4.5679, 3, 1, "4.568"},
      {0.0625, 3, 1, "0.063"},
      {-0.0625, 3, 1, "-0.063"},
      {0.0005, 3, 1, "0.001"},
      {-0.0004, 3, 1, "0.000"},
      {0.0, 3, 1, "0.000"},
      {30.456, 2, 2, "30.46"},
      {9.5, 2, 2, "09.50"},
      {99.999, 2, 2, "100.00"},
      {0.04, 1, 1, "0.0"},
      {12.25, 1, 1, "12.3"},
      {-1.5, 0, 1, "-2"},
      {1234567.125, 2, 1, "1234567.13"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatFixed(c.value, c.decimals, c.integerDigits), c.expected) << c.value;
  }
}

TEST(StatsFormatTest, NumberGroupsTheThousands) {
  // Rounding happens before grouping, so 999.999 carries into "1,000.00".
  const std::pair<double, const char*> cases[] = {
      {34, "34.00"},        {999.999, "1,000.00"},
      {1234.5, "1,234.50"}, {-1234567.125, "-1,234,567.13"},
      {-999.5, "-999.50"},  {0.004, "0.00"}};
  for (const auto& [value, expected] : cases) EXPECT_EQ(FormatNumber(value, 2), expected) << value;
  EXPECT_EQ(FormatNumber(1234567, 0), "1,234,567");
}

TEST(StatsFormatTest, UpToDecimalsDropsWhatCarriesNothing) {
  // Trailing zeros and a bare point are dropped, and so is a leading zero (0.5 gives ".5"), but
  // zero itself stays "0". At 0 decimals, 2.5 gives "3", so halves go away from zero.
  const std::pair<double, const char*> twoDecimals[] = {{3.456, "3.46"}, {3.4, "3.4"}, {3.0, "3"},
                                                        {3.999, "4"},    {0.5, ".5"},  {0.0, "0"}};
  for (const auto& [value, expected] : twoDecimals) EXPECT_EQ(FormatUpTo(value, 2), expected);
  const std::pair<double, const char*> whole[] = {{2.5, "3"}, {2.4, "2"}, {0.0, "0"}, {17, "17"}};
  for (const auto& [value, expected] : whole) EXPECT_EQ(FormatUpTo(value, 0), expected);
}

TEST(StatsFormatTest, RoundingWorksOnTheFifteenDigitDecimal) {
  // 4.56785 is stored just below the half; read as the database prints it, it is a half.
  EXPECT_DOUBLE_EQ(RoundHalfAway(4.56785, 4), 4.5679);
  EXPECT_EQ(FormatFixed(RoundHalfAway(4.56785, 4), 3), "4.568");
  // 32.5 is exact in binary, so this line checks the half rule itself rather than the 15-digit
  // reading.
  EXPECT_DOUBLE_EQ(RoundHalfAway(32.5, 0), 33);
}

TEST(StatsFormatTest, ShortestTextAndCellNumbers) {
  // At most 15 significant digits are printed. 0.143 * 100 is not exactly 14.3 in binary yet
  // prints as "14.3", and 3/7 * 100 is cut to the fifteen digits of "42.8571428571429".
  EXPECT_EQ(ShortestText15(0.143 * 100), "14.3");
  EXPECT_EQ(ShortestText15(3.0 / 7 * 100), "42.8571428571429");
  EXPECT_EQ(ShortestText15(12.5), "12.5");
  EXPECT_EQ(ShortestText15(0), "0");
  EXPECT_EQ(ToDouble("3.5"), 3.5);
  EXPECT_EQ(ToDouble(" -0.25 "), -0.25);
  EXPECT_FALSE(ToDouble(""));
  EXPECT_FALSE(ToDouble("N/A"));
  EXPECT_FALSE(ToDouble("5-2"));
}

TEST(CardNumbers, WholeNumbersRoundHalvesAwayFromZero) {
  const struct {
    double value;
    const char* text;
  } cases[] = {{12.5, "13"},
               {13.5, "14"},
               {-2.5, "-3"},
               {0.4, "0"},
               {-0.4, "0"},
               {99.49, "99"},
               {12.499999999999998, "13"},
               {100, "100"},
               {80.952, "81"},
               {0.5, "1"}};
  // 12.499999999999998 gives "13", which fits rounding to 15 significant digits first, where the
  // value reads as 12.5, and then rounding the half away from zero.
  for (const auto& c : cases) EXPECT_EQ(FormatWhole(c.value), c.text) << c.value;
  // Shortest text for a float, so 30.45f prints as "30.45" rather than the longer decimal of its
  // widened value.
  EXPECT_EQ(ShortestFloat(30.45f), "30.45");
  EXPECT_EQ(ShortestFloat(40.0f), "40");
  EXPECT_EQ(ShortestFloat(1e7f), "10000000");
}

TEST(CardNumbers, TwoDecimalsAsTheCLibraryRoundsThem) {
  // 30.125 is exact in binary, so the C library's rounding gives the even "30.12", while
  // FormatFixed rounds the same half away from zero to "30.13".
  EXPECT_EQ(FormatFixedBinary(30.125, 2), "30.12");
  EXPECT_EQ(FormatFixedBinary(30.135, 2), "30.14");
  EXPECT_EQ(FormatFixedBinary(31.4, 2), "31.40");
  EXPECT_EQ(FormatFixed(30.125, 2), "30.13");
}

}  // namespace
}  // namespace korvane::testing
