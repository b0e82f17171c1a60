// The packed species sheets: their frame lists agree with the game's module
// table, keep every invariant the engine relies on, and their pictures hold
// art inside the frames and nothing outside.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "species/data/sheet_layouts.h"
#include "tests/assets/asset_paths.h"
#include "tests/assets/expected_modules.h"
#include "tests/assets/png_reader.h"

namespace assets_test {
namespace {

struct Frame {
  int x, y, w, h;
  bool trimmed;
  int sx, sy, sw, sh;
};

std::vector<Frame> readFrames(const nlohmann::json& j) {
  std::vector<Frame> out;
  for (const auto& f : j.at("frames")) {
    Frame fr{f.at("x"), f.at("y"), f.at("width"), f.at("height"), f.contains("sourceX"), 0, 0, 0, 0};
    if (fr.trimmed)
      fr.sx = f.at("sourceX"), fr.sy = f.at("sourceY"), fr.sw = f.at("sourceWidth"), fr.sh = f.at("sourceHeight");
    out.push_back(fr);
  }
  return out;
}

nlohmann::json loadFrames(std::string_view key) {
  std::ifstream in(assetPath("imageSheets/" + std::string(key) + "Sprite.frames.json"));
  if (!in) return {};
  return nlohmann::json::parse(in, nullptr, false);
}

// Art lies only inside frame rectangles, and every frame shows some.
void expectArtInsideFrames(const Picture& pic, const std::vector<Frame>& frames, const std::string& what) {
  std::vector<bool> covered(static_cast<std::size_t>(pic.width) * pic.height, false);
  for (const Frame& f : frames) {
    int opaque = 0;
    for (int y = f.y; y < f.y + f.h; ++y)
      for (int x = f.x; x < f.x + f.w; ++x) {
        covered[static_cast<std::size_t>(y) * pic.width + x] = true;
        opaque += pic.alpha(x, y) > 0;
      }
    EXPECT_GT(opaque, f.w * f.h / 20) << what << ": a frame at " << f.x << "," << f.y << " is nearly empty";
  }
  int stray = 0;
  for (int y = 0; y < pic.height; ++y)
    for (int x = 0; x < pic.width; ++x)
      if (!covered[static_cast<std::size_t>(y) * pic.width + x] && pic.alpha(x, y)) ++stray;
  EXPECT_EQ(stray, 0) << what << ": pixels drawn outside every frame";
}

TEST(ModuleSheets, DataMatchesTheModuleTable) {
  const auto& expected = expectedModules();
  ASSERT_EQ(species::data::moduleLayouts().size(), expected.size());
  for (const ExpectedModule& e : expected) {
    const auto* m = species::data::findModuleLayout(e.key);
    ASSERT_NE(m, nullptr) << e.key;
    EXPECT_EQ(m->frameCount, e.frames) << e.key;
    EXPECT_EQ(m->contentWidth, e.width) << e.key;
    EXPECT_EQ(m->contentHeight, e.height) << e.key;
    EXPECT_EQ(m->trimmedCount, e.trimmed) << e.key;
    EXPECT_EQ(m->untrimmedWidth, e.untrimmedWidth) << e.key;
    EXPECT_EQ(m->untrimmedHeight, e.untrimmedHeight) << e.key;
    EXPECT_EQ(m->poses, e.poses) << e.key;
  }
  EXPECT_EQ(species::data::findModuleLayout("umbrax"), nullptr);
  EXPECT_EQ(species::data::findModuleLayout("Hornax"), nullptr);
}

TEST(ModuleSheets, FrameListsMatchTheTableAndKeepTheInvariants) {
  for (const ExpectedModule& e : expectedModules()) {
    SCOPED_TRACE(std::string(e.key));
    const nlohmann::json j = loadFrames(e.key);
    ASSERT_TRUE(j.is_object()) << "missing or unreadable frame list";
    EXPECT_EQ(j.at("sheetContentWidth"), e.width);
    EXPECT_EQ(j.at("sheetContentHeight"), e.height);
    const std::vector<Frame> frames = readFrames(j);
    ASSERT_EQ(static_cast<int>(frames.size()), e.frames);

    // Poses name frames 1..n in the table's order, each exactly once.
    const auto& index = j.at("frameIndex");
    ASSERT_EQ(static_cast<int>(index.size()), e.frames);
    for (int i = 0; i < e.frames; ++i) EXPECT_EQ(index.value(std::string(e.poses[i]), 0), i + 1) << e.poses[i];

    int trimmed = 0;
    for (std::size_t i = 0; i < frames.size(); ++i) {
      const Frame& f = frames[i];
      EXPECT_TRUE(f.x >= 0 && f.y >= 0 && f.w > 0 && f.h > 0) << "frame " << i + 1;
      EXPECT_LE(f.x + f.w, e.width) << "frame " << i + 1;
      EXPECT_LE(f.y + f.h, e.height) << "frame " << i + 1;
      for (std::size_t k = 0; k < i; ++k) {
        const Frame& g = frames[k];
        EXPECT_FALSE(f.x < g.x + g.w && g.x < f.x + f.w && f.y < g.y + g.h && g.y < f.y + f.h)
            << "frames " << k + 1 << " and " << i + 1 << " overlap";
      }
      if (f.trimmed) {
        ++trimmed;
        EXPECT_EQ(f.sw, e.untrimmedWidth);
        EXPECT_EQ(f.sh, e.untrimmedHeight);
        EXPECT_GE(f.sx, 0);
        EXPECT_GE(f.sy, 0);
        EXPECT_LE(f.sx + f.w, f.sw) << "frame " << i + 1;
        EXPECT_LE(f.sy + f.h, f.sh) << "frame " << i + 1;
      }
    }
    EXPECT_EQ(trimmed, e.trimmed);
  }
}

TEST(ModuleSheets, PicturesHaveTheContentSizeAndArtOnlyInFrames) {
  for (const ExpectedModule& e : expectedModules()) {
    const std::string path = "imageSheets/" + std::string(e.key) + "Sprite.png";
    SCOPED_TRACE(path);
    std::string why;
    const auto pic = loadPng(assetPath(path), &why);
    ASSERT_TRUE(pic) << why;
    EXPECT_EQ(pic->width, e.width);
    EXPECT_EQ(pic->height, e.height);
    expectArtInsideFrames(*pic, readFrames(loadFrames(e.key)), path);
  }
}

TEST(ModuleSheets, AllPosesOfAModuleShareOneAnchor) {
  // Poses that stand still keep their feet level: the drawn bottom of
  // "standing1" and "standing2", placed in the untrimmed frame, lie within a
  // few pixels of each other.
  for (const ExpectedModule& e : expectedModules()) {
    if (e.trimmed != e.frames) continue;
    const auto frames = readFrames(loadFrames(e.key));
    int s1 = -1, s2 = -1;
    for (int i = 0; i < e.frames; ++i) {
      if (e.poses[i] == "standing1") s1 = i;
      if (e.poses[i] == "standing2") s2 = i;
    }
    ASSERT_GE(s1, 0) << e.key;
    ASSERT_GE(s2, 0) << e.key;
    const int bottom1 = frames[s1].sy + frames[s1].h, bottom2 = frames[s2].sy + frames[s2].h;
    EXPECT_NEAR(bottom1, bottom2, 12) << e.key;
  }
}

TEST(ModuleSheets, BorrowedModulesArePackedLikeTheirOwners) {
  // umbrax and umbrochrom are cut with the hornax and chromax modules, so
  // their pictures are exactly that size and draw only inside those frames.
  const std::pair<std::string_view, std::string_view> borrowers[] = {{"umbrax", "hornax"}, {"umbrochrom", "chromax"}};
  for (const auto& [key, owner] : borrowers) {
    SCOPED_TRACE(std::string(key));
    const auto* sheetRow = species::data::findModuleLayout(owner);
    ASSERT_NE(sheetRow, nullptr);
    const auto pic = loadPng(assetPath("imageSheets/" + std::string(key) + "Sprite.png"));
    ASSERT_TRUE(pic);
    EXPECT_EQ(pic->width, sheetRow->contentWidth);
    EXPECT_EQ(pic->height, sheetRow->contentHeight);
    expectArtInsideFrames(*pic, readFrames(loadFrames(owner)), std::string(key));
    // The catalogue reads the owner's frame list; the borrower has none of its own.
    EXPECT_FALSE(std::filesystem::exists(assetPath("imageSheets/" + std::string(key) + "Sprite.frames.json")));
    // Same layout, own colours.
    const auto ownerPic = loadPng(assetPath("imageSheets/" + std::string(owner) + "Sprite.png"));
    ASSERT_TRUE(ownerPic);
    EXPECT_NE(pic->rgba, ownerPic->rgba);
  }
}

}  // namespace
}  // namespace assets_test
