#include "core/app/SettingsText.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace korvane {
namespace {

// Halves go to the even neighbour: 7.5 gives 8 and 6.5 gives 6. So 32767.5 rounds to 32768, which
// is out of range, while -32768.5 rounds to -32768, which fits.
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
  // The quoted text names the failing case, and the quotes make the blank and whitespace cases
  // visible.
  for (const auto& c : cases) {
    EXPECT_EQ(ToInteger16(c.text), c.expected) << '"' << c.text << '"';
  }
}

// Surrounding spaces and a trailing point are accepted; a decimal comma, and an exponent beyond
// the range of double, are refused.
TEST(ToDoubleTest, ReadsDecimalsWithAPointOnly) {
  EXPECT_EQ(ToDouble("2.5"), 2.5);
  EXPECT_EQ(ToDouble("-.034"), -0.034);
  EXPECT_EQ(ToDouble("1.5E-02"), 0.015);
  EXPECT_EQ(ToDouble(" 10 "), 10.0);
  EXPECT_EQ(ToDouble("5."), 5.0);
  EXPECT_EQ(ToDouble("2,5"), std::nullopt);
  EXPECT_EQ(ToDouble("1e999"), std::nullopt);
  EXPECT_EQ(ToDouble(""), std::nullopt);
}

// Any nonzero whole number is true, even twenty nines, which are too large for 64 bits; a signed
// zero or leading zeros still read as false, and a fraction is refused.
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
  // True is written as -1, which ToFlag reads back as true.
  EXPECT_EQ(FlagText(true), "-1");
  EXPECT_EQ(FlagText(false), "0");
}

// Negative zero is written "0", and 1e6 is written in full rather than with an exponent.
TEST(ShortestDecimalTest, WritesTheShortestTextThatReadsBack) {
  EXPECT_EQ(ShortestDecimal(10), "10");
  EXPECT_EQ(ShortestDecimal(2.5), "2.5");
  EXPECT_EQ(ShortestDecimal(0.1), "0.1");
  EXPECT_EQ(ShortestDecimal(-3), "-3");
  EXPECT_EQ(ShortestDecimal(-0.0), "0");
  EXPECT_EQ(ShortestDecimal(100), "100");
  EXPECT_EQ(ShortestDecimal(1e6), "1000000");
  // A round trip on values whose shortest text is long or extreme, down to the smallest denormal,
  // 5e-324.
  for (double value : {0.1 + 0.2, 1.0 / 3.0, 12345.678, -0.000125, 1e300, 5e-324}) {
    EXPECT_EQ(ToDouble(ShortestDecimal(value)), value) << ShortestDecimal(value);
  }
}

}  // namespace
}  // namespace korvane
