// The evenly divided sheets: each picture can be cut into its frames the way
// the engine cuts it, each frame holds a drawing that stays clear of its
// neighbours, and the poses agree with the sequences given as frame numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "species/data/sheet_layouts.h"
#include "tests/assets/asset_paths.h"
#include "tests/assets/png_reader.h"

namespace assets_test {
namespace {

// One evenly divided sheet: the size of a frame, the number of frames and the size of the whole
// picture. One record can serve several pictures, as a species and its umb- variant share a
// layout.
struct ExpectedGrid {
  std::string_view record;
  // The frame's size is fractional on purpose: halovant's 1558 pixels over 6 frames give about
  // 259.67 each, and lycandor's 1074 over 4 give 268.5.
  double width, height;
  int frames, imageWidth, imageHeight;
  std::vector<std::string_view> pictures;  // the files cut by this record
};

// The layouts as the game's tables give them.
const std::vector<ExpectedGrid>& expectedGrids() {
  // Apple is the one sheet laid out as a row, 4 frames of 150 making 600 across. The others are a
  // single column, where the frame's height times the number of frames gives the picture's height,
  // as in embrik's 206 * 13 = 2678.
  static const std::vector<ExpectedGrid> table = {
      {"appleSpriteOptions", 150, 168, 4, 600, 168, {"food/appleSprite.png"}},
      {"pizzaSpriteOptions", 120, 114, 4, 120, 456, {"food/pizzaSprite.png"}},
      {"poopSpriteOptions", 168, 208, 2, 168, 416, {"imageSheets/poopSprite.png"}},
      {"eggSpriteOptions",
       330,
       276,
       7,
       330,
       1932,
       {"imageSheets/nibboEggSprite.png", "imageSheets/jellopEggSprite.png", "imageSheets/driftleEggSprite.png",
        "imageSheets/blobbitEggSprite.png", "imageSheets/umbnibboEggSprite.png"}},
      {"seedleEggSpriteOptions", 330, 280, 7, 330, 1960, {"imageSheets/seedleEggSprite.png"}},
      {"nibboSpriteOptions",
       232,
       232,
       12,
       232,
       2784,
       {"imageSheets/nibboSprite.png", "imageSheets/umbnibboSprite.png"}},
      {"jellopSpriteOptions", 186, 180, 13, 186, 2340, {"imageSheets/jellopSprite.png"}},
      {"driftleSpriteOptions", 222, 216, 13, 222, 2808, {"imageSheets/driftleSprite.png"}},
      {"blobbitSpriteOptions", 336, 240, 13, 336, 3120, {"imageSheets/blobbitSprite.png"}},
      {"seedleSpriteOptions", 274, 229, 11, 274, 2519, {"imageSheets/seedleSprite.png"}},
      {"bubletSpriteOptions",
       276,
       318,
       13,
       276,
       4134,
       {"imageSheets/bubletSprite.png", "imageSheets/umbubletSprite.png"}},
      {"cornipSpriteOptions", 245, 268, 14, 245, 3752, {"imageSheets/cornipSprite.png"}},
      {"fluffinSpriteOptions", 288, 276, 13, 288, 3588, {"imageSheets/fluffinSprite.png"}},
      {"doughletSpriteOptions", 360, 270, 14, 360, 3780, {"imageSheets/doughletSprite.png"}},
      {"sproutikSpriteOptions", 323, 370, 11, 323, 4070, {"imageSheets/sproutikSprite.png"}},
      {"embrikSpriteOptions",
       180,
       206,
       13,
       180,
       2678,
       {"imageSheets/embrikSprite.png", "imageSheets/umbrikSprite.png"}},
      {"beetlixSpriteOptions", 336, 336, 14, 336, 4704, {"imageSheets/beetlixSprite.png"}},
      {"wingpupSpriteOptions", 336, 282, 14, 336, 3948, {"imageSheets/wingpupSprite.png"}},
      {"furlinSpriteOptions", 390, 418, 14, 390, 5852, {"imageSheets/furlinSprite.png"}},
      {"plumetteSpriteOptions", 379, 487, 11, 379, 5357, {"imageSheets/plumetteSprite.png"}},
      {"frondiSpriteOptions", 421, 362, 11, 421, 3982, {"imageSheets/frondiSprite.png"}},
      {"halovantSpriteOptions", 276, 1558.0 / 6, 6, 276, 1558, {"imageSheets/halovantSprite.png"}},
      {"lycandorSpriteOptions", 272, 268.5, 4, 272, 1074, {"imageSheets/lycandorSprite.png"}},
  };
  return table;
}

TEST(GridSheets, DataMatchesTheLayoutTable) {
  // Equal counts, together with finding each expected record below, mean that the game's table
  // holds no record unknown to this one.
  ASSERT_EQ(species::data::gridLayouts().size(), expectedGrids().size());
  for (const ExpectedGrid& e : expectedGrids()) {
    const auto* g = species::data::findGridLayout(e.record);
    ASSERT_NE(g, nullptr) << e.record;
    EXPECT_DOUBLE_EQ(g->width, e.width) << e.record;
    // Halovant's height is the result of a division, so it is compared with a tolerance for
    // rounding and not bit for bit.
    EXPECT_DOUBLE_EQ(g->height, e.height) << e.record;
    EXPECT_EQ(g->numFrames, e.frames) << e.record;
    EXPECT_EQ(g->contentHeight, e.imageHeight) << e.record;
    // The apple and pizza records carry no content width.
    const bool food = e.record == "appleSpriteOptions" || e.record == "pizzaSpriteOptions";
    EXPECT_EQ(g->contentWidth, food ? 0 : e.imageWidth) << e.record;
    EXPECT_EQ(g->imageWidth, e.imageWidth) << e.record;
    EXPECT_EQ(g->imageHeight, e.imageHeight) << e.record;
    const auto* poses = species::data::gridPoses(e.record);
    ASSERT_NE(poses, nullptr) << e.record;
    // Exactly one pose per frame; the sequence test below indexes the poses by frame number and
    // relies on it.
    EXPECT_EQ(static_cast<int>(poses->size()), e.frames) << e.record;
  }
  // Umbnibbo has no record of its own, because its picture is cut by nibbo's. An unknown name
  // gives a null pointer in both lookups.
  EXPECT_EQ(species::data::findGridLayout("umbnibboSpriteOptions"), nullptr);
  EXPECT_EQ(species::data::gridPoses("nothing"), nullptr);
}

TEST(GridSheets, EveryPictureCutsIntoItsFramesWithClearEdges) {
  for (const ExpectedGrid& e : expectedGrids())
    for (std::string_view file : e.pictures) {
      // Adds the file's name to each failure reported inside the loop, where the messages mention
      // only the frame.
      SCOPED_TRACE(std::string(file));
      std::string why;
      const auto pic = loadPng(assetPath(std::string(file)), &why);
      ASSERT_TRUE(pic) << why;
      EXPECT_EQ(pic->width, e.imageWidth);
      EXPECT_EQ(pic->height, e.imageHeight);
      // The engine's cut: columns from the width, frames row by row.
      const int columns = static_cast<int>(std::floor(pic->width / e.width + 1e-6));
      // Fewer than one column would mean a frame wider than its picture, and the lines below
      // divide by this number.
      ASSERT_GE(columns, 1);
      // Division rounded up, so a last row that is only partly filled still counts: apple's 4
      // frames in 4 columns give 1 row, embrik's 13 in 1 column give 13.
      const int rows = (e.frames + columns - 1) / columns;
      // The small allowance is for halovant, whose six fractional heights may add up to a hair
      // more than 1558.
      EXPECT_LE(rows * e.height, pic->height + 1e-6);
      for (int n = 0; n < e.frames; ++n) {
        // Frames run from left to right and then downwards, with n counted from 0; the messages
        // print n + 1 to match the game's frame numbers.
        const double x0 = (n % columns) * e.width, y0 = (n / columns) * e.height;
        // The cell is widened to whole pixels, down at the start and up at the end. Halovant's
        // second frame runs from 259.67 to 519.33 and so covers rows 259 to 519. Row 259 is also
        // the last row of the first frame, so both frames must leave it clear.
        const int px0 = static_cast<int>(std::floor(x0)), py0 = static_cast<int>(std::floor(y0));
        const int px1 = static_cast<int>(std::ceil(x0 + e.width)) - 1,
                  py1 = static_cast<int>(std::ceil(y0 + e.height)) - 1;
        int opaque = 0, onEdge = 0;
        // The upper limits are clamped to the picture, because rounding up a fractional last cell
        // could reach one pixel past it.
        for (int y = py0; y <= std::min(py1, pic->height - 1); ++y)
          for (int x = px0; x <= std::min(px1, pic->width - 1); ++x) {
            if (!pic->alpha(x, y)) continue;
            ++opaque;
            // The border pixels of a (possibly fractional) cell must stay clear,
            // or a neighbour's drawing would show in this frame.
            if (x == px0 || x == px1 || y == py0 || y == py1) ++onEdge;
          }
        // The threshold asks for a real drawing: a few stray pixels do not count as one.
        EXPECT_GT(opaque, 200) << "frame " << n + 1 << " is empty";
        EXPECT_EQ(onEdge, 0) << "frame " << n + 1 << " touches its cell's edge";
      }
    }
}

TEST(GridSheets, FramesShowThePosesTheirSequencesExpect) {
  // For embrik, nibbo and sproutik the sequences are given as frame numbers;
  // each listed frame must show a pose of the sequence's kind.
  struct Case {
    // The frame numbers count from 1, and kinds runs parallel to frames, one entry for each. An
    // empty entry falls back on the name of the sequence itself.
    std::string_view record, sequence;
    std::vector<int> frames;
    std::vector<std::string_view> kinds;  // accepted pose prefixes per frame
  };
  const Case cases[] = {
      {"embrikSpriteOptions", "standing", {8, 7}, {"standing", "standing"}},
      {"embrikSpriteOptions", "happy", {4, 8}, {"", "standing"}},
      {"embrikSpriteOptions", "walking", {9, 10}, {"walking", "walking"}},
      {"embrikSpriteOptions", "eating", {2, 1}, {"eating", "eating"}},
      {"embrikSpriteOptions", "pooping", {6}, {"pooping"}},
      {"embrikSpriteOptions", "refuse", {12, 8}, {"refuse", "standing"}},
      {"embrikSpriteOptions", "wounded", {13, 8}, {"wounded", "standing"}},
      {"nibboSpriteOptions", "standing", {5, 4}, {"standing", "standing"}},
      {"nibboSpriteOptions", "happy", {5, 10}, {"standing", "happy"}},
      {"nibboSpriteOptions", "walking", {3, 2}, {"walking", "walking"}},
      {"nibboSpriteOptions", "eating", {11, 12}, {"eating", "eating"}},
      {"nibboSpriteOptions", "pooping", {7}, {"pooping"}},
      {"nibboSpriteOptions", "refuse", {5, 8}, {"standing", "refuse"}},
      {"nibboSpriteOptions", "wounded", {1, 5}, {"wounded", "standing"}},
      {"sproutikSpriteOptions", "standing", {2, 1}, {"standing", "standing"}},
      {"sproutikSpriteOptions", "happy", {2, 7}, {"standing", "happy"}},
      {"sproutikSpriteOptions", "walking", {3, 4}, {"walking", "walking"}},
      {"sproutikSpriteOptions", "eating", {6, 5}, {"eating", "eating"}},
      {"sproutikSpriteOptions", "pooping", {8}, {"pooping"}},
      {"sproutikSpriteOptions", "refuse", {10, 11}, {"refuse", "refuse"}},
      {"sproutikSpriteOptions", "wounded", {9, 2}, {"wounded", "standing"}},
  };
  for (const Case& c : cases) {
    const auto* poses = species::data::gridPoses(c.record);
    ASSERT_NE(poses, nullptr);
    for (std::size_t i = 0; i < c.frames.size(); ++i) {
      // Turns the frame number into an index: frame 12 of embrik's refuse sequence is entry 11 of
      // the poses.
      const std::string_view pose = (*poses)[c.frames[i] - 1];
      const std::string_view kind = c.kinds[i].empty() ? c.sequence : c.kinds[i];
      // Only the beginning of the name is compared, so standing1 and standing2 both pass as
      // standing.
      EXPECT_EQ(pose.substr(0, kind.size()), kind) << c.record << " " << c.sequence << " frame " << c.frames[i];
    }
  }
  // The two standing frames are distinct pictures of a breath.
  EXPECT_EQ(species::data::gridFrameOf("embrikSpriteOptions", "standing1"), 8);
  // The lookup answers with frame numbers counted from 1. Embrik's standing2 comes before its
  // standing1 on the sheet, which is why its standing sequence reads 8, 7.
  EXPECT_EQ(species::data::gridFrameOf("embrikSpriteOptions", "standing2"), 7);
  // 0 can never be a frame number, so it stands for a pose the sheet does not have.
  EXPECT_EQ(species::data::gridFrameOf("embrikSpriteOptions", "attack1"), 0);
}

TEST(GridSheets, EggsHatchAndFoodGetsEaten) {
  for (std::string_view record : {"eggSpriteOptions", "seedleEggSpriteOptions"}) {
    const auto* poses = species::data::gridPoses(record);
    ASSERT_NE(poses, nullptr);
    EXPECT_EQ((*poses)[0], "standing1");
    int hatching = 0;
    // Each comparison adds 1 when the pose name begins with hatching, 0 otherwise.
    for (auto p : *poses) hatching += p.substr(0, 8) == "hatching";
    EXPECT_GE(hatching, 3) << record;
  }
  for (std::string_view record : {"appleSpriteOptions", "pizzaSpriteOptions"}) {
    const auto* poses = species::data::gridPoses(record);
    ASSERT_NE(poses, nullptr);
    // The cut into quarters below depends on these four frames.
    EXPECT_EQ(poses->size(), 4u);
  }
  // Each bite leaves less food: the opaque area shrinks frame by frame.
  for (std::string_view file : {"food/appleSprite.png", "food/pizzaSprite.png"}) {
    const auto pic = loadPng(assetPath(std::string(file)));
    ASSERT_TRUE(pic) << file;
    // The apple's frames lie side by side and the pizza's one below the other, so only one of the
    // two dimensions is divided: 600 / 4 = 150 across for the apple, 456 / 4 = 114 down for the
    // pizza.
    const bool row = file == "food/appleSprite.png";
    const int fw = row ? pic->width / 4 : pic->width, fh = row ? pic->height : pic->height / 4;
    // Starts one above the area of a full frame, so the first frame passes the strict comparison
    // even if it were opaque all over.
    int previous = fw * fh + 1;
    for (int n = 0; n < 4; ++n) {
      int opaque = 0;
      for (int y = 0; y < fh; ++y)
        for (int x = 0; x < fw; ++x) opaque += pic->alpha((row ? n * fw : 0) + x, (row ? 0 : n * fh) + y) > 0;
      // Strictly less, so two equal frames in a row fail: each bite must be visible.
      EXPECT_LT(opaque, previous) << file << " frame " << n + 1;
      previous = opaque;
    }
  }
}

}  // namespace
}  // namespace assets_test
