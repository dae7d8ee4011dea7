/*
 * Checks GenericSortItem::less against a table of pairs: numeric texts are ordered by value, other
 * texts without regard to case, and an empty text before any other.
 */
#include <gtest/gtest.h>

#include "ui/GenericSortItem.h"

namespace korvane::testing {
namespace {

TEST(GenericSortItem, NumbersByValueTextsWithoutCaseEmptyFirst) {
  struct Case {
    const char* a;
    const char* b;
    bool less;
  };
  // Equal pairs such as "30.50"/"30.5" and "Evenly"/"evenly" expect false, so less must be strict.
  const Case cases[] = {
      {"9", "10", true},
      {"10", "9", false},
      {"-1", "0", true},
      {"30.50", "30.5", false},
      {"2.5", "10", true},
      {"apple", "Banana", true},
      {"banana", "Apple", false},
      {"Evenly", "evenly", false},
      {"", "0", true},
      {"0", "", false},
      {"100", "Bumped", true},
      {"Bumped", "100", false},
      {"", "", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GenericSortItem::less(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), c.less)
        << "'" << c.a << "' < '" << c.b << "'";
}

}  // namespace
}  // namespace korvane::testing
