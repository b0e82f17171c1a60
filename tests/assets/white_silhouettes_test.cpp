// The prepared white silhouettes: one per listed species at its size, white
// wherever it is drawn, and the shape of that species' standing frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "species/data/sheet_layouts.h"
#include "tests/assets/asset_paths.h"
#include "tests/assets/png_reader.h"

namespace assets_test {
namespace {

// A pixel rectangle whose right and bottom edges are exclusive. Zero width stands for nothing
// found.
struct Box {
  int x = 0, y = 0, w = 0, h = 0;
};

// The picture part that holds the species' "standing1" frame.
Box standingFrame(const std::string& key) {
  // umbrochrom is drawn in chromax's layout, so its frame is looked up under that key.
  const std::string owner = key == "umbrochrom" ? "chromax" : key;
  if (species::data::findModuleLayout(owner)) {
    const auto bytes = readFile(assetPath("imageSheets/" + owner + "Sprite.frames.json"));
    const auto json = nlohmann::json::parse(bytes.begin(), bytes.end());
    // Pose numbers in the frame index count from 1, the frames array from 0.
    const auto& f = json["frames"][json["frameIndex"]["standing1"].get<int>() - 1];
    return {f["x"], f["y"], f["width"], f["height"]};
  }
  // Species without a module layout have their sheet cut into a regular grid. A key found in
  // neither place gives an empty box, which the test's width check catches.
  const std::string record = key + "SpriteOptions";
  const auto* grid = species::data::findGridLayout(record);
  if (!grid) return {};
  const int n = species::data::gridFrameOf(record, "standing1") - 1;
  // The small addend saves a column when the division lands just under a whole number, such as
  // 3.9999999. At least one column is kept so that the modulo below never divides by zero.
  const int cols = std::max(1, static_cast<int>(std::floor(grid->imageWidth / grid->width + 1e-6)));
  const double x0 = (n % cols) * grid->width, y0 = (n / cols) * grid->height;
  // Cells may have fractional sizes, so the start rounds up and the end rounds down to keep only
  // whole pixels of this cell. With a cell width of 100.5, the second cell runs from 100.5 to 201
  // and gives x 101 and width 100.
  const int px0 = static_cast<int>(std::ceil(x0 - 1e-6)), py0 = static_cast<int>(std::ceil(y0 - 1e-6));
  return {px0, py0, static_cast<int>(std::floor(x0 + grid->width + 1e-6)) - px0,
          static_cast<int>(std::floor(y0 + grid->height + 1e-6)) - py0};
}

// The bounds start inside out and close in on every pixel with nonzero alpha. If there is none, x1
// stays below x0 and the result is an empty box.
Box opaqueBox(const Picture& p, const Box& in) {
  int x0 = in.x + in.w, y0 = in.y + in.h, x1 = in.x - 1, y1 = in.y - 1;
  for (int y = in.y; y < in.y + in.h; ++y)
    for (int x = in.x; x < in.x + in.w; ++x)
      if (p.alpha(x, y)) x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
  return x1 < x0 ? Box{} : Box{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

TEST(WhiteSilhouettes, EachIsWhiteAtItsSizeAndShapedLikeItsSpeciesStandingFrame) {
  const struct {
    const char* key;
    int width, height;
  } table[] = {{"umbrochrom", 379, 337}, {"blobbit", 282, 215},   {"furlin", 305, 299},    {"shadeimp", 222, 312},
               {"plumette", 274, 330},   {"pyrowing", 358, 365},  {"titanscar", 351, 309}, {"pridor", 265, 358},
               {"chromax", 379, 337},    {"osseron", 365, 365},   {"seedle", 207, 185},    {"frondi", 267, 330},
               {"halovant", 256, 248},   {"lycandor", 208, 252},  {"frostlupe", 294, 198}, {"blazekit", 210, 253}};
  for (const auto& row : table) {
    SCOPED_TRACE(row.key);
    std::string why;
    const auto white = loadPng(assetPath(std::string("white/") + row.key + "White.png"), &why);
    ASSERT_TRUE(white) << why;
    EXPECT_EQ(white->width, row.width);
    EXPECT_EQ(white->height, row.height);
    int coloured = 0;
    for (std::size_t i = 0; i < white->rgba.size(); i += 4)
      if (white->rgba[i + 3] && !(white->rgba[i] == 255 && white->rgba[i + 1] == 255 && white->rgba[i + 2] == 255))
        ++coloured;
    EXPECT_EQ(coloured, 0) << "pixels drawn in another colour than white";

    // Both shapes cropped to their opaque boxes and laid over each other.
    const auto sheet = loadPng(assetPath(std::string("imageSheets/") + row.key + "Sprite.png"), &why);
    ASSERT_TRUE(sheet) << why;
    // Cropping removes the margins, which may differ between sheet and silhouette, so that only
    // the outlines are compared.
    const Box frame = opaqueBox(*sheet, standingFrame(row.key));
    const Box shape = opaqueBox(*white, {0, 0, white->width, white->height});
    ASSERT_GT(frame.w, 0);
    ASSERT_GT(shape.w, 0);
    // The shape has to reach the picture's full width or height, give or take 2 pixels. The other
    // direction may leave room.
    EXPECT_TRUE(shape.w >= row.width - 2 || shape.h >= row.height - 2) << "fills its picture one way";
    int both = 0, either = 0;
    for (int v = 0; v < 64; ++v)
      for (int u = 0; u < 64; ++u) {
        // Samples the centre of each cell in a 64 by 64 grid laid over both boxes, so their sizes
        // need not match. For a width of 256 the offsets run from 2 to 254, and the last sample
        // stays inside at any width. Width and height are scaled separately, so a difference in
        // proportions does not show here.
        const bool a = sheet->alpha(frame.x + (u * 2 + 1) * frame.w / 128, frame.y + (v * 2 + 1) * frame.h / 128);
        const bool b = white->alpha(shape.x + (u * 2 + 1) * shape.w / 128, shape.y + (v * 2 + 1) * shape.h / 128);
        both += a && b;
        either += a || b;
      }
    // Shared samples divided by samples drawn in either shape: 3000 of 3400 gives 0.88 and passes,
    // while 2800 of 3400 gives 0.82 and fails.
    EXPECT_GT(static_cast<double>(both) / either, 0.85);
  }
}

}  // namespace
}  // namespace assets_test
