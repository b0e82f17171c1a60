// The battles' pictures exist at the sizes the battle screens draw them at.
#include <gtest/gtest.h>

#include <string>

#include "tests/assets/asset_paths.h"
#include "tests/assets/png_reader.h"

namespace assets_test {
namespace {

// Each row is one file with its exact pixel size; the ready and count pictures share one size, 757
// x 423.
TEST(BattleAssets, EveryBattlePictureHasItsSize) {
  const struct {
    const char* path;
    int width, height;
  } pictures[] = {
      {"MISCimages/ready.png", 757, 423},     {"MISCimages/count.png", 757, 423},
      {"MISCimages/healthBar.png", 480, 92},  {"MISCimages/energyBall.png", 144, 144},
      {"MISCimages/zindleAttack.png", 150, 112}, {"MISCimages/youLose.png", 802, 102},
  };
  for (const auto& p : pictures) {
    const auto size = pngSize(assetPath(p.path));
    // Stops at the first missing file, since the lines below dereference the size.
    ASSERT_TRUE(size) << p.path << " is missing or not a PNG";
    EXPECT_EQ(size->first, p.width) << p.path;
    EXPECT_EQ(size->second, p.height) << p.path;
  }
}

}  // namespace
}  // namespace assets_test
