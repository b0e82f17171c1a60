// The generator itself: the same bytes on every run, nothing half-written on
// failure, and a PNG encoder whose output reads back pixel for pixel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/image/png_writer.h"
#include "tests/assets/asset_paths.h"
#include "tests/assets/png_reader.h"

namespace assets_test {
namespace {

namespace fs = std::filesystem;

// The generator is built beside the asset tree.
fs::path generatorPath() { return assetDir().parent_path() / "tools" / "assetgen" / "assetgen"; }

// Runs the generator through the shell and returns the raw status of std::system, which the tests
// only compare with 0. The single quotes keep a path with spaces in one piece, and the generator's
// own output is thrown away.
int runGenerator(const fs::path& out) {
  const std::string command = "'" + generatorPath().string() + "' --out '" + out.string() + "' > /dev/null 2>&1";
  return std::system(command.c_str());
}

// Gives each test an empty folder of its own and removes it afterwards, even when an assertion
// ended the test early.
class ScratchDir : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the folder's name, so two tests of this fixture never share a
    // folder.
    dir_ = fs::temp_directory_path() /
           ("assetgen-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted earlier run may have left under the same name.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

using Generator = ScratchDir;

TEST_F(Generator, AFreshRunGivesTheSameBytesAsTheBuild) {
  ASSERT_TRUE(fs::exists(generatorPath())) << generatorPath();
  const fs::path out = dir_ / "assets";
  ASSERT_EQ(runGenerator(out), 0);
  EXPECT_TRUE(fs::exists(out / ".complete"));
  EXPECT_TRUE(fs::exists(dir_ / "assets-contact-sheet.png"));
  // The partial folder must not outlive a successful run.
  EXPECT_FALSE(fs::exists(dir_ / "assets.partial"));
  int compared = 0;
  for (const auto& entry : fs::recursive_directory_iterator(assetDir())) {
    if (!entry.is_regular_file()) continue;
    // The first part of the relative path is the top folder: imageSheets/hornaxSprite.png gives
    // imageSheets. A file lying directly in the root gives its own name.
    const fs::path rel = fs::relative(entry.path(), assetDir());
    // Only the generator's own folders; others may add their own files later.
    const std::string top = rel.begin()->string();
    if (top == "map" || top == "white" || rel.filename() == "wendroSprite.png") continue;
    ASSERT_TRUE(fs::exists(out / rel)) << rel;
    // Compared inside EXPECT_TRUE so that a difference prints the file's name and not two binary
    // files.
    EXPECT_TRUE(readFile(entry.path().string()) == readFile((out / rel).string())) << rel << " differs between runs";
    ++compared;
  }
  // A floor on the number of files, since a nearly empty asset tree would otherwise pass with
  // hardly anything compared.
  EXPECT_GT(compared, 190);
}

TEST_F(Generator, AFailedRunLeavesNothingBehind) {
  // Needed first: a missing generator would also return a status other than 0 and make the failure
  // below look like the expected one.
  ASSERT_TRUE(fs::exists(generatorPath()));
  // The output's parent is a plain file, so no folder can be made there.
  const fs::path blocker = dir_ / "blocker";
  std::ofstream(blocker) << "x";
  EXPECT_NE(runGenerator(blocker / "assets"), 0);
  EXPECT_TRUE(fs::is_regular_file(blocker));
  // The blocker is the only entry left, so neither a partial tree nor a contact sheet was dropped
  // beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(Generator, ARunReplacesAnOlderTreeWhole) {
  ASSERT_TRUE(fs::exists(generatorPath()));
  const fs::path out = dir_ / "assets";
  fs::create_directories(out / "imageSheets");
  std::ofstream(out / "imageSheets" / "stale.png") << "old";
  // The old tree is marked complete, and the run must still replace it and not take the marker as
  // a reason to stop.
  std::ofstream(out / ".complete") << "ok";
  ASSERT_EQ(runGenerator(out), 0);
  EXPECT_FALSE(fs::exists(out / "imageSheets" / "stale.png"));
  EXPECT_TRUE(fs::exists(out / "imageSheets" / "hornaxSprite.png"));
  // No set-aside copy of the old tree may remain beside the new one.
  EXPECT_FALSE(fs::exists(dir_ / "assets.old"));
}

TEST(PngWriter, EncodesDeterministicallyAndReadsBack) {
  const int w = 7, h = 5;
  std::vector<std::uint8_t> rgba(w * h * 4);
  // A pattern in which neighbouring bytes differ and alpha varies from pixel to pixel, so colour
  // under partial transparency must survive as well. Byte 5, for instance, is 5 * 37 + 11 = 196.
  for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<std::uint8_t>(i * 37 + (i / 4) * 11);
  const auto first = engine::image::encodePng(w, h, rgba.data());
  const auto second = engine::image::encodePng(w, h, rgba.data());
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first, second);
  std::string why;
  const auto pic = decodePng(first, &why);
  ASSERT_TRUE(pic) << why;
  EXPECT_EQ(pic->width, w);
  EXPECT_EQ(pic->height, h);
  EXPECT_EQ(pic->rgba, rgba);
  // Changing one pixel changes the file.
  rgba[5] ^= 0xFF;
  EXPECT_NE(engine::image::encodePng(w, h, rgba.data()), first);
}

// An empty result is the encoder's sign of refusal, here for a zero width, a negative height and
// missing pixels. The writer returns false instead, and its message names the path.
TEST(PngWriter, RefusesBadInputAndReportsWriteFailures) {
  const std::uint8_t px[4] = {1, 2, 3, 4};
  EXPECT_TRUE(engine::image::encodePng(0, 1, px).empty());
  EXPECT_TRUE(engine::image::encodePng(1, -1, px).empty());
  EXPECT_TRUE(engine::image::encodePng(1, 1, nullptr).empty());
  std::string error;
  EXPECT_FALSE(engine::image::writePng("/nonexistent-folder/x.png", 1, 1, px, &error));
  EXPECT_NE(error.find("/nonexistent-folder/x.png"), std::string::npos);
  // The error argument may be left out.
  EXPECT_FALSE(engine::image::writePng("/tmp/unused.png", 0, 0, px));
}

TEST(PngWriter, TheGeneratedSheetsDecode) {
  // A large sheet with a fractional grid, read back through every filter type.
  std::string why;
  const auto pic = loadPng(assetPath("imageSheets/halovantSprite.png"), &why);
  ASSERT_TRUE(pic) << why;
  EXPECT_EQ(pic->width, 276);
  EXPECT_EQ(pic->height, 1558);
}

}  // namespace
}  // namespace assets_test
