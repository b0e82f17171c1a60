// Key tables and typed readers: a save file may hold any JSON at any key,
// and a reader takes its default rather than throwing or misreading.
#include "save/typed_readers.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>

#include "tests/save/save_fixture.h"

namespace {

using namespace savetest;
using nlohmann::json;

// Raw JSON values go into the three stores through their setters and come back through the typed
// readers, which must refuse a wrong type, clamp a number out of range and leave the stored value
// alone. A default that differs from the expected reading, such as -1, tells a refused value from
// one that was read. The key tables link the two sides: a slot from 1 to 16 gives the key or index
// to use, and slot 1 has no number in its key. This first test needs no loaded store, as it looks
// only at those tables.
TEST(SlotKeys, FollowTheNamingRuleForAllSixteenSlots) {
  EXPECT_EQ(save::speciesKeys[1], "zindle");
  EXPECT_EQ(save::speciesKeys[2], "zindle2");
  EXPECT_EQ(save::expKeys[1], "EXP");
  EXPECT_EQ(save::pizzaCountKeys[16], "numPizza16");
  EXPECT_EQ(save::sickKeys[10], "sick10");
  // The indexes leave gaps, so no single offset gives them: slots 1 to 3 use 24 to 26, slot 4 uses
  // 30, and slots 5 to 16 use 41 to 52. A change here would make existing saves read another entry
  // as health.
  const std::vector<int> health{24, 25, 26, 30, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52};
  for (int slot = 1; slot <= 16; ++slot) EXPECT_EQ(save::healthIndexBySlot[slot], health[slot - 1]);
  // Slots count from 1, so a loop that starts at 0 fails at once instead of reading some other
  // key.
  EXPECT_THROW(save::levelKeys[0], std::out_of_range);
  EXPECT_THROW(save::levelKeys[17], std::out_of_range);
  EXPECT_THROW(save::healthIndexBySlot[0], std::out_of_range);
}

class TypedReadersTest : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    // Has to follow the base SetUp, which resets the stores. The folder is still empty, so the
    // load fills them with defaults that tests can then overwrite.
    load();
  }
};

TEST_F(TypedReadersTest, NumbersTakeTheirDefaultWhenTheStoredValueIsNoNumber) {
  struct Case {
    json stored;
    int expected;  // with default -1
  };
  // Fractions are cut towards zero, so -5.7 gives -5 and not -6. Booleans and null are no numbers
  // here: true gives the default, not 1. NaN has no nearer end and takes the default too, while
  // the infinities clamp.
  const std::vector<Case> cases{
      {7, 7},          {-2, -2},         {5.7, 5},          {-5.7, -5},
      {"5", -1},       {true, -1},       {false, -1},       {nullptr, -1},
      {json::array({3}), -1},            {json{{"n", 3}}, -1},
      {std::nan(""), -1},
      // Beyond int's range: the nearer end, however the number is stored.
      {1e30, INT_MAX}, {4294967296LL, INT_MAX}, {18446744073709551615ULL, INT_MAX},
      {-1e30, INT_MIN}, {-4294967296LL, INT_MIN}, {2147483647.9, INT_MAX}, {-2147483648.9, INT_MIN},
      {std::numeric_limits<double>::infinity(), INT_MAX}, {-std::numeric_limits<double>::infinity(), INT_MIN},
  };
  // The same value goes through all three stores, so their readers cannot drift apart. A plain cut
  // to 32 bits would turn 4294967296 into 0, not INT_MAX.
  for (const Case& c : cases) {
    save::setSaveArray("level", c.stored);
    EXPECT_EQ(save::slotInt("level", -1), c.expected) << c.stored.dump();
    save::setNewNewSaveArray(23, c.stored);
    EXPECT_EQ(save::generalInt(23, -1), c.expected) << c.stored.dump();
    save::setNewSaveArray(22, c.stored);
    EXPECT_EQ(save::miscInt(22, -1), c.expected) << c.stored.dump();
  }
  // The 32-bit reader gave INT_MAX for this same number in the loop above; here it must come back
  // unchanged.
  save::setNewNewSaveArray(23, 4294967296LL);
  EXPECT_EQ(save::generalInt64(23, -1), 4294967296LL) << "suspend times need 64 bits";
  // The 64-bit reader's own ends.
  for (const auto& [stored, read] : {std::pair{json(1e30), INT64_MAX}, std::pair{json(-1e30), INT64_MIN},
                                     std::pair{json(18446744073709551615ULL), INT64_MAX},
                                     std::pair{json(9223372036854775808.0), INT64_MAX},
                                     std::pair{json(-9223372036854775808.0), INT64_MIN},
                                     std::pair{json(std::nan("")), std::int64_t{-1}}}) {
    // The case 9223372036854775808.0 is 2^63, one above INT64_MAX. INT64_MAX itself rounds up to
    // that double, so a reader that only tests for "greater than" would let it through to a cast
    // that is undefined.
    save::setNewNewSaveArray(23, stored);
    EXPECT_EQ(save::generalInt64(23, -1), read) << stored.dump();
  }
}

// The care values of the current slot read as the nearer end of int's range
// when the file holds a larger number; the same number stored as text is
// still a wrong value.
TEST_F(TypedReadersTest, CareValuesBeyondTheRangeReadAsItsNearerEnd) {
  struct Case {
    json stored;
    int read;
  };
  // 2147483648 is one above INT_MAX and gets clamped, while -2147483648 is INT_MIN itself and
  // comes back exact.
  const std::vector<Case> cases{
      {2147483648LL, INT_MAX}, {1e15, INT_MAX}, {1e308, INT_MAX}, {-2147483648LL, INT_MIN}, {-1e308, INT_MIN},
      {"1e15", -1},            {"2147483648", -1},
  };
  // currentSlotInt picks its key by this entry, so it must name the same slot as the index 4 used
  // below.
  save::setSaveArray("save", 4);
  for (const save::SlotKeyTable* keys : {&save::levelKeys, &save::hungerKeys, &save::happinessKeys}) {
    for (const Case& c : cases) {
      save::setSaveArray((*keys)[4], c.stored);
      EXPECT_EQ(save::currentSlotInt(*keys, -1), c.read) << (*keys)[4] << " = " << c.stored.dump();
      EXPECT_EQ(save::getSaveArray((*keys)[4]), c.stored) << "the read rewrites nothing";
    }
  }
}

TEST_F(TypedReadersTest, TextsAndFlagsAreNeverConvertedFromOtherTypes) {
  save::setSaveArray("bgColor", 3);
  EXPECT_EQ(save::slotString("bgColor", "nothing"), "nothing");
  save::setSaveArray("bgColor", "colorBackgrounds/red.png");
  EXPECT_EQ(save::slotString("bgColor", "nothing"), "colorBackgrounds/red.png");

  // A loose conversion would take 1 and the text "true" as true. The plain false is there to show
  // that a real flag reads the same way.
  for (const json& notTrue : {json(1), json("true"), json(nullptr), json(false)}) {
    save::setSaveArray("sound", notTrue);
    EXPECT_FALSE(save::slotBool("sound", false)) << notTrue.dump();
    save::setNewSaveArray(1, notTrue);
    EXPECT_FALSE(save::miscIsTrue(1)) << notTrue.dump();
    save::setNewNewSaveArray(20, notTrue);
    EXPECT_FALSE(save::generalIsTrue(20)) << notTrue.dump();
  }
  // The default is false, so a true result can only come from the stored value.
  save::setSaveArray("sound", true);
  EXPECT_TRUE(save::slotBool("sound", false));
  save::setNewSaveArray(1, true);
  EXPECT_TRUE(save::miscIsTrue(1));
}

TEST_F(TypedReadersTest, TheCurrentSlotIsAlwaysOneToSixteen) {
  struct Case {
    json stored;
    int slot;
  };
  // A slot out of range falls back to 1 and is not clamped: 17 gives 1, not 16. The whole number
  // 2.0 still counts as 2. The result can therefore index the key tables, which throw for 0 and
  // 17.
  for (const Case& c : std::vector<Case>{{3, 3}, {16, 16}, {2.0, 2}, {0, 1}, {17, 1}, {-4, 1},
                                         {"2", 1}, {nullptr, 1}, {true, 1}}) {
    save::setSaveArray("save", c.stored);
    EXPECT_EQ(save::currentSlot(), c.slot) << c.stored.dump();
  }
}

TEST_F(TypedReadersTest, TheCurrentSlotsValuesAreReadThroughItsKeys) {
  save::setSaveArray("save", 7);
  save::setSaveArray("zindle7", "furlin");
  save::setSaveArray("level7", 12);
  EXPECT_EQ(save::currentSpecies(), "furlin");
  EXPECT_EQ(save::currentSlotInt(save::levelKeys, 0), 12);
  // The 0 comes from the store, since the reader's own default here is -1.
  EXPECT_EQ(save::currentSlotInt(save::hungerKeys, -1), 0) << "a slot-7 default from the migration";

  // A number is not turned into its text, so 42 does not become a species called "42".
  save::setSaveArray("zindle7", 42);
  EXPECT_EQ(save::currentSpecies(), "") << "no text is no species, and not the empty slot";
  save::setSaveArray("zindle7", nullptr);
  EXPECT_EQ(save::currentSpecies(), "");
}

TEST_F(TypedReadersTest, StoredHealthReadsFullUntilANumberIsStored) {
  // Any value that is no number counts as unset and reads as the full 170.
  for (const json& unset : {json(false), json(nullptr), json("x"), json::array()}) {
    save::setNewSaveArray(save::healthIndexBySlot[3], unset);
    EXPECT_EQ(save::storedHealth(3), 170) << unset.dump();
  }
  // Zero is a real number and must not be mistaken for unset, or a fully drained pet would read as
  // full again.
  save::setNewSaveArray(save::healthIndexBySlot[3], 0);
  EXPECT_EQ(save::storedHealth(3), 0);
  save::setNewSaveArray(save::healthIndexBySlot[16], 88);
  EXPECT_EQ(save::storedHealth(16), 88);
  // Ties the table to the store: slot 16 lands at index 52.
  EXPECT_EQ(save::getNewSaveArray(52), 88);
  // A drained bar keeps its fraction; a number outside the bar reads as its end.
  for (const auto& [stored, read] : {std::pair{json(12.375), 12.375}, std::pair{json(169.875), 169.875},
                                     std::pair{json(-3), 0.0}, std::pair{json(1e300), 170.0}}) {
    // Clamping works on the double, so 12.375 keeps its fraction, -3 reads as 0 and 1e300 as 170.
    save::setNewSaveArray(save::healthIndexBySlot[3], stored);
    EXPECT_DOUBLE_EQ(save::storedHealth(3), read) << stored.dump();
    // Index 26 is slot 3's entry, read raw: it still holds -3 or 1e300 after the clamped reading.
    EXPECT_EQ(save::getNewSaveArray(26), stored);  // the read rewrites nothing
  }
}

}  // namespace
