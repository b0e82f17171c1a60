// Every picture the first subsystems load exists at the size the screens
// expect.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/assets/asset_paths.h"
#include "tests/assets/png_reader.h"

namespace assets_test {
namespace {

// One expected picture: its path relative to the asset tree's root and its exact size in pixels.
// The starter list below reuses it with a bare file name and the size of a single frame.
struct Sized {
  std::string path;
  int width, height;
};

// Builds the whole list on each call: fixed entries first, then the families whose paths follow a
// pattern. The groups add 14, 14, 6, 30 and 20 entries, a sum the size test repeats, so a picture
// added here needs its count changed there too.
std::vector<Sized> fixedSizePictures() {
  std::vector<Sized> out = {
      {"MISCimages/lightBar.png", 594, 104},
      {"MISCimages/arrow.png", 223, 61},
      {"MISCimages/hand.png", 68, 81},
      {"MISCimages/voxavolveLight.png", 329, 329},
      {"MISCimages/scrollViewLine.png", 640, 159},
      {"MISCimages/backButton.png", 503, 267},
      {"MISCimages/cleanBeam.png", 67, 1500},
      {"MISCimages/delete.png", 123, 64},
      {"MISCimages/title.png", 588, 88},
      {"MISCimages/beam.png", 98, 1500},
      {"MISCimages/expBar.png", 499, 89},
      {"MISCimages/portal.png", 48, 100},
      {"food/apple.png", 100, 112},
      {"food/pizza.png", 180, 171},
  };
  // Starter sheets: two frames of the listed size stacked.
  const Sized starters[] = {
      {"embrikImageSheet", 180, 206},  {"furlinImageSheet", 390, 418}, {"wingpupImageSheet", 336, 274},
      {"beetlixImageSheet", 336, 336}, {"frondiImageSheet", 421, 362}, {"rexlingImageSheet", 167, 207},
      {"dashkitImageSheet", 172, 240}, {"shellburSprite", 198, 196},   {"kittarnSprite", 256, 252},
      {"sealpupSprite", 188, 196},     {"talonetSprite", 192, 200},    {"foxelleSprite", 176, 152},
      {"larvelSprite", 172, 204},      {"umbrikImageSheet", 180, 206},
  };
  // The listed height is that of one frame, so it is doubled for the stacked pair: embrik's 180 x
  // 206 asks for a file of 180 x 412.
  for (const Sized& s : starters) out.push_back({"zindleSelect/" + s.path + ".png", s.width, s.height * 2});
  for (const char* egg : {"nibbo", "jellop", "driftle", "blobbit", "seedle", "umbnibbo"})
    out.push_back({std::string("eggs/") + egg + "EggImage.png", 192, 216});
  // Action buttons: six colour sets of five.
  for (const char* b : {"statsButton", "foodButton", "cleanButton", "medicalButton", "battleButton"})
    out.push_back({std::string("buttons/") + b + ".png", 120, 146});
  for (const char* colour : {"darkBlue", "green", "purple", "red", "yellow"})
    for (const char* b : {"Stats", "Food", "Cleaning", "Medical", "Battle"}) {
      // Red's cleaning button breaks the naming pattern: its file is redCleanButton.png, while the
      // other four colours use the form greenCleaningButton.png.
      const std::string name = std::string(colour) == "red" && std::string(b) == "Cleaning" ? "Clean" : b;
      out.push_back({std::string("colorButtons/") + colour + name + "Button.png", 120, 146});
    }
  for (const char* theme : {"red", "yellow", "green", "blue", "purple", "blueandpurple", "blackandred",
                            "blackandpurple", "blackandgreen", "blackandblue"}) {
    // The two folders differ by a single letter and hold the same file names at different sizes,
    // so both spellings must stay exactly as they are.
    out.push_back({std::string("colorBackrounds/") + theme + ".png", 170, 249});
    // Shown at 936.1 x 1372.8 units, so drawn at that size.
    out.push_back({std::string("colorBackgrounds/") + theme + ".png", 936, 1373});
  }
  return out;
}

TEST(AssetFiles, EveryPictureHasItsSize) {
  const auto pictures = fixedSizePictures();
  // Written as the sum of the groups, 84 in all, so that an entry lost from a list fails here
  // instead of quietly going unchecked.
  EXPECT_EQ(pictures.size(), 14u + 14u + 6u + 30u + 20u);
  for (const Sized& s : pictures) {
    // The size is empty when the file is missing or unreadable. The assertion must come before the
    // two dereferences, and it ends the test at the first such file, whereas a wrong size is
    // reported and the loop goes on.
    const auto size = pngSize(assetPath(s.path));
    ASSERT_TRUE(size) << s.path << " is missing or not a PNG";
    EXPECT_EQ(size->first, s.width) << s.path;
    EXPECT_EQ(size->second, s.height) << s.path;
  }
}

TEST(AssetFiles, LogosAndGearExist) {
  // Their sizes are ours to choose: the logos stand at (320, 320) and
  // (320, 370) at their own size, the second inside the first's screen.
  const auto t1 = pngSize(assetPath("MISCimages/t1.png"));
  const auto t2 = pngSize(assetPath("MISCimages/t2.png"));
  const auto gear = pngSize(assetPath("MISCimages/gear.png"));
  ASSERT_TRUE(t1 && t2 && gear);
  // Centred on x = 320, a logo of up to 640 units stays between 0 and 640.
  EXPECT_LE(t1->first, 640);
  EXPECT_LT(t2->first, t1->first);
  EXPECT_LT(t2->second, t1->second);
  EXPECT_EQ(gear->first, gear->second);  // it spins
}

TEST(AssetFiles, EverySpeciesKeyHasItsOwnSheet) {
  const char* keys[] = {"umbublet",  "umbnibboEgg", "umbnibbo",   "umbrik",     "umbrax",    "umbrochrom", "embrik",
                        "ampheel",   "skyvern",     "nibbo",      "glintor",    "eelsurge",  "cornip",     "fluffin",
                        "beetlix",   "jellop",      "driftle",    "wingpup",    "blobbit",   "doughlet",   "pincerok",
                        "snowkin",   "bublet",      "scarabor",   "hornax",     "lupendo",   "furlin",     "shadeimp",
                        "nibboEgg",  "jellopEgg",   "driftleEgg", "blobbitEgg", "seedleEgg", "plumette",   "pyrowing",
                        "titanscar", "pridor",      "chromax",    "osseron",    "sproutik",  "seedle",     "frondi",
                        "brastok",   "umbrastok",   "halovant",   "lycandor",   "frostlupe", "zenithor",   "dashkit",
                        "blazekit",  "rexling",     "clawdrak",   "cybrodrak",  "paladrak",  "colossab",   "fangmane",
                        "celestria", "shellbur",    "borrik",     "kittarn",    "sealpup",   "gryphet",    "talonet",
                        "narwhok",   "vulpira",     "foxelle",    "wasprix",    "larvel",    "tuskhamm"};
  // Guards the list itself: a key dropped or added by accident changes the count, which the loop
  // alone would not notice.
  EXPECT_EQ(std::size(keys), 69u);
  // Only presence and a readable size are asked for here; the sizes of the evenly divided sheets
  // are checked in the grid tests. The key nibboEgg, for example, leads to
  // imageSheets/nibboEggSprite.png.
  for (const char* key : keys) EXPECT_TRUE(pngSize(assetPath("imageSheets/" + std::string(key) + "Sprite.png"))) << key;
}

TEST(AssetFiles, TheFlashCoversTheScreenWhileOpaque) {
  // Drawn at scale 6 on the content centre, it must be opaque out to the
  // content area's corners (about 659 units away).
  const auto pic = loadPng(assetPath("MISCimages/voxavolveLight.png"));
  ASSERT_TRUE(pic);
  // Pixel 164 is the middle of the 329 pixel picture (0 to 328). The integer division gives 109,
  // and the added 1 rounds it up to 110 pixels, which at scale 6 cover 660 units, just past the
  // 659 needed.
  const int c = 164, reach = 659 / 6 + 1;
  EXPECT_EQ(pic->alpha(c, c), 255);
  EXPECT_EQ(pic->alpha(c + reach, c), 255);
  EXPECT_EQ(pic->alpha(c, c - reach), 255);
  // The light must still fade out: the picture's own corner, about 232 pixels from the middle, is
  // fully transparent.
  EXPECT_EQ(pic->alpha(0, 0), 0);
}

TEST(AssetFiles, TheTreeIsMarkedComplete) { EXPECT_TRUE(std::filesystem::exists(assetDir() / ".complete")); }

}  // namespace
}  // namespace assets_test
