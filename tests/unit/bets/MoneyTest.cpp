/*
 * Tests Money's formatting and rounding. Punct is a moneypunct facet whose symbol, decimal point,
 * separator, grouping, negative sign and patterns are given by the test. withPunct installs it
 * over the classic locale, so CurrencyText can be checked against several conventions. The other
 * tests cover conversion to whole cents from doubles, floats, database Values and typed text, and
 * the plain and percentage texts built from them.
 */
#include <gtest/gtest.h>

#include <locale>

#include "core/bets/Money.h"

namespace korvane::testing {
namespace {

// A locale's currency conventions, as a system locale would give them.
class Punct : public std::moneypunct<char, false> {
 public:
  Punct(std::string symbol, char point, char separator, std::string grouping, std::string negative,
        pattern pos, pattern neg)
      : symbol_(std::move(symbol)),
        point_(point),
        separator_(separator),
        grouping_(std::move(grouping)),
        negative_(std::move(negative)),
        pos_(pos),
        neg_(neg) {}

 protected:
  char do_decimal_point() const override { return point_; }
  char do_thousands_sep() const override { return separator_; }
  std::string do_grouping() const override { return grouping_; }
  std::string do_curr_symbol() const override { return symbol_; }
  // An empty positive sign means positive amounts show no sign.
  std::string do_positive_sign() const override { return ""; }
  std::string do_negative_sign() const override { return negative_; }
  // Two fractional digits, so a value of 5 cents prints as 0.05.
  int do_frac_digits() const override { return 2; }
  pattern do_pos_format() const override { return pos_; }
  pattern do_neg_format() const override { return neg_; }

 private:
  std::string symbol_;
  char point_;
  char separator_;
  std::string grouping_;
  std::string negative_;
  pattern pos_;
  pattern neg_;
};

using mb = std::money_base;
// The sign comes first, then the symbol right against the value, as in -$2.00. kSymbolLast puts a
// space and the symbol after the value, as in -1.234,50 €.
constexpr mb::pattern kSymbolFirst = {{mb::sign, mb::symbol, mb::value, mb::none}};
constexpr mb::pattern kSymbolLast = {{mb::sign, mb::value, mb::space, mb::symbol}};

// The facet is created with the default reference count of 0, so the locale takes ownership and
// deletes it.
std::locale withPunct(Punct* punct) {
  return std::locale(std::locale::classic(), punct);
}

TEST(MoneyTest, CurrencyTextFollowsTheLocalesForm) {
  // A grouping of "\3" puts a separator after every three digits, counted from the decimal point.
  const std::locale us = withPunct(new Punct("$", '.', ',', "\3", "-", kSymbolFirst, kSymbolFirst));
  const std::locale euro =
      withPunct(new Punct("\u20ac", ',', '.', "\3", "-", kSymbolLast, kSymbolLast));
  // With a two-character negative sign, the first character takes the sign position and the second
  // follows the whole amount, giving ($2.00).
  const std::locale brackets =
      withPunct(new Punct("$", '.', ',', "\3", "()", kSymbolFirst, kSymbolFirst));
  struct Case {
    Cents cents;
    const std::locale& locale;
    const char* shown;
  };
  const Case cases[] = {
      {-200, us, "-$2.00"},
      {123450, us, "$1,234.50"},
      {123456789, us, "$1,234,567.89"},
      {5, us, "$0.05"},
      {-123450, euro, "-1.234,50 \u20ac"},
      {99, euro, "0,99 \u20ac"},
      {-200, brackets, "($2.00)"},
      // The C locale has no currency sign of its own: the dollar, no grouping.
      {-200, std::locale::classic(), "-$2.00"},
      {210000, std::locale::classic(), "$2100.00"},
  };
  // For example, 123456789 cents in the us locale is shown as $1,234,567.89.
  for (const Case& c : cases) EXPECT_EQ(CurrencyText(c.cents, c.locale), c.shown) << c.cents;
}

TEST(MoneyTest, AmountsRoundToTheNearestCentHalvesAwayFromZero) {
  EXPECT_EQ(toCents(2.1), 210);
  EXPECT_EQ(toCents(1.005), 101);  // stored a hair below the half
  // Halves round away from zero: -234.5 cents becomes -235.
  EXPECT_EQ(toCents(-2.345), -235);
  EXPECT_EQ(toCents(12.4f), 1240);  // a single-precision return as the old files hold them
  // A whole-number Value counts as dollars and text is parsed as an amount. An empty Value counts
  // as 0.
  EXPECT_EQ(centsOf(Value(std::int64_t{7})), 700);
  EXPECT_EQ(centsOf(Value(std::string("12.40"))), 1240);
  EXPECT_EQ(centsOf(Value()), 0);
  // Unlike AmountWonValid, parsing trims surrounding spaces.
  EXPECT_EQ(parseAmount(" 12.4 "), 1240);
  EXPECT_EQ(parseAmount("1.2.3"), std::nullopt);
  EXPECT_EQ(parseAmount(""), std::nullopt);
  // Trailing zeros and a bare point are dropped: 1960 cents is "19.6" and 210000 cents is "2100".
  EXPECT_EQ(PlainAmount(1960), "19.6");
  EXPECT_EQ(PlainAmount(210000), "2100");
  EXPECT_EQ(TwoDecimals(-200), "-2.00");
  // Percentages keep one decimal: -0.125 is -12.5% and 1/3 is 33.3%.
  EXPECT_EQ(PercentText(-0.125), "-12.5%");
  EXPECT_EQ(PercentText(1.0 / 3.0), "33.3%");
}

}  // namespace
}  // namespace korvane::testing
