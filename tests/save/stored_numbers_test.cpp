// Arithmetic on stored numbers never overflows, whatever a file holds.
#include "save/stored_numbers.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "care/feeding_rules.h"

namespace {

// Pins down the helpers that do sums on numbers from a save file: adding stops at the ends of int,
// time differences are absolute and given as double, and a feeding at full counts leaves them
// full.
TEST(StoredNumbers, AddingSaturatesAtTheEndsOfTheRange) {
  struct Case {
    int value, step, sum;
  };
  for (const Case c : {Case{0, 1, 1}, Case{-5, 3, -2}, Case{INT_MAX - 1, 1, INT_MAX}, Case{INT_MAX, 1, INT_MAX},
                       Case{INT_MAX, INT_MAX, INT_MAX}, Case{INT_MIN, -1, INT_MIN}, Case{INT_MIN, 1, INT_MIN + 1}}) {
    EXPECT_EQ(save::saturatingAdd(c.value, c.step), c.sum) << c.value << " + " << c.step;
  }
}

TEST(StoredNumbers, SecondsBetweenTwoReadingsNeverOverflow) {
  EXPECT_EQ(save::secondsBetween(1'700'007'200, 1'700'000'000), 7200.0);
  EXPECT_EQ(save::secondsBetween(1'700'000'000, 1'700'007'200), 7200.0) << "a clock set back counts as well";
  EXPECT_EQ(save::secondsBetween(1'700'000'000, -9'200'000'000'000'000'000), 9'200'000'001'700'000'000.0);
  // The true difference is 2^64 - 1, about twice what a signed 64-bit integer can hold, so
  // subtracting the two before converting to double would overflow. The expected literal itself
  // rounds to 2^64 as a double.
  EXPECT_EQ(save::secondsBetween(INT64_MAX, INT64_MIN), 18446744073709551615.0);
  EXPECT_EQ(save::secondsBetween(INT64_MIN, INT64_MAX), 18446744073709551615.0);
}

// A meal at the largest counts keeps them there instead of wrapping.
TEST(StoredNumbers, FeedingAtTheLargestCountsKeepsThem) {
  for (const int hunger : {0, 5, 6}) {
    SCOPED_TRACE(hunger);
    const care::FeedingOutcome out =
        care::feedingOutcome(care::Food::Pizza, {hunger, 3, INT_MAX, INT_MAX});
    EXPECT_EQ(out.after.pizzaCount, INT_MAX);
    EXPECT_EQ(out.after.sick, INT_MAX);
  }
}

}  // namespace
