// The shake phase's reveal: "POWER" and the power number under it, read off
// the rendered frame, never touch, whatever the number's width.
#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/display/text.h"
#include "tests/battle/offline_fixture.h"

namespace battletest {
namespace {

// The rows (screen y) on which a picture differs from another in a band of
// columns around the screen's middle: the ink of the one object shown in
// `with` and hidden in `without`.
struct Rows {
  int first = 0, last = -1;
  bool empty() const { return last < first; }
};

Rows inkRows(const engine::headless::Picture& with, const engine::headless::Picture& without) {
  Rows rows{with.height, -1};
  for (int y = 0; y < with.height; ++y)
    for (int x = 160; x < 480; ++x) {
      const auto a = with.at(x, y), b = without.at(x, y);
      if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 0.1f) continue;
      rows.first = std::min(rows.first, y);
      rows.last = std::max(rows.last, y);
      break;
    }
  return rows;
}

class PowerTexts : public OfflineBattleTest {};

TEST_F(PowerTexts, ThePowerLabelAndItsNumberNeverOverlap) {
  const struct {
    int shakes;  // three counted samples each
    int power;
  } cases[] = {{0, 10}, {3, 40}, {6, 100}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.power);
    presetTips();
    build({.species = "embrik", .level = 12});
    ASSERT_TRUE(tap(pet::build().battleButtonTouch));
    advanceMs(200);
    ASSERT_TRUE(tap(findByName("BATTLE")));
    ASSERT_TRUE(untilCount());
    shakes(c.shakes);
    auto label = std::dynamic_pointer_cast<engine::Text>(findByName("powerText"));
    auto number = std::dynamic_pointer_cast<engine::Text>(findByName("powerNumber"));
    ASSERT_TRUE(label && number);
    ASSERT_TRUE(advanceUntil([&] { return label->x == 320.f && number->x == 320.f; }, 30 * 10));
    ASSERT_EQ(number->text(), std::to_string(c.power));

    label->isVisible = number->isVisible = false;
    const auto neither = picture();
    label->isVisible = true;
    const auto labelOnly = picture();
    label->isVisible = false;
    number->isVisible = true;
    const auto numberOnly = picture();
    label->isVisible = true;
    ASSERT_FALSE(neither.empty());

    // Turned a quarter, each text runs down the screen: the label above.
    const Rows labelInk = inkRows(labelOnly, neither), numberInk = inkRows(numberOnly, neither);
    ASSERT_FALSE(labelInk.empty());
    ASSERT_FALSE(numberInk.empty());
    EXPECT_LT(labelInk.last + 8, numberInk.first)
        << "POWER ends on row " << labelInk.last << ", " << c.power << " begins on row " << numberInk.first;
    // Each text keeps its place: its ink centred where the phase puts it.
    auto middle = [](const engine::ObjectPtr& o) {
      const auto b = o->contentBounds();
      return (b.yMin + b.yMax) / 2;
    };
    EXPECT_NEAR((labelInk.first + labelInk.last) / 2.0, middle(label), 8);
    EXPECT_NEAR((numberInk.first + numberInk.last) / 2.0, middle(number), 8);
    // The texts keep the sizes they are given where those fit; a wider
    // number takes a little off both.
    if (c.power < 100) {
      EXPECT_EQ(label->fontSize(), 80);
      EXPECT_EQ(number->fontSize(), 130);
    } else {
      EXPECT_GE(label->fontSize(), 64);
      EXPECT_GE(number->fontSize(), 104);
    }

    battle::dropBattle();
    pet::teardownGameScreen();
  }
}

}  // namespace
}  // namespace battletest
