// Sprite-sheet modules: reading their data files, the frame index, the
// registry, and falling back when a file cannot be used.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "engine/core/log.h"
#include "species/data/sheet_layouts.h"
#include "species/sheet_registry.h"

namespace {

namespace fs = std::filesystem;

// A small module file: two frames side by side, the second one trimmed.
const char* kTwoFrames = R"({
  "sheetContentWidth": 100, "sheetContentHeight": 50,
  "frames": [
    {"x": 0, "y": 0, "width": 40, "height": 50},
    {"x": 40, "y": 0, "width": 30, "height": 20, "sourceX": 5, "sourceY": 10, "sourceWidth": 40, "sourceHeight": 50}
  ],
  "frameIndex": {"standing1": 1, "MISC": 2}
})";

// Frame numbers count from 1 while the frames vector counts from 0, so "MISC": 2 names frames[1].
// That frame carries all four source fields and gets a trim; the first carries none and stays
// without one.
TEST(SheetModuleParse, ReadsFramesTrimsAndPoses) {
  const species::ModuleParse parsed = species::parseSheetModule("test", kTwoFrames);
  // This has to be an ASSERT: the next line dereferences the optional, which is undefined when
  // parsing failed. On failure the parser's own reason is printed.
  ASSERT_TRUE(parsed.module) << parsed.problem;
  const species::SheetModule& m = *parsed.module;
  EXPECT_EQ(m.frameCount(), 2);
  EXPECT_EQ(m.getSheet().sheetContentWidth, 100);
  EXPECT_FALSE(m.getSheet().frames[0].trim.has_value());
  ASSERT_TRUE(m.getSheet().frames[1].trim.has_value());
  EXPECT_EQ(m.getSheet().frames[1].trim->sourceWidth, 40);
  EXPECT_EQ(m.getFrameIndex("MISC"), 2);
  // Lookups are case-sensitive, and an unknown pose gives an empty optional instead of a default
  // frame.
  EXPECT_FALSE(m.getFrameIndex("misc").has_value());
  EXPECT_FALSE(m.getFrameIndex("standing2").has_value());
  // The same record on every call, and the loader's view of it is that record.
  EXPECT_EQ(&m.getSheet(), &m.getSheet());
  // Comparing addresses, not contents, shows that layout() refers to the stored sheet and not to
  // an equal copy. std::get would throw if the layout held another alternative.
  EXPECT_EQ(&std::get<species::PackedSheet>(m.layout()), &m.getSheet());
}

// One refused input: `what` only labels a failed expectation, `json` is the text handed to the
// parser.
struct BadFile {
  const char* what;
  const char* json;
};

// A refusal has two halves, an empty module and a non-empty problem, and both are checked for each
// case. The wording of the problem is left open here.
TEST(SheetModuleParse, RefusesBrokenFilesWithAReason) {
  // The numbers sit just past each limit. On a 10 wide sheet, x 5 plus width 6 ends at 11. In the
  // overlap case the first rectangle covers 0 to 4 on both axes and the second starts at (4,4), so
  // they share one pixel. In the trim case sourceX 1 plus width 5 makes 6, more than the
  // sourceWidth of 5. The index {"a":2} points past a single frame.
  const std::vector<BadFile> cases{
      {"not JSON", "{\"frames\": ["},
      {"not an object", "[1, 2]"},
      {"no content size", R"({"frames":[{"x":0,"y":0,"width":1,"height":1}],"frameIndex":{"a":1}})"},
      {"fractional rectangle",
       R"({"sheetContentWidth":10,"sheetContentHeight":10,"frames":[{"x":0.5,"y":0,"width":1,"height":1}],"frameIndex":{"a":1}})"},
      {"negative rectangle",
       R"({"sheetContentWidth":10,"sheetContentHeight":10,"frames":[{"x":-1,"y":0,"width":1,"height":1}],"frameIndex":{"a":1}})"},
      {"outside the sheet",
       R"({"sheetContentWidth":10,"sheetContentHeight":10,"frames":[{"x":5,"y":0,"width":6,"height":1}],"frameIndex":{"a":1}})"},
      {"overlap",
       R"({"sheetContentWidth":10,"sheetContentHeight":10,"frames":[{"x":0,"y":0,"width":5,"height":5},{"x":4,"y":4,"width":2,"height":2}],"frameIndex":{"a":1,"b":2}})"},
      {"half a trim group",
       R"({"sheetContentWidth":10,"sheetContentHeight":10,"frames":[{"x":0,"y":0,"width":5,"height":5,"sourceX":0}],"frameIndex":{"a":1}})"},
      {"trim smaller than its rectangle",
       R"({"sheetContentWidth":10,"sheetContentHeight":10,"frames":[{"x":0,"y":0,"width":5,"height":5,"sourceX":1,"sourceY":0,"sourceWidth":5,"sourceHeight":5}],"frameIndex":{"a":1}})"},
      {"frame number out of range",
       R"({"sheetContentWidth":10,"sheetContentHeight":10,"frames":[{"x":0,"y":0,"width":1,"height":1}],"frameIndex":{"a":2}})"},
      {"two names for one frame",
       R"({"sheetContentWidth":10,"sheetContentHeight":10,"frames":[{"x":0,"y":0,"width":1,"height":1},{"x":2,"y":0,"width":1,"height":1}],"frameIndex":{"a":1,"b":1}})"},
      {"a frame without a name",
       R"({"sheetContentWidth":10,"sheetContentHeight":10,"frames":[{"x":0,"y":0,"width":1,"height":1},{"x":2,"y":0,"width":1,"height":1}],"frameIndex":{"a":1}})"},
      {"no frame index",
       R"({"sheetContentWidth":10,"sheetContentHeight":10,"frames":[{"x":0,"y":0,"width":1,"height":1}]})"},
      {"empty frames", R"({"sheetContentWidth":10,"sheetContentHeight":10,"frames":[],"frameIndex":{}})"},
  };
  for (const BadFile& c : cases) {
    const species::ModuleParse parsed = species::parseSheetModule("test", c.json);
    // EXPECT lets the loop go on, so one run reports every case that is wrongly accepted, each by
    // its label.
    EXPECT_FALSE(parsed.module.has_value()) << c.what;
    EXPECT_FALSE(parsed.problem.empty()) << c.what;
  }
}

// A placeholder is built from the known shape alone, without any file. It must pass the same shape
// check as a real module, so that code asking for a pose by name gets the usual frame number.
TEST(SheetModuleShape, PlaceholderKeepsTheKnownPosesInsideTheSheet) {
  const auto shape = species::moduleShapeFor("kittarn");
  ASSERT_TRUE(shape);
  const species::SheetModule placeholder = species::placeholderModule(*shape);
  EXPECT_TRUE(placeholder.isPlaceholder());
  // An empty string from checkModuleShape means that the module fits; otherwise it holds the
  // reason.
  EXPECT_EQ(species::checkModuleShape(placeholder, *shape), "");
  EXPECT_EQ(placeholder.getFrameIndex("standing3"), 6);
  // Walks down the stack of frames: each one must start where the one before it ended, and the
  // last must end exactly at the content height. Gaps, overlaps or a wrong total height all fail
  // here.
  int bottom = 0;
  for (const species::SheetFrame& f : placeholder.getSheet().frames) {
    EXPECT_EQ(f.y, bottom);
    bottom = f.y + f.height;
  }
  EXPECT_EQ(bottom, shape->contentHeight);
  // umbrax has no shape of its own, so there is nothing to build a placeholder from and the result
  // is empty.
  EXPECT_FALSE(species::moduleShapeFor("umbrax").has_value());
}

// A temporary asset folder with a chosen frames file for one module.
class ModuleFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the folder's name, so tests of this fixture in one run do not see
    // each other's files.
    dir_ = fs::temp_directory_path() /
           ("voxa_modules_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The subfolder must exist before write() is called, because an ofstream does not create
    // missing folders.
    fs::create_directories(dir_ / "imageSheets");
  }
  void TearDown() override {
    fs::remove_all(dir_);
    // The registry outlives the test. Without this reload, later tests in the same process would
    // still see the placeholders or the handmade module.
    species::loadSheetModulesFrom(VOXA_DEFAULT_ASSET_DIR);
  }
  void write(const std::string& key, const std::string& text) {
    // For the key "gryphet" this writes imageSheets/gryphetSprite.frames.json. The stream is a
    // temporary, so the file is flushed and closed at the end of the statement, before a load can
    // read it.
    std::ofstream(dir_ / "imageSheets" / (key + "Sprite.frames.json")) << text;
  }
  fs::path dir_;
};

TEST_F(ModuleFolder, MissingOrUnfitFilesFallBackWithAConsoleLine) {
  // gryphet: a valid file of the wrong shape; hornax: garbage; the rest: missing.
  write("gryphet", kTwoFrames);
  write("hornax", "not json at all");
  // The capture must be in place before the load, since the lines checked below are printed while
  // the modules are loading.
  engine::ConsoleCapture console;
  species::loadSheetModulesFrom(dir_);

  const auto& registry = species::sheetRegistry();
  // A module that cannot be loaded keeps its entry, so the registry has its full size even when
  // every file fails. That is also what makes the at() calls below succeed.
  EXPECT_EQ(registry.size(), 37u);
  for (const auto& [name, module] : registry) EXPECT_TRUE(module.isPlaceholder()) << name;
  EXPECT_TRUE(species::glintorSprite().isPlaceholder());
  // The placeholders still answer every known pose at its known frame.
  EXPECT_EQ(registry.at("gryphetSheetInfo").getFrameIndex("walking2"), 6);
  EXPECT_EQ(registry.at("hornaxSheetInfo").frameCount(), 14);

  // Returns the first line that starts with the module's prefix; rfind with position 0 matches
  // only at the start. If there is no such line the result is empty, so the find() calls below
  // give npos and the expectation fails.
  auto lineAbout = [&](const std::string& module) {
    for (const std::string& line : console.lines())
      if (line.rfind("sheet module " + module + ":", 0) == 0) return line;
    return std::string();
  };
  // This text parses without a problem, as the first test shows, so it is refused only later, when
  // its 2 frames are held against the known shape.
  EXPECT_NE(lineAbout("gryphetSprite").find("2 frames where 6 are expected"), std::string::npos);
  EXPECT_NE(lineAbout("hornaxSprite").find("not valid JSON"), std::string::npos);
  EXPECT_NE(lineAbout("skyvernSprite").find("cannot read"), std::string::npos);
}

TEST_F(ModuleFolder, AFileOfTheKnownShapeIsUsed) {
  // A gryphet module laid out by hand: six frames in a row, as its poses.
  std::string frames, index;
  const auto shape = species::moduleShapeFor("gryphet");
  // Frame i starts at x = i * 60, so the last one covers 300 to 360 and stays inside the content
  // width of 369. Its pose is entered as i + 1, since frame numbers start at 1. The comma goes
  // before every entry but the first, because JSON allows no trailing comma.
  for (int i = 0; i < 6; ++i) {
    frames += (i ? "," : "") + std::string("{\"x\":") + std::to_string(i * 60) +
              ",\"y\":0,\"width\":60,\"height\":100}";
    index += (i ? "," : "") + std::string("\"") + shape->poseByFrame[static_cast<std::size_t>(i)] +
             "\":" + std::to_string(i + 1);
  }
  write("gryphet", "{\"sheetContentWidth\":369,\"sheetContentHeight\":352,\"frames\":[" + frames +
                       "],\"frameIndex\":{" + index + "}}");
  engine::ConsoleCapture console;
  species::loadSheetModulesFrom(dir_);
  const species::SheetModule& gryphet = species::sheetRegistry().at("gryphetSheetInfo");
  EXPECT_FALSE(gryphet.isPlaceholder());
  // The sixth frame's x is 5 * 60 = 300, which shows that the rectangles come from the written
  // file and not from a placeholder.
  EXPECT_EQ(gryphet.getSheet().frames[5].x, 300);
  // The trim counts differ from the known shape: noted, not refused.
  bool noted = false;
  for (const std::string& line : console.lines())
    noted |= line.rfind("sheet module gryphetSprite: 0 trimmed frames where 4", 0) == 0;
  EXPECT_TRUE(noted);
}

// The modules as the game loads them from its generated assets.
class LoadedModules : public ::testing::Test {
 protected:
  void SetUp() override { species::loadSheetModulesFrom(VOXA_DEFAULT_ASSET_DIR); }
};

TEST_F(LoadedModules, RegistryHoldsThirtySevenAndThreeApart) {
  const auto& registry = species::sheetRegistry();
  EXPECT_EQ(registry.size(), 37u);
  // glintor, skyvern and pyrowing have modules that are reached through functions of their own;
  // umbrax has no module at all.
  for (const char* apart : {"glintorSheetInfo", "skyvernSheetInfo", "pyrowingSheetInfo", "umbraxSheetInfo"})
    EXPECT_EQ(registry.count(apart), 0u) << apart;
  EXPECT_EQ(species::glintorSprite().key(), "glintor");
  EXPECT_EQ(species::skyvernSprite().moduleName(), "skyvernSprite");
  EXPECT_EQ(species::pyrowingSprite().frameCount(), 11);
  // ownSheetModule takes the bare species key and finds both kinds: modules kept apart and those
  // in the registry, whose keys add "SheetInfo". It returns a pointer to the module itself, and
  // null for a key without one, including a key in the wrong case.
  EXPECT_EQ(species::ownSheetModule("glintor"), &species::glintorSprite());
  EXPECT_EQ(species::ownSheetModule("hornax"), &registry.at("hornaxSheetInfo"));
  for (const char* none : {"umbrax", "umbrochrom", "nibbo", "nothing", "Hornax"})
    EXPECT_EQ(species::ownSheetModule(none), nullptr) << none;
}

TEST_F(LoadedModules, EveryModuleNumbersItsFramesOneToNWithItsKnownPoses) {
  for (const species::data::ModuleLayout& sheetRow : species::data::moduleLayouts()) {
    const species::SheetModule* m = species::ownSheetModule(sheetRow.key);
    ASSERT_NE(m, nullptr) << sheetRow.key;
    ASSERT_EQ(m->frameCount(), sheetRow.frameCount) << sheetRow.key;
    // The set drops repeated numbers. If it holds n different numbers, the smallest 1 and the
    // largest n, then every number from 1 to n is used and none is skipped.
    std::set<int> numbers;
    for (const auto& [pose, frame] : m->frameIndex()) numbers.insert(frame);
    EXPECT_EQ(numbers.size(), static_cast<std::size_t>(sheetRow.frameCount)) << sheetRow.key;
    EXPECT_EQ(*numbers.begin(), 1) << sheetRow.key;
    EXPECT_EQ(*numbers.rbegin(), sheetRow.frameCount) << sheetRow.key;
    // The position in the poses list fixes the number: poses[0] must be frame 1, poses[1] frame 2,
    // and so on.
    for (std::size_t i = 0; i < sheetRow.poses.size(); ++i)
      EXPECT_EQ(m->getFrameIndex(sheetRow.poses[i]), static_cast<int>(i + 1)) << sheetRow.key << " " << sheetRow.poses[i];
    // Every rectangle lies inside the picture.
    for (const species::SheetFrame& f : m->getSheet().frames) {
      EXPECT_LE(f.x + f.width, m->getSheet().sheetContentWidth) << sheetRow.key;
      EXPECT_LE(f.y + f.height, m->getSheet().sheetContentHeight) << sheetRow.key;
    }
  }
}

// The spelling of a pose differs between modules: sealpup has "MISC" and shadeimp "misc", and
// wasprix has one with a space in it. Folding case or stripping spaces in the lookup would break
// these checks.
TEST_F(LoadedModules, PoseNamesMatchExactly) {
  const auto& registry = species::sheetRegistry();
  for (const auto& [name, module] : registry) {
    const auto frame = module.getFrameIndex("standing3");
    if (name == "kittarnSheetInfo") {
      EXPECT_EQ(frame, 6);
    } else {
      EXPECT_FALSE(frame.has_value()) << name;
    }
  }
  EXPECT_EQ(registry.at("sealpupSheetInfo").getFrameIndex("MISC"), 4);
  EXPECT_FALSE(registry.at("sealpupSheetInfo").getFrameIndex("misc").has_value());
  EXPECT_EQ(registry.at("shadeimpSheetInfo").getFrameIndex("misc"), 5);
  EXPECT_FALSE(registry.at("shadeimpSheetInfo").getFrameIndex("MISC").has_value());
  EXPECT_EQ(registry.at("wasprixSheetInfo").getFrameIndex("Picture 9"), 4);
  EXPECT_FALSE(registry.at("wasprixSheetInfo").getFrameIndex("Picture9").has_value());
  // Frame numbers follow the module's own order, not the order of the pose names: here walking2
  // comes before walking1.
  EXPECT_EQ(registry.at("ampheelSheetInfo").getFrameIndex("walking2"), 12);
  EXPECT_EQ(registry.at("ampheelSheetInfo").getFrameIndex("walking1"), 13);
}

TEST_F(LoadedModules, GeneratedFilesLoadWithoutFallingBack) {
  for (const species::data::ModuleLayout& sheetRow : species::data::moduleLayouts()) {
    const species::SheetModule* m = species::ownSheetModule(sheetRow.key);
    ASSERT_NE(m, nullptr);
    // The load replaces an unusable file by a placeholder without failing, so this check is what
    // reveals a bad generated file.
    EXPECT_FALSE(m->isPlaceholder()) << sheetRow.key << ": its generated frames file was not usable";
    int trimmed = 0;
    for (const species::SheetFrame& f : m->getSheet().frames)
      if (f.trim) {
        ++trimmed;
        // All trimmed frames of a module share one untrimmed size, whatever their own rectangles
        // measure.
        EXPECT_EQ(f.trim->sourceWidth, sheetRow.untrimmedWidth) << sheetRow.key;
        EXPECT_EQ(f.trim->sourceHeight, sheetRow.untrimmedHeight) << sheetRow.key;
      }
    EXPECT_EQ(trimmed, sheetRow.trimmedCount) << sheetRow.key;
    EXPECT_EQ(m->getSheet().sheetContentWidth, sheetRow.contentWidth) << sheetRow.key;
    EXPECT_EQ(m->getSheet().sheetContentHeight, sheetRow.contentHeight) << sheetRow.key;
  }
}

}  // namespace
