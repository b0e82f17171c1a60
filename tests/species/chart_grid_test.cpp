// Every species drawn as the chart will draw it: built with newSpeciesSprite,
// playing "walking", at its scaleBySpecies. The grid is also written to the
// build folder as species-chart-grid.png for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "save/save.h"
#include "species/catalogue.h"
#include "species/lookups.h"
#include "species/sheet_registry.h"
#include "species/species_keys.h"
#include "species/sprite_builders.h"
#include "tests/support/harness.h"

namespace {

class SpeciesChartGrid : public test::HarnessTest {
 protected:
  void SetUp() override {
    save::loadStores(documents());
    species::loadSheetModulesFrom(engine::platform::assetDirectory());
    species::buildCatalogueForPetScreen();
  }
  void TearDown() override { save::resetStores(); }
};

TEST_F(SpeciesChartGrid, EverySpeciesWalksInsideItsCellWithItsOwnPicture) {
  constexpr int kColumns = 7;
  constexpr float kCell = 640.0f / kColumns;  // 9 rows of ~91 units fill the height
  // Shrink every sprite by one common factor so the largest fits a cell; the
  // ratios between species stay those of scaleBySpecies.
  const auto& scales = species::catalogue().scaleBySpecies;
  std::vector<std::shared_ptr<engine::Sprite>> sprites;
  float largest = 0;
  for (std::string_view key : species::kKnownSpeciesOrder) {
    auto it = scales.find(key);
    ASSERT_NE(it, scales.end()) << key;
    auto sprite = species::newSpeciesSprite(key, 0, 0, static_cast<float>(it->second), static_cast<float>(it->second));
    sprite->setSequence("walking");
    sprite->play();
    largest = std::max({largest, sprite->contentWidth(), sprite->contentHeight()});
    sprites.push_back(sprite);
  }
  const float fit = (kCell - 6) / largest;
  engine::display::newRect(nullptr, 320, 576, 640, 1152)->setFillColor(0.2f, 0.22f, 0.28f);
  for (std::size_t i = 0; i < sprites.size(); ++i) {
    const int col = static_cast<int>(i) % kColumns, row = static_cast<int>(i) / kColumns;
    auto& s = sprites[i];
    s->toFront();
    s->x = kCell * (col + 0.5f);
    s->y = 120 + kCell * (row + 0.5f);
    s->scale(fit, fit);
  }
  advanceMs(600);  // every walk shows its second frame

  const auto picture = this->picture();
  ASSERT_FALSE(picture.empty());
  for (std::size_t i = 0; i < sprites.size(); ++i) {
    const std::string key{species::kKnownSpeciesOrder[i]};
    const auto& s = sprites[i];
    SCOPED_TRACE(key);
    ASSERT_TRUE(s->sheet()->loaded()) << "drawn as a placeholder";
    EXPECT_EQ(s->sequence(), "walking");
    // The shown frame (trim included) stays inside the sprite's own cell.
    const int col = static_cast<int>(i) % kColumns, row = static_cast<int>(i) / kColumns;
    const engine::Bounds cell{kCell * col, 120 + kCell * row, kCell * (col + 1), 120 + kCell * (row + 1)};
    const engine::Bounds b = s->contentBounds();
    EXPECT_GE(b.xMin, cell.xMin - 0.5f);
    EXPECT_LE(b.xMax, cell.xMax + 0.5f);
    EXPECT_GE(b.yMin, cell.yMin - 0.5f);
    EXPECT_LE(b.yMax, cell.yMax + 0.5f);
    // Something of the creature is drawn at its cell's centre region: the
    // picture is not blank where the sprite stands.
    int opaque = 0;
    for (int y = static_cast<int>(b.yMin); y < static_cast<int>(b.yMax); y += 2)
      for (int x = static_cast<int>(b.xMin); x < static_cast<int>(b.xMax); x += 2) {
        const auto c = picture.at(x, y);
        if (std::fabs(c.r - 0.2f) + std::fabs(c.g - 0.22f) + std::fabs(c.b - 0.28f) > 0.1f) ++opaque;
      }
    EXPECT_GT(opaque, 10);
  }
  screenshot(std::filesystem::path(VOXA_DEFAULT_ASSET_DIR).parent_path() / "species-chart-grid.png");
}

}  // namespace
